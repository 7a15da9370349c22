#include "Core/Store/CrashSafeUndoLog.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/StandardLocations.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

#include <cstdio>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace oryn;

namespace {

CrashSafeUndoEntry entry(int n)
{
    return {QStringLiteral("ID-%1").arg(n),
            QStringLiteral("P"),
            QStringLiteral("Cmd %1").arg(n),
            n % 2 == 0,
            QStringLiteral("T1"),
            QStringLiteral("T1"),
            n,
            QStringLiteral("2025-01-31T12:34:56Z")};
}

QByteArray fileBytes()
{
    QFile file(*CrashSafeUndoLog::logFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QList<QByteArray> nonEmpty(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    for (const auto& line : bytes.split('\n'))
        if (!line.isEmpty())
            lines.append(line);
    return lines;
}

void writeFile(const QByteArray& bytes)
{
    QFile file(*CrashSafeUndoLog::logFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray lineOf(int n)
{
    return *encodeJson(toJson(entry(n))) + '\n';
}

class CrashSafeUndoLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = test::makeTempDir();
        StandardLocations::setOverrideRoot(m_dir->path());
    }
    void TearDown() override
    {
        CrashSafeUndoLog::flush();
        StandardLocations::setOverrideRoot({});
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace

TEST_F(CrashSafeUndoLogTest, FirstAppendCreatesOneCompactLineWithTheEightKeys)
{
    const auto path = CrashSafeUndoLog::logFilePath();
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->endsWith(QStringLiteral("/data/ORYN/undo/commands.jsonl"))) << path->toStdString();

    CrashSafeUndoLog::append(entry(7));
    CrashSafeUndoLog::flush();

    const QByteArray bytes = fileBytes();
    ASSERT_TRUE(bytes.endsWith('\n'));
    EXPECT_EQ(bytes.count('\n'), 1);
    const auto tree = parseJson(bytes.trimmed());
    ASSERT_TRUE(tree);
    ASSERT_TRUE(tree->is_object());
    EXPECT_EQ(tree->size(), 8u);
    EXPECT_EQ((*tree)["commandName"], "Cmd 7");
    EXPECT_TRUE((*tree)["affectedClipCount"].is_number_integer());
    EXPECT_TRUE((*tree)["isAIGenerated"].is_boolean());
    for (const char* key : {"id", "projectID", "commandName", "isAIGenerated", "beforeTimelineID", "afterTimelineID",
                            "affectedClipCount", "timestampISO8601"})
        EXPECT_TRUE(tree->contains(key)) << key;
    EXPECT_EQ(CrashSafeUndoLog::recent(10), QList<CrashSafeUndoEntry>{entry(7)});
}

TEST_F(CrashSafeUndoLogTest, TrimmingKeepsTheNewestThousandLinesInOrder)
{
    const qsizetype cap = CrashSafeUndoLog::kMaxLines;
    const qsizetype most = cap + CrashSafeUndoLog::kTrimSlack;
    // Just past the cap, and once past the point where the file is trimmed.
    for (const qsizetype count : {cap + 1, most + 1, 3 * most}) {
        CrashSafeUndoLog::purge();
        for (int n = 1; n <= count; ++n)
            CrashSafeUndoLog::append(entry(n));
        CrashSafeUndoLog::flush();

        const auto lines = nonEmpty(fileBytes());
        EXPECT_GE(lines.size(), cap) << count;
        EXPECT_LE(lines.size(), most) << count;
        const auto all = CrashSafeUndoLog::recent(5000);
        ASSERT_EQ(all.size(), cap) << count;
        EXPECT_EQ(all.first(), entry(int(count - cap + 1))) << count;
        EXPECT_EQ(all.last(), entry(int(count))) << count;
        EXPECT_EQ(CrashSafeUndoLog::recent(100).first(), entry(int(count - 99))) << count;
        EXPECT_TRUE(fileBytes().endsWith('\n'));
    }
}

TEST_F(CrashSafeUndoLogTest, AppendsAtTheCapRarelyRewriteTheFile)
{
    // A trim replaces the file (a new inode); an append adds to the same file. At
    // the cap, appends must not each rewrite the whole file.
    const auto inode = [] {
        struct stat info { };
        return ::stat(QFile::encodeName(*CrashSafeUndoLog::logFilePath()).constData(), &info) == 0 ? info.st_ino
                                                                                                   : ino_t(0);
    };
    for (int n = 1; n <= CrashSafeUndoLog::kMaxLines; ++n)
        CrashSafeUndoLog::writeNow(entry(n));
    const int appends = 2000;
    int rewrites = 0;
    ino_t before = inode();
    for (int n = 1; n <= appends; ++n) {
        CrashSafeUndoLog::writeNow(entry(CrashSafeUndoLog::kMaxLines + n));
        const ino_t after = inode();
        rewrites += after != before ? 1 : 0;
        before = after;
    }
    EXPECT_LE(rewrites, appends / CrashSafeUndoLog::kTrimSlack + 1);
    EXPECT_EQ(CrashSafeUndoLog::recent(1).value(0), entry(CrashSafeUndoLog::kMaxLines + appends));
}

TEST_F(CrashSafeUndoLogTest, RecentReadsTheLastLinesAndSkipsBadOnes)
{
    QByteArray bytes;
    for (int n = 1; n <= 150; ++n)
        bytes += lineOf(n);
    writeFile(bytes);
    const auto last100 = CrashSafeUndoLog::recent(100);
    ASSERT_EQ(last100.size(), 100);
    EXPECT_EQ(last100.first(), entry(51));
    EXPECT_EQ(last100.last(), entry(150));
    EXPECT_TRUE(CrashSafeUndoLog::recent(0).isEmpty());

    // A line missing a key, a blank line and a cut-off last line.
    Json missing = toJson(entry(2));
    missing.erase("affectedClipCount");
    writeFile(lineOf(1) + *encodeJson(missing) + "\n\n\n" + lineOf(3) + lineOf(4).left(40));
    EXPECT_EQ(CrashSafeUndoLog::recent(100), (QList<CrashSafeUndoEntry>{entry(1), entry(3)}));

    // A full log whose writer was killed mid-append: the cut-off last line takes
    // no place of a whole entry, so the reader still gets the newest full set.
    bytes.clear();
    const int cap = int(CrashSafeUndoLog::kMaxLines);
    for (int n = 1; n <= cap + 5; ++n)
        bytes += lineOf(n);
    writeFile(bytes + lineOf(cap + 6).left(40));
    const auto full = CrashSafeUndoLog::recent(2 * cap);
    ASSERT_EQ(full.size(), cap);
    EXPECT_EQ(full.first(), entry(6));
    EXPECT_EQ(full.last(), entry(cap + 5));
}

TEST_F(CrashSafeUndoLogTest, AnAppendAfterACutOffLineStartsAFreshLine)
{
    writeFile(lineOf(1) + lineOf(2).left(30));
    CrashSafeUndoLog::append(entry(3));
    CrashSafeUndoLog::flush();
    EXPECT_EQ(CrashSafeUndoLog::recent(10), (QList<CrashSafeUndoEntry>{entry(1), entry(3)}));
}

TEST_F(CrashSafeUndoLogTest, ALineCutInsideACharacterCostsOnlyThatLine)
{
    // A crash cut the second line inside the three bytes of "✂"; a later append
    // started a fresh line after it.
    CrashSafeUndoEntry wide = entry(2);
    wide.commandName = QStringLiteral("Schnitt ✂ teilen");
    const QByteArray wideLine = *encodeJson(toJson(wide));
    const qsizetype cut = wideLine.indexOf("\xe2\x9c\x82") + 1;
    const QByteArray cutLine = wideLine.left(cut) + '\n';
    writeFile(lineOf(1) + cutLine + lineOf(3));
    EXPECT_EQ(CrashSafeUndoLog::recent(10), (QList<CrashSafeUndoEntry>{entry(1), entry(3)}));

    QByteArray bytes = lineOf(1) + cutLine;
    const qsizetype later = CrashSafeUndoLog::kMaxLines + CrashSafeUndoLog::kTrimSlack;
    for (int n = 3; n <= later; ++n)
        bytes += lineOf(n);
    writeFile(bytes);

    // Trimming still runs: the next append brings the file back to the cap.
    CrashSafeUndoLog::append(entry(int(later + 1)));
    CrashSafeUndoLog::flush();
    EXPECT_EQ(nonEmpty(fileBytes()).size(), CrashSafeUndoLog::kMaxLines);
    const auto after = CrashSafeUndoLog::recent(5000);
    ASSERT_EQ(after.size(), CrashSafeUndoLog::kMaxLines);
    EXPECT_EQ(after.last(), entry(int(later + 1)));
}

TEST_F(CrashSafeUndoLogTest, PurgeRemovesTheFileAndTheNextAppendStartsAgain)
{
    CrashSafeUndoLog::purge(); // no file: nothing happens
    CrashSafeUndoLog::append(entry(1));
    CrashSafeUndoLog::flush();
    CrashSafeUndoLog::purge();
    EXPECT_FALSE(QFile::exists(*CrashSafeUndoLog::logFilePath()));
    EXPECT_TRUE(CrashSafeUndoLog::recent(10).isEmpty());
    CrashSafeUndoLog::append(entry(2));
    CrashSafeUndoLog::flush();
    EXPECT_EQ(CrashSafeUndoLog::recent(10), QList<CrashSafeUndoEntry>{entry(2)});
}

// Helper mode for the kill test below: run only in a child process that the test
// starts with ORYN_UNDO_LOG_HELPER_ROOT set; it appends until it is killed.
TEST(CrashSafeUndoLogHelper, AppendUntilKilled)
{
    const QByteArray root = qgetenv("ORYN_UNDO_LOG_HELPER_ROOT");
    if (root.isEmpty())
        GTEST_SKIP() << "helper mode of the kill test";
    StandardLocations::setOverrideRoot(QString::fromLocal8Bit(root));
    // Each finished append is announced on standard output, so the test can kill
    // this process at a known count while it goes on appending.
    for (int n = 1;; ++n) {
        CrashSafeUndoLog::writeNow(entry(n));
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}

TEST_F(CrashSafeUndoLogTest, AProcessKilledWhileAppendingLeavesOnlyCompleteParsableLines)
{
    // Killed below the cap, between the cap and the trimming point, and past it.
    const qsizetype trimAt = CrashSafeUndoLog::kMaxLines + CrashSafeUndoLog::kTrimSlack;
    for (const qsizetype target : {qsizetype(900), CrashSafeUndoLog::kMaxLines + 37, trimAt + 3}) {
        CrashSafeUndoLog::purge();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORYN_UNDO_LOG_HELPER_ROOT"), m_dir->path());
        child.setProcessEnvironment(env);
        child.setReadChannel(QProcess::StandardOutput);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=CrashSafeUndoLogHelper.AppendUntilKilled")});
        ASSERT_TRUE(child.waitForStarted());

        // Wait for the child's own count, then kill it while it keeps appending.
        qsizetype written = 0;
        while (written < target) {
            if (!child.canReadLine()) {
                ASSERT_TRUE(child.waitForReadyRead(600'000)) << "the child stopped announcing at " << written;
            }
            while (child.canReadLine())
                written = child.readLine().trimmed().toLongLong();
        }
        child.kill();
        ASSERT_TRUE(child.waitForFinished());

        const QByteArray bytes = fileBytes();
        ASSERT_FALSE(bytes.isEmpty());
        const auto lines = bytes.split('\n');
        // Every line that was finished (followed by a line feed) parses; only the
        // last piece may be an unfinished fragment.
        qsizetype complete = 0;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            EXPECT_TRUE(decodeValue<CrashSafeUndoEntry>(lines[i])) << lines[i].toStdString();
            ++complete;
        }
        EXPECT_GE(complete, std::min(target, CrashSafeUndoLog::kMaxLines)) << target;
        EXPECT_LE(complete, trimAt + 1) << target;
        EXPECT_EQ(CrashSafeUndoLog::recent(2000).size(), std::min(complete, CrashSafeUndoLog::kMaxLines)) << target;
    }
}
