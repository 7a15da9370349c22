#pragma once
// The perception graph of a long cut, shared by the director benchmarks.

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Project/Project.h"

namespace oryn::bench {

/// Shots of varied length and measure over two hours at 30 fps, a tension score every 10 s.
inline PerceptionGraph directorGraph(int shotCount)
{
    constexpr qint64 kFrames = 2 * 3600 * 30;
    PerceptionGraph graph;
    const qint64 step = kFrames / shotCount;
    for (int i = 0; i < shotCount; ++i) {
        PerceptionShot shot;
        shot.startFrame = qint64(i) * step;
        shot.endFrame = shot.startFrame + step - (i % 5);
        shot.motionLevel = double((i * 3) % 11) / 10;
        shot.subjectDensity = double((i * 7) % 11) / 10;
        shot.confidence = double(i % 4) / 3;
        shot.audioPresent = i % 4 != 1;
        shot.audioRMS = -12 - double((i * 5) % 40);
        shot.luminanceBand = LuminanceBand((i * 2) % 5);
        shot.lipSyncFlag = PerceptionLipSyncFlag((i * 3) % 4);
        shot.dominantWarmth = double(i % 9) / 10 - 0.4;
        graph.shots.append(shot);
    }
    for (qint64 start = 0; start < kFrames; start += 300) {
        PerceptionTensionScore score;
        score.startFrame = start;
        score.endFrame = start + 300;
        score.tension = double((start / 300 * 13) % 100) / 100;
        graph.tensionCurve.scores.append(score);
    }
    return graph;
}

/// A project of one timeline of `clips` three-second clips at 30 fps.
inline Project directorProject(qint64 clips)
{
    Timeline timeline;
    timeline.id = QStringLiteral("T");
    timeline.frameRate = 30;
    for (qint64 i = 0; i < clips; ++i) {
        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.name = QStringLiteral("Shot %1").arg(i);
        clip.timelineStartFrame = i * 90;
        clip.durationFrames = 90;
        clip.sourceOutFrame = 90;
        timeline.primaryStoryline.append(clip);
    }
    timeline.durationFrames = clips * 90;
    Project p;
    p.id = QStringLiteral("BENCH");
    p.name = QStringLiteral("Bench");
    p.timelines.append(timeline);
    return p;
}

} // namespace oryn::bench
