#pragma once

#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oryn {

class ApprovalCenter;

/// The two steps every approval-gated operation of the model lifecycle shares: a
/// request files a "modelUpdate" record that expires after 168 hours; an apply step
/// goes on only with a record that exists, is approved, is of that kind, was filed
/// by the same feature and carries a readable payload.
namespace ModelUpdateApprovals {

inline constexpr double kExpiresInHours = 168;

/// Compact JSON with "/" unescaped, as the payloads are written.
QString payloadText(const Json& payload);
/// Files the request and returns its id.
QString request(ApprovalCenter& center, const QString& summary, const QString& detail, const Json& payload,
                const QString& featureKey, const QDateTime& now);
/// The approved record's payload object, or none when the record does not allow an apply.
std::optional<Json> approvedPayload(const ApprovalCenter& center, const QString& approvalRecordID,
                                    const QString& featureKey);
/// The string member `key` of `payload`, or none.
std::optional<QString> stringMember(const Json& payload, const char* key);

} // namespace ModelUpdateApprovals

} // namespace oryn
