#include "Export/Chapters/ChapterDetection.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/GraphemeText.h"

#include <cmath>

namespace oryn {

double ChapterDetection::rateOf(const std::optional<Timeline>& timeline)
{
    if (!timeline || std::isnan(timeline->frameRate))
        return 30.0;
    return std::max(timeline->frameRate, 1.0);
}

QString ChapterDetection::sceneTitle(const PerceptionScene& scene)
{
    if (!scene.summary.isEmpty())
        return GraphemeText::left(scene.summary, 50);
    if (scene.mood) {
        QString title = scene.mood->toLower();
        bool start = true;
        for (QChar& c : title) {
            if (c.isSpace()) {
                start = true;
            } else if (start) {
                c = c.toUpper();
                start = false;
            }
        }
        return title;
    }
    return QStringLiteral("Scene");
}

QList<DetectedChapterSpan> ChapterDetection::fromScenes(const PerceptionGraph& graph, double rate, double minSeconds)
{
    QList<DetectedChapterSpan> spans;
    for (const PerceptionScene& scene : graph.scenes) {
        const double start = double(scene.startFrame) / rate;
        const double end = double(scene.endFrame) / rate;
        if (end - start < minSeconds)
            continue;
        spans.append({sceneTitle(scene), start, end, scene.mood});
    }
    return spans;
}

QList<DetectedChapterSpan> ChapterDetection::fromClips(const Timeline& timeline, double rate, double minSeconds)
{
    QList<DetectedChapterSpan> spans;
    double chapterStart = 0;
    std::optional<QString> firstName;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (ClipKind::isGap(clip.type))
            continue;
        if (!firstName)
            firstName = clip.name;
        const double end = double(frames::plus(clip.timelineStartFrame, clip.durationFrames)) / rate;
        if (end - chapterStart >= minSeconds) {
            spans.append({*firstName, chapterStart, end, std::nullopt});
            chapterStart = end;
            firstName.reset();
        }
    }
    return spans;
}

qint64 ChapterDetection::frameAt(double seconds, double rate)
{
    return frames::notNegative(frames::fromSeconds(seconds, rate).value_or(0));
}

} // namespace oryn
