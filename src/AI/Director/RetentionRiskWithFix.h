#pragma once

#include "AI/Director/RetentionFix.h"
#include "AI/Learning/RetentionRisk.h"

#include <QString>

#include <optional>

namespace oryn {

/// A drop-off risk paired with its proposed repair; `id` is new for every pairing.
struct RetentionRiskWithFix {
    QString id;
    RetentionRisk risk;
    RetentionFix fix;
    bool isApplied = false;
    std::optional<QString> resultMessage;
    bool operator==(const RetentionRiskWithFix&) const = default;
};

} // namespace oryn
