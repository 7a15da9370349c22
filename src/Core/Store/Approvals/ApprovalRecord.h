#pragma once

#include "Core/Store/Approvals/ApprovalKind.h"
#include "Core/Store/Approvals/ApprovalStatus.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oryn {

/// One sensitive action waiting for (or given) a person's sign-off. Timestamps are
/// ISO-8601 text in UTC to the second ("2026-12-16T21:27:21Z"), so they order as
/// text. JSON: the fields by name in this order; the four optional ones are left
/// out when absent.
struct ApprovalRecord {
    QString id;
    ApprovalKind kind = ApprovalKind::publish;
    QString summary;
    QString detail;
    /// Chosen by the requester; never parsed here.
    std::optional<QString> payloadJSON;
    QString requestedByFeatureKey;
    QString requestedAtISO8601;
    ApprovalStatus status = ApprovalStatus::pending;
    std::optional<QString> decidedAtISO8601;
    std::optional<QString> decidedByUserID;
    std::optional<QString> expiresAtISO8601;

    bool operator==(const ApprovalRecord&) const = default;

    /// A pending request made at `now` (a new upper-case UUID as id) that expires
    /// `expiresInHours` later.
    static ApprovalRecord make(ApprovalKind kind, const QString& summary, const QString& detail,
                               std::optional<QString> payloadJSON, const QString& requestedByFeatureKey,
                               double expiresInHours, const QDateTime& now);

    static constexpr auto fields()
    {
        using R = ApprovalRecord;
        return std::tuple{field("id", &R::id),
                          field("kind", &R::kind),
                          field("summary", &R::summary),
                          field("detail", &R::detail),
                          field("payloadJSON", &R::payloadJSON),
                          field("requestedByFeatureKey", &R::requestedByFeatureKey),
                          field("requestedAtISO8601", &R::requestedAtISO8601),
                          field("status", &R::status),
                          field("decidedAtISO8601", &R::decidedAtISO8601),
                          field("decidedByUserID", &R::decidedByUserID),
                          field("expiresAtISO8601", &R::expiresAtISO8601)};
    }
};

Json toJson(const ApprovalRecord& record);
JsonStatus fromJson(const Json& j, ApprovalRecord& out);

} // namespace oryn
