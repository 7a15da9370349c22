#pragma once

#include "AI/Studio/SecurityCheckResult.h"

#include <QList>

namespace oryn {

/// One complete security report; identified by `id` alone. Every key is required.
struct SecurityReport {
    QString id;
    QDateTime generatedAt;
    SecurityCheckStatus overallStatus = SecurityCheckStatus::unknown;
    QList<SecurityCheckResult> checks;
    qint64 criticalCount = 0;
    qint64 warningCount = 0;
    qint64 passCount = 0;
    QString threatSummary;
    QList<QString> recommendedActions;
};

Json toJson(const SecurityReport& report);
JsonStatus fromJson(const Json& j, SecurityReport& out);

} // namespace oryn
