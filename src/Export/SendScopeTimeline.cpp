/*
 * Reduces a timeline to the part a send covers and returns it as a new timeline, leaving the given
 * one untouched. apply() picks the frames or clips for the scope; the range and selected-clip
 * scopes then go through cut(), which trims clips, drops markers outside and shifts the rest to
 * frame 0. Ranges are half-open throughout: the start frame belongs to the range, the end frame
 * does not. After clips are removed, connected clips must not name a parent that is gone, so both
 * paths that drop clips clear such links.
 */
#include "Export/SendScopeTimeline.h"

#include "Core/Models/Timeline/ClipKind.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace oryn {

namespace {

// The first frame after the clip; a negative length counts as zero.
qint64 endOf(const Clip& clip)
{
    return clip.timelineStartFrame + std::max<qint64>(0, clip.durationFrames);
}

// The clip's part inside [start, end), moved by −start; none when it lies outside.
std::optional<Clip> cutClip(const Clip& clip, qint64 start, qint64 end)
{
    const qint64 from = std::max(clip.timelineStartFrame, start);
    const qint64 to = std::min(endOf(clip), end);
    if (to <= from)
        return std::nullopt;
    // Everything not adjusted below, the id included, is kept, so parent links between surviving
    // clips still match.
    Clip part = clip;
    // A missing, non-finite, zero or negative speed counts as 1, which keeps the source arithmetic
    // below meaningful.
    const double speed = std::isfinite(clip.details().speed.value_or(1.0)) && clip.details().speed.value_or(1.0) > 0
        ? clip.details().speed.value_or(1.0)
        : 1.0;
    // Timeline frames trimmed at each edge, converted to source frames. A clip at 8 to 24 with
    // speed 2, cut to [4, 20), loses nothing at the head and 4 × 2 = 8 source frames at the tail.
    const qint64 head = qint64(std::llround(double(from - clip.timelineStartFrame) * speed));
    const qint64 tail = qint64(std::llround(double(endOf(clip) - to) * speed));
    // A reversed clip plays its source from the out point down, so the head trim comes off the out
    // point and the tail trim off the in point. With source 100 to 132 and that tail of 8, a
    // forward clip keeps 100 to 124 and a reversed one 108 to 132. The min and max stop rounding
    // from crossing the two points.
    if (clip.details().reversed.value_or(false)) {
        part.sourceOutFrame = std::max(part.sourceInFrame, clip.sourceOutFrame - head);
        part.sourceInFrame = std::min(part.sourceOutFrame, clip.sourceInFrame + tail);
    } else {
        part.sourceInFrame = std::min(clip.sourceOutFrame, clip.sourceInFrame + head);
        part.sourceOutFrame = std::max(part.sourceInFrame, clip.sourceOutFrame - tail);
    }
    part.timelineStartFrame = from - start;
    part.durationFrames = to - from;
    // The connection point is a timeline frame, so it moves with the cut and is held inside it:
    // for [4, 20), frame 2 becomes 0 and frame 30 becomes 16.
    if (part.connectionFrame)
        part.connectionFrame = std::clamp<qint64>(*part.connectionFrame - start, 0, end - start);
    return part;
}

ClipList cutList(const ClipList& clips, qint64 start, qint64 end)
{
    ClipList kept;
    for (const Clip& clip : clips)
        if (auto part = cutClip(clip, start, end))
            kept.append(std::move(*part));
    return kept;
}

// Connected clips whose parent went are kept standing on their own.
void dropMissingParents(Timeline& t)
{
    // Ids from both lists count, since a parent may itself be a connected clip.
    QSet<QString> ids;
    for (const Clip& c : std::as_const(t.primaryStoryline))
        ids.insert(c.id);
    for (const Clip& c : std::as_const(t.connectedClips))
        ids.insert(c.id);
    for (Clip& c : t.connectedClips)
        if (c.parentClipId && !ids.contains(*c.parentClipId))
            c.parentClipId.reset();
}

// A sound clip passes without a look at its media; a picture needs its asset in the table, its
// sound still attached and no finding that the file is silent.
bool heard(const Clip& clip, const QHash<QString, MediaAsset>& assets)
{
    if (clip.disabled || !clip.assetId || clip.durationFrames <= 0)
        return false;
    if (ClipKind::isAudio(clip.type))
        return true;
    const auto asset = assets.constFind(*clip.assetId);
    // A file not yet probed may have sound: the hand-off's audio finds out.
    return ClipKind::isVideo(clip.type) && !clip.details().audioDetached.value_or(false) && asset != assets.constEnd()
        && asset->hasAudio != false;
}

} // namespace

Timeline SendScopeTimeline::cut(const Timeline& timeline, qint64 start, qint64 end)
{
    Timeline t = timeline;
    t.primaryStoryline = cutList(timeline.primaryStoryline, start, end);
    t.connectedClips = cutList(timeline.connectedClips, start, end);
    dropMissingParents(t);
    QList<Marker> markers;
    for (Marker m : timeline.markers) {
        // For [4, 20), a marker at 4 moves to 0 and one at 20 is dropped.
        if (m.frame < start || m.frame >= end)
            continue;
        m.frame -= start;
        markers.append(m);
    }
    t.markers = markers;
    // The length is that of the range, even where clips leave gaps at its edges.
    t.durationFrames = end - start;
    return t;
}

std::expected<Timeline, QString> SendScopeTimeline::apply(const Timeline& timeline, SendScope scope,
                                                          const Selection& selection,
                                                          const QHash<QString, MediaAsset>& assets)
{
    // The hull of the selected clips in both lists, gaps between them included. With nothing
    // selected the two extreme seeds stay crossed, so the test below gives none.
    const auto selectedSpan = [&]() -> std::optional<std::pair<qint64, qint64>> {
        qint64 from = std::numeric_limits<qint64>::max();
        qint64 to = std::numeric_limits<qint64>::min();
        for (const ClipList* clips : {&timeline.primaryStoryline, &timeline.connectedClips})
            for (const Clip& c : *clips)
                if (selection.clipIDs.contains(c.id) && c.durationFrames > 0) {
                    from = std::min(from, c.timelineStartFrame);
                    to = std::max(to, endOf(c));
                }
        if (to <= from)
            return std::nullopt;
        return std::make_pair(from, to);
    };
    switch (scope) {
    case SendScope::timeline: return timeline;
    case SendScope::selection: {
        std::optional<std::pair<qint64, qint64>> range;
        // Both marks together win over the selection. If they enclose nothing, as with In and Out
        // both at 10, the send is refused rather than falling back to the selected clips.
        if (selection.inPoint && selection.outPoint)
            range = std::make_pair(std::max<qint64>(0, *selection.inPoint), *selection.outPoint);
        else
            range = selectedSpan();
        if (!range || range->second <= range->first)
            return std::unexpected(u"Set In and Out points, or select clips, to send a range."_s);
        Timeline t = cut(timeline, range->first, range->second);
        if (t.primaryStoryline.isEmpty() && t.connectedClips.isEmpty())
            return std::unexpected(u"The selected range holds no clips."_s);
        return t;
    }
    case SendScope::selectedClip: {
        const auto span = selectedSpan();
        if (!span)
            return std::unexpected(u"Select a clip to send."_s);
        Timeline only = timeline;
        const auto keep = [&](ClipList& clips) {
            clips.removeIf([&](const Clip& c) { return !selection.clipIDs.contains(c.id); });
        };
        keep(only.primaryStoryline);
        keep(only.connectedClips);
        // The span encloses each remaining clip, so this cut trims none of them; it shifts them to
        // 0 and drops markers outside the span.
        return cut(only, span->first, span->second);
    }
    case SendScope::audioOnly: {
        Timeline t = timeline;
        const auto keepHeard = [&](ClipList& clips) {
            ClipList kept;
            for (const Clip& c : std::as_const(clips)) {
                if (!heard(c, assets))
                    continue;
                Clip sound = c;
                // A picture becomes a sound clip but keeps its id, times and source range.
                sound.type = NLEClipType::audio;
                kept.append(sound);
            }
            clips = kept;
        };
        keepHeard(t.primaryStoryline);
        keepHeard(t.connectedClips);
        // A silent or disabled parent may just have been dropped while its connected clip is still
        // heard.
        dropMissingParents(t);
        if (t.primaryStoryline.isEmpty() && t.connectedClips.isEmpty())
            return std::unexpected(u"The timeline has no sound to send."_s);
        return t;
    }
    }
    return timeline;
}

} // namespace oryn
