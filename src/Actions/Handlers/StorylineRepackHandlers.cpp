/*
 * Fills gaps in the primary storyline, closes them up and puts clips into a new order. The editing
 * calls read the current timeline, build a changed copy and commit the pair as one snapshot, so a
 * refused fill leaves the document alone. storylineFill makes the clips for a gap from the media
 * before it and serves both the list fill and the single-gap fill. crossfadeAcross stands apart,
 * because it stretches the gap's neighbours instead of laying new clips. The repacking calls first
 * settle the list order and then let layEndToEnd assign the start frames.
 */
#include "Actions/Handlers/StorylineRepackHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelClipDefaults.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/TransitionCatalogue.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Timeline/TimelineGap.h"
#include "Core/Models/Workspace/GapFillPanelMode.h"
#include "Core/Models/Workspace/GapFillToolMode.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>

#include <algorithm>

namespace oryn {
namespace {

void sortByStart(ClipList& clips)
{
    // The order is checked first so that a list already in order is not written to.
    const bool sorted = std::is_sorted(clips.cbegin(), clips.cend(), [](const Clip& a, const Clip& b) {
        return a.timelineStartFrame < b.timelineStartFrame;
    });
    if (!sorted)
        std::stable_sort(clips.begin(), clips.end(),
                         [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
}

// Ranges are half-open, so touching is not overlapping: a clip over [10, 20) does not overlap [20,
// 30). A clip without length overlaps nothing.
bool overlaps(const Clip& clip, qint64 from, qint64 to)
{
    return clip.timelineStartFrame < to && frames::endOf(clip) > from && clip.durationFrames > 0;
}

/// Whether the storyline shows nothing in [from, to): only gap clips, or no clip.
/// `gapClips` says whether a gap clip lies there (it then has to be cut away).
bool storylineEmpty(const Timeline& timeline, qint64 from, qint64 to, bool& gapClips)
{
    // Meaningful to the caller only when the function returns true; on false the scan may have
    // stopped before or after a gap clip was met.
    gapClips = false;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (!overlaps(clip, from, to))
            continue;
        if (!ClipKind::isGap(clip.type))
            return false;
        gapClips = true;
    }
    return true;
}

/// The storyline clip with media whose end is the latest at or before `frame`.
const Clip* mediaBefore(const Timeline& timeline, qint64 frame)
{
    // The clip need not touch the frame; one that ended earlier, with empty space after it, still
    // counts. Of two with the same end, the later in the list wins. The result points into the
    // timeline passed in and lasts only until that storyline is changed.
    const Clip* best = nullptr;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (ClipKind::isGap(clip.type) || !clip.assetId || clip.assetId->isEmpty() || clip.durationFrames <= 0)
            continue;
        const qint64 end = frames::endOf(clip);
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
    // Speed 0 is what turns this into a held frame. The source range is still as long as the clip,
    // so a caller can clear the speed and get normal running media, as the neighbour copy below
    // does.
    clip.editDetails().speed = 0.0;
    return clip;
}

/// The storyline fills for one gap; empty when the kind has nothing to show there.
QList<Clip> storylineFill(GapFillToolMode mode, const Timeline& timeline, const QHash<QString, qint64>& assetLengths,
                          qint64 from, qint64 length)
{
    const QString name = rawValue(mode);
    // The slug needs no neighbour, so it is made before the search that can come back empty.
    if (mode == GapFillToolMode::blackSlug) {
        Clip slug = PanelClipDefaults::make(NLEClipType::generated, name, from, length);
        slug.assetId = QString();
        Effect black;
        black.id = newUuidString();
        black.type = EffectTypeName::solidColor;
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
    // The last source frame the neighbour shows: from source frame 100 over 50 frames that is 149.
    // The lower bound keeps it from falling before the clip's in point.
    const qint64 lastShown =
        frames::atLeast(frames::plus(previous->sourceInFrame, previous->durationFrames - 1), previous->sourceInFrame);
    if (mode == GapFillToolMode::freezeFrame)
        return {hold(*previous, name, from, length, lastShown)};

    // Copy the neighbour: its media runs on from where it stopped until the asset
    // ends, then its last frame holds for the rest of the gap.
    const qint64 next = frames::plus(lastShown, 1);
    const qint64 assetLength = assetLengths.value(*previous->assetId, 0);
    // An unknown length counts as enough media for the whole gap. Otherwise, with 149 shown last,
    // an asset of 160 frames and a gap of 25, 10 frames are left to run (150 to 159) and frame 159
    // is then held for the other 15.
    const qint64 available = assetLength > 0 ? frames::notNegative(frames::minus(assetLength, next)) : length;
    const qint64 running = std::min(length, available);
    QList<Clip> fill;
    if (running > 0) {
        Clip more = hold(*previous, name, from, running, next);
        // Clears the hold's speed of 0, without which this part would stand still on its first
        // frame.
        more.editDetails().speed.reset();
        fill.append(more);
    }
    if (running < length) {
        const qint64 lastFrame = assetLength > 0 ? assetLength - 1 : lastShown;
        fill.append(
            hold(*previous, name, frames::plus(from, running), length - running, std::max(lastFrame, qint64(0))));
    }
    return fill;
}

// Takes the list order as the playing order, so callers must sort first. Lengths are kept and
// starts that are already right are not rewritten.
void layEndToEnd(ClipList& clips, qint64 from)
{
    qint64 t = from;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = std::as_const(clips).at(i);
        // Read before the write below: changing the list through clips[i] can move its storage and
        // leave the reference pointing at the old copy.
        const qint64 length = clip.durationFrames;
        if (clip.timelineStartFrame != t)
            clips[i].timelineStartFrame = t;
        t = frames::plus(t, length);
    }
}

/// The catalogue's cross dissolve, the transition the scene-transition panel sets.
constexpr const char* kCrossDissolveID = "crossfade";
/// A dissolve shorter than this is too short to be seen as one.
constexpr qint64 kShortestDissolve = 2;

QString quoted(const Clip& clip)
{
    return QStringLiteral("\u201C") + (clip.name.isEmpty() ? QStringLiteral("Untitled") : clip.name)
        + QStringLiteral("\u201D");
}

QString framesText(qint64 n)
{
    return CountText::of(n, u"frame");
}

/// The neighbours of a gap clip meet across it: the clip before runs on into the
/// gap on its media after its out point, the clip after starts earlier on its
/// media before its in point, and the gap clip goes. Nothing else moves.
///
///     before:  [ A ][ gap (G) ][ B ]        A has hA frames after its out point,
///     after:   [ A ----->|<----- B ]        B has hB before its in point
///                       cut (cross dissolve of D frames centred on it)
///
/// The cut lies where both keep as much media beyond it as they can, so the
/// dissolve over it has room on both sides. It needs hA + hB >= G + 2; the
/// dissolve is the catalogue's length, shortened to the media left.
std::expected<Timeline, QString> crossfadeAcross(const Timeline& timeline, const QList<MediaAsset>& assets,
                                                 const Clip& gap)
{
    const qint64 from = gap.timelineStartFrame;
    const qint64 to = frames::endOf(gap);
    const Clip* outgoing = nullptr;
    const Clip* incoming = nullptr;
    // Only clips that touch the gap exactly qualify: one ending on its first frame and one
    // starting on its end frame. A neighbour with empty space between is not found, and the gap
    // clip itself is passed over.
    for (const Clip& clip : timeline.primaryStoryline) {
        if (clip.id == gap.id || clip.durationFrames <= 0)
            continue;
        if (frames::endOf(clip) == from)
            outgoing = &clip;
        if (clip.timelineStartFrame == to && !incoming)
            incoming = &clip;
    }
    const auto hasMedia = [](const Clip* clip) {
        return clip && !ClipKind::isGap(clip->type) && !clip->disabled && clip->assetId && !clip->assetId->isEmpty();
    };
    if (!hasMedia(outgoing))
        return std::unexpected(QStringLiteral("There is no clip with media just before this gap to crossfade from."));
    if (!hasMedia(incoming))
        return std::unexpected(QStringLiteral("There is no clip with media just after this gap to crossfade into."));
    for (const Clip* clip : {outgoing, incoming}) {
        // The sums below count one source frame for one timeline frame, which holds only for a
        // clip that is not retimed.
        if (!ClipTimeMap::of(*clip, timeline.frameRate).isPlain())
            return std::unexpected(
                QString(quoted(*clip) + QStringLiteral(" is retimed; a crossfade needs both clips at normal speed.")));
    }
    const auto lengthOf = [&](const Clip& clip) -> std::optional<qint64> {
        for (const MediaAsset& asset : assets)
            if (asset.id == *clip.assetId)
                return FramePlan::mediaFrames(asset, timeline.frameRate);
        return std::nullopt;
    };
    // Only the outgoing clip needs its media length, as its spare frames lie after its out point.
    // The incoming clip's spare frames lie before its in point, which the clip itself records.
    const std::optional<qint64> outgoingMedia = lengthOf(*outgoing);
    if (!outgoingMedia)
        return std::unexpected(
            QString(QStringLiteral("The length of ") + quoted(*outgoing)
                    + QStringLiteral("\u2019s media is not known, so its handle cannot be measured.")));
    const qint64 length = frames::notNegative(frames::minus(to, from));
    // With media of 200 frames, an in point of 50 and 130 frames shown, 20 are left after the out
    // point. An in point of 30 on the other side gives that clip 30 frames before it.
    const qint64 tail = frames::notNegative(
        frames::minus(*outgoingMedia, frames::plus(outgoing->sourceInFrame, outgoing->durationFrames)));
    const qint64 head = frames::notNegative(incoming->sourceInFrame);
    const qint64 needed = frames::plus(length, kShortestDissolve);
    // The spare frames must cover the gap and the shortest dissolve together. For a gap of 24 with
    // 5 frames on one side and none on the other, 26 are needed and the message asks for 21 more.
    if (frames::plus(tail, head) < needed) {
        const auto side = [](const Clip& clip, qint64 handle, const char* where) -> QString {
            if (handle == 0)
                return quoted(clip) + QStringLiteral(" has no media ") + QLatin1String(where);
            return quoted(clip) + QStringLiteral(" has only ") + framesText(handle) + QStringLiteral(" of media ")
                + QLatin1String(where);
        };
        const QString reason =
            QStringLiteral("Handles too short for a crossfade across this %1-frame gap: ").arg(length)
            + side(*outgoing, tail, "after its out point") + QStringLiteral(" and ")
            + side(*incoming, head, "before its in point")
            + QStringLiteral("; %1 more needed.").arg(framesText(needed - tail - head));
        return std::unexpected(reason);
    }

    // The cut that leaves both sides the same media beyond it, within what each has.
    const qint64 lowest = std::max<qint64>(0, length - head);
    // The outgoing clip can run no further than the gap or its own media, and must run at least as
    // far as the incoming clip cannot reach. The length check above keeps the lower bound from
    // passing the upper, which std::clamp requires.
    const qint64 highest = std::min(length, tail);
    // With 20 spare frames before the cut, 30 after it and a gap of 24, the outgoing clip runs 7
    // frames and the incoming one 17, leaving 13 spare on each side. When one side has too little
    // for an even split, the clamp gives the rest of the gap to the other.
    const qint64 outgoingRuns = std::clamp((tail - head + length) / 2, lowest, highest);
    const qint64 incomingRuns = length - outgoingRuns;
    const qint64 left = tail + head - length;
    const auto entry = TransitionCatalogue::entry(QString::fromLatin1(kCrossDissolveID));
    const double seconds = entry ? entry->defaultDuration : 0.5;
    // The default length in seconds is turned into frames: 0.5 s at 24 fps is 12. At very low
    // rates it is still at least the shortest dissolve.
    const qint64 usual = std::max<qint64>(kShortestDissolve, qint64(std::llround(seconds * timeline.frameRate)));

    Timeline after = timeline;
    ClipList& storyline = after.primaryStoryline;
    // Walked from the back so that removing the gap clip does not shift entries still to be
    // visited. The outgoing and incoming pointers refer to the timeline passed in, not to this
    // copy, so they stay valid throughout.
    for (qsizetype i = storyline.size() - 1; i >= 0; --i) {
        const Clip& clip = std::as_const(storyline).at(i);
        if (clip.id == gap.id) {
            storyline.removeAt(i);
        } else if (clip.id == outgoing->id) {
            Clip& a = storyline[i];
            a.durationFrames += outgoingRuns;
            // Worked out from the new duration, so it has to follow the line that lengthens the
            // clip.
            a.sourceOutFrame = a.sourceInFrame + a.durationFrames;
            TransitionEffect dissolve;
            dissolve.type = QString::fromLatin1(kCrossDissolveID);
            dissolve.durationFrames = std::min(usual, left);
            dissolve.parameters.insert(QStringLiteral("label"),
                                       CodableValue(entry ? entry->name : QStringLiteral("Cross Dissolve")));
            a.editDetails().transitionOut = dissolve;
        } else if (clip.id == incoming->id) {
            Clip& b = storyline[i];
            // Start and in point move back by the same amount and the duration grows by it, so the
            // clip's end and the source frame shown at each old position do not change. Moved by
            // 17, a clip at 124 with in point 30 and 60 frames becomes 107, 13 and 77, still
            // ending at 184.
            b.timelineStartFrame -= incomingRuns;
            b.sourceInFrame -= incomingRuns;
            b.durationFrames += incomingRuns;
        }
    }
    // Clips connected to the gap stay where they are, now held by the clip that
    // covers their attachment point.
    const qint64 cut = frames::plus(from, outgoingRuns);
    for (qsizetype i = 0; i < after.connectedClips.size(); ++i) {
        const Clip& clip = std::as_const(after.connectedClips).at(i);
        if (clip.parentClipId != gap.id)
            continue;
        // A clip without a connection frame is judged by its own start. The cut frame itself
        // belongs to the incoming clip, which is the one showing there.
        const qint64 at = clip.connectionFrame.value_or(clip.timelineStartFrame);
        after.connectedClips[i].parentClipId = at < cut ? outgoing->id : incoming->id;
    }
    return after;
}

} // namespace

void StorylineRepackHandlers::fillGaps(const PanelApplyContext& context, const QList<TimelineGap>& gaps,
                                       GapFillToolMode mode)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    QHash<QString, qint64> assetLengths;
    if (const auto& project = context.store.project()) {
        for (const MediaAsset& asset : project->mediaAssets)
            assetLengths.insert(asset.id, asset.durationFrames);
    }

    // Rows are worked through one after another on this copy, so a fill made for one row is seen
    // by the checks and the neighbour search of the next.
    Timeline after = *before;
    QList<Clip> appended;
    for (const TimelineGap& gap : gaps) {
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
            // Silence goes among the connected clips and leaves the storyline as it is. It is
            // added only where no audio clip on lane 0 overlaps the gap, which also covers silence
            // added by an earlier row.
            const bool silent =
                std::none_of(after.connectedClips.cbegin(), after.connectedClips.cend(), [&](const Clip& clip) {
                    return ClipKind::isAudio(clip.type) && clip.layerIndex == 0 && overlaps(clip, from, to);
                });
            if (!silent)
                continue;
            Clip silence = PanelClipDefaults::make(NLEClipType::audio, rawValue(mode), from, gap.durationFrames);
            silence.assetId = QString();
            after.connectedClips.append(silence);
            continue;
        }
        // The fill is a list of its own, so the timeline can be replaced in the loop below while
        // it is read. An empty fill leaves the gap open.
        const QList<Clip> fill = storylineFill(mode, after, assetLengths, from, gap.durationFrames);
        for (const Clip& clip : fill) {
            // A gap clip has to be cut away under the fill; in plain empty space the fill can
            // simply be added.
            if (gapClips)
                after = TimelineEngine::overwriteRange(after, clip, clip.timelineStartFrame);
            else
                after.primaryStoryline.append(clip);
        }
    }
    // One sort after the loop is enough, since neither the overlap test nor the neighbour search
    // depends on list order.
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
        if (clip.id == gapClipID && ClipKind::isGap(clip.type))
            gap = &clip;
    // The panel may hold an id that has since been removed or filled. Like the other refusals
    // here, this returns before anything is committed.
    if (!gap)
        return std::unexpected(QStringLiteral("That gap is no longer in the timeline."));
    const qint64 from = gap->timelineStartFrame;
    const qint64 length = gap->durationFrames;
    // Lengths in frames of the timeline: an asset at another rate lasts as many
    // seconds, not as many frames.
    QHash<QString, qint64> assetLengths;
    const MediaAsset* broll = nullptr;
    if (const auto& project = context.store.project()) {
        for (const MediaAsset& asset : project->mediaAssets) {
            assetLengths.insert(asset.id,
                                FramePlan::mediaFrames(asset, before->frameRate).value_or(asset.durationFrames));
            if (asset.id == brollAssetID)
                broll = &asset;
        }
    }
    // Dealt with before the switch because its result is a finished timeline, not clips to lay
    // over the gap. The case in the switch is there so that the mode is named.
    if (mode == GapFillPanelMode::crossfade) {
        const QList<MediaAsset> assets =
            context.store.project() ? context.store.project()->mediaAssets : QList<MediaAsset>{};
        auto met = crossfadeAcross(*before, assets, *gap);
        if (!met)
            return std::unexpected(met.error());
        PanelApply::commitSnapshot(context, QStringLiteral("Fill Gap (Crossfade)"), *before, *met);
        return {};
    }
    QList<Clip> fill;
    switch (mode) {
    case GapFillPanelMode::crossfade: break;
    case GapFillPanelMode::slug:
        fill = storylineFill(GapFillToolMode::blackSlug, *before, assetLengths, from, length);
        break;
    case GapFillPanelMode::freeze:
    // Loop plays the neighbour's media on from where it stopped and then holds its last frame; it
    // shares the refusal below because both kinds need a clip with media before the gap.
    case GapFillPanelMode::loop:
        fill = storylineFill(mode == GapFillPanelMode::freeze ? GapFillToolMode::freezeFrame
                                                              : GapFillToolMode::copyNeighbor,
                             *before, assetLengths, from, length);
        if (fill.isEmpty())
            return std::unexpected(QStringLiteral("There is no clip before this gap to continue."));
        break;
    // A generated clip with a mid-grey solid colour; like the slug, it needs nothing before the
    // gap.
    case GapFillPanelMode::color: {
        Clip matte = PanelClipDefaults::make(NLEClipType::generated, rawValue(mode), from, length);
        matte.assetId = QString();
        Effect grey;
        grey.id = newUuidString();
        grey.type = EffectTypeName::solidColor;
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
        const qint64 brollFrames = assetLengths.value(broll->id);
        // B-roll shorter than the gap covers only its beginning: 40 frames of media in a gap of
        // 100 fill the first 40. An asset with no known length is taken to last the whole gap.
        const qint64 running = brollFrames > 0 ? std::min(length, brollFrames) : length;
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
    // Fills are laid one after another because the neighbour copy can return two clips, the
    // running part and the hold, each replacing its own stretch of the gap clip.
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
    // Sorted first because layEndToEnd follows list order. Starting from 0 also closes the space
    // before the first clip: [10, 30) and [50, 60) become [0, 20) and [20, 30).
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
    qint64 base = 0;
    // std::min_element on an empty list returns the end iterator, which must not be read. The
    // earliest start is kept as the base, so a storyline that begins at 48 still begins there
    // after the reorder.
    if (!storyline.isEmpty()) {
        base = std::min_element(storyline.cbegin(), storyline.cend(), [](const Clip& a, const Clip& b) {
                   return a.timelineStartFrame < b.timelineStartFrame;
               })->timelineStartFrame;
    }
    QHash<QString, qsizetype> place;
    place.reserve(order.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        // If an id is listed twice, its first place counts.
        if (!place.contains(order.at(i)))
            place.insert(order.at(i), i);
    }
    // One past the last listed place, so clips the order does not name go to the end and, the sort
    // being stable, keep their present sequence. Order C, A on a storyline A, B, C, D gives C, A,
    // B, D.
    const qsizetype unlisted = order.size();
    std::stable_sort(storyline.begin(), storyline.end(), [&](const Clip& a, const Clip& b) {
        return place.value(a.id, unlisted) < place.value(b.id, unlisted);
    });
    layEndToEnd(storyline, base);
    PanelApply::commitSnapshot(context, QStringLiteral("Reorder Clips"), *before, after);
}

// Changes the selection without committing a snapshot; an empty id clears it.
void StorylineRepackHandlers::selectCard(const PanelApplyContext& context, const QString& clipID)
{
    // The inspector shows the store's selection, so the card's clip becomes it.
    context.store.setSelectedClipIDs(clipID.isEmpty() ? QSet<QString>{} : QSet<QString>{clipID});
}

} // namespace oryn
