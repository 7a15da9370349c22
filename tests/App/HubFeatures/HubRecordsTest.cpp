#include "App/BackupRestoreAssistant/BackupStore.h"
#include "App/DesktopReadinessAssistant/DesktopReadinessStore.h"
#include "App/LocalKnowledgeInbox/LocalKnowledgeInbox.h"
#include "App/SocialAccountLocking/SocialLockPolicyStore.h"
#include "App/SocialAccountMapping/SocialAccountStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

const IsoTimestamp kWhen{QDateTime(QDate(2026, 12, 16), QTime(21, 27, 21), Qt::UTC)};

template <class T>
QByteArray encoded(const T& value)
{
    return *encodeJson(toJson(value));
}

template <class T>
bool reads(const QByteArray& text)
{
    return decodeValue<T>(text).has_value();
}

BackupArchiveRecord backup()
{
    BackupArchiveRecord r;
    r.id = QStringLiteral("b1");
    r.manifest.backupID = QStringLiteral("b1");
    r.manifest.createdAt = kWhen;
    r.manifest.appVersion = QStringLiteral("0.16");
    r.manifest.entryCount = 7; // stored as set, not the number of entries
    r.manifest.totalSizeBytes = 6LL * 1024 * 1024 * 1024;
    r.entries = {BackupArchiveEntry{QStringLiteral("oryn.approvals.v1"), 5'000'000'000LL, QStringLiteral("ab"),
                                    BackupEntryType::approvalLog}};
    r.verificationStatus = BackupVerificationStatus::unknown;
    return r;
}

SocialAccountRecord social()
{
    SocialAccountRecord r;
    r.id = QStringLiteral("s1");
    r.platform = AudiencePlatform::xTwitter;
    r.handle = QStringLiteral("@oryn");
    r.followerCount = 3'000'000'000LL;
    r.verificationMethod = SocialVerificationMethod::screenshotUpload;
    r.status = SocialAccountStatus::pendingReverification;
    r.isLocked = true;
    r.addedAt = kWhen;
    return r;
}

} // namespace

TEST(HubRecordsTest, BackupRecordsRoundTripAndLeaveAbsentKeysOut)
{
    const BackupArchiveRecord r = backup();
    const QByteArray text = encoded(r);
    EXPECT_TRUE(text.startsWith(R"({"id":"b1","manifest":{"backupID":"b1","createdAt":"2026-12-16T21:27:21Z",)"));
    EXPECT_FALSE(text.contains("fileURL"));
    EXPECT_FALSE(text.contains("verifiedAt"));
    EXPECT_TRUE(text.contains(R"("projectIDs":[])"));
    EXPECT_TRUE(text.contains(R"("totalSizeBytes":6442450944)"));
    EXPECT_EQ(*decodeValue<BackupArchiveRecord>(text), r);

    BackupArchiveRecord located = r;
    located.fileURL = QStringLiteral("file:///backups/b1.zip");
    located.verifiedAt = kWhen;
    EXPECT_EQ(*decodeValue<BackupArchiveRecord>(encoded(located)), located);
}

TEST(HubRecordsTest, RecordFailureTable)
{
    const QByteArray backupText = encoded(backup());
    const QByteArray socialText = encoded(social());
    struct Case {
        const char* name;
        bool accepted;
        bool (*read)(const QByteArray&);
        QByteArray text;
    };
    auto replace = [](QByteArray text, const char* from, const char* to) { return text.replace(from, to); };
    const std::vector<Case> cases{
        {"backup as written", true, reads<BackupArchiveRecord>, backupText},
        {"manifest without notes", false, reads<BackupArchiveRecord>, replace(backupText, "\"notes\"", "\"note\"")},
        {"entry type by case name", false, reads<BackupArchiveRecord>,
         replace(backupText, "\"Approval Log\"", "\"approvalLog\"")},
        {"entry type lower case", false, reads<BackupArchiveRecord>,
         replace(backupText, "\"Approval Log\"", "\"approval log\"")},
        {"status outside the four", false, reads<BackupArchiveRecord>, replace(backupText, "\"Unknown\"", "\"Lost\"")},
        {"size as text", false, reads<BackupArchiveRecord>, replace(backupText, "6442450944", "\"6442450944\"")},
        {"social as written", true, reads<SocialAccountRecord>, socialText},
        {"platform by case name", false, reads<SocialAccountRecord>,
         replace(socialText, "\"X (Twitter)\"", "\"xTwitter\"")},
        {"status by case name", false, reads<SocialAccountRecord>,
         replace(socialText, "\"Pending Reverification\"", "\"pendingReverification\"")},
        {"social without notes", false, reads<SocialAccountRecord>, replace(socialText, "\"notes\"", "\"n\"")},
        {"social without addedAt", false, reads<SocialAccountRecord>, replace(socialText, "\"addedAt\"", "\"a\"")},
        {"date not ISO", false, reads<SocialAccountRecord>, replace(socialText, "2026-12-16T21:27:21Z", "yesterday")},
        {"policy with one key", false, reads<SocialLockPolicy>, R"({"gracePeriodDays":3})"},
        {"policy complete", true, reads<SocialLockPolicy>,
         R"({"gracePeriodDays":3,"lockHighTierAccounts":true,"requireApprovalForAnyChange":false,"alertOnGraceExpiry":true})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(c.text), c.accepted) << c.name;
}

TEST(HubRecordsTest, SocialAccountsKeepLargeCountsAndOptionalDates)
{
    const SocialAccountRecord r = social();
    const QByteArray text = encoded(r);
    EXPECT_TRUE(text.contains(R"("followerCount":3000000000)"));
    EXPECT_FALSE(text.contains("lockedAt"));
    EXPECT_FALSE(text.contains("lastVerifiedAt"));
    EXPECT_EQ(*decodeValue<SocialAccountRecord>(text), r);
}

TEST(HubRecordsTest, ReadinessReportsAndKnowledgeNotesReadTheirLabels)
{
    DesktopReadinessReport report;
    report.id = QStringLiteral("r1");
    report.generatedAt = kWhen;
    report.blockingCount = 4; // disagrees with the checks: the codec derives nothing
    report.checks = {DesktopReadinessCheck{QStringLiteral("c"), ReadinessCategory::creator, QStringLiteral("t"),
                                           QStringLiteral("d"), ReadinessCheckLevel::notApplicable,
                                           QStringLiteral("fix"), kWhen}};
    const QByteArray text = encoded(report);
    EXPECT_TRUE(text.contains(R"("category":"Creator Setup")"));
    EXPECT_TRUE(text.contains(R"("level":"N\/A")"));
    EXPECT_TRUE(text.contains(R"("nextSteps":[])"));
    EXPECT_EQ(*decodeValue<DesktopReadinessReport>(text), report);
    EXPECT_FALSE(reads<DesktopReadinessReport>(QByteArray(text).replace("\"howToFix\"", "\"how\"")));
    EXPECT_FALSE(reads<DesktopReadinessReport>(QByteArray(text).replace("\"N\\/A\"", "\"notApplicable\"")));
    EXPECT_FALSE(reads<DesktopReadinessReport>(QByteArray(text).replace("\"Creator Setup\"", "\"Creator\"")));
    QStringList categories;
    for (ReadinessCategory c : allCases<ReadinessCategory>())
        categories.append(rawValue(c));
    EXPECT_EQ(
        categories,
        (QStringList{"Build", "AI Subsystems", "Storage", "Creator Setup", "Security", "Performance", "Distribution"}));

    KnowledgeNote note;
    note.id = QStringLiteral("n1");
    note.kind = KnowledgeNoteKind::clientFeedback;
    note.source = KnowledgeNoteSource::importedFromNote;
    note.createdAt = kWhen;
    note.updatedAt = kWhen;
    const QByteArray noteText = encoded(note);
    EXPECT_TRUE(noteText.contains(R"("tags":[],"source":"Imported","createdAt")"));
    EXPECT_FALSE(noteText.contains("projectID"));
    EXPECT_EQ(*decodeValue<KnowledgeNote>(noteText), note);
    EXPECT_FALSE(reads<KnowledgeNote>(QByteArray(noteText).replace("\"tags\":[],", "")));
    EXPECT_FALSE(reads<KnowledgeNote>(QByteArray(noteText).replace("Client Feedback", "client feedback")));
    KnowledgeNote archived = note;
    archived.isArchived = true;
    EXPECT_NE(archived, note);
}

TEST(HubRecordsTest, StoresKeepTheirValuesAcrossARestartAndSetAsideWhatDoesNotRead)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    {
        BackupStore backups(defaults);
        EXPECT_TRUE(backups.setRecords({backup()}));
        SocialAccountStore accounts(defaults);
        EXPECT_TRUE(accounts.setAccounts({social()}));
        SocialLockPolicyStore policy(defaults);
        EXPECT_TRUE(policy.setPolicy(SocialLockPolicy{30, true, true, false}));
        DesktopReadinessStore readiness(defaults);
        EXPECT_FALSE(readiness.latestReport().has_value());
        DesktopReadinessReport report;
        report.id = QStringLiteral("r");
        report.generatedAt = kWhen;
        EXPECT_TRUE(readiness.setLatestReport(report));
    }
    EXPECT_EQ(BackupStore(defaults).records(), QList<BackupArchiveRecord>{backup()});
    EXPECT_EQ(SocialAccountStore(defaults).accounts().first().followerCount, 3'000'000'000LL);
    EXPECT_EQ(SocialLockPolicyStore(defaults).policy().gracePeriodDays, 30);
    EXPECT_EQ(DesktopReadinessStore(defaults).latestReport()->id, QStringLiteral("r"));

    defaults.setData(QStringLiteral("oryn.knowledgeInbox.v1"), "{not json");
    LocalKnowledgeInbox inbox(defaults);
    EXPECT_TRUE(inbox.notes().isEmpty());
    KnowledgeNote note;
    note.id = QStringLiteral("n");
    note.createdAt = kWhen;
    note.updatedAt = kWhen;
    EXPECT_TRUE(inbox.setNotes({note}));
    EXPECT_EQ(defaults.dataValue(QStringLiteral("oryn.knowledgeInbox.v1.unreadable")), QByteArray("{not json"));
}
