/*
 * Checks when the in-house model may take over from the teacher, and how the runtime config and
 * benchmark log behind that decision are stored. The gate tests pass logs built in memory straight
 * to the evaluator. The store tests go through files in the application folder: defaults, round
 * trips, trimming, the summary, parallel appends, a damaged log and a failed write. Both groups
 * build their records with the same helper, whose default values pass the gate.
 */
#include "AI/Provider/LocalAIPipeline.h"
#include "AI/Provider/LocalVisionRuntimeStore.h"
#include "AI/Provider/LocalVisionTakeoverEvaluator.h"
#include "Core/Engine/PersistenceFixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace oryn {
namespace {

// The default edit deltas give a ratio of 0.2 / 0.22 = 0.9091, within the gate's limit. A human
// outcome count above 0 makes the record a labelled session; 0 makes the gate skip it.
LocalVisionBenchmarkRecord record(double agreement, double inHouse = 0.2, double teacher = 0.22, qint64 human = 4)
{
    return {QStringLiteral("2026-05-01T00:00:00.000Z"), agreement, inHouse, teacher, inHouse <= teacher, human};
}

LocalVisionBenchmarkLog logOf(int count, double agreement = 0.95)
{
    LocalVisionBenchmarkLog log;
    for (int i = 0; i < count; ++i)
        log.records.append(record(agreement));
    return log;
}

TEST(LocalVisionRuntimeGateTest, GateTable)
{
    const LocalVisionTakeoverGate gate;
    struct Row {
        const char* name;
        LocalVisionBenchmarkLog log;
        bool passes;
        const char* reason;
        qint64 qualified;
        qint64 streak;
    };
    // The one bad record lowers the average only to (59 * 0.95 + 0.5) / 60 = 0.9425, still above
    // the threshold, so the streak alone holds the gate shut.
    LocalVisionBenchmarkLog failingNewest = logOf(59);
    failingNewest.records.append(record(0.5));
    // The streak is counted back from the newest record and has to reach 3. With index 57 of 60
    // failing, only 58 and 59 count, giving 2; with index 56 failing there are three, and the gate
    // passes.
    LocalVisionBenchmarkLog thirdFromEnd = logOf(60);
    thirdFromEnd.records[57] = record(0.5);
    LocalVisionBenchmarkLog fourthFromEnd = logOf(60);
    fourthFromEnd.records[56] = record(0.5);
    LocalVisionBenchmarkLog unlabelledNewest = logOf(50);
    // Its values would fail the gate, but with no human outcome it enters neither the session
    // count nor the streak, so both stay at 50.
    unlabelledNewest.records.append(record(0.0, 1, 0, 0));
    const Row rows[] = {
        {"49 records", logOf(49), false, "Need at least 50 labeled sessions.", 49, 0},
        {"50 records", logOf(50), true, "Takeover gate passed.", 50, 50},
        {"55 records", logOf(55), true, "Takeover gate passed.", 55, 55},
        {"newest fails", failingNewest, false, "Waiting for gate: topKAvg=0.9425 ratio=0.9091 consecutive=0/3", 60, 0},
        {"third from the end fails", thirdFromEnd, false, nullptr, 60, 2},
        {"fourth from the end fails", fourthFromEnd, true, "Takeover gate passed.", 60, 3},
        {"unlabelled newest ignored", unlabelledNewest, true, "Takeover gate passed.", 50, 50},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto status = LocalVisionTakeoverEvaluator::evaluate(row.log, gate);
        EXPECT_EQ(status.shouldTakeOver, row.passes);
        // A null reason marks a row whose text is not compared; building the comparison from a
        // null pointer would be undefined.
        if (row.reason) {
            EXPECT_EQ(status.reason.toStdString(), row.reason);
        }
        EXPECT_EQ(status.qualifiedSessions, row.qualified);
        EXPECT_EQ(status.consecutivePassCount, row.streak);
    }
}

TEST(LocalVisionRuntimeGateTest, ThresholdsAndNotANumber)
{
    LocalVisionTakeoverGate gate;
    // A minimum of 0 lets an empty log past the session count, so the average becomes
    // not-a-number. Every ordered comparison with that is false, which keeps the gate shut.
    gate.minimumLabeledSessions = 0;
    const auto empty = LocalVisionTakeoverEvaluator::evaluate({}, gate);
    EXPECT_FALSE(empty.shouldTakeOver);
    EXPECT_EQ(empty.reason.toStdString(), "Waiting for gate: topKAvg=nan ratio=0.0000 consecutive=0/3");

    // Back to the defaults, then a minimum and window of 1, so that a single record decides and
    // each threshold can be tried alone.
    gate = {};
    gate.minimumLabeledSessions = 1;
    gate.stabilityWindow = 1;
    LocalVisionBenchmarkLog zero;
    zero.records.append(record(0.9, 0.0, 0.0));
    EXPECT_TRUE(LocalVisionTakeoverEvaluator::evaluate(zero, gate).shouldTakeOver); // ratio 0, agreement at threshold
    zero.records[0] = record(0.9, 0.1, 0.0);
    EXPECT_FALSE(LocalVisionTakeoverEvaluator::evaluate(zero, gate).shouldTakeOver); // ratio 100000
    zero.records[0] = record(0.9, 0.2, 0.2);
    EXPECT_TRUE(LocalVisionTakeoverEvaluator::evaluate(zero, gate).shouldTakeOver); // ratio exactly 1

    EXPECT_EQ(LocalVisionTakeoverEvaluator::median({3, 1, 2}), 2.0);
    // An even count averages the two middle values after sorting, (2 + 3) / 2 = 2.5, unlike the
    // edit delta, which takes the upper one. An empty list gives 0.
    EXPECT_EQ(LocalVisionTakeoverEvaluator::median({4, 1, 3, 2}), 2.5);
    EXPECT_EQ(LocalVisionTakeoverEvaluator::median({}), 0.0);
}

class LocalVisionRuntimeStoreTest : public test::PersistenceTest {
protected:
    QString stateFile(const char* name) { return appFolder() + QLatin1Char('/') + QString::fromUtf8(name); }
};

TEST_F(LocalVisionRuntimeStoreTest, LoadsDefaultsWithoutCreatingAFileAndRoundTrips)
{
    const auto loaded = LocalVisionRuntimeStore::loadRuntimeConfig();
    EXPECT_EQ(loaded, LocalVisionRuntimeConfig{});
    EXPECT_FALSE(QFileInfo::exists(stateFile("vision_runtime.json")));

    LocalVisionRuntimeConfig changed;
    changed.runtimeMode = LocalVisionRuntimeMode::teacherPrimary;
    changed.teacherModelPath = QStringLiteral("/models/teacher.bin");
    // A schema version the store does not know has to come back as it was set, not be replaced by
    // the current one.
    changed.schemaVersion = QStringLiteral("vision-runtime-v9");
    ASSERT_TRUE(LocalVisionRuntimeStore::saveRuntimeConfig(changed).has_value());
    EXPECT_EQ(LocalVisionRuntimeStore::loadRuntimeConfig(), changed);
    const QByteArray text = readFile(stateFile("vision_runtime.json"));
    // Slashes are written escaped, and the next check fixes the order of the members, so a change
    // of encoder shows up here.
    EXPECT_TRUE(text.contains("\\/models\\/teacher.bin"));
    EXPECT_LT(text.indexOf("\"activeMilestone\""), text.indexOf("\"teacherWeight\""));

    // A file that does not read is not used in part: the result equals the defaults, and the
    // teacher weight of 0.9 is dropped along with the rest.
    writeFile(stateFile("vision_runtime.json"), R"({"runtimeMode": "Shadow", "teacherWeight": 0.9})");
    EXPECT_EQ(LocalVisionRuntimeStore::loadRuntimeConfig(), LocalVisionRuntimeConfig{});
}

TEST_F(LocalVisionRuntimeStoreTest, AppendKeepsTheNewestAndSummaryCoversEveryRecord)
{
    // The loop index is also the human outcome count, so after three appends with a limit of 2 the
    // last record must hold 2 and the one with 0 is gone.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(LocalVisionRuntimeStore::appendBenchmarkRecord(record(0.1 * i, 0.1 * i, 0.5, i), 2).has_value());
    const auto log = LocalVisionRuntimeStore::loadBenchmarkLog();
    ASSERT_EQ(log.records.size(), 2);
    EXPECT_EQ(log.records.last().humanOutcomeCount, 2);
    ASSERT_TRUE(LocalVisionRuntimeStore::appendBenchmarkRecord(record(1), 0).has_value());
    EXPECT_TRUE(LocalVisionRuntimeStore::loadBenchmarkLog().records.isEmpty());

    // The limit of 0 has just emptied the log, so the summary covers these two alone: the average
    // of 0.4 and 0.6 is 0.5, the median of 0.3 and 0.1 is 0.2. Neither is labelled, yet both count
    // in the summary; only the takeover status leaves them out.
    ASSERT_TRUE(LocalVisionRuntimeStore::appendBenchmarkRecord(record(0.4, 0.3, 0.5, 0), 10).has_value());
    ASSERT_TRUE(LocalVisionRuntimeStore::appendBenchmarkRecord(record(0.6, 0.1, 0.5, 0), 10).has_value());
    const auto summary = LocalVisionRuntimeStore::benchmarkSummary();
    EXPECT_EQ(summary.sampleCount, 2);
    EXPECT_DOUBLE_EQ(summary.topKAverage, 0.5);
    EXPECT_DOUBLE_EQ(summary.inHouseMedianEditDelta, 0.2);
    EXPECT_EQ(summary.latestTakeoverStatus.reason, QStringLiteral("Need at least 50 labeled sessions."));
}

TEST_F(LocalVisionRuntimeStoreTest, ConcurrentAppendsLoseNothing)
{
    // Warm the process-wide project state on this thread first.
    ASSERT_TRUE(LocalAIPipeline::projectStateFile(QStringLiteral("x")).has_value());
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([] {
            // Four threads with five appends each make 20. A failed ASSERT leaves only this
            // thread's function, so the count after the joins is the check on the whole.
            for (int i = 0; i < 5; ++i)
                ASSERT_TRUE(LocalVisionRuntimeStore::appendBenchmarkRecord(record(0.5), 500).has_value());
        });
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ(LocalVisionRuntimeStore::loadBenchmarkLog().records.size(), 20);
}

TEST_F(LocalVisionRuntimeStoreTest, AnUnreadableLogIsSetAsideNotOverwritten)
{
    // Valid JSON, but records is a number instead of a list; that counts as unreadable just as
    // broken text does.
    writeFile(stateFile("vision_benchmark_log.json"), "{\"records\": 5}");
    ASSERT_TRUE(LocalVisionRuntimeStore::appendBenchmarkRecord(record(0.5), 500).has_value());
    EXPECT_EQ(LocalVisionRuntimeStore::loadBenchmarkLog().records.size(), 1);
    EXPECT_EQ(QDir(appFolder()).entryList({QStringLiteral("vision_benchmark_log.json.unreadable-*")}).size(), 1);
}

TEST_F(LocalVisionRuntimeStoreTest, FailedWriteRaisesAndKeepsThePreviousFile)
{
    // Puts a good file in place first, so there is something that the failed write could have
    // damaged.
    ASSERT_TRUE(LocalVisionRuntimeStore::appendBenchmarkRecord(record(0.5), 500).has_value());
    const QByteArray before = readFile(stateFile("vision_benchmark_log.json"));
    // JSON has no form for not-a-number, so the log cannot be encoded; the append has to report
    // that and leave the file's bytes unchanged.
    auto bad = record(std::nan(""));
    const auto failed = LocalVisionRuntimeStore::appendBenchmarkRecord(bad, 500);
    ASSERT_FALSE(failed.has_value());
    EXPECT_FALSE(failed.error().message().isEmpty());
    EXPECT_EQ(readFile(stateFile("vision_benchmark_log.json")), before);
}

} // namespace
} // namespace oryn
