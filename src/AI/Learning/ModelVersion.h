#pragma once

#include "AI/Learning/ModelKind.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <optional>

namespace oryn {

/// One trained version of an in-house model: metadata only. `sha256Fingerprint`
/// holds the expected 64-bit FNV-1a fingerprint in lower-case hexadecimal (the name
/// is part of the stored form); empty means "not checked".
struct ModelVersion {
    QString id;
    ModelKind kind = ModelKind::localLLM;
    QString semanticVersion;
    QString sha256Fingerprint;
    QString trainedAt;
    QString signatureHex;
    bool isDeviceCompatible = false;
    bool isActive = false;
    bool isQuarantined = false;
    QString notes;

    bool operator==(const ModelVersion&) const = default;

    static constexpr auto fields()
    {
        using R = ModelVersion;
        return std::tuple{field("id", &R::id),
                          field("kind", &R::kind),
                          field("semanticVersion", &R::semanticVersion),
                          field("sha256Fingerprint", &R::sha256Fingerprint),
                          field("trainedAt", &R::trainedAt),
                          field("signatureHex", &R::signatureHex),
                          field("isDeviceCompatible", &R::isDeviceCompatible),
                          field("isActive", &R::isActive),
                          field("isQuarantined", &R::isQuarantined),
                          field("notes", &R::notes)};
    }
};

Json toJson(const ModelVersion& version);
JsonStatus fromJson(const Json& j, ModelVersion& out);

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
