#pragma once

#include "Creator/PlanCardKind.h"
#include "Creator/PlanCardStatus.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oryn {

/// One suggestion of a production plan: a titled instruction with the step of the
/// plan it belongs to (from 0) and its review state.
struct PlanCard {
    QString id;
    PlanCardKind kind = PlanCardKind::structure;
    QString title;
    QString detail;
    PlanCardStatus status = PlanCardStatus::pending;
    qint64 phase = 0;
    /// Suggested length in seconds; only the structure and hook cards carry one.
    std::optional<double> durationHint;
    QDateTime createdAt;
    /// The latest approval; absent until the card is first approved.
    std::optional<QDateTime> approvedAt;

    bool operator==(const PlanCard&) const = default;
};

} // namespace oryn
