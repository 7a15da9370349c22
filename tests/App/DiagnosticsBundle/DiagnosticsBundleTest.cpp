#include "App/DiagnosticsBundle/DiagnosticsBundle.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Store/AccountStore.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "support/TestSupport.h"
#include "support/TinyVolume.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>
#include <sys/time.h>

using namespace oryn;

namespace {

using Outcome = std::expected<DiagnosticsBundleResult, DiagnosticsBundleError>;

const QDateTime kNow = QDateTime(QDate(2026, 12, 16), QTime(21, 27, 21), Qt::UTC);

DiagnosticsSnapshot snapshot()
{
    DiagnosticsSnapshot s;
    s.generatedAt = kNow;
    s.osVersion = QStringLiteral("Debian GNU/Linux 12");
    s.performanceMode = AppPerformanceMode::highPerformance;
    s.activeLearningModule = QStringLiteral("vlog");
    s.memoryMB = 512.9;
    s.fps = std::numeric_limits<double>::quiet_NaN();
    s.isAdmin = true;
    s.syncState = AccountSyncState::pendingVerify;
    return s;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

Outcome run(DiagnosticsBundle& bundle, DiagnosticsSnapshot s, const QString& destination)
{
    QSignalSpy finished(&bundle, &DiagnosticsBundle::finished);
    bundle.start(std::move(s), destination);
    EXPECT_TRUE(finished.wait(600'000));
    return finished.isEmpty() ? Outcome(std::unexpected(DiagnosticsBundleError{}))
                              : finished.first().first().value<Outcome>();
}

bool plantEarlierArchive(const QString& path)
{
    QFile old(path);
    return old.open(QIODevice::WriteOnly) && old.write("an earlier archive") > 0;
}

QString writeScript(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(DiagnosticsBundleTest, StagesTheSixFilesAsTheySay)
{
    auto dir = test::makeTempDir();
    DiagnosticsSnapshot s = snapshot();
    s.activity = {
        ActivityEntry{QUuid::createUuid(), kNow, ActivityEntry::Kind::error, QStringLiteral("Export failed"),
                      QStringLiteral("disk \"full\"")},
        ActivityEntry{QUuid::createUuid(), kNow, ActivityEntry::Kind::aiAction, QStringLiteral("Fine"), {}},
    };
    CrashSafeUndoEntry undo{QStringLiteral("u1"),
                            QStringLiteral("p"),
                            QStringLiteral("Blade"),
                            true,
                            QStringLiteral("t0"),
                            QStringLiteral("t1"),
                            3,
                            QStringLiteral("2026-12-16T21:00:00Z")};
    for (int i = 0; i < 120; ++i) {
        undo.id = QStringLiteral("u%1").arg(i);
        s.undoLog.append(undo);
    }
    CloudJob job;
    job.id = QStringLiteral("j1");
    job.payloadHint = QStringLiteral("4k");
    job.submittedAtISO8601 = QStringLiteral("2026-12-16T20:00:00Z");
    s.cloudJobs = QList<CloudJob>(25, job);

    auto staged = DiagnosticsBundle::stage(s, dir->filePath(QStringLiteral("staging")));
    ASSERT_TRUE(staged) << staged.error().description().toStdString();
    EXPECT_EQ(QFileInfo(*staged).fileName(),
              QStringLiteral("oryn-diagnostics-") + QString::number(kNow.toSecsSinceEpoch()));
    const QDir folder(*staged);
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList{"cloud-queue-summary.json", "errors-recent.jsonl", "learning-events.jsonl",
                           "perception-summary.json", "system.json", "undo-log-tail.jsonl"}));

    const Json system = *parseJson(readFile(folder.filePath(QStringLiteral("system.json"))));
    EXPECT_EQ(system.size(), 10u);
    EXPECT_EQ(system["generatedAt"], "2026-12-16T21:27:21Z");
    EXPECT_EQ(system["orynVersion"], "0.16");
    EXPECT_EQ(system["buildLine"], "closed-beta");
    EXPECT_EQ(system["performanceMode"], "highPerformance");
    EXPECT_EQ(system["memoryMB"], 512);
    EXPECT_EQ(system["fps"], 0);
    EXPECT_EQ(system["isAdmin"], true);
    EXPECT_EQ(system["syncState"], "pending_verify");
    EXPECT_TRUE(readFile(folder.filePath(QStringLiteral("system.json"))).startsWith("{\n  \"activeLearningModule\""));

    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("errors-recent.jsonl"))),
              R"({"detail":"disk \"full\"","timestamp":"2026-12-16T21:27:21Z","title":"Export failed"})"
              "\n");
    const QList<QByteArray> undoLines = readFile(folder.filePath(QStringLiteral("undo-log-tail.jsonl"))).split('\n');
    ASSERT_EQ(undoLines.size(), 101); // 100 lines and the empty rest after the last line feed
    EXPECT_EQ(undoLines.first(),
              R"({"affectedClips":3,"afterTimelineID":"t1","beforeTimelineID":"t0",)"
              R"("commandName":"Blade","id":"u20","isAIGenerated":true,"projectID":"p",)"
              R"("timestamp":"2026-12-16T21:00:00Z"})");
    const Json cloud = *parseJson(readFile(folder.filePath(QStringLiteral("cloud-queue-summary.json"))));
    ASSERT_EQ(cloud["jobs"].size(), 20u);
    EXPECT_EQ(cloud["jobs"][0]["completedAt"], "");
    EXPECT_EQ(cloud["jobs"][0]["status"], "queued");
}

TEST(DiagnosticsBundleTest, PerceptionSummaryWithAndWithoutAGraph)
{
    auto dir = test::makeTempDir();
    struct Case {
        const char* name;
        std::optional<PerceptionGraph> graph;
        QByteArray expected;
    };
    PerceptionGraph graph;
    graph.projectID = QStringLiteral("p1");
    graph.timelineID = QStringLiteral("t1");
    graph.generatedAtISO8601 = QStringLiteral("2026-05-20T00:00:00Z");
    graph.quality.pacingScore = 0.5;
    graph.quality.missingSignals = {PerceptionSignal::speakers, PerceptionSignal::audioQuality};
    graph.shots.resize(3);
    graph.transcriptWords.resize(2);
    graph.tensionCurve.scores.resize(4);
    const std::vector<Case> cases{
        {"none", std::nullopt, "{\n  \"status\" : \"no perception graph available\"\n}"},
        {"graph", graph,
         "{\n  \"counts\" : {\n    \"beats\" : 0,\n    \"scenes\" : 0,\n    \"shots\" : 3,\n    \"speakers\" : 0,\n"
         "    \"subjectTracks\" : 0,\n    \"subjects\" : 0,\n    \"transcriptWords\" : 2\n  },\n"
         "  \"generatedAt\" : \"2026-05-20T00:00:00Z\",\n  \"missingSignals\" : [\n    \"speakers\",\n"
         "    \"audioQuality\"\n  ],\n  \"projectID\" : \"p1\",\n  \"scores\" : {\n    \"audio\" : 0,\n"
         "    \"color\" : 0,\n    \"framing\" : 0,\n    \"pacing\" : 0.5\n  },\n  \"tensionScenes\" : 4,\n"
         "  \"timelineID\" : \"t1\"\n}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiagnosticsSnapshot s = snapshot();
        s.graph = c.graph;
        auto staged = DiagnosticsBundle::stage(s, dir->filePath(QStringLiteral("staging")));
        ASSERT_TRUE(staged);
        EXPECT_EQ(readFile(QDir(*staged).filePath(QStringLiteral("perception-summary.json"))), c.expected);
    }
}

TEST(DiagnosticsBundleTest, LearningEventsFollowTheConsent)
{
    auto dir = test::makeTempDir();
    AILearningEvent event;
    event.id = QStringLiteral("e1");
    event.projectID = QStringLiteral("p");
    event.createdAtISO8601 = QStringLiteral("2026-12-16T21:00:00Z");
    event.eventType = AILearningEventType::editCorrected;
    event.operationIDs = {QStringLiteral("a"), QStringLiteral("b")};
    event.compactSignal.insert(QStringLiteral("secretish"), CodableValue(QStringLiteral("never written")));
    struct Case {
        AILearningConsentState consent;
        QList<AILearningEvent> events;
        QByteArray expected;
    };
    const std::vector<Case> cases{
        {AILearningConsentState::notAsked, {event}, "{\"status\": \"redacted — learning consent is notAsked\"}\n"},
        {AILearningConsentState::declined, {event}, "{\"status\": \"redacted — learning consent is declined\"}\n"},
        {AILearningConsentState::revoked, {}, "{\"status\": \"redacted — learning consent is revoked\"}\n"},
        {AILearningConsentState::agreed, {}, ""},
        {AILearningConsentState::agreed,
         {event},
         R"({"createdAt":"2026-12-16T21:00:00Z","draftID":"","id":"e1","operationCount":2,"projectID":"p",)"
         R"("type":"editCorrected"})"
         "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.consent).toStdString());
        DiagnosticsSnapshot s = snapshot();
        s.consent = c.consent;
        s.learningEvents = c.events;
        auto staged = DiagnosticsBundle::stage(s, dir->filePath(QStringLiteral("staging")));
        ASSERT_TRUE(staged);
        EXPECT_EQ(readFile(QDir(*staged).filePath(QStringLiteral("learning-events.jsonl"))), c.expected);
        EXPECT_EQ(QFileInfo(QDir(*staged).filePath(QStringLiteral("errors-recent.jsonl"))).size(), 0);
    }
}

TEST(DiagnosticsBundleTest, ZipsOneTopFolderWithSixEntriesAndRemovesTheStaging)
{
    auto dir = test::makeTempDir();
    const QString staging = dir->filePath(QStringLiteral("staging"));
    const QString destination = dir->filePath(QStringLiteral("out.zip"));
    ASSERT_TRUE(plantEarlierArchive(destination));

    DiagnosticsBundle bundle({staging, QStringLiteral("/usr/bin/zip")});
    const Outcome outcome = run(bundle, snapshot(), destination);
    ASSERT_TRUE(outcome) << outcome.error().description().toStdString();
    EXPECT_EQ(outcome->fileCount, 6);
    EXPECT_EQ(outcome->zipPath, destination);

    QProcess unzip;
    unzip.start(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-Z1"), destination});
    ASSERT_TRUE(unzip.waitForFinished(600'000));
    QStringList entries = QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    entries.sort();
    const QString top = QStringLiteral("oryn-diagnostics-") + QString::number(kNow.toSecsSinceEpoch()) + u'/';
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries.first(), top);
    for (const QString& entry : entries)
        EXPECT_TRUE(entry.startsWith(top)) << entry.toStdString();
    EXPECT_TRUE(QDir(staging).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.zip")});
}

TEST(DiagnosticsBundleTest, AFailingZipKeepsTheEarlierArchiveAndLeavesNothingBehind)
{
    auto dir = test::makeTempDir();
    const QString staging = dir->filePath(QStringLiteral("staging"));
    const QString destination = dir->filePath(QStringLiteral("out.zip"));
    ASSERT_TRUE(plantEarlierArchive(destination));
    // A stand-in that writes part of an archive, complains and fails.
    const QString tool = writeScript(*dir, QStringLiteral("zip"),
                                     "echo partial > \"$3\"\necho 'zip I/O error: No space left' >&2\nexit 12\n");

    DiagnosticsBundle bundle({staging, tool});
    const Outcome outcome = run(bundle, snapshot(), destination);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().description(), QStringLiteral("Zip failed (exit 12): zip I/O error: No space left"));
    EXPECT_EQ(readFile(destination), "an earlier archive");
    EXPECT_EQ(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("out.zip"), QStringLiteral("zip")}));
    EXPECT_TRUE(QDir(staging).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    DiagnosticsBundle missingTool({staging, dir->filePath(QStringLiteral("no-such-zip"))});
    EXPECT_FALSE(run(missingTool, snapshot(), destination));
    EXPECT_EQ(readFile(destination), "an earlier archive");
}

TEST(DiagnosticsBundleTest, CancelRemovesTheStagingAndReportsCancelled)
{
    auto dir = test::makeTempDir();
    const QString staging = dir->filePath(QStringLiteral("staging"));
    // A tool that waits for its input, so the run is still going when cancelled.
    const QString tool = writeScript(*dir, QStringLiteral("zip"), "echo partial > \"$3\"\nexec cat\n");
    DiagnosticsBundle bundle({staging, tool});
    QSignalSpy finished(&bundle, &DiagnosticsBundle::finished);
    bundle.start(snapshot(), dir->filePath(QStringLiteral("out.zip")));
    // Wait until the tool has started writing its partial archive.
    QDir folder(dir->path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return folder.entryList(QDir::Files | QDir::Hidden).size() == 2; }, 600'000));
    bundle.cancel();
    ASSERT_EQ(finished.size(), 1);
    const Outcome outcome = finished.first().first().value<Outcome>();
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().description(), QStringLiteral("Cancelled"));
    EXPECT_FALSE(bundle.isRunning());
    EXPECT_TRUE(QDir(staging).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zip")});
}

TEST(DiagnosticsBundleTest, TwoQuickRunsEachKeepTheirOwnStaging)
{
    auto dir = test::makeTempDir();
    const QString staging = dir->filePath(QStringLiteral("staging"));
    auto first = DiagnosticsBundle::stage(snapshot(), staging);
    auto second = DiagnosticsBundle::stage(snapshot(), staging);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(QDir(*first).entryList(QDir::Files).size(), 6);
    EXPECT_EQ(QDir(*second).entryList(QDir::Files).size(), 6);
    EXPECT_EQ(DiagnosticsBundle::stage(snapshot(), QString()).error().description(),
              QStringLiteral("Application Support directory is unavailable."));
}

TEST(DiagnosticsBundleTest, ARunClearsFoldersACrashedRunLeftADayAgoAndNothingElse)
{
    auto dir = test::makeTempDir();
    const QString staging = dir->filePath(QStringLiteral("staging"));
    QDir area(staging);
    ASSERT_TRUE(area.mkpath(QStringLiteral("oryn-diagnostics-1000/inner")));
    ASSERT_TRUE(area.mkpath(QStringLiteral("oryn-diagnostics-2000")));
    ASSERT_TRUE(area.mkpath(QStringLiteral("keep-me")));
    ASSERT_TRUE(QDir(dir->path()).mkpath(QStringLiteral("outside")));
    ASSERT_TRUE(
        QFile(dir->filePath(QStringLiteral("outside"))).link(area.filePath(QStringLiteral("oryn-diagnostics-3000"))));
    QFile precious(dir->filePath(QStringLiteral("outside/precious.txt")));
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("keep");
    precious.close();

    const auto age = [](const QString& path, qint64 seconds) {
        const timeval when[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
        return ::lutimes(QFile::encodeName(path).constData(), when) == 0;
    };
    ASSERT_TRUE(age(area.filePath(QStringLiteral("oryn-diagnostics-1000")), 25 * 3600));
    ASSERT_TRUE(age(area.filePath(QStringLiteral("oryn-diagnostics-2000")), 3600));
    ASSERT_TRUE(age(area.filePath(QStringLiteral("keep-me")), 30 * 3600));
    ASSERT_TRUE(age(area.filePath(QStringLiteral("oryn-diagnostics-3000")), 30 * 3600));

    auto staged = DiagnosticsBundle::stage(snapshot(), staging);
    ASSERT_TRUE(staged);
    EXPECT_FALSE(area.exists(QStringLiteral("oryn-diagnostics-1000")));
    EXPECT_TRUE(area.exists(QStringLiteral("oryn-diagnostics-2000")));
    EXPECT_TRUE(area.exists(QStringLiteral("keep-me")));
    EXPECT_TRUE(QFileInfo(area.filePath(QStringLiteral("oryn-diagnostics-3000"))).isSymLink());
    EXPECT_TRUE(precious.exists());
    EXPECT_TRUE(QFileInfo::exists(*staged));
}

TEST(DiagnosticsBundleTest, DefaultZipNameCarriesTheLocalDateAndTime)
{
    EXPECT_EQ(DiagnosticsBundle::defaultZipName(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              QStringLiteral("oryn-diagnostics-2026-03-04-050607.zip"));
}

TEST(DiagnosticsBundleTest, NoTokenOfTheSignedInAccountReachesAStagedByte)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    InMemorySecretStore secrets;
    HttpClient http;
    AccountStore::Dependencies deps;
    deps.secrets = &secrets;
    deps.defaults = &defaults;
    deps.http = &http;
    AccountStore account(deps);
    MacAccountSession session;
    session.userId = QStringLiteral("user-1");
    session.email = QStringLiteral("a@example.org");
    session.syncState = AccountSyncState::active;
    session.accessToken = QStringLiteral("planted-access-7f3a9c");
    session.refreshToken = QStringLiteral("planted-refresh-1b2d4e");
    account.setSession(session);

    DiagnosticsSnapshot s = DiagnosticsSnapshot::current(std::nullopt, &account);
    EXPECT_EQ(s.syncState, AccountSyncState::active);
    EXPECT_GT(s.memoryMB, 1.0); // a real reading of this process
    auto staged = DiagnosticsBundle::stage(s, dir->filePath(QStringLiteral("staging")));
    ASSERT_TRUE(staged);
    QDirIterator files(*staged, QDir::Files);
    int count = 0;
    while (files.hasNext()) {
        const QByteArray bytes = readFile(files.next());
        EXPECT_FALSE(bytes.contains("planted-access")) << files.fileName().toStdString();
        EXPECT_FALSE(bytes.contains("planted-refresh")) << files.fileName().toStdString();
        ++count;
    }
    EXPECT_EQ(count, 6);
}

TEST(DiagnosticsBundleTest, TheOutcomeIsLoggedUnlessTheUserCancelled)
{
    using Error = DiagnosticsBundleError;
    ActivityCenter activity;
    DiagnosticsBundle::logOutcome(activity, DiagnosticsBundleResult{QStringLiteral("/tmp/x/oryn-diagnostics.zip"), 6});
    DiagnosticsBundle::logOutcome(activity, std::unexpected(Error{Error::Code::userCancelled, 0, {}}));
    DiagnosticsBundle::logOutcome(activity, std::unexpected(Error{Error::Code::cancelled, 0, {}}));
    DiagnosticsBundle::logOutcome(activity, std::unexpected(Error{Error::Code::zipFailed, 12, QStringLiteral("full")}));
    ASSERT_EQ(activity.entries().size(), 2);
    EXPECT_EQ(activity.entries().at(1).kind, ActivityEntry::Kind::export_);
    EXPECT_EQ(activity.entries().at(1).detail, QStringLiteral("6 files → oryn-diagnostics.zip"));
    EXPECT_EQ(activity.entries().at(0).kind, ActivityEntry::Kind::error);
    EXPECT_EQ(activity.entries().at(0).title, QStringLiteral("Diagnostics bundle failed"));
    EXPECT_EQ(activity.entries().at(0).detail, QStringLiteral("Zip failed (exit 12): full"));
}

TEST(DiagnosticsBundleTest, TheChooserProposesTheDefaultNameAndACancelStagesNothing)
{
    auto dir = test::makeTempDir();
    const QString staging = dir->filePath(QStringLiteral("staging"));
    DiagnosticsBundle bundle({staging, QStringLiteral("/usr/bin/zip")});
    QSignalSpy finished(&bundle, &DiagnosticsBundle::finished);
    QString proposed;
    bundle.startWithChooser(snapshot(), [&](const QString& name) -> std::optional<QString> {
        proposed = name;
        return std::nullopt;
    });
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first().first().value<Outcome>().error().description(), QStringLiteral("Save cancelled."));
    EXPECT_EQ(proposed, DiagnosticsBundle::defaultZipName(kNow.toLocalTime()));
    EXPECT_FALSE(QDir(staging).exists());

    bundle.startWithChooser(snapshot(),
                            [&](const QString& name) -> std::optional<QString> { return dir->filePath(name); });
    ASSERT_TRUE(finished.wait(600'000));
    const Outcome outcome = finished.last().first().value<Outcome>();
    ASSERT_TRUE(outcome) << outcome.error().description().toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir->filePath(proposed)));
}

TEST(DiagnosticsBundleTest, AFullDiskFailsTheRunAndLeavesNoPartialArchive)
{
    test::TinyVolume volume("size=256k");
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    auto dir = test::makeTempDir();
    // Staging on the full volume: the run fails at its first file and clears its folder.
    const QString fullStaging = volume.path() + QStringLiteral("/staging");
    QDir().mkpath(fullStaging);
    volume.fill();
    auto staged = DiagnosticsBundle::stage(snapshot(), fullStaging);
    ASSERT_FALSE(staged);
    EXPECT_FALSE(staged.error().description().isEmpty());
    EXPECT_TRUE(QDir(fullStaging).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    volume.drain();

    // Zipping onto the full volume: the tool fails, the earlier archive stays, no partial file is left.
    const QString destination = volume.path() + QStringLiteral("/out.zip");
    ASSERT_TRUE(plantEarlierArchive(destination));
    volume.fill();
    DiagnosticsBundle bundle({dir->filePath(QStringLiteral("staging")), QStringLiteral("/usr/bin/zip")});
    const Outcome outcome = run(bundle, snapshot(), destination);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(readFile(destination), "an earlier archive");
    volume.drain();
    EXPECT_EQ(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("out.zip")}));
}
