#pragma once

#include "AI/Studio/WorkflowCategory.h"
#include "AI/Studio/WorkflowStep.h"

#include <QDateTime>
#include <QList>

namespace oryn {

/// A reusable editing workflow: named, filed under a category, its steps in
/// order. `fetchedAt` is an ISO-8601 text when stored.
struct PremiumWorkflowTemplate {
    QString id;
    QString name;
    QString description;
    WorkflowCategory category = WorkflowCategory::custom;
    QList<WorkflowStep> steps;
    qint64 estimatedMinutes = 0;
    bool localOnly = true;
    std::optional<QString> cloudMetadataEndpoint;
    QString version;
    std::optional<QDateTime> fetchedAt;

    bool operator==(const PremiumWorkflowTemplate&) const = default;
};

size_t qHash(const PremiumWorkflowTemplate& value, size_t seed = 0);
Json toJson(const PremiumWorkflowTemplate& value);
JsonStatus fromJson(const Json& j, PremiumWorkflowTemplate& out);

} // namespace oryn
