#pragma once

#include "AI/Learning/ShadowModeLogEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace oryn {

/// One measurable condition of a deployment gate.
struct DeploymentCriterion {
    QUuid id = QUuid::createUuid();
    QString name;
    QString description;
    double targetValue = 0;
    double currentValue = 0;
};

/// The passage from one deployment stage to another, with its criteria and the
/// record of its approval: a record only.
struct DeploymentGate {
    QUuid id = QUuid::createUuid();
    DeploymentStage fromStage = DeploymentStage::heuristicOnly;
    DeploymentStage toStage = DeploymentStage::shadow;
    QList<DeploymentCriterion> criteria;
    std::optional<QString> approvedBy;
    std::optional<QDateTime> approvedAt;
};

} // namespace oryn
