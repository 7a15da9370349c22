/*
 * Drives the approval register through request, decide, expire and reopen, and checks its effects
 * in the record list, the saved JSON, the activity log and the changed signal. A fixture owns the
 * defaults file, the clock and the log, so the tests move time by hand and reopen the register on
 * the same data to see what was really saved. Records and activity entries both put the newest
 * first, which is why a test that makes two requests finds the earlier one at index 1.
 */
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Core/Activity/ActivityCenter.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// The tests write raw JSON under this key before opening a register and read it back afterwards,
// so it must match the key the register uses. The copy of unreadable data sits under this key plus
// a suffix.
const QString kKey = QStringLiteral("oryn.approvals.v1");

/// A register over its own defaults file, log and clock, reopened on demand.
struct Fixture {
    // Member order matters: the defaults file lies inside this folder, so the folder must be built
    // first and destroyed after the defaults.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(21, 27, 21), Qt::UTC);
    // Empty means nobody is signed in. The register gets a callback and not a copy, so a test can
    // sign a user in while the register is open.
    std::optional<QString> signedIn;
    ActivityCenter activity{[this] { return now; }};

    // Each call builds a new register over the same defaults, which works like restarting the
    // program. The register holds pointers and callbacks into this fixture, so it must not outlive
    // it.
    std::unique_ptr<ApprovalCenter> open()
    {
        ApprovalCenterDependencies deps;
        deps.defaults = &defaults;
        deps.now = [this] { return now; };
        deps.signedInUserId = [this] { return signedIn; };
        deps.activity = &activity;
        return std::make_unique<ApprovalCenter>(std::move(deps));
    }
    // The record is stamped with the fixture's clock at the time of the call, so move the clock
    // first if another request time is wanted. A negative number of hours gives a record that is
    // already overdue.
    ApprovalRecord make(ApprovalKind kind, const QString& summary, double hours = 168)
    {
        return ApprovalRecord::make(kind, summary, QStringLiteral("detail"), std::nullopt,
                                    QStringLiteral("model-versioning-system"), hours, now);
    }
};

} // namespace

TEST(ApprovalCenterTest, ARequestIsStoredFirstSavedAndLoggedBySeverity)
{
    Fixture f;
    auto center = f.open();
    const QString high = center->request(f.make(ApprovalKind::modelUpdate, QStringLiteral("Activate v3")));
    const QString routine = center->request(f.make(ApprovalKind::learningNoteSave, QStringLiteral("Note")));
    ASSERT_EQ(center->records().size(), 2);
    EXPECT_EQ(center->records().first().id, routine);
    // An id has the length of a UUID with hyphens and no braces: 32 hex digits plus 4 hyphens make
    // 36. The next check requires upper case.
    EXPECT_EQ(high.size(), 36);
    EXPECT_EQ(high, high.toUpper());
    ASSERT_EQ(f.activity.entries().size(), 2);
    // Index 1 is the earlier request, the model update. Its severity makes the log entry an error,
    // while the learning note is logged as an ordinary AI action.
    EXPECT_EQ(f.activity.entries().at(1).kind, ActivityEntry::Kind::error);
    EXPECT_EQ(f.activity.entries().at(1).title, QStringLiteral("Approval requested — Update AI model"));
    EXPECT_EQ(f.activity.entries().at(0).kind, ActivityEntry::Kind::aiAction);
    EXPECT_EQ(f.activity.entries().at(0).detail, QStringLiteral("Note"));

    // Stored compact, fields in order, the absent optionals left out.
    const QByteArray stored = f.defaults.dataValue(kKey).value_or(QByteArray());
    // Matching the raw bytes pins both the compact spacing and the field order, with id first and
    // kind second. Parsing the JSON would hide a change in either.
    const QByteArray head =
        QByteArray("[{\"id\":\"") + routine.toUtf8() + QByteArray("\",\"kind\":\"learningNoteSave\"");
    EXPECT_TRUE(stored.startsWith(head));
    EXPECT_FALSE(stored.contains("decidedAtISO8601"));
    EXPECT_FALSE(stored.contains("payloadJSON"));
    // A second register reads only what was saved, so equal lists show that each field survives
    // the round trip.
    EXPECT_EQ(f.open()->records(), center->records());
}

TEST(ApprovalCenterTest, TheThousandAndFirstRequestDropsTheOldest)
{
    Fixture f;
    QByteArray stored = "[";
    // Record i was requested i seconds before now, so the list is already newest first, from
    // summary 0 to summary 999. None has an expiry, so opening the register leaves them all
    // pending.
    for (int i = 0; i < 1000; ++i) {
        stored += (i ? "," : "")
            + QStringLiteral(R"({"id":"%1","kind":"publish","summary":"%1","detail":"",)"
                             R"("requestedByFeatureKey":"f","requestedAtISO8601":"%2",)"
                             R"("status":"pending"})")
                  .arg(i)
                  .arg(IsoDate::toString(f.now.addSecs(-i)))
                  .toUtf8();
    }
    f.defaults.setData(kKey, stored + "]");
    auto center = f.open();
    ASSERT_EQ(center->records().size(), 1000);
    // The register is exactly full here. The new record goes in front, 999 falls off the end and
    // 998 becomes the last, so the size stays at 1000.
    const QString newest = center->request(f.make(ApprovalKind::publish, QStringLiteral("new")));
    ASSERT_EQ(center->records().size(), 1000);
    EXPECT_EQ(center->records().first().id, newest);
    EXPECT_EQ(center->records().last().summary, QStringLiteral("998"));
    // The limit must hold in the saved data too, not just in the list in memory.
    EXPECT_EQ(f.open()->records().size(), 1000);
}

TEST(ApprovalCenterTest, DecisionsStampTimeAndUserAndActOnTheFirstMatchingId)
{
    Fixture f;
    auto center = f.open();
    ApprovalRecord first = f.make(ApprovalKind::publish, QStringLiteral("older"));
    // Copying the record copies its id, which gives two records with the same id. The one
    // requested later is stored in front, so lookups and decisions reach it and leave the older
    // one alone.
    ApprovalRecord second = first;
    second.summary = QStringLiteral("later");
    center->request(first);
    center->request(second);
    ASSERT_EQ(center->records().size(), 2);
    EXPECT_EQ(center->record(first.id)->summary, QStringLiteral("later"));

    f.now = f.now.addSecs(60);
    EXPECT_TRUE(center->approve(first.id)); // nobody signed in
    // Taken as a copy, because the decisions further down change the record in the list.
    const ApprovalRecord decided = center->records().first();
    EXPECT_EQ(decided.status, ApprovalStatus::approved);
    EXPECT_EQ(decided.decidedAtISO8601, QStringLiteral("2026-12-16T21:28:21Z"));
    EXPECT_FALSE(decided.decidedByUserID.has_value());
    // This searches the whole saved text, so neither of the two records may have the field while
    // no user is known.
    EXPECT_FALSE(f.defaults.dataValue(kKey)->contains("decidedByUserID"));
    // The older duplicate is last in the list and must still be pending after its twin was
    // approved.
    EXPECT_EQ(center->records().last().status, ApprovalStatus::pending);

    // Deciding again overwrites; each decision is its own activity line.
    f.signedIn = QStringLiteral("user-7");
    f.now = f.now.addSecs(5);
    // An approved record can still be decided again, and the call reports success. The time moves
    // from 21:28:21 to 21:28:26 and the signed-in user is now filled in.
    EXPECT_TRUE(center->reject(first.id));
    EXPECT_EQ(center->records().first().status, ApprovalStatus::rejected);
    EXPECT_EQ(center->records().first().decidedByUserID, QStringLiteral("user-7"));
    EXPECT_EQ(center->records().first().decidedAtISO8601, QStringLiteral("2026-12-16T21:28:26Z"));
    // The latest decision is at index 0, so the rejection comes before the approval. The title
    // joins the decision with the label of the kind.
    EXPECT_EQ(f.activity.entries().at(0).title, QStringLiteral("Rejected — Publish to platform"));
    EXPECT_EQ(f.activity.entries().at(0).kind, ActivityEntry::Kind::timelineEdit);
    EXPECT_EQ(f.activity.entries().at(1).title, QStringLiteral("Approved — Publish to platform"));
    EXPECT_EQ(f.activity.entries().at(1).kind, ActivityEntry::Kind::aiAction);

    // A user id passed by the caller wins over the signed-in one, which is still user-7 here.
    EXPECT_TRUE(center->approve(first.id, QStringLiteral("given")));
    EXPECT_EQ(center->records().first().decidedByUserID, QStringLiteral("given"));
}

TEST(ApprovalCenterTest, AnUnknownIdChangesNothing)
{
    Fixture f;
    auto center = f.open();
    center->request(f.make(ApprovalKind::publish, QStringLiteral("a")));
    const QByteArray stored = *f.defaults.dataValue(kKey);
    const auto before = center->records();
    const auto logged = f.activity.entries().size();
    // The spy is attached after the request, so it counts only signals sent by the failed
    // approval.
    QSignalSpy changed(center.get(), &ApprovalCenter::changed);
    EXPECT_FALSE(center->approve(QStringLiteral("missing")));
    EXPECT_EQ(center->records(), before);
    EXPECT_EQ(*f.defaults.dataValue(kKey), stored);
    EXPECT_EQ(f.activity.entries().size(), logged);
    EXPECT_EQ(changed.count(), 0);
}

TEST(ApprovalCenterTest, SweepExpiresOnlyOverduePendingRecordsAndSavesOnlyOnChange)
{
    Fixture f;
    auto center = f.open();
    // Minus 1/3600 of an hour is one second ago, the smallest overdue step at whole-second
    // precision. The request still stores the record as pending, which leaves the sweep something
    // to do.
    const QString overdue = center->request(f.make(ApprovalKind::publish, QStringLiteral("overdue"), -1.0 / 3600));
    const QString future = center->request(f.make(ApprovalKind::publish, QStringLiteral("future")));
    // Overdue by an hour but already approved: a decision stands, whatever the expiry says.
    ApprovalRecord decided = f.make(ApprovalKind::publish, QStringLiteral("decided"), -1);
    decided.status = ApprovalStatus::approved;
    center->request(decided);
    ApprovalRecord noExpiry = f.make(ApprovalKind::publish, QStringLiteral("forever"));
    noExpiry.expiresAtISO8601.reset();
    center->request(noExpiry);
    ApprovalRecord unparsable = f.make(ApprovalKind::publish, QStringLiteral("garbled"));
    // An expiry that cannot be parsed counts as no expiry, so damaged text does not end a request.
    unparsable.expiresAtISO8601 = QStringLiteral("yesterday");
    center->request(unparsable);

    EXPECT_TRUE(center->sweepExpired());
    EXPECT_EQ(center->record(overdue)->status, ApprovalStatus::expired);
    // Expiring is not a decision, so the record gets no decision time.
    EXPECT_FALSE(center->record(overdue)->decidedAtISO8601.has_value());
    EXPECT_EQ(center->record(future)->status, ApprovalStatus::pending);
    EXPECT_EQ(center->record(decided.id)->status, ApprovalStatus::approved);
    EXPECT_EQ(center->record(noExpiry.id)->status, ApprovalStatus::pending);
    EXPECT_EQ(center->record(unparsable.id)->status, ApprovalStatus::pending);

    QSignalSpy changed(center.get(), &ApprovalCenter::changed);
    // Nothing pending is overdue any more, so the second sweep reports false and sends no signal.
    EXPECT_FALSE(center->sweepExpired());
    EXPECT_EQ(changed.count(), 0);
}

TEST(ApprovalCenterTest, AnExpiredRecordIsRefusedInsteadOfApproved)
{
    Fixture f;
    auto center = f.open();
    const QString id = center->request(f.make(ApprovalKind::modelUpdate, QStringLiteral("rollback"), 1));
    const auto logged = f.activity.entries().size();
    // The record lasts one hour, 3600 seconds, so this is one second past its end. No sweep runs
    // in between: the approval has to check the clock itself.
    f.now = f.now.addSecs(3601);
    EXPECT_FALSE(center->approve(id));
    // The refused call still changes the record, from pending to expired, but writes no activity
    // line. From then on a rejection is refused as well, unlike for a record that was already
    // approved.
    EXPECT_EQ(center->record(id)->status, ApprovalStatus::expired);
    EXPECT_FALSE(center->record(id)->decidedAtISO8601.has_value());
    EXPECT_EQ(f.activity.entries().size(), logged);
    EXPECT_FALSE(center->reject(id));
}

TEST(ApprovalCenterTest, OverdueRecordsExpireWhenTheRegisterOpens)
{
    Fixture f;
    // This register is destroyed at the end of the statement, so the record lives on only in the
    // defaults. It lasts two hours and the clock then moves three, so opening alone must expire
    // it.
    const QString id = f.open()->request(f.make(ApprovalKind::restore, QStringLiteral("restore"), 2));
    f.now = f.now.addSecs(3 * 3600);
    auto reopened = f.open();
    EXPECT_EQ(reopened->record(id)->status, ApprovalStatus::expired);
    EXPECT_EQ(reopened->pendingCount(), 0);
}

TEST(ApprovalCenterTest, PendingAndAuditListsSortLatestRequestFirstAndKeepOrderForTies)
{
    Fixture f;
    auto center = f.open();
    const QString a = center->request(f.make(ApprovalKind::publish, QStringLiteral("a")));
    const QString b = center->request(f.make(ApprovalKind::publish, QStringLiteral("b"))); // same second
    // Turning the clock back makes the order of storing differ from the order of request times.
    // The list holds old, b, a, while sorting by time has to give b, a, old.
    f.now = f.now.addSecs(-100);
    const QString old = center->request(f.make(ApprovalKind::publish, QStringLiteral("old"))); // stored first
    center->approve(a);

    QStringList pending;
    for (const auto& r : center->pendingRecords())
        pending.append(r.id);
    // The inner parentheses keep the macro from splitting the braced list at its comma. The
    // approved record a is gone here but stays in the audit list below.
    EXPECT_EQ(pending, (QStringList{b, old}));
    EXPECT_EQ(center->pendingCount(), 2);
    QStringList audit;
    for (const auto& r : center->auditLog(200))
        audit.append(r.id);
    // a and b have the same request second, so they keep their stored order, b before a. The sort
    // therefore has to be stable.
    EXPECT_EQ(audit, (QStringList{b, a, old}));
    EXPECT_TRUE(center->auditLog(0).isEmpty());
    EXPECT_EQ(center->auditLog(2).size(), 2);
}

// One bad record makes the whole register unreadable: the unknown kind case starts with a good
// record, and the list still comes up empty. Kinds match by exact case, so "Publish" is not
// "publish".
TEST(ApprovalCenterTest, ACorruptRegisterStartsEmptyAndIsKeptAsideNotOverwritten)
{
    struct Case {
        const char* name;
        QByteArray stored;
    };
    const QByteArray goodRecord = R"({"id":"A","kind":"publish","summary":"s","detail":"d",)"
                                  R"("requestedByFeatureKey":"f","requestedAtISO8601":"2026-12-16T21:27:21Z",)"
                                  R"("status":"pending"})";
    const std::vector<Case> cases{
        {"not json", "{oops"},
        {"unknown kind",
         "[" + goodRecord
             + R"(,{"id":"B","kind":"Publish","summary":"s","detail":"d",)"
               R"("requestedByFeatureKey":"f","requestedAtISO8601":"x","status":"pending"}])"},
        {"missing status",
         R"([{"id":"A","kind":"publish","summary":"s","detail":"d",)"
         R"("requestedByFeatureKey":"f","requestedAtISO8601":"x"}])"},
        {"not an array", R"({"id":"A"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case gives each its own defaults file, so no case sees what another
        // set aside.
        Fixture f;
        f.defaults.setData(kKey, c.stored);
        auto center = f.open();
        EXPECT_TRUE(center->records().isEmpty());
        EXPECT_EQ(center->pendingCount(), 0);
        // This request saves a new list under the main key. The check that follows shows the
        // unreadable bytes are still held, unchanged, under the second key.
        center->request(f.make(ApprovalKind::publish, QStringLiteral("fresh")));
        EXPECT_EQ(f.defaults.dataValue(kKey + QStringLiteral(".unreadable")), c.stored);
        EXPECT_EQ(center->records().size(), 1);
    }
}

TEST(ApprovalCenterTest, OptionalFieldsMayBeMissingAndAreWrittenBackWithout)
{
    Fixture f;
    f.defaults.setData(kKey,
                       R"([{"id":"A","kind":"restore","summary":"s","detail":"d","extra":1,)"
                       R"("requestedByFeatureKey":"f","requestedAtISO8601":"2026-12-16T21:27:21Z",)"
                       R"("status":"approved"}])");
    auto center = f.open();
    ASSERT_EQ(center->records().size(), 1);
    const ApprovalRecord& r = center->records().first();
    // True as soon as one of the four optionals is set, so this single check covers them all. The
    // unknown field named extra does not stop the record from loading.
    EXPECT_FALSE(r.payloadJSON || r.decidedAtISO8601 || r.decidedByUserID || r.expiresAtISO8601);
    center->request(f.make(ApprovalKind::publish, QStringLiteral("x")));
    const QByteArray stored = *f.defaults.dataValue(kKey);
    // The new record is stored in front, so the loaded one ends the text. Its last two fields
    // stand side by side with no empty or null optionals among them.
    EXPECT_TRUE(stored.endsWith(R"("requestedAtISO8601":"2026-12-16T21:27:21Z","status":"approved"}])"));
}

// The labels also show up in activity titles, so rewording one changes what the log says. Severity
// decides the kind of log entry a request makes.
TEST(ApprovalCenterTest, KindsCarryTheirLabelsIconsAndSeverities)
{
    struct Row {
        ApprovalKind kind;
        const char* label;
        const char* icon;
        ApprovalSeverity severity;
    };
    const Row rows[] = {
        {ApprovalKind::publish, "Publish to platform", "antenna.radiowaves.left.and.right", ApprovalSeverity::notable},
        {ApprovalKind::learningNoteSave, "Save learning note", "brain", ApprovalSeverity::routine},
        {ApprovalKind::xmlHandoffExport, "Export ORYNXML handoff", "square.and.arrow.up.on.square",
         ApprovalSeverity::notable},
        {ApprovalKind::pricingIdentityChange, "Change pricing identity", "tag", ApprovalSeverity::high},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ApprovalKinds::displayLabel(row.kind), QString::fromUtf8(row.label));
        EXPECT_EQ(ApprovalKinds::icon(row.kind), QString::fromLatin1(row.icon));
        EXPECT_EQ(ApprovalKinds::severity(row.kind), row.severity);
    }
}
