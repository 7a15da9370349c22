#pragma once

#include "AI/Director/RetentionFixAction.h"
#include "Core/Models/AI/AIEditType.h"

#include <QList>
#include <QString>

namespace oryn {

/// One proposed repair of a drop-off risk: what to do, why, how much retention it
/// is expected to win back (a fraction) and the AI edits that would carry it out.
/// The edits name no clip or asset; nothing runs them.
struct RetentionFix {
    RetentionFixAction action = RetentionFixAction::addCut;
    QString description;
    double estimatedRetentionLift = 0;
    QList<AIEditType> intents;
    bool operator==(const RetentionFix&) const = default;
};

} // namespace oryn
