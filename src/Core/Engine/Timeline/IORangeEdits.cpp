#include "Core/Engine/Timeline/IORangeEdits.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/StorylineStructureEdits.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn::IORangeEdits {

namespace {

enum class Mode { remove, extract, lift };

ClipList process(const ClipList& clips, qint64 in, qint64 out, Mode mode)
{
    const qint64 d = out - in;
    const bool closes = mode != Mode::lift;
    ClipList result;
    result.reserve(clips.size());
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips.at(i);
        const qint64 s = clip.timelineStartFrame;
        const qint64 e = frames::endOf(clip);
        const qint64 si = clip.sourceInFrame;
        if (e <= in) {
            result.appendShared(clips, i);
        } else if (s >= out) {
            if (closes) {
                Clip moved = clip;
                moved.timelineStartFrame = s - d;
                result.append(std::move(moved));
            } else {
                result.appendShared(clips, i);
            }
        } else if (in <= s && e <= out) {
            // Inside the range: gone.
        } else if (s < in && e <= out) {
            Clip tail = clip;
            tail.durationFrames = in - s;
            tail.sourceOutFrame = si + (in - s);
            result.append(std::move(tail));
        } else if (in <= s && out < e) {
            Clip head = clip;
            head.timelineStartFrame = closes ? in : out;
            head.sourceInFrame = si + (out - s);
            head.durationFrames = e - out;
            if (mode == Mode::extract)
                head.sourceOutFrame = si + clip.durationFrames;
            result.append(std::move(head));
        } else {
            Clip left = clip;
            left.durationFrames = in - s;
            left.sourceOutFrame = si + (in - s);
            Clip right = clip;
            right.id = newUuidString();
            right.timelineStartFrame = closes ? in : out;
            right.durationFrames = e - out;
            right.sourceInFrame = si + (out - s);
            right.sourceOutFrame = right.sourceInFrame + (e - out);
            result.append(std::move(left));
            result.append(std::move(right));
        }
    }
    return result;
}

} // namespace

ClipList deleteStep(const ClipList& clips, qint64 inFrame, qint64 outFrame)
{
    return process(clips, inFrame, outFrame, Mode::remove);
}

ClipList extractStep(const ClipList& clips, qint64 inFrame, qint64 outFrame)
{
    return process(clips, inFrame, outFrame, Mode::extract);
}

ClipList liftStep(const ClipList& clips, bool isPrimary, qint64 inFrame, qint64 outFrame)
{
    ClipList result = process(clips, inFrame, outFrame, Mode::lift);
    if (isPrimary) {
        Clip gap = StorylineStructureEdits::gapClip(inFrame, outFrame - inFrame, 0);
        gap.editDetails().semanticRole = QStringLiteral("gap");
        result.append(std::move(gap));
        StorylineStructureEdits::sortByStart(result);
    }
    return result;
}

Timeline extractRange(const Timeline& timeline, qint64 inFrame, qint64 outFrame)
{
    const qint64 d = outFrame - inFrame;
    Timeline result = timeline;
    result.primaryStoryline = extractStep(timeline.primaryStoryline, inFrame, outFrame);
    result.connectedClips = extractStep(timeline.connectedClips, inFrame, outFrame);
    QList<Marker> markers;
    for (Marker marker : timeline.markers) {
        if (marker.frame < inFrame) {
            markers.append(marker);
        } else if (marker.frame >= outFrame) {
            marker.frame -= d;
            markers.append(marker);
        }
    }
    result.markers = markers;
    result.durationFrames = std::max<qint64>(0, timeline.durationFrames - d);
    return result;
}

} // namespace oryn::IORangeEdits
