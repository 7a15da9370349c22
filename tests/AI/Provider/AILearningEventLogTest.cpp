#include "AI/Provider/AILearningEventLog.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

AILearningEvent event(int n)
{
    AILearningEvent e;
    e.id = QStringLiteral("E-%1").arg(n);
    e.projectID = QStringLiteral("p");
    e.createdAtISO8601 = QStringLiteral("2026-05-20T00:00:00Z");
    e.eventType = AILearningEventType::editCorrected;
    e.operationIDs = {QStringLiteral("op-%1").arg(n)};
    return e;
}

QByteArray line(int n)
{
    return *encodeValue(event(n)) + '\n';
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class LearningLogTest : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    QString path = dir->path() + QStringLiteral("/ORYN/learning/events.jsonl");
    AILearningConsentState consent = AILearningConsentState::agreed;

    std::unique_ptr<AILearningEventLog> makeLog()
    {
        return std::make_unique<AILearningEventLog>(
            [p = path]() -> std::optional<QString> {
                QDir().mkpath(QFileInfo(p).absolutePath());
                return p;
            },
            [this] { return consent; });
    }
};

TEST(AILearningEventJson, RoundTripsSignalsAndRequiresWhatItMust)
{
    AILearningEvent e = event(1);
    e.compactSignal = {
        {QStringLiteral("module"), CodableValue(QStringLiteral("vlog"))},
        {QStringLiteral("accepted"), CodableValue(true)},
        {QStringLiteral("nested"),
         CodableValue(CodableValue::Object{{QStringLiteral("a"), CodableValue(QStringLiteral("b"))}})},
        {QStringLiteral("tags"), CodableValue(CodableValue::Array{CodableValue(QStringLiteral("x"))})},
    };
    const Json j = toJson(e);
    EXPECT_FALSE(j.contains("draftID"));
    AILearningEvent back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, e);
    EXPECT_EQ(qHash(back), qHash(e));

    e.draftID = QStringLiteral("draft-1");
    ASSERT_TRUE(fromJson(toJson(e), back));
    EXPECT_EQ(back, e);

    const std::pair<const char*, std::function<void(Json&)>> spoils[] = {
        {"no operationIDs", [](Json& x) { x.erase("operationIDs"); }},
        {"no compactSignal", [](Json& x) { x.erase("compactSignal"); }},
        {"unknown event type", [](Json& x) { x["eventType"] = "draftApplied"; }},
        {"draftID as number", [](Json& x) { x["draftID"] = 5; }},
    };
    for (const auto& [name, spoil] : spoils) {
        Json x = j;
        spoil(x);
        EXPECT_FALSE(fromJson(x, back)) << name;
    }
}

TEST(AILearningConsentStore, StoresRawValuesAndReadsAnythingElseAsNotAsked)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->path() + QStringLiteral("/defaults.ini"));
    const QString key = QString::fromLatin1(AILearningConsentStore::kKey);
    EXPECT_EQ(AILearningConsentStore::load(defaults), AILearningConsentState::notAsked);
    AILearningConsentStore::save(AILearningConsentState::agreed, defaults);
    EXPECT_EQ(AILearningConsentStore::load(defaults), AILearningConsentState::agreed);
    AILearningConsentStore::save(AILearningConsentState::revoked, defaults);
    EXPECT_EQ(defaults.stringValue(key), QStringLiteral("revoked"));
    for (const char* stored : {"AGREED", "Agreed", "yes", ""}) {
        defaults.setString(key, QString::fromLatin1(stored));
        EXPECT_EQ(AILearningConsentStore::load(defaults), AILearningConsentState::notAsked) << stored;
    }
}

TEST_F(LearningLogTest, FirstAgreedAppendCreatesTheFileWithOneLine)
{
    auto log = makeLog();
    log->append(event(1));
    log->waitForWrites();
    EXPECT_EQ(readFile(path), line(1));
    EXPECT_EQ(log->recent(10), QList<AILearningEvent>{event(1)});
}

TEST_F(LearningLogTest, WithoutAgreementEventsStayInMemoryAndAreNeverWrittenLater)
{
    for (AILearningConsentState state :
         {AILearningConsentState::notAsked, AILearningConsentState::declined, AILearningConsentState::revoked}) {
        QFile::remove(path);
        consent = state;
        auto log = makeLog();
        log->append(event(1));
        consent = AILearningConsentState::agreed;
        log->append(event(2));
        log->waitForWrites();
        EXPECT_EQ(log->eventCount(), 2);
        EXPECT_EQ(readFile(path), line(2)) << rawValue(state).toStdString();
    }
}

TEST_F(LearningLogTest, LoadSkipsBrokenAndEmptyLinesWithoutRewriting)
{
    const QByteArray text = line(1) + "{not json\n\n" + R"({"id":"x"})" + "\n" + line(2);
    writeFile(path, text);
    auto log = makeLog();
    EXPECT_EQ(log->recent(200), (QList<AILearningEvent>{event(1), event(2)}));
    log->waitForWrites();
    EXPECT_EQ(readFile(path), text);
}

TEST_F(LearningLogTest, MoreThanTheCapOnDiskIsCutBackToTheNewestOnLoad)
{
    QByteArray text;
    for (int n = 0; n < AILearningEventLog::kMaxEvents + 5; ++n)
        text += line(n);
    writeFile(path, text);
    consent = AILearningConsentState::notAsked; // the cut does not depend on consent
    auto log = makeLog();
    EXPECT_EQ(log->eventCount(), AILearningEventLog::kMaxEvents);
    EXPECT_EQ(log->recent(1).first(), event(AILearningEventLog::kMaxEvents + 4));
    EXPECT_EQ(log->recent(AILearningEventLog::kMaxEvents).first(), event(5));
    log->waitForWrites();
    const QByteArray rewritten = readFile(path);
    EXPECT_EQ(rewritten.count('\n'), AILearningEventLog::kMaxEvents);
    EXPECT_TRUE(rewritten.startsWith(line(5)));
    EXPECT_TRUE(rewritten.endsWith(line(AILearningEventLog::kMaxEvents + 4)));
}

TEST_F(LearningLogTest, ExactlyTheCapOnDiskIsLeftAlone)
{
    QByteArray text;
    for (int n = 0; n < AILearningEventLog::kMaxEvents; ++n)
        text += line(n);
    text += "broken\n";
    writeFile(path, text);
    auto log = makeLog();
    EXPECT_EQ(log->eventCount(), AILearningEventLog::kMaxEvents);
    log->waitForWrites();
    EXPECT_EQ(readFile(path), text);
}

TEST_F(LearningLogTest, MemoryKeepsTheNewestWhileTheFileKeepsGrowing)
{
    auto log = makeLog();
    for (int n = 0; n <= AILearningEventLog::kMaxEvents; ++n)
        log->append(event(n));
    log->waitForWrites();
    const auto all = log->recent(20'000);
    ASSERT_EQ(all.size(), AILearningEventLog::kMaxEvents);
    EXPECT_EQ(all.first(), event(1));
    EXPECT_EQ(readFile(path).count('\n'), AILearningEventLog::kMaxEvents + 1);
}

TEST_F(LearningLogTest, RecentReturnsTheNewestOldestFirst)
{
    consent = AILearningConsentState::declined;
    auto log = makeLog();
    for (int n = 0; n < 50; ++n)
        log->append(event(n));
    EXPECT_TRUE(log->recent(0).isEmpty());
    EXPECT_TRUE(log->recent(-3).isEmpty());
    EXPECT_EQ(log->recent(200).size(), 50);
    EXPECT_EQ(log->recent(2), (QList<AILearningEvent>{event(48), event(49)}));
}

TEST_F(LearningLogTest, AnUnfinishedLastLineDoesNotSwallowTheNextEvent)
{
    writeFile(path, line(1) + R"({"id":"cut sho)");
    auto log = makeLog();
    log->append(event(2));
    log->waitForWrites();
    auto reloaded = makeLog();
    EXPECT_EQ(reloaded->recent(10), (QList<AILearningEvent>{event(1), event(2)}));
}

TEST_F(LearningLogTest, FileThatIsNotUtf8LoadsAsEmpty)
{
    writeFile(path, line(1) + QByteArray("\xff\xfe\n", 3));
    auto log = makeLog();
    EXPECT_EQ(log->eventCount(), 0);
}

TEST_F(LearningLogTest, NowhereToKeepTheFileMeansMemoryOnly)
{
    AILearningEventLog log([]() -> std::optional<QString> { return std::nullopt; },
                           [] { return AILearningConsentState::agreed; });
    log.append(event(1));
    log.waitForWrites();
    EXPECT_EQ(log.eventCount(), 1);
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

/// Waits, without sleeping, for the log's preload to land.
void waitUntilLoaded(AILearningEventLog& log)
{
    QObject context;
    QEventLoop loop;
    bool landed = false;
    log.whenLoaded(&context, [&] {
        landed = true;
        loop.quit();
    });
    if (!landed)
        loop.exec();
}

// The first read of the log used to happen on the thread that asked, the GUI
// thread when the analytics first drew.
TEST_F(LearningLogTest, APreloadReadsOnTheQueueAndKeepsWhatWasAppendedMeanwhile)
{
    QByteArray text;
    for (int n = 0; n < 3; ++n)
        text += line(n);
    writeFile(path, text + "{broken\n");
    consent = AILearningConsentState::declined;
    auto log = makeLog();
    log->preload();
    log->append(event(10));
    // The read lands through this thread's event loop, which has not run yet.
    EXPECT_FALSE(log->isLoaded());
    EXPECT_EQ(log->recent(200), QList<AILearningEvent>{event(10)}) << "nothing waits for the file";
    waitUntilLoaded(*log);
    EXPECT_TRUE(log->isLoaded());
    EXPECT_EQ(log->recent(200), (QList<AILearningEvent>{event(0), event(1), event(2), event(10)}));
}

TEST_F(LearningLogTest, APreloadOfALongFileKeepsTheNewestAndTrimsTheFile)
{
    QByteArray text;
    for (int n = 0; n < AILearningEventLog::kMaxEvents + 3; ++n)
        text += line(n) + (n % 1000 == 0 ? QByteArray("not an event\n") : QByteArray());
    writeFile(path, text);
    auto log = makeLog();
    log->preload();
    waitUntilLoaded(*log);
    EXPECT_EQ(log->eventCount(), AILearningEventLog::kMaxEvents);
    EXPECT_EQ(log->recent(1).first(), event(AILearningEventLog::kMaxEvents + 2));
    log->append(event(-1));
    log->waitForWrites();
    const QByteArray rewritten = readFile(path);
    EXPECT_EQ(rewritten.count('\n'), AILearningEventLog::kMaxEvents + 1);
    EXPECT_TRUE(rewritten.startsWith(line(3)));
    EXPECT_TRUE(rewritten.endsWith(line(-1)));
}

TEST_F(LearningLogTest, APurgeWhileLoadingBringsNothingBack)
{
    writeFile(path, line(1) + line(2));
    auto log = makeLog();
    log->preload();
    QObject context;
    QEventLoop loop;
    log->purge(&context, [&](bool) { loop.quit(); });
    loop.exec();
    waitUntilLoaded(*log);
    EXPECT_EQ(log->eventCount(), 0);
}

} // namespace
} // namespace oryn
