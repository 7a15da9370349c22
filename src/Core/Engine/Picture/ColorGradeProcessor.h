#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Platform/Media/GradeSettings.h"

#include <QImage>
#include <QString>

namespace oryn {

/// Turns a clip's colour-grade effect into pixels. The one place where a grade's
/// parameters are read and scaled, so the viewer, the clip preview and every export
/// show the same grade.
///
/// Stateless: every function may run on any thread, once per rendered frame.
/// It does not look at the effect's `type` or `enabled` flag; choosing the first
/// enabled "color_grade" effect is the caller's job.
class ColorGradeProcessor {
public:
    ColorGradeProcessor() = delete;

    /// The stage inputs of `grade`: "exposure" ÷ 50 in EV, "temperature" and "tint"
    /// as channel gains of at most half a stop at ±100, the others ÷ 100; a
    /// missing key or a value that is neither a double nor an integer counts as 0.
    static GradeSettings settings(const Effect& grade);

    /// `image` graded by `grade`, same size. A grade whose values are all zero
    /// returns the image itself (shared, not copied).
    static QImage applyGrade(const QImage& image, const Effect& grade);
};

/// The first effect of `effects` whose type is exactly "color_grade" and that is enabled.
const Effect* firstEnabledGrade(const QList<Effect>& effects);

} // namespace oryn
