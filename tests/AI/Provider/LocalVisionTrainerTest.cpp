#include "AI/Provider/LocalVisionTrainer.h"
#include "AI/Provider/LocalAIPipeline.h"
#include "AI/Provider/LocalVisionFootage.h"
#include "AI/Provider/LocalVisionMetrics.h"
#include "Core/Models/LocalVision/LocalVisionLearningDataset.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace oryn {
namespace {

using test::VisionClip;

LocalAnalysisMediaItem syntheticItem(const QString& name, double duration, double activity, double low)
{
    LocalAnalysisMediaItem item;
    item.id = QUuid::createUuid();
    item.fileURL = QStringLiteral("file:///media/") + name;
    item.fileName = name;
    item.durationSeconds = duration;
    item.visualSignals = {activity, activity, 1.0, activity > 0 ? 4 : 0};
    item.audioEnergyProfile.lowEnergyRatio = low;
    return item;
}

TEST(LocalVisionTrainerTest, NoRecordsLeavesTheTieRule)
{
    const auto result = LocalVisionTrainer::train({}, 0.35, 0.65);
    EXPECT_EQ(result.evaluatedModelCount, 12151);
    EXPECT_EQ(result.bestScore, 0.0);
    EXPECT_EQ(result.teacherAlignmentScore, 0.0);
    EXPECT_EQ(result.humanOutcomeScore, 0.0);
    const auto& m = result.bestModel;
    const double sum = ((0.33 * 0.7 + 0.27 * 1.3) + 0.24 * 1.3) + 0.16 * 1.3;
    EXPECT_EQ(m.visualWeightShotChange, 0.33 * 0.7 / sum);
    EXPECT_EQ(m.visualWeightActivity, 0.27 * 1.3 / sum);
    EXPECT_EQ(m.visualWeightConfidence, 0.24 * 1.3 / sum);
    EXPECT_EQ(m.visualWeightEnergy, 0.16 * 1.3 / sum);
    EXPECT_EQ(m.scoreWeightVisualComposite, 0.78);
    EXPECT_EQ(m.scoreWeightContinuity, 0.17);
    EXPECT_EQ(m.scoreWeightPaceBonus, 0.05);
    EXPECT_EQ(m.continuityNormalizationSeconds, 8.0);
    EXPECT_EQ(m.paceWindowSeconds, 6.0);
    EXPECT_EQ(m.suggestedDurationFactor, 0.35);
    EXPECT_TRUE(m.trainedAtISO8601.has_value());
    EXPECT_EQ(m.draftClipCount, 6);
    EXPECT_EQ(m.quietSuggestionMaxItems, 3);
    EXPECT_EQ(LocalVisionTrainer::candidateGrid(std::nullopt).size(), 10935);
}

QList<TrainingSampleRecord> syntheticRecords(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    QList<TrainingSampleRecord> records;
    for (int r = 0; r < count; ++r) {
        TrainingSampleRecord record;
        for (int i = 0; i < 5; ++i) {
            auto item =
                syntheticItem(QStringLiteral("f%1.mov").arg(i), 2 + 10 * unit(random), unit(random), unit(random));
            record.analysis.mediaItems.append(item);
            if (unit(random) < 0.5)
                record.humanOutcomeTimeline.append({QUuid::createUuid(), item.fileURL, item.fileName, 0,
                                                    item.durationSeconds * 0.55, item.durationSeconds * 0.55,
                                                    QStringLiteral("videoLane1")});
            record.teacherRankings.append({item.fileURL, item.fileName, unit(random)});
        }
        record.analysis.timelineClips = record.humanOutcomeTimeline;
        std::sort(record.teacherRankings.begin(), record.teacherRankings.end(),
                  [](const auto& a, const auto& b) { return a.score > b.score; });
        record.topK = 1 + r % 3;
        records.append(record);
    }
    return records;
}

TEST(LocalVisionTrainerTest, ParallelSearchEqualsTheSingleThreadedOneAndTheReferenceScoring)
{
    const auto records = syntheticRecords(12, 3);
    LocalVisionTrainingControl single;
    single.parallelRuns = 1;
    single.now = QDateTime(QDate(2026, 5, 3), QTime(8, 0), Qt::UTC);
    LocalVisionTrainingControl shared = single;
    shared.parallelRuns = 0;
    const auto one = *LocalVisionTrainer::train(records, 0.35, 0.65, single);
    const auto many = *LocalVisionTrainer::train(records, 0.35, 0.65, shared);
    EXPECT_EQ(one.bestModel, many.bestModel);
    EXPECT_EQ(std::bit_cast<quint64>(one.bestScore), std::bit_cast<quint64>(many.bestScore));
    EXPECT_EQ(one.teacherAlignmentScore, many.teacherAlignmentScore);
    EXPECT_EQ(one.humanOutcomeScore, many.humanOutcomeScore);

    // The prepared fast scoring gives what the ranking itself gives.
    const auto reference = LocalVisionTrainer::scoreBreakdown(one.bestModel, records, 0.35, 0.65);
    EXPECT_EQ(reference.total, one.bestScore);
    EXPECT_EQ(reference.teacherAlignment, one.teacherAlignmentScore);
    EXPECT_EQ(reference.humanOutcome, one.humanOutcomeScore);
    EXPECT_GT(one.bestScore,
              LocalVisionTrainer::scoreBreakdown(LocalVisionModelConfig::defaults(), records, 0.35, 0.65).total);

    std::atomic<bool> cancel{true};
    shared.cancel = &cancel;
    EXPECT_FALSE(LocalVisionTrainer::train(records, 0.35, 0.65, shared).has_value());
}

TEST(LocalVisionTrainerTest, WeightsOfZeroScoreEverythingAlike)
{
    const auto records = syntheticRecords(3, 5);
    const auto none = LocalVisionTrainer::train({}, 0.35, 0.65);
    for (const auto& [t, h] : {std::pair{0.0, 0.0}, std::pair{-1.0, -2.0}}) {
        const auto result = LocalVisionTrainer::train(records, t, h);
        EXPECT_EQ(result.bestScore, 0.0);
        EXPECT_EQ(result.bestModel.visualWeightActivity, none.bestModel.visualWeightActivity);
        EXPECT_EQ(result.bestModel.suggestedDurationFactor, none.bestModel.suggestedDurationFactor);
        const auto baseline = LocalVisionTrainer::scoreBreakdown(LocalVisionModelConfig::defaults(), records, 1, 0);
        EXPECT_EQ(result.teacherAlignmentScore, baseline.teacherAlignment);
    }
    const auto humanOnly = LocalVisionTrainer::scoreBreakdown(LocalVisionModelConfig::defaults(), records, -1, 0.65);
    EXPECT_EQ(humanOnly.total, humanOnly.humanOutcome);
}

TEST(LocalVisionTrainerTest, ProposalFromRankingsTable)
{
    LocalAnalysisSnapshot analysis;
    const double durations[] = {10, 30, 2, 0.05};
    const double ends[] = {4.5, 8.0, 1.2, 0.05};
    QList<LocalVisionTeacherRankingItem> rankings;
    for (int i = 0; i < 4; ++i) {
        analysis.mediaItems.append(syntheticItem(QStringLiteral("p%1.mov").arg(i), durations[i], 0, 0));
        rankings.append({analysis.mediaItems[i].fileURL, analysis.mediaItems[i].fileName, 0.5});
    }
    rankings.insert(1, {QStringLiteral("file:///elsewhere.mov"), QStringLiteral("elsewhere.mov"), 0.9});
    const auto clips = LocalVisionTrainer::proposalFromRankings(rankings, analysis, LocalVisionModelConfig::defaults());
    ASSERT_EQ(clips.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(clips[i].sourceEnd, ends[i], 1e-12) << i;
    EXPECT_EQ(clips[0].rationale, QStringLiteral("Training proposal"));
}

TEST(LocalVisionTrainerTest, LoadingRecordsFromEitherFormat)
{
    auto dir = test::makeTempDir();
    LocalVisionLearningDataset learning;
    for (int n : {15, 0}) {
        LocalVisionLearningSample sample;
        sample.createdAtISO8601 = QStringLiteral("t");
        sample.analysis.schemaVersion = QStringLiteral("phase2-analysis-v2");
        LocalVisionTeacherOutputs outputs;
        for (int i = 0; i < n; ++i)
            outputs.rankings.append({QStringLiteral("file:///%1").arg(i), QStringLiteral("%1").arg(i), 1});
        sample.teacherOutputs = outputs;
        learning.samples.append(sample);
    }
    learning.samples.append(learning.samples[1]);
    learning.samples[2].teacherOutputs.reset();
    learning.samples[2].inHouseRankings = {{QStringLiteral("file:///own"), QStringLiteral("own"), 0.3}};
    const QString learningPath = dir->path() + QStringLiteral("/learning.json");
    ASSERT_TRUE(LocalVisionRecordCodec::writeDocument(learningPath, toJson(learning)).has_value());
    auto records = LocalVisionTrainer::loadTrainingRecords(learningPath, {});
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(records->at(0).topK, 10);
    EXPECT_EQ(records->at(1).topK, 1);
    EXPECT_EQ(records->at(2).teacherRankings.at(0).mediaFileURL, QStringLiteral("file:///own"));

    LocalVisionTrainingDataset training;
    training.schemaVersion = QStringLiteral("any");
    for (int n : {10, 3, 0}) {
        LocalVisionTrainingSample sample;
        sample.analysis.schemaVersion = QStringLiteral("phase2-analysis-v2");
        for (int i = n - 1; i >= 0; --i)
            sample.analysis.mediaItems.append(syntheticItem(QStringLiteral("m%1.mov").arg(i), 3, 0, 0));
        training.samples.append(sample);
    }
    training.samples[1].preferredMediaFileURLs = {QStringLiteral("file:///media/m1.mov")};
    training.samples.append(training.samples[0]);
    training.samples[3].topK = 0;
    const QString trainingPath = dir->path() + QStringLiteral("/training.json");
    ASSERT_TRUE(LocalVisionRecordCodec::writeDocument(trainingPath, toJson(training)).has_value());
    LocalVisionRuntimeConfig m1;
    LocalVisionRuntimeConfig m2;
    m2.activeMilestone = LocalVisionMilestone::m2Trims;
    records = LocalVisionTrainer::loadTrainingRecords(trainingPath, m1);
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(records->at(0).topK, 6);
    EXPECT_EQ(records->at(1).topK, 3);
    EXPECT_EQ(records->at(2).topK, 1);
    EXPECT_EQ(records->at(3).topK, 0);
    EXPECT_EQ(LocalVisionTrainer::loadTrainingRecords(trainingPath, m2)->at(0).topK, 8);
    // No preferred file: all score 0, in ascending URL order.
    EXPECT_EQ(records->at(0).teacherRankings.at(0).mediaFileURL, QStringLiteral("file:///media/m0.mov"));
    EXPECT_EQ(records->at(1).teacherRankings.at(0).mediaFileURL, QStringLiteral("file:///media/m1.mov"));

    EXPECT_FALSE(
        LocalVisionTrainer::loadTrainingRecords(dir->path() + QStringLiteral("/missing.json"), m1).has_value());
    ASSERT_TRUE(LocalVisionRecordCodec::writeDocument(trainingPath, Json::object()).has_value());
    EXPECT_FALSE(LocalVisionTrainer::loadTrainingRecords(trainingPath, m1).has_value());
    // Named on the command line: a FIFO or a device is refused before anything is read.
    const QString fifo = dir->path() + QStringLiteral("/dataset.fifo");
    ASSERT_EQ(::system(("mkfifo '" + fifo.toStdString() + "'").c_str()), 0);
    EXPECT_FALSE(LocalVisionTrainer::loadTrainingRecords(fifo, m1).has_value());
    EXPECT_FALSE(LocalVisionTrainer::loadTrainingRecords(QStringLiteral("/dev/zero"), m1).has_value());
}

// ---- learning from measured footage -------------------------------------------

struct Pool {
    QList<LocalAnalysisMediaItem> stills;
    QList<LocalAnalysisMediaItem> moving;
};

class LocalVisionTrainerLearningTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::MediaFixtures fixtures(test::fixtureCacheDir());
        const auto tuning = VisualAnalysisTuning::forMode(AppPerformanceMode::balanced);
        auto analyse = [&](const VisionClip& clip) {
            const QString path = test::visionClipFile(fixtures, clip);
            EXPECT_FALSE(path.isEmpty());
            return LocalAIPipeline::analyseMediaItem(test::importedVisionItem(path, clip.seconds), tuning);
        };
        training = new Pool;
        heldOut = new Pool;
        const QStringList colours{"red", "0x3366aa", "green", "0xaa7733"};
        const int lows[] = {60, 55, 66, 50};
        const int highs[] = {135, 128, 142, 126};
        for (int i = 0; i < 4; ++i) {
            training->stills.append(analyse(VisionClip{false, colours[i], 0, 0, 440 + 90 * i, 4.0 + i}));
            training->moving.append(analyse(VisionClip{true, {}, lows[i], highs[i], 300 + 50 * i, 4.0 + i}));
        }
        const QStringList otherColours{"yellow", "0x884499", "0x22aaaa"};
        const int otherLows[] = {62, 58, 70};
        const int otherHighs[] = {138, 133, 147};
        for (int i = 0; i < 3; ++i) {
            heldOut->stills.append(analyse(VisionClip{false, otherColours[i], 0, 0, 480 + 85 * i, 4.5 + i}));
            heldOut->moving.append(analyse(VisionClip{true, {}, otherLows[i], otherHighs[i], 320 + 55 * i, 4.5 + i}));
        }
    }
    static void TearDownTestSuite()
    {
        delete training;
        delete heldOut;
    }

    static inline Pool* training = nullptr;
    static inline Pool* heldOut = nullptr;

    struct Project {
        LocalAnalysisSnapshot analysis;
        QList<QString> preferred;
    };

    /// Projects of two stills and two moving clips drawn from `pool`, in shuffled
    /// order; `keep` > 0 adds a human timeline keeping that share of each clip.
    static QList<Project> projects(const Pool& pool, int count, unsigned seed, double keep = 0)
    {
        std::mt19937 random(seed);
        QList<Project> result;
        for (int p = 0; p < count; ++p) {
            auto stills = pool.stills;
            auto moving = pool.moving;
            std::shuffle(stills.begin(), stills.end(), random);
            std::shuffle(moving.begin(), moving.end(), random);
            Project project;
            project.analysis.schemaVersion = QStringLiteral("phase2-analysis-v2");
            project.analysis.generatedAtISO8601 = QStringLiteral("2026-05-04T00:00:00.000Z");
            QList<LocalAnalysisMediaItem> items{stills[0], stills[1], moving[0], moving[1]};
            std::shuffle(items.begin(), items.end(), random);
            project.analysis.mediaItems = items;
            project.preferred = {stills[0].fileURL, stills[1].fileURL};
            if (keep > 0)
                for (const auto& item : items)
                    project.analysis.timelineClips.append({QUuid::createUuid(), item.fileURL, item.fileName, 0,
                                                           keep * item.durationSeconds, keep * item.durationSeconds,
                                                           QStringLiteral("videoLane1")});
            result.append(project);
        }
        return result;
    }

    static double meanTop2(const QList<Project>& projects, const LocalVisionModelConfig& model)
    {
        double sum = 0;
        for (const auto& project : projects) {
            QList<LocalVisionTeacherRankingItem> ours;
            for (const auto& ranking : LocalAIPipeline::rankMediaForDraft(project.analysis, model))
                ours.append({ranking.mediaFileURL, ranking.mediaName, ranking.score});
            QList<LocalVisionTeacherRankingItem> preferred;
            for (const auto& url : project.preferred)
                preferred.append({url, url, 1.0});
            sum += LocalVisionMetrics::topKAgreement(ours, preferred, 2);
        }
        return sum / double(projects.size());
    }
};

TEST_F(LocalVisionTrainerLearningTest, RankingIsLearnedFromPreferences)
{
    // The measured signals first: the preference is not what the defaults reward.
    for (const auto* pool : {training, heldOut}) {
        for (const auto& still : pool->stills) {
            EXPECT_EQ(still.activityScore, 0.0);
            EXPECT_LT(still.lowEnergyRatio, 0.1);
        }
        for (const auto& moving : pool->moving) {
            EXPECT_GE(moving.activityScore, 0.30);
            EXPECT_LE(moving.activityScore, 0.45);
            EXPECT_GT(moving.lowEnergyRatio, 0.9);
        }
    }

    auto dir = test::makeTempDir();
    LocalVisionTrainingDataset dataset;
    dataset.schemaVersion = QStringLiteral("vision-training-v1");
    for (const auto& project : projects(*training, 30, 7))
        dataset.samples.append({project.analysis, project.preferred, 2});
    const QString path = dir->path() + QStringLiteral("/training.json");
    ASSERT_TRUE(LocalVisionRecordCodec::writeDocument(path, toJson(dataset)).has_value());
    const auto records = LocalVisionTrainer::loadTrainingRecords(path, {});
    ASSERT_TRUE(records.has_value());
    const auto result = LocalVisionTrainer::train(*records, 0.35, 0.65);
    const double baseline =
        LocalVisionTrainer::scoreBreakdown(LocalVisionModelConfig::defaults(), *records, 0.35, 0.65).total;
    EXPECT_GT(result.bestScore, baseline);

    const auto held = projects(*heldOut, 20, 11);
    const double before = meanTop2(held, LocalVisionModelConfig::defaults());
    const double after = meanTop2(held, result.bestModel);
    std::printf("held-out top-2 agreement: default=%.2f trained=%.2f\n", before, after);
    EXPECT_LE(before, 0.20);
    EXPECT_GE(after, 0.90);
}

TEST_F(LocalVisionTrainerLearningTest, TrimsAreLearnedFromHumanTimelines)
{
    auto dir = test::makeTempDir();
    LocalVisionLearningDataset dataset;
    for (const auto& project : projects(*training, 30, 17, 0.55)) {
        LocalVisionLearningSample sample;
        sample.createdAtISO8601 = project.analysis.generatedAtISO8601;
        sample.analysis = project.analysis;
        for (const auto& ranking :
             LocalAIPipeline::rankMediaForDraft(project.analysis, LocalVisionModelConfig::defaults()))
            sample.inHouseRankings.append({ranking.mediaFileURL, ranking.mediaName, ranking.score});
        sample.humanOutcomeTimeline = project.analysis.timelineClips;
        dataset.samples.append(sample);
    }
    const QString path = dir->path() + QStringLiteral("/learning.json");
    ASSERT_TRUE(LocalVisionRecordCodec::writeDocument(path, toJson(dataset)).has_value());
    const auto records = LocalVisionTrainer::loadTrainingRecords(path, {});
    ASSERT_TRUE(records.has_value());
    const auto result = LocalVisionTrainer::train(*records, 0.35, 0.65);
    EXPECT_EQ(result.bestModel.suggestedDurationFactor, 0.55);

    QList<TrainingSampleRecord> held;
    for (const auto& project : projects(*heldOut, 20, 23, 0.55))
        held.append({project.analysis, {}, project.analysis.timelineClips, 1});
    const double before =
        LocalVisionTrainer::scoreBreakdown(LocalVisionModelConfig::defaults(), held, 0, 1).humanOutcome;
    const double after = LocalVisionTrainer::scoreBreakdown(result.bestModel, held, 0, 1).humanOutcome;
    std::printf("held-out human outcome: default=%.2f trained=%.2f\n", before, after);
    EXPECT_NEAR(before, 0.87, 0.01);
    EXPECT_GE(after, 0.98);
}

} // namespace
} // namespace oryn
