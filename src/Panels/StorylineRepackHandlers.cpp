/*
 * Fills gaps in the primary storyline, closes them up, or lays its clips out in a new order. Each
 * edit follows one path: take the store's current timeline, change a copy, and commit both under a
 * name, so a refused or impossible request returns before the store is touched. The two fill
 * methods share `storylineFill`, which picks the clips for a stretch of frames; the two layout
 * methods share `layEndToEnd`, which works in list order, so the list has to be in the wanted
 * order first. Choosing a card only changes the store's selection.
 */
#include "Panels/StorylineRepackHandlers.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/TimelineEngine.h"
#include "Core/Models/GapFillPanelMode.h"
#include "Core/Models/GapFillToolMode.h"
#include "Core/Models/MediaAsset.h"
#include "Core/Models/Timeline.h"
#include "Core/Models/TimelineGap.h"
#include "Core/Store/EditorStore.h"
#include "Panels/PanelApply.h"
#include "Panels/PanelClipDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>

#include <algorithm>

namespace oryn {
namespace {

// The order is checked through const access first, so a list already in order is not written to.
// The sort is stable: clips with equal starts keep their list order.
void sortByStart(ClipList& clips)
{
    const bool sorted = std::is_sorted(clips.cbegin(), clips.cend(), [](const Clip& a, const Clip& b) {
        return a.timelineStartFrame < b.timelineStartFrame;
    });
    if (!sorted)
        std::stable_sort(clips.begin(), clips.end(),
                         [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
}

// Ranges are half open: a clip over frames 10 to 20 does not overlap a range starting at 20. The
// duration test is needed for empty clips, since one of length 0 at frame 15 would otherwise count
// as lying in 10 to 20.
bool overlaps(const Clip& clip, qint64 from, qint64 to)
{
    return clip.timelineStartFrame < to && frames::endOf(clip) > from && clip.durationFrames > 0;
}

/// Whether the storyline shows nothing in [from, to): only gap clips, or no clip.
/// `gapClips` says whether a gap clip lies there (it then has to be cut away).
bool storylineEmpty(const Timeline& timeline, qint64 from, qint64 to, bool& gapClips)
{
    // The flag has a full answer only when the result is true, as the scan stops at the first clip
    // that is not a gap.
    gapClips = false;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (!overlaps(clip, from, to))
            continue;
        if (clip.type != NLEClipType::gap)
            return false;
        gapClips = true;
    }
    return true;
}

/// The storyline clip with media whose end is the latest at or before `frame`.
const Clip* mediaBefore(const Timeline& timeline, qint64 frame)
{
    const Clip* best = nullptr;
    for (const Clip& clip : timeline.primaryStoryline) {
        // Clips without an asset, such as a black slug or colour matte, have no picture to
        // continue and are passed over, so an older media clip can be found behind them.
        if (clip.type == NLEClipType::gap || !clip.assetId || clip.assetId->isEmpty() || clip.durationFrames <= 0)
            continue;
        const qint64 end = frames::endOf(clip);
        // The whole list is searched because `fillGaps` appends out of order. With equal ends the
        // clip later in the list wins.
        if (end <= frame && (!best || end >= frames::endOf(*best)))
            best = &clip;
    }
    return best;
}

/// A clip of `source`'s media holding source frame `frame` for `length` frames.
Clip hold(const Clip& source, const QString& name, qint64 start, qint64 length, qint64 frame)
{
    Clip clip = PanelClipDefaults::make(NLEClipType::video, name, start, length);
    clip.assetId = source.assetId;
    clip.sourceInFrame = frame;
    clip.sourceOutFrame = frames::plus(frame, length);
    clip.editDetails().transform = source.details().transform;
    // Speed 0 is what makes this a still, although the source range spans `length` frames. A
    // caller that wants running media has to clear the speed again.
    clip.editDetails().speed = 0.0;
    return clip;
}

/// The storyline fills for one gap; empty when the kind has nothing to show there.
QList<Clip> storylineFill(GapFillToolMode mode, const Timeline& timeline, const QHash<QString, qint64>& assetLengths,
                          qint64 from, qint64 length)
{
    const QString name = rawValue(mode);
    if (mode == GapFillToolMode::blackSlug) {
        Clip slug = PanelClipDefaults::make(NLEClipType::generated, name, from, length);
        // The slug carries no asset; its picture comes from the solid colour effect alone.
        slug.assetId = QString();
        Effect black;
        black.id = newUuidString();
        black.type = QStringLiteral("solid_color");
        black.enabled = true;
        black.parameters = {{QStringLiteral("r"), CodableValue(0.0)},
                            {QStringLiteral("g"), CodableValue(0.0)},
                            {QStringLiteral("b"), CodableValue(0.0)}};
        slug.editDetails().effects.append(black);
        return {slug};
    }
    const Clip* previous = mediaBefore(timeline, from);
    if (!previous)
        return {};
    // The last source frame the clip reaches, counted one source frame per timeline frame: source
    // in 20 and duration 50 give 69. The lower bound keeps it from falling before the source in
    // point.
    const qint64 lastShown =
        frames::atLeast(frames::plus(previous->sourceInFrame, previous->durationFrames - 1), previous->sourceInFrame);
    if (mode == GapFillToolMode::freezeFrame)
        return {hold(*previous, name, from, length, lastShown)};

    // Copy the neighbour: its media runs on from where it stopped until the asset
    // ends, then its last frame holds for the rest of the gap.
    const qint64 next = frames::plus(lastShown, 1);
    const qint64 assetLength = assetLengths.value(*previous->assetId, 0);
    // An asset with an unknown length (0) is taken to run for the whole gap. With a known length
    // only the frames after the last shown one are left: length 130 and `next` 100 leave 30, and a
    // clip that already used its asset up leaves 0.
    const qint64 available = assetLength > 0 ? frames::notNegative(frames::minus(assetLength, next)) : length;
    const qint64 running = std::min(length, available);
    QList<Clip> fill;
    if (running > 0) {
        Clip more = hold(*previous, name, from, running, next);
        // `hold` made a still; clearing the speed lets the media run.
        more.editDetails().speed.reset();
        fill.append(more);
    }
    // The rest of the gap, if any. For a gap of 50 frames with 30 available, the running clip
    // takes the first 30 and a still of asset frame 129 takes the other 20.
    if (running < length) {
        const qint64 lastFrame = assetLength > 0 ? assetLength - 1 : lastShown;
        fill.append(
            hold(*previous, name, frames::plus(from, running), length - running, std::max(lastFrame, qint64(0))));
    }
    return fill;
}

// Moves the clips in list order so that each starts where the one before it ended, the first at
// `from`. Lengths stay as they are, whatever the clip's type: clips of 20 and 30 frames laid from
// 0 start at 0 and 20.
void layEndToEnd(ClipList& clips, qint64 from)
{
    qint64 t = from;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = std::as_const(clips).at(i);
        // The length is taken before the write below, so nothing is read through `clip` once the
        // list has been opened for writing.
        const qint64 length = clip.durationFrames;
        if (clip.timelineStartFrame != t)
            clips[i].timelineStartFrame = t;
        t = frames::plus(t, length);
    }
}

} // namespace

void StorylineRepackHandlers::fillGaps(const PanelApplyContext& context, const QList<TimelineGap>& gaps,
                                       GapFillToolMode mode)
{
    // Without a timeline there is nothing to fill and no edit is committed.
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    // Without a project the table stays empty, and a copied neighbour is then treated as having no
    // known end.
    QHash<QString, qint64> assetLengths;
    if (const auto& project = context.store.project()) {
        for (const MediaAsset& asset : project->mediaAssets)
            assetLengths.insert(asset.id, asset.durationFrames);
    }

    // The rows work on this one copy in turn, so a later row sees the fills of earlier ones and
    // may continue from them.
    Timeline after = *before;
    QList<Clip> appended;
    for (const TimelineGap& gap : gaps) {
        // Rows the user left out, and rows without any length, are skipped.
        if (!gap.willFill || gap.durationFrames <= 0)
            continue;
        const qint64 from = gap.startFrame;
        const qint64 to = frames::plus(from, gap.durationFrames);
        bool gapClips = false;
        // A gap the timeline no longer has (filled since the list was made, or by an
        // earlier row of this list) is left alone.
        if (!storylineEmpty(after, from, to, gapClips))
            continue;
        if (mode == GapFillToolMode::silence) {
            // Silence leaves the storyline and its gap clips alone and goes in as a connected
            // audio clip, but only where no audio clip on layer 0 overlaps the gap already.
            const bool silent =
                std::none_of(after.connectedClips.cbegin(), after.connectedClips.cend(), [&](const Clip& clip) {
                    return clip.type == NLEClipType::audio && clip.layerIndex == 0 && overlaps(clip, from, to);
                });
            if (!silent)
                continue;
            Clip silence = PanelClipDefaults::make(NLEClipType::audio, rawValue(mode), from, gap.durationFrames);
            silence.assetId = QString();
            after.connectedClips.append(silence);
            continue;
        }
        // The fill is held by value, so replacing `after` in the loop below cannot disturb it. It
        // is empty when no media clip comes before the gap, and the gap then stays.
        const QList<Clip> fill = storylineFill(mode, after, assetLengths, from, gap.durationFrames);
        for (const Clip& clip : fill) {
            // A gap clip occupies the range and has to be overwritten; a bare hole has nothing in
            // it, so appending is enough.
            if (gapClips)
                after = TimelineEngine::overwriteRange(after, clip, clip.timelineStartFrame);
            else
                after.primaryStoryline.append(clip);
        }
    }
    // Appended fills sit at the end of the list whatever their start frame, so the order is
    // restored before the commit.
    sortByStart(after.primaryStoryline);
    PanelApply::commitSnapshot(context, QStringLiteral("Fill Gaps (") + rawValue(mode) + QStringLiteral(")"), *before,
                               after);
}

std::expected<void, QString> StorylineRepackHandlers::fillGapClip(const PanelApplyContext& context,
                                                                  const QString& gapClipID, GapFillPanelMode mode,
                                                                  const QString& brollAssetID)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return std::unexpected(QStringLiteral("No active timeline"));
    const Clip* gap = nullptr;
    for (const Clip& clip : before->primaryStoryline)
        if (clip.id == gapClipID && clip.type == NLEClipType::gap)
            gap = &clip;
    // Reached when the id is unknown and also when it now belongs to a clip that is not a gap.
    if (!gap)
        return std::unexpected(QStringLiteral("That gap is no longer in the timeline."));
    const qint64 from = gap->timelineStartFrame;
    const qint64 length = gap->durationFrames;
    // The project's assets are walked once for two things: the lengths that `storylineFill` needs
    // and the asset picked as B-roll.
    QHash<QString, qint64> assetLengths;
    const MediaAsset* broll = nullptr;
    if (const auto& project = context.store.project()) {
        for (const MediaAsset& asset : project->mediaAssets) {
            assetLengths.insert(asset.id, asset.durationFrames);
            if (asset.id == brollAssetID)
                broll = &asset;
        }
    }
    QList<Clip> fill;
    switch (mode) {
    case GapFillPanelMode::crossfade:
        // Refused before any change, like the other error returns here.
        return std::unexpected(QStringLiteral("A crossfade joins two clips; it cannot fill a gap."));
    case GapFillPanelMode::slug:
        fill = storylineFill(GapFillToolMode::blackSlug, *before, assetLengths, from, length);
        break;
    case GapFillPanelMode::freeze:
    case GapFillPanelMode::loop:
        fill = storylineFill(mode == GapFillPanelMode::freeze ? GapFillToolMode::freezeFrame
                                                              : GapFillToolMode::copyNeighbor,
                             *before, assetLengths, from, length);
        // Freeze and loop both need a media clip before the gap; a slug does not, so its case has
        // no such check.
        if (fill.isEmpty())
            return std::unexpected(QStringLiteral("There is no clip before this gap to continue."));
        break;
    case GapFillPanelMode::color: {
        Clip matte = PanelClipDefaults::make(NLEClipType::generated, rawValue(mode), from, length);
        matte.assetId = QString();
        Effect grey;
        grey.id = newUuidString();
        grey.type = QStringLiteral("solid_color");
        grey.enabled = true;
        grey.parameters = {{QStringLiteral("r"), CodableValue(0.5)},
                           {QStringLiteral("g"), CodableValue(0.5)},
                           {QStringLiteral("b"), CodableValue(0.5)}};
        matte.editDetails().effects.append(grey);
        fill = {matte};
        break;
    }
    case GapFillPanelMode::bRoll: {
        if (!broll)
            return std::unexpected(QStringLiteral("Select a clip in the browser to insert as B-roll."));
        // B-roll is neither looped nor stretched. A 60 frame asset in a 100 frame gap gives a 60
        // frame clip at the gap's start, and no clip is made for the other 40. An asset of unknown
        // length is given the whole gap.
        const qint64 running = broll->durationFrames > 0 ? std::min(length, broll->durationFrames) : length;
        const bool sound = broll->type == NLEMediaAssetType::audio;
        Clip clip =
            PanelClipDefaults::make(sound ? NLEClipType::audio : NLEClipType::video, broll->name, from, running);
        clip.assetId = broll->id;
        clip.sourceInFrame = 0;
        clip.sourceOutFrame = running;
        fill = {clip};
        break;
    }
    }
    Timeline after = *before;
    // A fill can be two clips, running media and then a still, so each is laid at its own start
    // rather than at the gap's.
    for (const Clip& clip : fill)
        after = TimelineEngine::overwriteRange(after, clip, clip.timelineStartFrame);
    sortByStart(after.primaryStoryline);
    PanelApply::commitSnapshot(context, QStringLiteral("Fill Gap (") + rawValue(mode) + QStringLiteral(")"), *before,
                               after);
    return {};
}

void StorylineRepackHandlers::rippleClose(const PanelApplyContext& context)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    // `layEndToEnd` follows the list, so without this sort clips stored out of order would change
    // places.
    sortByStart(after.primaryStoryline);
    layEndToEnd(after.primaryStoryline, 0);
    PanelApply::commitSnapshot(context, QStringLiteral("Ripple Close Gaps"), *before, after);
}

void StorylineRepackHandlers::reorder(const PanelApplyContext& context, const QStringList& order)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    ClipList& storyline = after.primaryStoryline;
    // The new order starts where the earliest clip starts now, so the storyline as a whole does
    // not jump to frame 0. The empty check matters because `min_element` would return the end
    // iterator, which must not be read.
    qint64 base = 0;
    if (!storyline.isEmpty()) {
        base = std::min_element(storyline.cbegin(), storyline.cend(), [](const Clip& a, const Clip& b) {
                   return a.timelineStartFrame < b.timelineStartFrame;
               })->timelineStartFrame;
    }
    QHash<QString, qsizetype> place;
    place.reserve(order.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        // An id listed twice keeps its first place.
        if (!place.contains(order.at(i)))
            place.insert(order.at(i), i);
    }
    // Clips missing from `order` share a place after all listed ones, and the stable sort keeps
    // them in their present sequence. With A, B, C in the list and the order C, A, the result is
    // C, A, B.
    const qsizetype unlisted = order.size();
    std::stable_sort(storyline.begin(), storyline.end(), [&](const Clip& a, const Clip& b) {
        return place.value(a.id, unlisted) < place.value(b.id, unlisted);
    });
    // Sorting changes only the list; the start frames follow here. From base 10 with lengths 15,
    // 20 and 5, the clips start at 10, 25 and 45.
    layEndToEnd(storyline, base);
    PanelApply::commitSnapshot(context, QStringLiteral("Reorder Clips"), *before, after);
}

// Replaces the whole selection with one clip; an empty id clears it. The timeline is not edited.
void StorylineRepackHandlers::selectCard(const PanelApplyContext& context, const QString& clipID)
{
    // The inspector shows the store's selection, so the card's clip becomes it.
    context.store.setSelectedClipIDs(clipID.isEmpty() ? QSet<QString>{} : QSet<QString>{clipID});
}

} // namespace oryn
