/*
 * Carries a JSON payload through an approval and back. A request stores the payload as text in a
 * new record together with the asking feature's key. The apply step later passes that record's id,
 * gets the payload back only if the record fits, and compares single members with what it is about
 * to do.
 */
#include "AI/Learning/ModelUpdateApprovals.h"

#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn::ModelUpdateApprovals {

QString payloadText(const Json& payload)
{
    // A failed encoding gives an empty string, not an error, so the caller cannot tell the two
    // apart.
    auto text = encodeJson(payload, JsonStyle{.pretty = false, .sortedKeys = false, .escapeSlashes = false});
    return text ? QString::fromUtf8(*text) : QString();
}

QString request(ApprovalCenter& center, const QString& summary, const QString& detail, const Json& payload,
                const QString& featureKey, const QDateTime& now)
{
    return center.request(ApprovalRecord::make(ApprovalKind::modelUpdate, summary, detail, payloadText(payload),
                                               featureKey, kExpiresInHours, now));
}

std::optional<Json> approvedPayload(const ApprovalCenter& center, const QString& approvalRecordID,
                                    const QString& featureKey)
{
    const auto record = center.record(approvalRecordID);
    if (!record || record->status != ApprovalStatus::approved || record->kind != ApprovalKind::modelUpdate
        || record->requestedByFeatureKey != featureKey || !record->payloadJSON)
        return std::nullopt;
    // Text that does not parse, or that parses to something other than an object, such as `[]`,
    // counts as no approval.
    auto payload = parseJson(record->payloadJSON->toUtf8());
    if (!payload || !payload->is_object())
        return std::nullopt;
    return *std::move(payload);
}

std::optional<QString> stringMember(const Json& payload, const char* key)
{
    const auto it = payload.find(key);
    if (it == payload.end() || !it->is_string())
        return std::nullopt;
    QString value;
    if (!fromJson(*it, value))
        return std::nullopt;
    return value;
}

} // namespace oryn::ModelUpdateApprovals
