#include "Core/Store/Approvals/ApprovalRecord.h"

#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/RecordJson.h"

#include <QUuid>

namespace oryn {

namespace ApprovalKinds {

namespace {

struct KindRow {
    ApprovalKind kind;
    const char* label;
    const char* icon;
    ApprovalSeverity severity;
};

constexpr std::array<KindRow, 9> kKinds{{
    {ApprovalKind::publish, "Publish to platform", "antenna.radiowaves.left.and.right", ApprovalSeverity::notable},
    {ApprovalKind::brandMemoryUpdate, "Update brand memory", "person.crop.circle.badge.checkmark",
     ApprovalSeverity::routine},
    {ApprovalKind::learningNoteSave, "Save learning note", "brain", ApprovalSeverity::routine},
    {ApprovalKind::xmlHandoffExport, "Export ORYNXML handoff", "square.and.arrow.up.on.square",
     ApprovalSeverity::notable},
    {ApprovalKind::restore, "Restore from backup", "clock.arrow.circlepath", ApprovalSeverity::high},
    {ApprovalKind::modelUpdate, "Update AI model", "cpu", ApprovalSeverity::high},
    {ApprovalKind::premiumCloudCall, "Premium cloud call", "cloud.fill", ApprovalSeverity::high},
    {ApprovalKind::socialAccountChange, "Change social account", "person.crop.circle", ApprovalSeverity::notable},
    {ApprovalKind::pricingIdentityChange, "Change pricing identity", "tag", ApprovalSeverity::high},
}};

const KindRow& row(ApprovalKind kind)
{
    return kKinds[static_cast<size_t>(kind)];
}

} // namespace

QString displayLabel(ApprovalKind kind)
{
    return QString::fromUtf8(row(kind).label);
}

QString icon(ApprovalKind kind)
{
    return QString::fromLatin1(row(kind).icon);
}

ApprovalSeverity severity(ApprovalKind kind)
{
    return row(kind).severity;
}

} // namespace ApprovalKinds

ApprovalRecord ApprovalRecord::make(ApprovalKind kind, const QString& summary, const QString& detail,
                                    std::optional<QString> payloadJSON, const QString& requestedByFeatureKey,
                                    double expiresInHours, const QDateTime& now)
{
    ApprovalRecord record;
    record.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    record.kind = kind;
    record.summary = summary;
    record.detail = detail;
    record.payloadJSON = std::move(payloadJSON);
    record.requestedByFeatureKey = requestedByFeatureKey;
    record.requestedAtISO8601 = IsoDate::toString(now);
    record.status = ApprovalStatus::pending;
    // Whole seconds, as the stored form keeps them; a non-finite span gives no expiry.
    const double seconds = expiresInHours * 3600.0;
    if (std::isfinite(seconds) && std::abs(seconds) < 1e15)
        record.expiresAtISO8601 = IsoDate::toString(now.addMSecs(static_cast<qint64>(seconds * 1000.0)));
    return record;
}

Json toJson(const ApprovalRecord& record)
{
    return RecordJson::write(record);
}

JsonStatus fromJson(const Json& j, ApprovalRecord& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
