/*
 * Checks how in-house edit proposals are scored against a teacher's, how the resulting samples are
 * kept on disk, and when enough of them have gathered to start training. The metric tests are
 * tables over small builders and touch no file. The store tests work on a real dataset file in the
 * application folder that PersistenceTest provides, including appends from several threads and a
 * damaged file. The trigger test needs only a config and a sample count.
 */
#include "AI/Provider/LocalVisionLearningStore.h"
#include "AI/Provider/LocalVisionMetrics.h"
#include "Core/Engine/PersistenceFixture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace oryn {
namespace {

// Every item gets the same score, so only the file and its place in the list can influence the
// agreement.
QList<LocalVisionTeacherRankingItem> ranking(const QStringList& files)
{
    QList<LocalVisionTeacherRankingItem> items;
    for (const auto& file : files)
        items.append({file, file, 1.0});
    return items;
}

// Agreement is the number of distinct files shared by both top-k lists, over the teacher's share
// of k. In the fourth row a and b are shared out of 5, so 0.4. In the fifth, k = 2 cuts the lists
// to {a, a} and {a, c}; the repeated a counts once, so 1/2. A k of zero or less gives 0 even for
// two empty lists, which otherwise agree fully.
TEST(LocalVisionLearningMetricsTest, TopKTable)
{
    struct Row {
        QStringList inHouse;
        QStringList teacher;
        qint64 k;
        double expected;
    } rows[] = {
        {{}, {}, 0, 0.0},
        {{}, {}, -1, 0.0},
        {{}, {}, 3, 1.0},
        {{"a", "b"}, {"a", "b", "c", "d", "e"}, 5, 0.4},
        {{"a", "a", "b"}, {"a", "c"}, 2, 0.5},
        {{"a"}, {}, 1, 0.0},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(LocalVisionMetrics::topKAgreement(ranking(row.inHouse), ranking(row.teacher), row.k),
                         row.expected)
            << row.k;
}

// Takes a duration, whereas proposed() takes an end: reference(a, 2, 4) spans 2 to 6. Both
// builders make a fresh id per clip, so clips can be matched by file but not by id.
LocalAnalysisTimelineClip reference(const QString& file, double start, double duration)
{
    return {QUuid::createUuid(), file, file, start, start + duration, duration, QStringLiteral("videoLane1")};
}

LocalAIDraftClip proposed(const QString& file, double start, double end)
{
    return {QUuid::createUuid(), file, file, start, end, QStringLiteral("videoLane1"), QString(), 0};
}

// The values fit 0.3 times the start offset plus 0.7 times the length difference, both relative to
// the reference length. For "offset and length" that is 0.3 * 1/4 + 0.7 * 1/4 = 0.25. The reversed
// proposal counts as length 0 rather than -1, giving 0.7 and not 0.875. A zero-length reference
// still costs the full 0.7, a clip without a match costs 1, and the result stops at 2.
TEST(LocalVisionLearningMetricsTest, EditDeltaTable)
{
    const QString a = QStringLiteral("file:///a.mov");
    struct Row {
        const char* name;
        QList<LocalAnalysisTimelineClip> references;
        QList<LocalAIDraftClip> proposal;
        double expected;
    } rows[] = {
        {"both empty", {}, {}, 0.0},
        {"empty reference", {}, {proposed(a, 0, 1)}, 1.0},
        {"empty proposal", {reference(a, 0, 1)}, {}, 1.0},
        {"offset and length", {reference(a, 2, 4)}, {proposed(a, 3, 6)}, 0.25},
        {"reversed proposal", {reference(a, 0, 4)}, {proposed(a, 0, -1)}, 0.7},
        {"zero-length reference", {reference(a, 0, 0)}, {proposed(a, 0, 0)}, 0.7},
        {"capped", {reference(a, 0, 0)}, {proposed(a, 0.001, 0.001)}, 2.0},
        {"no match", {reference(QStringLiteral("file:///b.mov"), 0, 1)}, {proposed(a, 0, 1)}, 1.0},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(LocalVisionMetrics::editDelta(row.references, row.proposal), row.expected, 1e-12) << row.name;

    // Per-clip deltas 0.1, 0.9, 0.4, 1.0: sorted, index 2.
    QList<LocalAnalysisTimelineClip> four;
    QList<LocalAIDraftClip> proposals;
    // Each length is worked back from the wanted delta: with equal starts and a reference of 1 s,
    // a proposal shorter by 0.1/0.7 costs 0.7 * 0.1/0.7 = 0.1. The second comes out negative and
    // is clamped below, then replaced.
    const double lengths[] = {1 - 0.1 / 0.7, 1 - 0.9 / 0.7, 1 - 0.4 / 0.7};
    for (int i = 0; i < 3; ++i) {
        const QString file = QStringLiteral("file:///%1.mov").arg(i);
        four.append(reference(file, 0, 1));
        proposals.append(proposed(file, 0, std::max(lengths[i], 0.0)));
    }
    four.append(reference(QStringLiteral("file:///missing.mov"), 0, 1));
    // 0.9 needs a proposal 0.9/0.7 longer: use a longer clip instead of a negative one.
    proposals[1] = proposed(QStringLiteral("file:///1.mov"), 0, 1 + 0.9 / 0.7);
    // With an even count the upper of the two middle values is taken: 0.4 and 0.9 give 0.9, not
    // their mean of 0.65.
    EXPECT_NEAR(LocalVisionMetrics::editDelta(four, proposals), 0.9, 1e-12);
}

TEST(LocalVisionLearningMetricsTest, TeacherOutputsProjection)
{
    LocalVisionTeacherOutputs outputs;
    outputs.rankings = ranking({QStringLiteral("file:///r.mov")});
    auto clips = LocalVisionMetrics::proposalFromTeacherOutputs(outputs);
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].sourceEnd, 3.0);
    EXPECT_EQ(clips[0].rationale, QStringLiteral("Teacher ranking-only projection"));
    // A draft that is present but empty does not end the search: the trim suggestions are used
    // next, and they win over the rankings, which are still set. The clip's name comes from the
    // last part of the file URL.
    outputs.fullDraft = QList<LocalVisionTeacherDraftClip>{};
    outputs.trimSuggestions = QList<LocalVisionTeacherTrimSuggestion>{{QStringLiteral("file:///dir/t.mov"), 1, 2, 0.5}};
    clips = LocalVisionMetrics::proposalFromTeacherOutputs(outputs);
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].mediaName, QStringLiteral("t.mov"));
    EXPECT_EQ(clips[0].rationale, QStringLiteral("Teacher trim suggestion"));
}

// The delta doubles as a tag by which a test recognises the sample after reading it back.
LocalVisionLearningSample sample(double delta)
{
    LocalVisionLearningSample s;
    s.createdAtISO8601 = QStringLiteral("2026-05-01T00:00:00.000Z");
    s.analysis.schemaVersion = QStringLiteral("phase2-analysis-v2");
    s.analysis.generatedAtISO8601 = s.createdAtISO8601;
    s.inHouseEditDelta = delta;
    return s;
}

class LocalVisionLearningStoreTest : public test::PersistenceTest { };

TEST_F(LocalVisionLearningStoreTest, AppendsKeepTheNewestUnderALock)
{
    auto count = LocalVisionLearningStore::appendSampleAndReturnCount(sample(0.1), 2000);
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(*count, 1);
    const QByteArray text = readFile(appFolder() + QStringLiteral("/vision_learning_dataset.json"));
    EXPECT_TRUE(text.contains("vision-learning-v1"));
    EXPECT_FALSE(text.contains("teacherOutputs"));
    EXPECT_FALSE(LocalVisionLearningStore::loadDataset().samples.at(0).teacherOutputs.has_value());

    // An append reads the file, adds to it and writes it again, so without a lock two threads
    // could start from the same state and one sample would be lost. The total is 1 + 3 * 3 = 10.
    std::vector<std::thread> writers;
    for (int w = 0; w < 3; ++w)
        writers.emplace_back([w] {
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(LocalVisionLearningStore::appendSampleAndReturnCount(sample(w), 2000).has_value());
        });
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ(LocalVisionLearningStore::loadDataset().samples.size(), 10);

    // The returned count is the one after trimming: 10 samples plus this one are cut to 3, and the
    // newest is kept. A limit of 0 leaves an empty dataset.
    count = LocalVisionLearningStore::appendSampleAndReturnCount(sample(0.7), 3);
    EXPECT_EQ(*count, 3);
    EXPECT_EQ(LocalVisionLearningStore::loadDataset().samples.last().inHouseEditDelta, 0.7);
    count = LocalVisionLearningStore::appendSampleAndReturnCount(sample(0.7), 0);
    EXPECT_EQ(*count, 0);
    EXPECT_TRUE(LocalVisionLearningStore::loadDataset().samples.isEmpty());
}

TEST_F(LocalVisionLearningStoreTest, AnUnreadableDatasetIsSetAsideNotOverwritten)
{
    const QString path = appFolder() + QStringLiteral("/vision_learning_dataset.json");
    // Breaks off in the middle of a token, as a write cut short would. The append must still
    // succeed with a dataset of its own, and the damaged bytes must survive under the other name.
    writeFile(path, "{\"schemaVersion\": \"vision-learning-v1\", \"samples\": [tru");
    const auto count = LocalVisionLearningStore::appendSampleAndReturnCount(sample(0.2), 2000);
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(*count, 1);
    const QStringList kept =
        QDir(appFolder()).entryList({QStringLiteral("vision_learning_dataset.json.unreadable-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(appFolder() + QLatin1Char('/') + kept[0]),
              QByteArray("{\"schemaVersion\": \"vision-learning-v1\", \"samples\": [tru"));
}

// With the default config 50 and 2000 are due but 49 and 51 are not, so the count has to fall on
// the interval and not merely pass the minimum.
TEST(LocalVisionLearningTriggerTest, AutoTrainingTrigger)
{
    LocalVisionRuntimeConfig config;
    EXPECT_FALSE(LocalVisionLearningStore::autoTrainingDue(config, 49));
    EXPECT_TRUE(LocalVisionLearningStore::autoTrainingDue(config, 50));
    EXPECT_FALSE(LocalVisionLearningStore::autoTrainingDue(config, 51));
    EXPECT_TRUE(LocalVisionLearningStore::autoTrainingDue(config, 2000));
    config.autoTrainMinimumSamples = 0;
    // An interval of 0 must not reach a modulo, where it would be a division by zero; with both
    // settings at 0 a single sample is already due.
    config.autoTrainEveryNSamples = 0;
    EXPECT_TRUE(LocalVisionLearningStore::autoTrainingDue(config, 1));
    config.autoTrainEnabled = false;
    EXPECT_FALSE(LocalVisionLearningStore::autoTrainingDue(config, 1));
}

} // namespace
} // namespace oryn
