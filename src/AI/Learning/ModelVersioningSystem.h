#pragma once

#include "AI/Learning/ModelVersionRecord.h"

#include <QString>

#include <optional>

namespace oryn {

class ApprovalCenter;
class ModelVersionStore;

/// Registration, fingerprint checks and approval-gated activation and rollback of
/// model versions.
///
/// An apply step goes on only under an approved "modelUpdate" record filed by
/// "model-versioning-system" whose payload names the same version (and, for an
/// activation, the same fingerprint) as the arguments, and whose id no record
/// carries yet: an approval is bound to what it approved and is used once. Both
/// an activation and a rollback verify the fingerprint first; a version that fails
/// is quarantined, and a quarantined version is never rolled back to.
class ModelVersioningSystem {
public:
    static constexpr const char* kFeatureKey = "model-versioning-system";

    ModelVersioningSystem(ModelVersionStore& store, ApprovalCenter& approvals);

    /// Over the shared store and the shared approval centre.
    static ModelVersioningSystem shared();

    /// The FNV-1a fingerprint of kind|semanticVersion|signatureHex|trainedAt.
    static QString computedFingerprint(const ModelVersion& version);

    ModelVersionRecord registerVersion(const ModelVersion& version);
    std::optional<QString> requestActivation(const QString& versionID, const QString& reason);
    bool applyActivation(const QString& versionID, const QString& approvalRecordID);
    std::optional<ModelFingerprintCheckResult> verifyFingerprint(const QString& versionID) const;
    QString requestRollback(const QString& fromVersionID, const QString& toVersionID, const QString& reason);
    /// True when the version rolled back to is now active.
    bool applyRollback(const QString& toVersionID, const QString& approvalRecordID);
    std::optional<ModelVersion> activeVersion(ModelKind kind) const;

private:
    ModelVersionStore& m_store;
    ApprovalCenter& m_approvals;
};

} // namespace oryn
