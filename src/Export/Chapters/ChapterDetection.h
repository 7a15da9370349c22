#pragma once

#include "Export/Chapters/DetectedChapterSpan.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct PerceptionGraph;
struct PerceptionScene;
struct Timeline;

/// What both chapter tools read of a timeline: scenes long enough to be chapters,
/// or storyline clips grouped until a group spans the minimum. Pure.
namespace ChapterDetection {

/// The timeline's rate, at least 1; 30 without a timeline or for a rate that is
/// not a number.
double rateOf(const std::optional<Timeline>& timeline);

/// The scene's summary cut to 50 user-perceived characters; else its mood with
/// each word capitalised; else "Scene".
QString sceneTitle(const PerceptionScene& scene);

/// One span per scene at least `minSeconds` long (a scene exactly that long counts).
QList<DetectedChapterSpan> fromScenes(const PerceptionGraph& graph, double rate, double minSeconds);

/// Storyline clips other than gaps, grouped in order: a group closes at the clip
/// whose end is at least `minSeconds` after the group's start, titled after its
/// first clip; the next group starts at that end. A tail shorter than the minimum
/// makes no span.
QList<DetectedChapterSpan> fromClips(const Timeline& timeline, double rate, double minSeconds);

/// Seconds `t` as a frame at `rate` (halves away from zero), never below 0; 0
/// for a time that is not a number.
qint64 frameAt(double seconds, double rate);

} // namespace ChapterDetection

} // namespace oryn
