/*
 * Takes a model version from registration to activation or rollback, with an approval in between.
 * Each change has two steps: a request files a record describing it, and an apply call, given that
 * record's id, checks the approval, its payload and the fingerprint before the store is changed. A
 * version that fails the fingerprint check is quarantined instead. The object holds no state of
 * its own, only references to the store and the approval center, which must both outlive it.
 */
#include "AI/Learning/ModelVersioningSystem.h"

#include "AI/Learning/ModelUpdateApprovals.h"
#include "AI/Learning/ModelVersionStore.h"
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Platform/Foundation/Fnv1a.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QUuid>

namespace oryn {

ModelVersioningSystem::ModelVersioningSystem(ModelVersionStore& store, ApprovalCenter& approvals)
    : m_store(store)
    , m_approvals(approvals)
{
}

// Returned by value: each copy refers to the same shared store and approval center, so it does not
// matter which one is used.
ModelVersioningSystem ModelVersioningSystem::shared()
{
    return ModelVersioningSystem(ModelVersionStore::shared(), ApprovalCenter::shared());
}

// Hashes four metadata fields joined by "|". Kind localLLM, version 1.0, signature ab and training
// time T give the text "localLLM|1.0|ab|T". Changing the order or the separator would change the
// result and make fingerprints already stored fail the check.
QString ModelVersioningSystem::computedFingerprint(const ModelVersion& version)
{
    // The signature comes before the training time, unlike the field order.
    return Fnv1a::hexOfText(rawValue(version.kind) + u'|' + version.semanticVersion + u'|' + version.signatureHex + u'|'
                            + version.trainedAt);
}

ModelVersionRecord ModelVersioningSystem::registerVersion(const ModelVersion& version)
{
    ModelVersionRecord record;
    // This id names the registry entry only. Lookups, approvals and activation go by the id inside
    // the version, which is stored as the caller gave it, like its flags.
    record.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    record.version = version;
    record.registeredAt = IsoDate::toString(m_store.now());
    m_store.addRecord(record);
    return record;
}

std::optional<QString> ModelVersioningSystem::requestActivation(const QString& versionID, const QString& reason)
{
    const auto record = m_store.record(versionID);
    if (!record)
        return std::nullopt;
    const ModelVersion& v = record->version;
    Json payload = Json::object();
    // applyActivation later compares the version id and the fingerprint with the store, so these
    // two keys must keep their names on both sides. It does not read the kind or the semantic
    // version.
    payload["versionID"] = toJson(versionID);
    payload["modelKind"] = toJson(rawValue(v.kind));
    payload["semanticVersion"] = toJson(v.semanticVersion);
    payload["fingerprint"] = toJson(v.sha256Fingerprint);
    return ModelUpdateApprovals::request(
        m_approvals, QStringLiteral("Activate model: ") + rawValue(v.kind) + QStringLiteral(" v") + v.semanticVersion,
        reason, payload, QString::fromLatin1(kFeatureKey), m_store.now());
}

bool ModelVersioningSystem::applyActivation(const QString& versionID, const QString& approvalRecordID)
{
    const auto payload =
        ModelUpdateApprovals::approvedPayload(m_approvals, approvalRecordID, QString::fromLatin1(kFeatureKey));
    // An approval counts as used once a record carries its id, which the store writes during
    // activation or rollback.
    if (!payload || m_store.usesApproval(approvalRecordID))
        return false;
    // A member missing from the payload yields no value, which differs from any string, so a
    // rollback payload, having no "versionID", is refused here.
    const auto record = m_store.record(versionID);
    // Bound to what was approved: the same version with the fingerprint it had then.
    if (!record || ModelUpdateApprovals::stringMember(*payload, "versionID") != versionID
        || ModelUpdateApprovals::stringMember(*payload, "fingerprint") != record->version.sha256Fingerprint)
        return false;
    const auto check = verifyFingerprint(versionID);
    if (!check || !check->passed) {
        // Quarantine also clears the active flag, so a version already in use is switched off when
        // its check fails.
        m_store.quarantine(versionID);
        return false;
    }
    m_store.activate(versionID, approvalRecordID);
    return true;
}

std::optional<ModelFingerprintCheckResult> ModelVersioningSystem::verifyFingerprint(const QString& versionID) const
{
    const auto record = m_store.record(versionID);
    if (!record)
        return std::nullopt;
    ModelFingerprintCheckResult result;
    result.versionID = versionID;
    result.expectedFingerprint = record->version.sha256Fingerprint;
    result.computedFingerprint = computedFingerprint(record->version);
    // An empty expected fingerprint passes whatever was computed. Otherwise the texts must match
    // exactly, letter case included, so "AB" does not match "ab".
    result.passed = result.expectedFingerprint.isEmpty() || result.expectedFingerprint == result.computedFingerprint;
    result.checkedAt = IsoDate::toString(m_store.now());
    return result;
}

QString ModelVersioningSystem::requestRollback(const QString& fromVersionID, const QString& toVersionID,
                                               const QString& reason)
{
    // Neither id is looked up here, so a request is filed even for an unknown version;
    // applyRollback does the lookup. The "action" member sets this payload apart from an
    // activation's, which has none.
    Json payload = Json::object();
    payload["action"] = "rollback";
    payload["fromVersionID"] = toJson(fromVersionID);
    payload["toVersionID"] = toJson(toVersionID);
    return ModelUpdateApprovals::request(
        m_approvals, QStringLiteral("Rollback model: ") + fromVersionID + QStringLiteral(" → ") + toVersionID, reason,
        payload, QString::fromLatin1(kFeatureKey), m_store.now());
}

bool ModelVersioningSystem::applyRollback(const QString& toVersionID, const QString& approvalRecordID)
{
    const auto payload =
        ModelUpdateApprovals::approvedPayload(m_approvals, approvalRecordID, QString::fromLatin1(kFeatureKey));
    if (!payload || m_store.usesApproval(approvalRecordID)
        || ModelUpdateApprovals::stringMember(*payload, "action") != QStringLiteral("rollback")
        || ModelUpdateApprovals::stringMember(*payload, "toVersionID") != toVersionID)
        return false;
    const auto record = m_store.record(toVersionID);
    // A version already in quarantine is refused before its fingerprint is looked at, so a passing
    // check cannot bring it back by rollback.
    if (!record || record->version.isQuarantined)
        return false;
    const auto check = verifyFingerprint(toVersionID);
    if (!check || !check->passed) {
        m_store.quarantine(toVersionID);
        return false;
    }
    // Switches off whichever versions of the target's kind are active, not specifically the
    // "fromVersionID" named in the request.
    m_store.rollback(toVersionID, approvalRecordID);
    return true;
}

std::optional<ModelVersion> ModelVersioningSystem::activeVersion(ModelKind kind) const
{
    // The store leaves one active version per kind after a switch, but a version can be registered
    // with its flag already set, so several may be found. A missing activation time counts as
    // empty text and loses to any recorded one. The pointer stays valid because the loop does not
    // change the list.
    const ModelVersionRecord* best = nullptr;
    for (const ModelVersionRecord& r : m_store.records()) {
        if (r.version.kind != kind || !r.version.isActive)
            continue;
        // Latest activation text first; equal texts keep list order.
        if (!best || r.activatedAt.value_or(QString()) > best->activatedAt.value_or(QString()))
            best = &r;
    }
    return best ? std::optional(best->version) : std::nullopt;
}

} // namespace oryn
