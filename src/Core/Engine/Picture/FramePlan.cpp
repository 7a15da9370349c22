#include "Core/Engine/Picture/FramePlan.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/SubtitleClips.h"

#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Engine/Timeline/TransitionSpan.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>

namespace oryn {

namespace {

constexpr qint64 kOverlayLane = std::numeric_limits<qint64>::max();

// A generated clip with media plays it; without media it is a generator.
std::optional<FrameLayerKind> pictureKind(const Clip& clip)
{
    if (FramePlan::drawsNested(clip))
        return FrameLayerKind::compound;
    if (ClipKind::isGenerated(clip.type) && !clip.assetId)
        return FrameLayerKind::generator;
    switch (clip.type) {
    case NLEClipType::video:
    case NLEClipType::multicam:
    case NLEClipType::generated: return FrameLayerKind::source;
    case NLEClipType::title: return FrameLayerKind::title;
    case NLEClipType::generator: return FrameLayerKind::generator;
    case NLEClipType::compound: return FrameLayerKind::compound;
    case NLEClipType::adjustment: return FrameLayerKind::adjustment;
    case NLEClipType::audio:
    case NLEClipType::gap: break;
    }
    return std::nullopt;
}

// The picture a clip's freeze effect holds (the first enabled one), with its values.
std::optional<EffectRendererNeeds::HeldFrame> freezeOf(const Clip& clip)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    for (const Effect& effect : clip.details().effects) {
        const EffectNode* node = effect.enabled ? registry.find(effect.type, EffectNode::Role::effect) : nullptr;
        if (!node || !node->needs().heldFrame)
            continue;
        const auto held = node->needs().heldFrame(registry.sample(effect, 0));
        if (held && std::isfinite(held->sourceFrame))
            return held;
    }
    return std::nullopt;
}

// The frame of `clip` that shows its source frame `sourceFrame`, within the clip.
qint64 clipFrameShowing(const Clip& clip, double sourceFrame)
{
    const double at = std::clamp(sourceFrame - double(clip.sourceInFrame), 0.0, double(clip.durationFrames - 1));
    return qint64(std::floor(at));
}

} // namespace

QString FramePlan::pictureRole(const Clip& clip)
{
    if (clip.details().semanticRole && !clip.details().semanticRole->isEmpty())
        return *clip.details().semanticRole;
    return ClipKind::isTitle(clip.type) ? QStringLiteral("title") : QStringLiteral("video");
}

FramePlan FramePlan::build(const Timeline& timeline)
{
    return build(timeline, Options{});
}

// Makes one plan in steps: the layers of each storyline and connected clip, the
// plan's length and its overlays, then the spans of unchanging layers.
class FramePlan::Builder {
public:
    Builder(const Timeline& timeline, const Options& options, FramePlan& plan)
        : m_timeline(timeline)
        , m_options(options)
        , m_plan(plan)
        , m_items(plan.m_items)
    {
    }

    void addStoryline(const QList<Clip>& run, qint64 lane, qint64 order);
    void addConnectedClips();
    void measureLength();
    void addOverlays();
    void sweepSpans();

private:
    // A clip of a run as it was drawn: `clip` is set when it drew as one item that
    // may cross into its neighbours.
    struct Placed {
        const Clip* clip = nullptr;
        qsizetype item = -1;
        qsizetype at = -1; ///< its place in the run
    };
    // Start and length of a run's hold frames, in timeline order.
    using Holds = QList<std::pair<qint64, qint64>>;

    bool drawable(const Clip& clip, qint64 lane) const;
    Item itemOf(const Clip& clip, qint64 lane, qint64 order);
    std::optional<Placed> place(const QList<Clip>& run, const Clip& clip, qint64 lane, qint64 order,
                                const Holds& holds);
    void addHeld(const Clip& source, const Clip& over, qint64 clipFrame, qint64 lane, qint64 order);
    Placed addSplitByHolds(const Clip& clip, qint64 lane, qint64 order, const Holds& holds);
    void addCrossings(const QList<Clip>& run, const QList<Placed>& placed, qint64 lane, qint64 order);
    // A transition item, and whether it fades into black rather than into the next clip.
    struct Mix {
        Item item;
        bool intoBlack = false;
    };
    std::optional<Mix> crossing(const Placed& a, const Clip* next, const Placed& b, qint64 previousEnd, qint64 lane,
                                qint64 order) const;

    const Timeline& m_timeline;
    const Options& m_options;
    FramePlan& m_plan;
    QList<Item>& m_items;
    // Clips whose media ends before they do (played forward): they end with it.
    QHash<QString, qint64> m_endsWithMedia;
};

bool FramePlan::Builder::drawable(const Clip& clip, qint64 lane) const
{
    // Subtitle clips are drawn over the composed frame, never by the text node.
    return !clip.disabled && clip.durationFrames > 0 && pictureKind(clip) && !SubtitleClips::isSubtitle(clip)
        && (m_options.soloedLanes.isEmpty() || m_options.soloedLanes.contains(lane))
        && !m_options.hiddenRoles.contains(pictureRole(clip));
}

FramePlan::Item FramePlan::Builder::itemOf(const Clip& clip, qint64 lane, qint64 order)
{
    Item item;
    item.layer.kind = *pictureKind(clip);
    item.layer.clipId = clip.id;
    item.layer.lane = lane;
    item.start = clip.timelineStartFrame;
    item.end = clip.timelineStartFrame + clip.durationFrames;
    item.clipStart = clip.timelineStartFrame;
    item.order = order;
    // A freeze holds one picture over the clip's length.
    if (item.layer.kind == FrameLayerKind::source)
        if (const auto held = freezeOf(clip)) {
            item.layer.frozen = true;
            item.layer.clipFrame = clipFrameShowing(clip, held->sourceFrame);
            return item;
        }
    // A clip whose speed changes over it keeps its length and holds the media's
    // edge frame instead.
    const ClipTimeMap timing = ClipTimeMap::of(clip, m_timeline.frameRate);
    if (item.layer.kind == FrameLayerKind::source && clip.assetId && timing.isConstant() && !timing.isHold()
        && !timing.reversed() && m_options.assetFrames.contains(*clip.assetId)) {
        const double left = double(m_options.assetFrames.value(*clip.assetId) - clip.sourceInFrame);
        const qint64 frames = std::max<qint64>(1, qint64(std::ceil(left / timing.rate() - 1e-6)));
        if (frames < clip.durationFrames) {
            item.end = item.start + frames;
            m_endsWithMedia.insert(clip.id, item.end);
        }
    }
    return item;
}

// A run of clips one after another on one lane (the primary storyline or a
// secondary one): each clip, hold frames, and the cross dissolves between
// neighbours, which take their length from both sides of the cut.
void FramePlan::Builder::addStoryline(const QList<Clip>& run, qint64 lane, qint64 order)
{
    Holds holds;
    for (const Clip& clip : run) {
        if (ClipTimeMap::isHoldFrameGap(clip) && !clip.disabled && clip.durationFrames > 0)
            holds.append({clip.timelineStartFrame, clip.durationFrames});
    }
    std::sort(holds.begin(), holds.end());
    QList<Placed> placed;
    for (qsizetype at = 0; at < run.size(); ++at)
        if (std::optional<Placed> p = place(run, run[at], lane, order, holds)) {
            p->at = at;
            placed.append(*p);
        }
    addCrossings(run, placed, lane, order);
}

// Draws one clip of a run; none for a hold frame that shows nothing, which takes
// no place among the run's neighbours.
std::optional<FramePlan::Builder::Placed> FramePlan::Builder::place(const QList<Clip>& run, const Clip& clip,
                                                                    qint64 lane, qint64 order, const Holds& holds)
{
    if (ClipTimeMap::isHoldFrameGap(clip)) {
        if (clip.disabled || clip.durationFrames <= 0)
            return std::nullopt;
        const auto held = ClipTimeMap::heldPicture(run, clip);
        if (!held || !drawable(held->clip, lane))
            return std::nullopt;
        addHeld(held->clip, clip, held->clipFrame, lane, order);
        return Placed{};
    }
    // A clip without media that holds another's picture (a gap filled with the
    // frame before it) draws that clip's held frame over its own length.
    if (const auto held = drawable(clip, lane) && !clip.assetId ? freezeOf(clip) : std::nullopt;
        held && !held->clipId.isEmpty()) {
        const auto source = std::find_if(run.begin(), run.end(), [&](const Clip& c) {
            return c.id == held->clipId && c.assetId && drawable(c, lane);
        });
        if (source != run.end()) {
            addHeld(*source, clip, clipFrameShowing(*source, held->sourceFrame), lane, order);
            return Placed{};
        }
    }
    if (!drawable(clip, lane))
        return Placed{};
    return addSplitByHolds(clip, lane, order, holds);
}

// The frame `clipFrame` of `source`, held over the length of `over`.
void FramePlan::Builder::addHeld(const Clip& source, const Clip& over, qint64 clipFrame, qint64 lane, qint64 order)
{
    Item item = itemOf(source, lane, order);
    item.start = over.timelineStartFrame;
    item.end = over.timelineStartFrame + over.durationFrames;
    item.layer.frozen = true;
    item.layer.clipFrame = clipFrame;
    m_items.append(item);
}

// A hold frame inserted inside a clip splits it: the clip's rest plays after the
// hold, later by the hold's length (past the clip's end on the timeline, where the
// insertion made room).
FramePlan::Builder::Placed FramePlan::Builder::addSplitByHolds(const Clip& clip, qint64 lane, qint64 order,
                                                               const Holds& holds)
{
    Item item = itemOf(clip, lane, order);
    qint64 pushed = 0;
    for (const auto& [holdStart, holdLength] : holds) {
        if (holdStart <= item.start || holdStart >= item.end)
            continue;
        Item before = item;
        before.end = holdStart;
        m_items.append(before);
        pushed += holdLength;
        item.start = holdStart + holdLength;
        item.end += holdLength;
        item.clipStart += holdLength;
    }
    m_items.append(item);
    return Placed{pushed == 0 ? &clip : nullptr, m_items.size() - 1};
}

// The cross dissolves of a run, each shortening the clips on both sides of its cut.
void FramePlan::Builder::addCrossings(const QList<Clip>& run, const QList<Placed>& placed, qint64 lane, qint64 order)
{
    qint64 previousEnd = std::numeric_limits<qint64>::min();
    for (qsizetype k = 0; k < placed.size(); ++k) {
        const Placed a = placed[k];
        // The clip after it in the run, a hold that shows nothing included: what
        // follows the cut decides whether the transition fades into black.
        const Clip* next = a.at + 1 < run.size() ? &run[a.at + 1] : nullptr;
        const Placed b = k + 1 < placed.size() ? placed[k + 1] : Placed{};
        const std::optional<Mix> mix = crossing(a, next, b, previousEnd, lane, order);
        if (!mix)
            continue;
        m_items[a.item].end = mix->item.start;
        if (!mix->intoBlack)
            m_items[b.item].start = mix->item.end;
        m_items.append(mix->item);
        previousEnd = mix->item.end;
    }
}

// The transition at the end of `a`: into `b` when it starts at the cut, into black
// when a gap, a hole or the timeline's end follows; none when the clips cannot mix.
std::optional<FramePlan::Builder::Mix> FramePlan::Builder::crossing(const Placed& a, const Clip* next, const Placed& b,
                                                                    qint64 previousEnd, qint64 lane, qint64 order) const
{
    const auto& rate = m_timeline.frameRate;
    if (!a.clip || m_items[a.item].layer.kind != FrameLayerKind::source || !ClipTimeMap::of(*a.clip, rate).isPlain())
        return std::nullopt;
    const qint64 cut = a.clip->timelineStartFrame + a.clip->durationFrames;
    const bool intoBlack =
        !next || next->timelineStartFrame > cut || (ClipKind::isGap(next->type) && !ClipTimeMap::isHoldFrameGap(*next));
    if (!intoBlack
        && (!b.clip || b.clip->timelineStartFrame != cut || m_items[b.item].layer.kind != FrameLayerKind::source
            || !ClipTimeMap::of(*b.clip, rate).isPlain()))
        return std::nullopt;
    const std::optional<TransitionEffect> transition = TransitionSpan::between(*a.clip, intoBlack ? nullptr : b.clip);
    if (!transition || transition->durationFrames <= 0)
        return std::nullopt;
    double roomAfter = double(transition->durationFrames);
    if (a.clip->assetId && m_options.assetFrames.contains(*a.clip->assetId))
        roomAfter =
            double(m_options.assetFrames.value(*a.clip->assetId) - (a.clip->sourceInFrame + a.clip->durationFrames));
    const double roomBefore = intoBlack ? std::numeric_limits<double>::infinity() : double(b.clip->sourceInFrame);
    if (intoBlack) // the outgoing clip plays on only over an empty stretch
        roomAfter = std::min(roomAfter,
                             !next                                ? 0.0
                                 : next->timelineStartFrame > cut ? double(next->timelineStartFrame - cut)
                                                                  : double(next->durationFrames));
    const TransitionSpan span =
        TransitionSpan::split(*transition, double(transition->durationFrames), roomBefore, roomAfter);
    // Past the media the picture holds the clip's edge frame (the clips' time maps
    // stop at their media's ends); the sound crosses over the frames both clips'
    // media give.
    const qint64 mostBefore = std::min(cut - std::max(previousEnd, m_items[a.item].start), a.clip->durationFrames);
    const qint64 mostAfter = intoBlack ? qint64(roomAfter) : b.clip->durationFrames;
    const qint64 before = std::min(qint64(std::llround(std::min(span.pictureBefore(), 1e12))), mostBefore);
    const qint64 after = std::min(qint64(std::llround(std::min(span.pictureAfter(), 1e12))), mostAfter);
    if (before + after < 1)
        return std::nullopt;
    const qint64 heardBefore = std::min(qint64(std::llround(std::min(span.before, 1e12))), before);
    const qint64 heardAfter = std::min(qint64(std::llround(std::min(span.after, 1e12))), after);
    Item mix;
    mix.layer.kind = FrameLayerKind::transition;
    mix.layer.clipId = intoBlack ? QString() : b.clip->id;
    mix.layer.fromClipId = a.clip->id;
    mix.layer.lane = lane;
    mix.layer.transitionType = transition->type;
    mix.start = cut - before;
    mix.end = cut + after;
    mix.clipStart = intoBlack ? a.clip->timelineStartFrame : b.clip->timelineStartFrame;
    mix.fromClipStart = a.clip->timelineStartFrame;
    mix.heardStart = cut - heardBefore;
    mix.heardEnd = cut + heardAfter;
    mix.order = order;
    return Mix{mix, intoBlack};
}

// Secondary storylines: connected clips that share a story group, each group a
// storyline of its own on the lane of its first clip; the other connected clips
// draw alone.
void FramePlan::Builder::addConnectedClips()
{
    std::map<QString, QList<Clip>> groups;
    std::map<QString, qint64> groupOrder;
    qint64 index = 0;
    for (const Clip& clip : m_timeline.connectedClips) {
        if (clip.details().storyGroupID && !clip.details().storyGroupID->isEmpty()) {
            const QString& group = *clip.details().storyGroupID;
            groups[group].append(clip);
            groupOrder.try_emplace(group, index);
        } else if (drawable(clip, clip.layerIndex)) {
            m_items.append(itemOf(clip, clip.layerIndex, index));
        }
        ++index;
    }
    for (auto& [group, run] : groups) {
        std::stable_sort(run.begin(), run.end(),
                         [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
        addStoryline(run, run.first().layerIndex, groupOrder[group]);
    }
}

void FramePlan::Builder::measureLength()
{
    for (const ClipList* list : {&m_timeline.primaryStoryline, &m_timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            if (!clip.disabled && clip.durationFrames > 0)
                m_plan.m_length = std::max(
                    m_plan.m_length, m_endsWithMedia.value(clip.id, clip.timelineStartFrame + clip.durationFrames));
        }
    }
    // A clip pushed on by a hold inside it ends later than it says.
    for (const Item& item : m_items)
        m_plan.m_length = std::max(m_plan.m_length, item.end);
}

void FramePlan::Builder::addOverlays()
{
    for (qsizetype k = 0; k < m_options.overlays.size() && m_plan.m_length > 0; ++k) {
        Item item;
        item.layer.kind = FrameLayerKind::overlay;
        item.layer.overlay = m_options.overlays[k];
        item.layer.lane = kOverlayLane;
        item.end = m_plan.m_length;
        item.order = k;
        m_items.append(item);
    }
}

// Sweeps the frames where layers start or end; between two such frames the layers
// stay the same.
void FramePlan::Builder::sweepSpans()
{
    QList<Item>& items = m_items;
    items.erase(std::remove_if(items.begin(), items.end(), [](const Item& i) { return i.end <= i.start; }),
                items.end());
    QList<qint64> bounds;
    bounds.reserve(items.size() * 2);
    for (const Item& item : items) {
        bounds.append(item.start);
        bounds.append(item.end);
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    QList<int> byStart(items.size());
    for (int i = 0; i < items.size(); ++i)
        byStart[i] = i;
    std::sort(byStart.begin(), byStart.end(), [&](int a, int b) { return items[a].start < items[b].start; });
    const auto rank = [&](int i) { return std::tie(items[i].layer.lane, items[i].order, items[i].start); };
    QList<int> active;
    qsizetype next = 0;
    for (qsizetype b = 0; b + 1 < bounds.size(); ++b) {
        const qint64 from = bounds[b];
        active.erase(std::remove_if(active.begin(), active.end(), [&](int i) { return items[i].end <= from; }),
                     active.end());
        bool added = false;
        while (next < byStart.size() && items[byStart[next]].start <= from) {
            active.append(byStart[next++]);
            added = true;
        }
        if (added)
            std::sort(active.begin(), active.end(), [&](int x, int y) { return rank(x) < rank(y); });
        if (!active.isEmpty())
            m_plan.m_spans.append({from, bounds[b + 1], active});
    }
}

FramePlan FramePlan::build(const Timeline& timeline, const Options& options)
{
    FramePlan plan;
    Builder builder(timeline, options, plan);
    QList<Clip> storyline = timeline.primaryStoryline.toList();
    std::stable_sort(storyline.begin(), storyline.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    builder.addStoryline(storyline, 0, -1);
    builder.addConnectedClips();
    builder.measureLength();
    builder.addOverlays();
    builder.sweepSpans();
    return plan;
}

namespace {

// Past this many frames a storyline's sums could overflow: it is planned whole.
constexpr qint64 kLocalFrameBound = qint64(1) << 50;
// The clips planned on each side of a changed out transition.
constexpr qsizetype kClipsBefore = 2;
constexpr qsizetype kClipsAfter = 3;

// Whether two clips differ in nothing but their out transition.
bool onlyOutTransitionDiffers(const Clip& a, const Clip& b)
{
    Clip same = b;
    same.editDetails().transitionOut = a.details().transitionOut;
    return same == a;
}

// One clip of a timeline: in the primary storyline or among the connected clips.
struct ChangedClip {
    bool connected = false;
    qsizetype index = 0;
};

} // namespace

bool FramePlan::samePictures(const Timeline& a, const Timeline& b, const Options& options)
{
    const auto whole = [&] { return build(a, options) == build(b, options); };
    // The builder reads the rate and the two clip lists, nothing else of a timeline.
    if (!(a.frameRate == b.frameRate) || a.primaryStoryline.size() != b.primaryStoryline.size()
        || a.connectedClips.size() != b.connectedClips.size())
        return whole();
    std::optional<ChangedClip> changed;
    for (const bool connected : {false, true}) {
        const ClipList& left = connected ? a.connectedClips : a.primaryStoryline;
        const ClipList& right = connected ? b.connectedClips : b.primaryStoryline;
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (left.sharesClip(i, right, i) || left.at(i) == right.at(i))
                continue;
            if (changed || !onlyOutTransitionDiffers(left.at(i), right.at(i)))
                return whole();
            changed = ChangedClip{connected, i};
        }
    }
    if (!changed)
        return true;

    // The run the changed clip belongs to, in the order the builder lays it out.
    const ClipList& listA = changed->connected ? a.connectedClips : a.primaryStoryline;
    const ClipList& listB = changed->connected ? b.connectedClips : b.primaryStoryline;
    QList<qsizetype> run;
    qint64 lane = 0;
    qint64 order = -1;
    if (!changed->connected) {
        run.resize(listA.size());
        std::iota(run.begin(), run.end(), qsizetype(0));
    } else {
        const std::optional<QString>& group = listA.at(changed->index).details().storyGroupID;
        // A connected clip outside a story group draws alone: no transition of its own.
        if (!group || group->isEmpty())
            return true;
        for (qsizetype i = 0; i < listA.size(); ++i) {
            if (listA.at(i).details().storyGroupID == group) {
                if (run.isEmpty())
                    order = i;
                run.append(i);
            }
        }
    }
    const auto earlier = [&](qsizetype x, qsizetype y) {
        return listA.at(x).timelineStartFrame < listA.at(y).timelineStartFrame;
    };
    if (!std::is_sorted(run.begin(), run.end(), earlier))
        std::stable_sort(run.begin(), run.end(), earlier);
    if (changed->connected)
        lane = listA.at(run.first()).layerIndex;

    // A transition reaches past its neighbours only through clips that overlap
    // (an earlier transition's end shortening a later one) or hold frames (which
    // split the clips they start in and draw their neighbours' pictures): those
    // storylines are planned whole.
    for (qsizetype k = 0; k < run.size(); ++k) {
        const Clip& clip = listA.at(run[k]);
        if (ClipTimeMap::isHoldFrameGap(clip) || clip.durationFrames < 0 || clip.durationFrames > kLocalFrameBound
            || clip.timelineStartFrame < -kLocalFrameBound || clip.timelineStartFrame > kLocalFrameBound)
            return whole();
        if (k + 1 < run.size()
            && clip.timelineStartFrame + clip.durationFrames > listA.at(run[k + 1]).timelineStartFrame)
            return whole();
    }
    const qsizetype at = qsizetype(std::find(run.begin(), run.end(), changed->index) - run.begin());
    const qsizetype first = std::max<qsizetype>(0, at - kClipsBefore);
    const qsizetype last = std::min<qsizetype>(run.size() - 1, at + kClipsAfter);
    QList<Clip> windowA, windowB;
    for (qsizetype k = first; k <= last; ++k) {
        const Clip& clip = listA.at(run[k]);
        // A clip holding another clip's picture looks for it over the whole run.
        if (const auto held = !clip.assetId ? freezeOf(clip) : std::nullopt; held && !held->clipId.isEmpty())
            return whole();
        windowA.append(clip);
        windowB.append(listB.at(run[k]));
    }
    const auto layers = [&](const Timeline& timeline, const QList<Clip>& window) {
        FramePlan scratch;
        Builder builder(timeline, options, scratch);
        builder.addStoryline(window, lane, order);
        QList<Item>& items = scratch.m_items;
        items.erase(std::remove_if(items.begin(), items.end(), [](const Item& i) { return i.end <= i.start; }),
                    items.end());
        return items;
    };
    return layers(a, windowA) == layers(b, windowB);
}

QSet<QString> FramePlan::drawnClipIds() const
{
    QSet<QString> ids;
    for (const Item& item : m_items) {
        if (!item.layer.clipId.isEmpty())
            ids.insert(item.layer.clipId);
        if (!item.layer.fromClipId.isEmpty())
            ids.insert(item.layer.fromClipId);
    }
    return ids;
}

std::optional<qint64> FramePlan::mediaFrames(const MediaAsset& asset, double timelineRate)
{
    if (asset.durationFrames <= 0 || !(asset.frameRate > 0) || !std::isfinite(asset.frameRate) || !(timelineRate > 0)
        || !std::isfinite(timelineRate))
        return std::nullopt;
    return qint64(std::floor(double(asset.durationFrames) / asset.frameRate * timelineRate + 1e-6));
}

QList<FramePlan::Crossing> FramePlan::crossings() const
{
    QList<Crossing> found;
    for (const Item& item : m_items) {
        if (item.layer.kind == FrameLayerKind::transition && !item.layer.clipId.isEmpty()
            && !item.layer.fromClipId.isEmpty() && item.heardEnd > item.heardStart)
            found.append({item.layer.fromClipId, item.layer.clipId, item.heardStart, item.heardEnd});
    }
    return found;
}

QList<FrameLayer> FramePlan::layersAt(qint64 frame) const
{
    const auto it = std::upper_bound(m_spans.begin(), m_spans.end(), frame,
                                     [](qint64 f, const Span& span) { return f < span.start; });
    if (it == m_spans.begin())
        return {};
    const Span& span = *std::prev(it);
    if (frame >= span.end)
        return {};
    QList<FrameLayer> layers;
    layers.reserve(span.items.size());
    for (int i : span.items) {
        const Item& item = m_items[i];
        FrameLayer layer = item.layer;
        if (!layer.frozen && layer.kind != FrameLayerKind::overlay)
            layer.clipFrame = frame - item.clipStart;
        if (layer.kind == FrameLayerKind::transition) {
            layer.fromClipFrame = frame - item.fromClipStart;
            layer.progress = double(frame - item.start) / double(item.end - item.start);
        }
        layers.append(layer);
    }
    return layers;
}

QList<FrameLayer> FramePlan::layersOver(qint64 first, qint64 endExclusive) const
{
    QList<FrameLayer> layers;
    auto it = std::upper_bound(m_spans.begin(), m_spans.end(), first,
                               [](qint64 f, const Span& span) { return f < span.start; });
    if (it != m_spans.begin())
        --it;
    for (; it != m_spans.end() && it->start < endExclusive; ++it) {
        if (it->end > first)
            layers += layersAt(std::max(it->start, first));
    }
    return layers;
}

bool FramePlan::drawsNested(const Clip& clip)
{
    return ClipKind::isCompound(clip.type) || (clip.details().compoundTimelineId && !clip.assetId);
}

} // namespace oryn
