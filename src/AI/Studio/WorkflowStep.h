#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// One step of a workflow template: an instruction that may name an AI action.
struct WorkflowStep {
    QString id;
    qint64 order = 0;
    QString title;
    QString instruction;
    std::optional<QString> aiAction;
    bool isOptional = false;

    bool operator==(const WorkflowStep&) const = default;
};

size_t qHash(const WorkflowStep& step, size_t seed = 0);
Json toJson(const WorkflowStep& step);
JsonStatus fromJson(const Json& j, WorkflowStep& out);

} // namespace oryn
