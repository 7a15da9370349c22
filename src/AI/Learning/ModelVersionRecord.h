#pragma once

#include "AI/Learning/ModelVersion.h"

#include <QString>

#include <optional>

namespace oryn {

/// The registry entry of one version.
struct ModelVersionRecord {
    QString id;
    ModelVersion version;
    QString registeredAt;
    std::optional<QString> activatedAt;
    std::optional<QString> rolledBackAt;
    /// The approval of the last activation or rollback; an approval is used once.
    std::optional<QString> approvalRecordID;

    bool operator==(const ModelVersionRecord&) const = default;

    static constexpr auto fields()
    {
        using R = ModelVersionRecord;
        return std::tuple{field("id", &R::id),
                          field("version", &R::version),
                          field("registeredAt", &R::registeredAt),
                          field("activatedAt", &R::activatedAt),
                          field("rolledBackAt", &R::rolledBackAt),
                          field("approvalRecordID", &R::approvalRecordID)};
    }
};

Json toJson(const ModelVersionRecord& record);
JsonStatus fromJson(const Json& j, ModelVersionRecord& out);

/// One fingerprint verification, held in memory only.
struct ModelFingerprintCheckResult {
    QString versionID;
    QString expectedFingerprint;
    QString computedFingerprint;
    bool passed = false;
    QString checkedAt;
};

} // namespace oryn
