#include "Core/Engine/Captions/CaptionClipLayout.h"

#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/InterchangeLimits.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Media/CaptionMarkup.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace oryn::CaptionClipLayout {

QList<Clip> clips(const QList<CaptionCue>& cues, double frameRate, const QList<Clip>& connected,
                  QList<qsizetype>* refusedLines, qint64 firstLane)
{
    const qint64 lowest = std::clamp<qint64>(firstLane - kCaptionLane, 0, kMaxCaptionLanes - 1);
    const double rate = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 30.0;
    // What each caption lane already holds, as start -> end; no two overlap.
    std::vector<std::map<qint64, qint64>> lanes(kMaxCaptionLanes);
    const auto overlaps = [](const std::map<qint64, qint64>& lane, qint64 start, qint64 end) {
        auto next = lane.lower_bound(end);
        return next != lane.begin() && std::prev(next)->second > start;
    };
    for (const Clip& clip : connected) {
        const qint64 lane = clip.layerIndex - kCaptionLane;
        if (lane >= 0 && lane < kMaxCaptionLanes && clip.durationFrames > 0
            && !overlaps(lanes[size_t(lane)], clip.timelineStartFrame, clip.timelineStartFrame + clip.durationFrames))
            lanes[size_t(lane)][clip.timelineStartFrame] = clip.timelineStartFrame + clip.durationFrames;
    }
    QList<Clip> clips;
    for (const CaptionCue& cue : cues) {
        // Each time on its nearest frame, so a file written from frames reads back on
        // them; within a timeline's bounds, so no start, length or end overflows later.
        const auto start = truncatedInt64(std::round(rate * cue.start));
        const auto endFrame = truncatedInt64(std::round(rate * cue.end));
        const auto length = start && endFrame ? checkedSub(*endFrame, *start) : std::nullopt;
        const auto end = start && length ? checkedAdd(*start, std::max<qint64>(1, *length)) : std::nullopt;
        if (!start || !length || !end || *start < 0 || *end > InterchangeLimits::kMaxFrames) {
            if (refusedLines)
                refusedLines->append(cue.line);
            continue;
        }
        if (!(cue.start < cue.end))
            continue;
        Clip clip;
        clip.id = newUuidString();
        clip.type = NLEClipType::title;
        // The name is what lists and the timeline show as plain text: the words,
        // never the tags. The text the picture draws keeps its markup.
        clip.name = CaptionMarkup::read(cue.text).text.simplified();
        clip.editDetails().titleText = cue.text;
        clip.timelineStartFrame = *start;
        clip.durationFrames = std::max<qint64>(1, *length);
        clip.sourceInFrame = 0;
        clip.sourceOutFrame = clip.durationFrames;
        qint64 lane = lowest;
        while (lane + 1 < kMaxCaptionLanes && overlaps(lanes[size_t(lane)], *start, *start + clip.durationFrames))
            ++lane;
        if (!overlaps(lanes[size_t(lane)], *start, *start + clip.durationFrames))
            lanes[size_t(lane)][*start] = *start + clip.durationFrames;
        clip.layerIndex = kCaptionLane + lane;
        clip.connectionFrame = *start;
        clip.editDetails().semanticRole = QStringLiteral("caption");
        clip.editDetails().audio = AudioSettings::neutral();
        clips.append(std::move(clip));
    }
    return clips;
}

} // namespace oryn::CaptionClipLayout
