/*
 * Takes model versions through registration, approval, activation and rollback. A version is
 * registered in the store, the versioning system files a request with the approval centre, the
 * fixture approves it as the user would, and applying that approval switches the active version of
 * the kind. Store and approval centre share the fixture's defaults and clock, so moving the clock
 * shows in the recorded times. A fingerprint over some of a version's fields is compared before it
 * goes live, and a mismatch quarantines it.
 */
#include "AI/Learning/LifecycleFixture.h"
#include "AI/Learning/ModelVersionStore.h"
#include "AI/Learning/ModelVersioningSystem.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

const char* kKey = "oryn.model.versions.v1";

// Gives versions that differ only in id, kind and label, so a test can spoil one field and know
// the result is due to it.
ModelVersion version(const char* id, ModelKind kind, const char* semver, bool withFingerprint = true)
{
    ModelVersion v;
    v.id = QString::fromLatin1(id);
    v.kind = kind;
    v.semanticVersion = QString::fromLatin1(semver);
    v.trainedAt = QStringLiteral("2026-12-01T08:00:00Z");
    v.signatureHex = QStringLiteral("abc123");
    v.isDeviceCompatible = true;
    // Comes last because the fingerprint is computed from the fields set above. Changing one of
    // those afterwards leaves a version that no longer matches, which the rollback test relies on.
    if (withFingerprint)
        v.sha256Fingerprint = ModelVersioningSystem::computedFingerprint(v);
    return v;
}

// The base fixture's members are built first, so the defaults and approvals exist when store and
// system take them. The store must stay declared above the system, which is constructed from it.
struct VersionsFixture : test::LifecycleFixture {
    ModelVersionStore store{defaults, clock()};
    ModelVersioningSystem system{store, *approvals};

    // Runs the whole path of request, approval and application. For a refused request approve
    // returns false, and the && then stops before the empty optional is dereferenced.
    bool activate(const QString& id)
    {
        const auto request = system.requestActivation(id, QStringLiteral("better"));
        return approve(request) && system.applyActivation(id, *request);
    }
};

TEST(ModelVersion, ApprovedActivationMakesTheOnlyActiveVersionOfItsKind)
{
    VersionsFixture f;
    f.system.registerVersion(version("A", ModelKind::localLLM, "1.0.0"));
    f.system.registerVersion(version("B", ModelKind::localLLM, "1.1.0"));
    f.system.registerVersion(version("C", ModelKind::audioAnalyzer, "2.1.0"));
    ASSERT_TRUE(f.activate(QStringLiteral("C")));
    ASSERT_TRUE(f.activate(QStringLiteral("A")));
    // Moves the clock so that B's activation at 10:01:00 can be told from A's at 10:00:00.
    f.now = f.now.addSecs(60);
    ASSERT_TRUE(f.activate(QStringLiteral("B")));
    EXPECT_EQ(f.system.activeVersion(ModelKind::localLLM)->id, QStringLiteral("B"));
    // Activating B has to clear the flag on A, which is of the same kind, while C of another kind
    // stays active.
    EXPECT_FALSE(f.store.record(QStringLiteral("A"))->version.isActive);
    EXPECT_EQ(f.system.activeVersion(ModelKind::audioAnalyzer)->id, QStringLiteral("C"));
    EXPECT_FALSE(f.system.activeVersion(ModelKind::motionAnalyzer));
    const auto b = f.store.record(QStringLiteral("B"));
    EXPECT_EQ(b->activatedAt, QStringLiteral("2026-12-19T10:01:00Z"));
    EXPECT_TRUE(b->approvalRecordID);

    // The request names the kind and label; the payload carries the stored fingerprint.
    const auto request = f.system.requestActivation(QStringLiteral("C"), QStringLiteral("why"));
    const auto record = f.approvals->record(*request);
    EXPECT_EQ(record->summary, QStringLiteral("Activate model: audioAnalyzer v2.1.0"));
    EXPECT_EQ(record->detail, QStringLiteral("why"));
    EXPECT_EQ(record->requestedByFeatureKey, QStringLiteral("model-versioning-system"));
    EXPECT_EQ(
        *record->payloadJSON,
        QStringLiteral(R"({"versionID":"C","modelKind":"audioAnalyzer","semanticVersion":"2.1.0","fingerprint":")")
            + f.store.record(QStringLiteral("C"))->version.sha256Fingerprint + QStringLiteral("\"}"));
    // The request was made after the clock moved, at 10:01 on 19 December, and expires seven days
    // later to the second.
    EXPECT_EQ(record->expiresAtISO8601, QStringLiteral("2026-12-26T10:01:00Z"));
    EXPECT_FALSE(f.system.requestActivation(QStringLiteral("nope"), {}));
}

TEST(ModelVersion, AnApprovalIsBoundToItsVersionAndUsedOnce)
{
    VersionsFixture f;
    f.system.registerVersion(version("A", ModelKind::localLLM, "1.0.0"));
    f.system.registerVersion(version("B", ModelKind::localLLM, "1.1.0"));
    const auto forA = f.system.requestActivation(QStringLiteral("A"), {});
    // A refused attempt doesn't use the approval up: the same one still works for A after being
    // tried while pending and then for B.
    EXPECT_FALSE(f.system.applyActivation(QStringLiteral("A"), *forA)) << "still pending";
    ASSERT_TRUE(f.approve(forA));
    EXPECT_FALSE(f.system.applyActivation(QStringLiteral("B"), *forA)) << "approved for A, not B";
    EXPECT_FALSE(f.store.record(QStringLiteral("B"))->version.isActive);
    // Using the wrong approval says nothing about the model itself, so B isn't quarantined and can
    // be activated later.
    EXPECT_FALSE(f.store.record(QStringLiteral("B"))->version.isQuarantined);
    ASSERT_TRUE(f.system.applyActivation(QStringLiteral("A"), *forA));
    // B has to be active before the replay. With A still active, a replay that took effect would
    // leave no trace in activeVersion.
    EXPECT_TRUE(f.activate(QStringLiteral("B")));
    EXPECT_FALSE(f.system.applyActivation(QStringLiteral("A"), *forA)) << "replayed";
    EXPECT_EQ(f.system.activeVersion(ModelKind::localLLM)->id, QStringLiteral("B"));

    // Another feature's approval or a rejected one never applies.
    const QString foreign = f.approvals->request(
        ApprovalRecord::make(ApprovalKind::modelUpdate, {}, {}, QStringLiteral(R"({"versionID":"A","fingerprint":""})"),
                             QStringLiteral("in-house-training-pipeline"), 168, f.now));
    // Approved on purpose, so a pending state can't be what makes the next call fail.
    f.approvals->approve(foreign);
    EXPECT_FALSE(f.system.applyActivation(QStringLiteral("A"), foreign));
    const auto rejected = f.system.requestActivation(QStringLiteral("A"), {});
    f.approvals->reject(*rejected);
    EXPECT_FALSE(f.system.applyActivation(QStringLiteral("A"), *rejected));
}

TEST(ModelVersion, FingerprintMustMatchExactlyOrTheVersionIsQuarantined)
{
    VersionsFixture f;
    // A version whose hash has a zero highest digit, found by trying labels.
    ModelVersion shortHash;
    // A full fingerprint has 16 hex digits and is written without padding, so a zero highest digit
    // makes it shorter. Roughly one label in sixteen gives that, so the loop ends soon although it
    // has no upper bound.
    for (int i = 0;; ++i) {
        // The temporary byte array lives until the end of this statement, long enough for version
        // to copy the label out of it.
        shortHash = version("S", ModelKind::motionAnalyzer, QByteArray::number(i).constData());
        if (shortHash.sha256Fingerprint.size() < 16)
            break;
    }
    ModelVersion upper = version("U", ModelKind::motionAnalyzer, "9.9.9");
    // A fingerprint made of decimal digits alone would be the same in upper case, and U would then
    // test nothing.
    ASSERT_NE(upper.sha256Fingerprint, upper.sha256Fingerprint.toUpper());
    upper.sha256Fingerprint = upper.sha256Fingerprint.toUpper();
    ModelVersion padded = shortHash;
    padded.id = QStringLiteral("P");
    // Same number, different text: the id doesn't enter the fingerprint, so the added zero is all
    // that sets P apart from S. The comparison is of strings, and P must fail.
    padded.sha256Fingerprint = QStringLiteral("0") + shortHash.sha256Fingerprint;
    ModelVersion unchecked = version("E", ModelKind::motionAnalyzer, "1.0", false);
    unchecked.signatureHex = QStringLiteral("anything");

    for (const ModelVersion& v : {shortHash, upper, padded, unchecked})
        f.system.registerVersion(v);
    ASSERT_TRUE(f.activate(QStringLiteral("S")));
    EXPECT_FALSE(f.activate(QStringLiteral("U")));
    EXPECT_FALSE(f.activate(QStringLiteral("P")));
    for (const char* id : {"U", "P"}) {
        EXPECT_TRUE(f.store.record(QString::fromLatin1(id))->version.isQuarantined) << id;
        EXPECT_FALSE(f.store.record(QString::fromLatin1(id))->version.isActive) << id;
    }
    // S was activated before the two failures, so this shows that a refused activation also leaves
    // the current version in place.
    EXPECT_EQ(f.system.activeVersion(ModelKind::motionAnalyzer)->id, QStringLiteral("S"));
    EXPECT_TRUE(f.activate(QStringLiteral("E")));

    // Only kind, label, signature and training time enter the fingerprint.
    ModelVersion base = version("X", ModelKind::localLLM, "1.0");
    ModelVersion other = base;
    other.notes = QStringLiteral("n");
    other.id = QStringLiteral("Y");
    // Notes, id and device compatibility may change after the fingerprint was taken, whereas one
    // day's difference in trainedAt is enough to alter it.
    other.isDeviceCompatible = false;
    EXPECT_EQ(ModelVersioningSystem::computedFingerprint(other), base.sha256Fingerprint);
    other.trainedAt = QStringLiteral("2026-12-02T08:00:00Z");
    EXPECT_NE(ModelVersioningSystem::computedFingerprint(other), base.sha256Fingerprint);
}

TEST(ModelVersion, RollbackChecksItsApprovalFingerprintAndQuarantine)
{
    VersionsFixture f;
    f.system.registerVersion(version("A", ModelKind::localLLM, "1.0.0"));
    f.system.registerVersion(version("B", ModelKind::localLLM, "1.1.0"));
    ModelVersion tampered = version("T", ModelKind::localLLM, "0.9.0");
    // The signature is part of the fingerprint, so this version is registered with one that no
    // longer fits.
    tampered.signatureHex = QStringLiteral("changed after the fingerprint was taken");
    f.system.registerVersion(tampered);
    ASSERT_TRUE(f.activate(QStringLiteral("A")));
    // Remembered so that the rollback can be shown to leave the first activation time alone.
    const QString activatedAt = *f.store.record(QStringLiteral("A"))->activatedAt;
    ASSERT_TRUE(f.activate(QStringLiteral("B")));

    const QString back =
        f.system.requestRollback(QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("regressed"));
    EXPECT_EQ(f.approvals->record(back)->summary, QStringLiteral("Rollback model: B → A"));
    EXPECT_EQ(*f.approvals->record(back)->payloadJSON,
              QStringLiteral(R"({"action":"rollback","fromVersionID":"B","toVersionID":"A"})"));
    EXPECT_FALSE(f.system.applyRollback(QStringLiteral("A"), back)) << "pending";
    f.approve(back);
    // As with activation, the approval names its target. Trying it on B neither applies it nor
    // spends it, and it still works for A below.
    EXPECT_FALSE(f.system.applyRollback(QStringLiteral("B"), back)) << "approved for A";
    f.now = f.now.addSecs(5);
    ASSERT_TRUE(f.system.applyRollback(QStringLiteral("A"), back));
    EXPECT_FALSE(f.system.applyRollback(QStringLiteral("A"), back)) << "replayed";
    const auto a = f.store.record(QStringLiteral("A"));
    EXPECT_TRUE(a->version.isActive);
    EXPECT_EQ(a->activatedAt, activatedAt);
    // The time is set on the version returned to, not on the one being left: 10:00:00 plus the
    // five seconds added above.
    EXPECT_EQ(a->rolledBackAt, QStringLiteral("2026-12-19T10:00:05Z"));

    const QString toTampered = f.system.requestRollback(QStringLiteral("A"), QStringLiteral("T"), {});
    f.approve(toTampered);
    EXPECT_FALSE(f.system.applyRollback(QStringLiteral("T"), toTampered));
    // The mismatch quarantines T even though the user had approved the rollback.
    EXPECT_TRUE(f.store.record(QStringLiteral("T"))->version.isQuarantined);
    // A new request with its own approval, so the refusal below comes from the quarantine and not
    // from a used approval.
    const QString again = f.system.requestRollback(QStringLiteral("A"), QStringLiteral("T"), {});
    f.approve(again);
    EXPECT_FALSE(f.system.applyRollback(QStringLiteral("T"), again)) << "quarantined";
    EXPECT_EQ(f.system.activeVersion(ModelKind::localLLM)->id, QStringLiteral("A"));
}

TEST(ModelVersion, StoredListKeepsAbsentKeysAndUnreadableRecords)
{
    test::LifecycleFixture f;
    {
        ModelVersionStore store(f.defaults, f.clock());
        ModelVersioningSystem system(store, *f.approvals);
        const ModelVersionRecord r = system.registerVersion(version("A", ModelKind::localLLM, "1.0"));
        // The record has an id of its own besides the version's "A". Its 36 characters are the
        // length of a UUID written without braces.
        EXPECT_EQ(r.id.size(), 36);
        EXPECT_EQ(r.registeredAt, QStringLiteral("2026-12-19T10:00:00Z"));
    }
    QByteArray stored = f.stored(kKey);
    EXPECT_FALSE(stored.contains("activatedAt"));
    EXPECT_FALSE(stored.contains("approvalRecordID"));
    Json list = *parseJson(stored);
    // A copy of a good record with just the kind made unknown, so nothing else can be why it fails
    // to load.
    Json bad = list[0];
    bad["version"]["kind"] = "quantumModel";
    list.push_back(bad);
    f.defaults.setData(QString::fromLatin1(kKey), *encodeJson(list));
    ModelVersionStore reopened(f.defaults, f.clock());
    EXPECT_EQ(reopened.records().size(), 1);
    // Registering B forces a save of the whole list. The record that couldn't be read has to be in
    // it, although records() doesn't show it.
    ModelVersioningSystem(reopened, *f.approvals).registerVersion(version("B", ModelKind::localLLM, "2.0"));
    EXPECT_TRUE(f.stored(kKey).contains("quantumModel"));
}

} // namespace
} // namespace oryn
