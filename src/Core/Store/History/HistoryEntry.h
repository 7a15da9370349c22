#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/History/HistoryCategory.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oryn {

/// One step of a clip's history, taken from the editor's undo stack: what the
/// step changed on the clip, and the clip as the step left it (what a revert puts back).
struct HistoryEntry {
    /// "<step id>:<clip id>", stable while the step is on the undo stack.
    QString id;
    /// When the step was recorded (the moment it was first seen when earlier).
    QDateTime timestamp;
    /// The step's name.
    QString description;
    HistoryCategory category = HistoryCategory::meta;
    /// The first value the step changed, as a path ("transform.scale", "effects[0].parameters.exposure").
    std::optional<QString> parameterKey;
    std::optional<QString> previousValue;
    std::optional<QString> newValue;
    bool isCurrentState = false;
    bool isMilestone = false;
    /// The timeline the step changed, and the clip as it left it.
    QString timelineID;
    Clip clip;

    bool operator==(const HistoryEntry&) const = default;
};

} // namespace oryn
