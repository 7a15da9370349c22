#pragma once

#include "Core/Engine/Analysis/ShotStatistics.h"
#include "Core/Models/Color/MatchProperty.h"

#include <QImage>
#include <QMap>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>

namespace oryn {

struct GradeSettings;

/// Finds the grade values that give a shot the statistics wanted.
///
/// A shot is sampled as small pictures evenly across the part of its file the clip
/// shows, stacked into one picture; the statistics of a grade are those of that
/// picture through the grade kernels, as the renderer draws it. The fit moves the
/// grade values of the ticked properties (the inspector grade's keys, −100…100)
/// from the clip's own values by damped Gauss–Newton steps until the statistics
/// reach the goal or no step improves them; the other keys keep the clip's values.
///
/// Every function may run on any thread; `sample` decodes, so it belongs on a worker.
namespace ShotMatchFit {

using GradeValues = QMap<QString, double>;

inline constexpr QSize kSampleSize{96, 54};
inline constexpr int kSampleFrames = 8;

/// The clip's pictures stacked, null when none can be decoded (or when cancelled).
QImage sample(const QString& path, double startSeconds, double durationSeconds,
              const std::atomic<bool>* cancel = nullptr);
/// The grade stages of grade values, as the clip's grade draws them.
GradeSettings settingsOf(const GradeValues& values);
/// The grade keys a property moves ("temperature" moves the white balance: temperature and tint).
QStringList keysOf(MatchProperty property);
/// The properties that take part: all ticked ones but contrast and saturation when
/// the film look is preserved.
QSet<MatchProperty> effectiveProperties(const QSet<MatchProperty>& ticked, bool preserveFilmLook);
/// `fraction` of the way from `clip` to `reference` (hue around the circle).
ShotStatistics goal(const ShotStatistics& clip, const ShotStatistics& reference, double fraction);
/// The clip's grade values with the properties' keys fitted to `goal`.
GradeValues fit(const QImage& pixels, const GradeValues& current, const ShotStatistics& goal,
                const QSet<MatchProperty>& properties, const std::atomic<bool>* cancel = nullptr);

} // namespace ShotMatchFit

} // namespace oryn
