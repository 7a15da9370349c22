#pragma once

#include "AI/Studio/SecurityArea.h"
#include "AI/Studio/SecurityCheckStatus.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QString>

namespace oryn {

/// One security check's outcome; identified by `id` alone. Every key is required
/// when read; the date is an ISO-8601 text.
struct SecurityCheckResult {
    QString id;
    SecurityArea area = SecurityArea::aiModels;
    QString title;
    QString detail;
    SecurityCheckStatus status = SecurityCheckStatus::unknown;
    QString recommendation;
    QDateTime checkedAt;
};

Json toJson(const SecurityCheckResult& result);
JsonStatus fromJson(const Json& j, SecurityCheckResult& out);

} // namespace oryn
