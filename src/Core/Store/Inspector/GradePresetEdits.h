#pragma once

#include "Core/Models/Color/GradeParams.h"
#include "Core/Store/Inspector/VideoGradeValues.h"

#include <QString>

#include <optional>

namespace oryn {

class ColorGradePresetStore;
class EditorStore;
struct ColorGradePreset;

/// What a grade preset edit tells the status line; `blocked` when it changed nothing.
struct GradePresetStatus {
    QString message;
    bool blocked = false;
};

/// The grade preset list's edits on the clip `clipID` of the current timeline (the
/// window's selected clip; empty when none).
struct GradePresetEdits {
    /// The clip's grade as its first enabled "color_grade" effect holds it (the hue is not
    /// part of a preset); none without a current timeline, such a clip or such an effect.
    static std::optional<GradeParams> currentGrade(const EditorStore& store, const QString& clipID);
    /// Saves the clip's grade as it is now under `name` ("Grade preset '…' saved."); none
    /// and nothing saved when the clip has no grade.
    static std::optional<GradePresetStatus> save(const EditorStore& store, ColorGradePresetStore& presets,
                                                 const QString& clipID, const QString& name);
    /// Writes the preset's light values, temperature and tint into the clip's grade as the
    /// one undo step "Color Grade", keeping its hue ("Grade preset '…' applied."). Without
    /// such a clip nothing changes: "Select a clip to apply a grade preset." (blocked).
    static GradePresetStatus apply(EditorStore& store, const QString& clipID, const ColorGradePreset& preset);

    /// Whether each of the grade's light values, temperature and tint is a number.
    static bool isFinite(const GradeParams& grade);
    /// `values` with the grade's light values, temperature and tint written in (the
    /// hue is not part of a preset).
    static VideoGradeValues withGrade(VideoGradeValues values, const GradeParams& grade);
};

} // namespace oryn
