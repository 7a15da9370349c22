#pragma once

#include "Core/Models/Audio/AssignmentAudioRole.h"
#include "Core/Models/Color/GradeParams.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// A finishing style: a named grade with the pacing, transition, LUT and audio
/// role that go with it. `catalog()` holds the twelve built-in styles.
struct StylePreset {
    QString id;
    QString name;
    QString description;
    /// A symbol name for the preset's chip.
    QString icon;
    GradeParams colorGrade;
    double pacingMultiplier = 1.0;
    QString transitionType;
    std::optional<QString> recommendedLUTID;
    std::optional<AssignmentAudioRole> recommendedAudioRole;

    bool operator==(const StylePreset&) const = default;

    /// The twelve styles, "Cinematic", "Vlog" and "Documentary" first; the same list on every call.
    static const QList<StylePreset>& catalog();
};

} // namespace oryn
