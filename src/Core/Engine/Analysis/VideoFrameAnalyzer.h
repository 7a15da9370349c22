#pragma once

#include "Core/Models/AI/SceneSignal.h"
#include "Core/Models/Color/GradeParams.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class QImage;

namespace oryn {

/// Suggests a basic grade for a clip's media from three frames (at a quarter, half
/// and three quarters of its duration, at most 256 x 144, within half a second of
/// each time): each frame's average colour and per-channel minimum and maximum give
/// a SceneSignal, their mean a scene class, whose grade is nudged by the measurement.
///
/// Nothing to measure (no file, a broken or too short one, audio only, no frame
/// decoded) gives the neutral grade; never an error.
namespace VideoFrameAnalyzer {

/// "Studio / Neutral" as it stands: what every failure gives.
GradeParams neutralGrade();
/// The scene class's grade before the measurement nudges it.
GradeParams baseGrade(SceneType type);
/// One frame's measurement; a frame that cannot be measured gives the fallback signal.
SceneSignal sceneSignal(const QImage& frame);
/// The grade for the frames measured, in order; none gives the neutral grade.
GradeParams gradeFor(const QList<SceneSignal>& frames);
/// Opens `path` and measures its frames on the calling thread. Once `cancel` is set
/// no further frame is read and the neutral grade is returned.
GradeParams analyzeFile(const QString& path, const std::atomic_bool* cancel = nullptr);
/// `analyzeFile` on the media work pool. Setting `cancel` stops the work between
/// frames; its result is then the neutral grade, for the caller to drop.
QFuture<GradeParams> analyze(std::optional<QString> path, std::shared_ptr<std::atomic_bool> cancel = {});

} // namespace VideoFrameAnalyzer

} // namespace oryn
