#include "TimelineCanvas/CanvasGestures.h"

#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/SemanticTrack.h"
#include "Core/Models/Timeline/Timeline.h"
#include "TimelineCanvas/CanvasLayout.h"

#include <algorithm>
#include <cmath>

namespace oryn::CanvasGestures {

using namespace CanvasResult;

CanvasGestureResult tap(const QString& clipID, EditorTool tool, bool bladeAvailable, bool shift,
                        std::optional<double> bladeCursorX, double pixelsPerFrame, qint64 playheadFrame)
{
    if (tool == EditorTool::blade && bladeAvailable) {
        const qint64 frame = bladeCursorX ? CanvasLayout::frameAtX(*bladeCursorX, pixelsPerFrame) : playheadFrame;
        return BladeAt{clipID, frame, shift};
    }
    if (shift)
        return ShiftTap{clipID};
    return Tap{clipID};
}

qint64 draggedStart(qint64 start, double dx, double pixelsPerFrame)
{
    return CanvasLayout::roundedFrameAtX(std::max(0.0, double(start) * pixelsPerFrame + dx), pixelsPerFrame);
}

bool isAudioKind(const Clip& clip)
{
    return semanticTrackKind(resolveSemanticTrack(clip.details().semanticRole, clip.type, clip.layerIndex))
        == SemanticTrackKind::audio;
}

CanvasGestureResult bodyDragEnd(const Clip& clip, QSizeF translation, EditorTool tool, TrimSubMode mode,
                                const TLCanvasLayout& layout, double pixelsPerFrame)
{
    const qint64 newStart = draggedStart(clip.timelineStartFrame, translation.width(), pixelsPerFrame);
    if (tool == EditorTool::trim && mode == TrimSubMode::slide)
        return Slide{clip.id, newStart};
    if (tool == EditorTool::trim && mode == TrimSubMode::slip)
        return Slip{clip.id, pixelsPerFrame > 0 ? qint64(std::trunc(translation.width() / pixelsPerFrame)) : 0};

    const qint64 target = layout.laneIndex(layout.layerTop(clip.layerIndex) + translation.height());
    const SemanticTrackKind kind = isAudioKind(clip) ? SemanticTrackKind::audio : SemanticTrackKind::video;
    qint64 layer = target;
    const auto lane = std::find_if(layout.lanes.cbegin(), layout.lanes.cend(),
                                   [&](const TimelineLane& l) { return l.layerIndex == target; });
    if (lane != layout.lanes.cend() && lane->kind != kind) {
        layer = clip.layerIndex;
        qint64 best = -1;
        for (const TimelineLane& l : layout.lanes) {
            if (l.kind != kind)
                continue;
            const qint64 distance = std::abs(l.layerIndex - target);
            if (best < 0 || distance < best) {
                best = distance;
                layer = l.layerIndex;
            }
        }
    }
    return Move{clip.id, newStart, layer};
}

qint64 edgeDragFrame(const Clip& clip, TimelineTrimEdge edge, double dx, double pixelsPerFrame)
{
    const qint64 e0 =
        edge == TimelineTrimEdge::start ? clip.timelineStartFrame : clip.timelineStartFrame + clip.durationFrames;
    return draggedStart(e0, dx, pixelsPerFrame);
}

CanvasGestureResult edgeDragEnd(const Clip& clip, TimelineTrimEdge edge, double dx, TrimSubMode mode,
                                const Timeline& timeline, double pixelsPerFrame)
{
    const qint64 frame = edgeDragFrame(clip, edge, dx, pixelsPerFrame);
    switch (mode) {
    case TrimSubMode::slip: return Slip{clip.id, pixelsPerFrame > 0 ? qint64(std::trunc(dx / pixelsPerFrame)) : 0};
    case TrimSubMode::slide: return Slide{clip.id, draggedStart(clip.timelineStartFrame, dx, pixelsPerFrame)};
    case TrimSubMode::roll: {
        const qint64 end = clip.timelineStartFrame + clip.durationFrames;
        auto find = [&](auto&& pred) -> const Clip* {
            for (const Clip& c : timeline.primaryStoryline)
                if (pred(c))
                    return &c;
            for (const Clip& c : timeline.connectedClips)
                if (pred(c))
                    return &c;
            return nullptr;
        };
        if (edge == TimelineTrimEdge::end) {
            if (const Clip* next = find([&](const Clip& c) {
                    return c.timelineStartFrame == end && c.layerIndex == clip.layerIndex && c.id != clip.id;
                }))
                return Roll{clip.id, next->id, frame};
        } else {
            if (const Clip* prev = find([&](const Clip& c) {
                    return c.timelineStartFrame + c.durationFrames == clip.timelineStartFrame
                        && c.layerIndex == clip.layerIndex && c.id != clip.id;
                }))
                return Roll{prev->id, clip.id, frame};
        }
        return Trim{clip.id, edge, frame};
    }
    case TrimSubMode::ripple: break;
    }
    return Trim{clip.id, edge, frame};
}

QString trimDurationLabel(const Clip& clip, TimelineTrimEdge edge, qint64 toFrame, double frameRate)
{
    const qint64 start = clip.timelineStartFrame;
    const qint64 duration = clip.durationFrames;
    qint64 newDuration = 0;
    qint64 delta = 0;
    if (edge == TimelineTrimEdge::end) {
        newDuration = std::max<qint64>(1, toFrame - start);
        delta = newDuration - duration;
    } else {
        newDuration = std::max<qint64>(1, start + duration - toFrame);
        delta = duration - newDuration;
    }
    return (delta >= 0 ? QStringLiteral("+") : QString()) + QString::number(delta) + QStringLiteral("f  ")
        + Timecode::readout(newDuration, frameRate, u"m:ss'+'ff'f'");
}

qint64 fadeDragFrames(const Clip& clip, bool isFadeIn, double dx, double pixelsPerFrame)
{
    const double d = isFadeIn ? dx : -dx;
    const double q = d / pixelsPerFrame;
    const qint64 delta = std::isfinite(q) ? qint64(std::trunc(q)) : 0;
    const qint64 base = isFadeIn ? clip.details().audio.fadeInFrames : clip.details().audio.fadeOutFrames;
    return std::max<qint64>(0, std::min(base + delta, clip.durationFrames / 2));
}

double volumeDragValue(double baseVolume, double dy)
{
    const double v = baseVolume - dy / 14.0;
    if (std::isnan(v))
        return 0;
    return std::clamp(v, 0.0, 2.0);
}

std::optional<qint64> transitionDurationStep(qint64 initialFrames, qint64 currentFrames, qint64 clipDuration, double dx,
                                             double pixelsPerFrame)
{
    const double q = dx * 2 / pixelsPerFrame;
    const qint64 delta = std::isfinite(q) ? qint64(std::trunc(q)) : 0;
    const qint64 capped = std::min(initialFrames + delta, clipDuration / 2);
    if (capped < 2)
        return currentFrames == 2 ? std::nullopt : std::optional<qint64>(2);
    if (capped == currentFrames)
        return std::nullopt;
    return capped;
}

QString volumeReadout(double gain)
{
    if (!(gain > 0.001))
        return QStringLiteral("-\u221E");
    const double db = 20.0 * std::log10(gain);
    return QString::asprintf("%+.1f dB", db);
}

} // namespace oryn::CanvasGestures
