/*
 * Runs the whole local pipeline against a temporary project and checks what ends up on disk. The
 * fixture makes a fresh project active for each test, since the runtime, learning and model stores
 * find their files through it. run() then calls generateArtifacts with a fixed time, and
 * readBack() decodes the written analysis and draft. The runtime mode and the teacher model path,
 * set through setMode(), decide whether teacher results and learning evidence appear. Further
 * tests cover refused providers, failed writes, odd numbers and the model file lookup.
 */
#include "AI/Provider/LocalAIPipeline.h"
#include "AI/Provider/LocalVisionFootage.h"
#include "AI/Provider/LocalVisionLearningStore.h"
#include "AI/Provider/LocalVisionRuntimeStore.h"
#include "Core/Engine/PersistenceFixture.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"
#include "support/TinyVolume.h"

#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::VisionClip;

class LocalAIPipelineDriverTest : public test::PersistenceTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because appFolder(), used below, belongs to it. Clearing the
        // variable keeps a value from the developer's shell from deciding whether runs are
        // accepted.
        PersistenceTest::SetUp();
        qunsetenv("ORYN_VISION_PROVIDER");
        projectID = QUuid::createUuid();
        AppProjectStore::setActiveProject(projectID, std::nullopt);
        projectFolder = appFolder() + QStringLiteral("/projects/") + uuidString(projectID);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, and PolicyGuardTable finishes with a
        // refused provider still set. Without this line that value would outlive the test.
        qunsetenv("ORYN_VISION_PROVIDER");
        PersistenceTest::TearDown();
    }

    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    QUuid projectID;
    QString projectFolder;
    const LocalProjectSetupSummary setup{QStringLiteral("youtubeLong"), QStringLiteral("sixteenByNine"),
                                         QStringLiteral("p1080")};
    // The 250 milliseconds are deliberate: the expected text "2026-05-02T09:30:15.250Z" shows that
    // fractions and UTC both survive formatting.
    const QDateTime at = QDateTime(QDate(2026, 5, 2), QTime(9, 30, 15, 250), Qt::UTC);

    // Two real five-second clips, so frames can actually be analysed. Order matters to callers:
    // clipsFor() takes the first item, and the shadow test expects clear activity in the second.
    QList<ImportedMediaItem> footage()
    {
        return {test::importedVisionItem(
                    test::visionClipFile(fixtures, VisionClip{false, QStringLiteral("red"), 0, 0, 440, 5}), 5),
                test::importedVisionItem(test::visionClipFile(fixtures, VisionClip{true, {}, 60, 150, 300, 5}), 5)};
    }

    // Needs at least one item. The single clip covers seconds 0 to 4 of the first file, which is
    // where the timeline total of 4.0 in the shadow test comes from.
    QList<LocalAnalysisTimelineClipInput> clipsFor(const QList<ImportedMediaItem>& items)
    {
        return {{QUuid::createUuid(), items[0].fileURL().toString(QUrl::FullyEncoded), items[0].fileName(), 0, 4,
                 QStringLiteral("videoLane1")}};
    }

    // Without an output folder the artifacts go to the active project's folder. Setup, performance
    // mode and time are held constant, so a difference between runs comes from the items, clips,
    // stores or environment.
    std::expected<LocalAIPipelineResult, LocalAIPipelineError> run(const QList<ImportedMediaItem>& items,
                                                                   const QList<LocalAnalysisTimelineClipInput>& clips,
                                                                   const std::optional<QString>& output = std::nullopt)
    {
        return LocalAIPipeline::generateArtifacts(items, clips, setup, output, AppPerformanceMode::balanced, at);
    }

    template <class T>
    T readBack(const QString& path)
    {
        // On failure this records the path and returns a default T, so the checks that follow may
        // fail too without being the real cause.
        auto decoded = decodeValue<T>(readFile(path));
        EXPECT_TRUE(decoded.has_value()) << path.toStdString();
        return decoded ? *decoded : T{};
    }

    // The saved config is built from defaults, so each call also resets the other settings and
    // undoes an earlier promotion. A failing ASSERT here leaves just this helper; the test itself
    // goes on. An empty teacher path still yields a teacher result, as ModesAndTeacherOutcomes
    // shows.
    void setMode(LocalVisionRuntimeMode mode, const QString& teacherPath = {})
    {
        LocalVisionRuntimeConfig config;
        config.runtimeMode = mode;
        config.teacherModelPath = teacherPath;
        ASSERT_TRUE(LocalVisionRuntimeStore::saveRuntimeConfig(config).has_value());
    }
};

TEST_F(LocalAIPipelineDriverTest, ShadowRunWritesLocalOnlyArtifactsAndEvidence)
{
    const auto items = footage();
    const auto result = run(items, clipsFor(items));
    ASSERT_TRUE(result.has_value()) << result.error().description().toStdString();
    EXPECT_EQ(result->analysisURL, projectFolder + QStringLiteral("/analysis.json"));
    EXPECT_EQ(result->generatedAtISO8601, QStringLiteral("2026-05-02T09:30:15.250Z"));
    EXPECT_EQ(result->sourcePolicy, QStringLiteral("local_runtime_only"));
    EXPECT_EQ(result->runtimeMode, QStringLiteral("shadow"));
    EXPECT_EQ(result->activeMilestone, QStringLiteral("m1_ranking"));

    // The artifacts are decoded from disk rather than taken from the result, so writing and
    // reading are both exercised.
    const auto analysis = readBack<LocalAnalysisSnapshot>(result->analysisURL);
    EXPECT_EQ(analysis.engine.sourcePolicy, QStringLiteral("local_runtime_only"));
    EXPECT_EQ(analysis.engine.providersUsed,
              (QStringList{QStringLiteral("in_house"), QStringLiteral("oss_teacher_local")}));
    ASSERT_TRUE(analysis.teacherRun.has_value());
    // In shadow mode the teacher contributes outputs and is listed as a provider, but it does not
    // lead the run.
    EXPECT_FALSE(analysis.teacherRun->usedAsPrimary);
    EXPECT_EQ(analysis.mediaItems.size(), 2);
    EXPECT_EQ(analysis.stats.totalTimelineDurationSeconds, 4.0);
    EXPECT_GT(analysis.mediaItems[1].activityScore, 0.3);

    const auto draft = readBack<LocalAIDraftSnapshot>(result->aiDraftURL);
    EXPECT_EQ(draft.blendStrategy, QStringLiteral("shadow+m1_ranking"));
    EXPECT_EQ(draft.generationProvenance.sourcePolicy, QStringLiteral("local_runtime_only"));
    EXPECT_EQ(draft.basedOnAnalysisGeneratedAtISO8601, analysis.generatedAtISO8601);
    EXPECT_TRUE(draft.teacherOutputs.has_value());

    // One run with a teacher result adds exactly one benchmark record and one dataset sample. The
    // sample carries the time of the run, and its outcome timeline has one entry for the one clip
    // passed in.
    EXPECT_EQ(LocalVisionRuntimeStore::loadBenchmarkLog().records.size(), 1);
    const auto dataset = LocalVisionLearningStore::loadDataset();
    ASSERT_EQ(dataset.samples.size(), 1);
    EXPECT_EQ(dataset.samples[0].createdAtISO8601, result->generatedAtISO8601);
    EXPECT_EQ(dataset.samples[0].humanOutcomeTimeline.size(), 1);
}

TEST_F(LocalAIPipelineDriverTest, PolicyGuardTable)
{
    // The provider name is trimmed and compared without regard to case, so " In_House\n" passes.
    // An empty value passes as well, while a name that is not on the accepted list stops the run.
    struct Row {
        const char* value;
        bool accepted;
    } rows[] = {{" In_House\n", true}, {"", true}, {"LOCAL_ONLY", true}, {"remote_vendor", false}, {" Cloud ", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        qputenv("ORYN_VISION_PROVIDER", row.value);
        // The raw values hold spaces and a line break, which make poor folder names, so a hash
        // gives each row its own folder. Sharing one would let an accepted row's file hide a
        // refused row's missing one.
        const QString output = root() + QStringLiteral("/out_") + QString::number(qHash(QByteArray(row.value)));
        const auto result = run({}, {}, output);
        EXPECT_EQ(result.has_value(), row.accepted);
        // A refused run must leave no analysis behind, so the check has to happen before anything
        // is written.
        EXPECT_EQ(QFileInfo::exists(output + QStringLiteral("/analysis.json")), row.accepted);
        if (!row.accepted) {
            // Repeats the clean-up the pipeline applies, because the message quotes the cleaned
            // name: " Cloud " is reported as "cloud".
            const QString value = QString::fromUtf8(row.value).trimmed().toLower();
            EXPECT_EQ(result.error().description(),
                      QStringLiteral("Disallowed vision provider configured: ") + value
                          + QStringLiteral(". Only providers that run on this computer are allowed."));
        }
    }
    // Only the three accepted runs appended their evidence.
    EXPECT_EQ(LocalVisionRuntimeStore::loadBenchmarkLog().records.size(), 3);
    EXPECT_EQ(LocalVisionLearningStore::loadDataset().samples.size(), 3);
}

TEST_F(LocalAIPipelineDriverTest, InHousePrimaryRunsNoTeacher)
{
    setMode(LocalVisionRuntimeMode::inHousePrimary);
    const auto items = footage();
    const auto result = run(items, clipsFor(items));
    ASSERT_TRUE(result.has_value());
    const auto analysis = readBack<LocalAnalysisSnapshot>(result->analysisURL);
    // No teacher means no teacher run, no second provider and nothing to compare against, so the
    // benchmark log is not even created.
    EXPECT_FALSE(analysis.teacherRun.has_value());
    EXPECT_EQ(analysis.engine.providersUsed, QStringList{QStringLiteral("in_house")});
    EXPECT_EQ(readBack<LocalAIDraftSnapshot>(result->aiDraftURL).blendStrategy, QStringLiteral("in_house_only"));
    EXPECT_FALSE(QFileInfo::exists(projectFolder + QStringLiteral("/vision_benchmark_log.json")));
    // The takeover status is filled in even though this mode has already taken over; with no
    // sessions recorded it gives the shortfall as its reason.
    EXPECT_EQ(result->takeoverStatus.reason, QStringLiteral("Need at least 50 labeled sessions."));
}

TEST_F(LocalAIPipelineDriverTest, MissingTeacherFileFallsBack)
{
    // The path lies in a folder that is not there, so the teacher fails without a model ever being
    // loaded. The run itself must still succeed.
    setMode(LocalVisionRuntimeMode::teacherPrimary, root() + QStringLiteral("/no/teacher.bin"));
    const auto items = footage();
    const auto result = run(items, clipsFor(items));
    ASSERT_TRUE(result.has_value());
    const auto analysis = readBack<LocalAnalysisSnapshot>(result->analysisURL);
    ASSERT_TRUE(analysis.teacherRun.has_value());
    // This flag follows the configured mode, not the outcome: it stays true although the teacher
    // produced nothing. Use fallbackReason to tell whether the teacher really led. The latency is
    // 0 because no inference was started.
    EXPECT_TRUE(analysis.teacherRun->usedAsPrimary);
    EXPECT_EQ(analysis.teacherRun->latencyMS, 0);
    EXPECT_EQ(analysis.teacherRun->fallbackReason,
              QStringLiteral("Teacher model file not found at ") + root() + QStringLiteral("/no/teacher.bin."));
    EXPECT_EQ(analysis.engine.providersUsed, QStringList{QStringLiteral("in_house")});
    EXPECT_EQ(readBack<LocalAIDraftSnapshot>(result->aiDraftURL).blendStrategy, QStringLiteral("in_house_only"));
}

TEST_F(LocalAIPipelineDriverTest, GivenOutputFolderTakesOnlyTheArtifacts)
{
    // Neither folder level exists beforehand, so the pipeline has to create both.
    const QString output = root() + QStringLiteral("/exports/run1");
    const auto result = run({}, {}, output);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->aiDraftURL, output + QStringLiteral("/ai_draft.json"));
    EXPECT_FALSE(QFileInfo::exists(projectFolder + QStringLiteral("/analysis.json")));
    // With no media and no clips the draft still carries one suggestion, so a reader of the draft
    // can rely on finding "pace-balanced" even for an empty project.
    const auto draft = readBack<LocalAIDraftSnapshot>(result->aiDraftURL);
    ASSERT_EQ(draft.pacingSuggestions.size(), 1);
    EXPECT_EQ(draft.pacingSuggestions[0].id, QStringLiteral("pace-balanced"));
    EXPECT_EQ(readBack<LocalAnalysisSnapshot>(result->analysisURL).stats.mediaCount, 0);
    // The learning evidence stays beside the project.
    EXPECT_TRUE(QFileInfo::exists(projectFolder + QStringLiteral("/vision_benchmark_log.json")));
}

TEST_F(LocalAIPipelineDriverTest, UnwritableFolderLeavesTheModeUnpromoted)
{
    // Fills the log with enough good records for the takeover gate to pass, as the second run
    // shows. The first run therefore fails to promote because of its output folder and not for
    // want of evidence.
    LocalVisionBenchmarkLog passing;
    for (int i = 0; i < 50; ++i)
        passing.records.append({QStringLiteral("t"), 0.95, 0.2, 0.22, true, 4});
    ASSERT_TRUE(LocalVisionRuntimeStore::saveBenchmarkLog(passing).has_value());
    // A regular file stands where a parent folder is needed. That makes creating the folder fail
    // whatever the user's permissions, so the test also holds when run as root.
    writeFile(root() + QStringLiteral("/plain-file"), "x");

    const auto failed = run({}, {}, root() + QStringLiteral("/plain-file/sub"));
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(std::holds_alternative<FileError>(failed.error().error));
    // The stored mode must still be shadow: a promotion may be saved only once the artifacts are
    // in place, or a failed run would change how the next one behaves.
    EXPECT_EQ(LocalVisionRuntimeStore::loadRuntimeConfig().runtimeMode, LocalVisionRuntimeMode::shadow);

    const auto promoted = run({}, {});
    ASSERT_TRUE(promoted.has_value());
    EXPECT_TRUE(promoted->takeoverStatus.shouldTakeOver);
    // The result already names the new mode, which takes effect for the next run. The draft
    // checked below was made before the switch and keeps its shadow label.
    EXPECT_EQ(promoted->runtimeMode, QStringLiteral("in_house_primary"));
    EXPECT_EQ(LocalVisionRuntimeStore::loadRuntimeConfig().runtimeMode, LocalVisionRuntimeMode::inHousePrimary);
    // This run's own draft was still blended in shadow mode.
    EXPECT_EQ(readBack<LocalAIDraftSnapshot>(promoted->aiDraftURL).blendStrategy, QStringLiteral("shadow+m1_ranking"));
}

TEST_F(LocalAIPipelineDriverTest, ModesAndTeacherOutcomes)
{
    const auto items = footage();
    const auto clips = clipsFor(items);
    // Each row crosses a mode with a teacher outcome. A failed teacher gives the same providers,
    // blend label and lack of evidence in both modes; just the primary flag still tells the modes
    // apart.
    struct Row {
        const char* name;
        LocalVisionRuntimeMode mode;
        bool teacherFails;
        QStringList providers;
        bool primary;
        const char* blend;
        bool evidence;
    } rows[] = {
        {"shadow with a result",
         LocalVisionRuntimeMode::shadow,
         false,
         {"in_house", "oss_teacher_local"},
         false,
         "shadow+m1_ranking",
         true},
        {"shadow, teacher failed", LocalVisionRuntimeMode::shadow, true, {"in_house"}, false, "in_house_only", false},
        {"teacher primary with a result",
         LocalVisionRuntimeMode::teacherPrimary,
         false,
         {"in_house", "oss_teacher_local"},
         true,
         "teacher_primary+m1_ranking",
         true},
        {"teacher primary, teacher failed",
         LocalVisionRuntimeMode::teacherPrimary,
         true,
         {"in_house"},
         true,
         "in_house_only",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Saving the mode for each row matters because all rows share one project. A path to a
        // missing file is what makes the teacher fail.
        setMode(row.mode, row.teacherFails ? root() + QStringLiteral("/none.bin") : QString());
        // The log grows from row to row, so its size is compared with the size just before this
        // run. Over the four rows it goes 0, 1, 1, 2, 2.
        const qsizetype before = LocalVisionRuntimeStore::loadBenchmarkLog().records.size();
        const auto result = run(items, clips);
        ASSERT_TRUE(result.has_value());
        const auto analysis = readBack<LocalAnalysisSnapshot>(result->analysisURL);
        EXPECT_EQ(analysis.engine.providersUsed, row.providers);
        ASSERT_TRUE(analysis.teacherRun.has_value());
        EXPECT_EQ(analysis.teacherRun->usedAsPrimary, row.primary);
        EXPECT_EQ(analysis.teacherRun->fallbackReason.has_value(), row.teacherFails);
        const auto draft = readBack<LocalAIDraftSnapshot>(result->aiDraftURL);
        EXPECT_EQ(draft.blendStrategy.toStdString(), row.blend);
        EXPECT_EQ(draft.teacherOutputs.has_value(), !row.teacherFails);
        EXPECT_EQ(LocalVisionRuntimeStore::loadBenchmarkLog().records.size(), before + (row.evidence ? 1 : 0));
        // With a teacher failure there are no teacherOutputs to dereference, and in shadow mode
        // the teacher does not lead the draft, so the ranking is compared for one row.
        if (row.mode == LocalVisionRuntimeMode::teacherPrimary && !row.teacherFails) {
            // The teacher's ranking leads: its first file, with the teacher's score.
            ASSERT_FALSE(draft.recommendedTimeline.isEmpty());
            EXPECT_EQ(draft.recommendedTimeline[0].mediaFileURL, draft.teacherOutputs->rankings.at(0).mediaFileURL);
            EXPECT_EQ(draft.recommendedTimeline[0].draftScore, draft.teacherOutputs->rankings.at(0).score);
        }
    }
}

TEST_F(LocalAIPipelineDriverTest, AFullDiskKeepsThePreviousArtifactsAndSaysWhy)
{
    // A separate volume of 64 KB lets the disk really fill up without touching the machine's own.
    // Where it cannot be mounted the test is skipped, not failed.
    test::TinyVolume volume("size=64k");
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    // An empty run goes first, while there is room, to leave a known analysis.json for the failing
    // run to preserve.
    ASSERT_TRUE(run({}, {}, volume.path()).has_value());
    const QByteArray before = readFile(volume.path() + QStringLiteral("/analysis.json"));
    volume.fill();
    const auto items = footage();
    const auto failed = run(items, clipsFor(items), volume.path());
    // Done before the first ASSERT on the outcome, since a failing ASSERT returns from the test at
    // once. The error has already been captured in failed.
    volume.drain();
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(failed.error().description().contains(QStringLiteral("The disk is full")))
        << failed.error().description().toStdString();
    // A byte-for-byte match shows that the old file was neither truncated nor partly overwritten
    // when the space ran out.
    EXPECT_EQ(readFile(volume.path() + QStringLiteral("/analysis.json")), before);
}

TEST_F(LocalAIPipelineDriverTest, NotANumberInputsStillGiveValidArtifacts)
{
    // The JSON writer refuses non-finite numbers, so a single NaN reaching a snapshot would cost
    // the whole artifact. The pipeline has to replace such values before it writes.
    const double nan = std::nan("");
    // The file is not created, so nothing can be read from the video itself. The item brings a NaN
    // duration, an infinite frame rate and a waveform with a NaN between 0.5 and 0.1, each of
    // which could spread through sums and averages.
    const QList<ImportedMediaItem> items{ImportedMediaItem(
        QUuid::createUuid(), QUrl::fromLocalFile(root() + QStringLiteral("/gone.mov")), QStringLiteral("gone.mov"), nan,
        1920, 1080, std::numeric_limits<double>::infinity(), true, std::nullopt, {0.5f, std::nanf(""), 0.1f})};
    const QList<LocalAnalysisTimelineClipInput> clips{{QUuid::createUuid(), QStringLiteral("file:///x.mov"),
                                                       QStringLiteral("x.mov"), 0, nan, QStringLiteral("videoLane1")}};
    const auto result = run(items, clips);
    ASSERT_TRUE(result.has_value()) << result.error().description().toStdString();
    const auto analysis = readBack<LocalAnalysisSnapshot>(result->analysisURL);
    EXPECT_EQ(analysis.mediaItems.at(0).durationSeconds, 0.0);
    // The clip runs from 0 to NaN. Its length must count as 0, because adding NaN would turn the
    // whole total into NaN.
    EXPECT_EQ(analysis.stats.totalTimelineDurationSeconds, 0.0);
    EXPECT_TRUE(std::isfinite(analysis.mediaItems.at(0).audioEnergyProfile.averageAmplitude));
    // The returned draft is not needed; the call is here for the expectation inside readBack()
    // that the file decodes.
    readBack<LocalAIDraftSnapshot>(result->aiDraftURL);
    EXPECT_EQ(LocalVisionLearningStore::loadDataset().samples.size(), 1);
}

TEST_F(LocalAIPipelineDriverTest, ModelConfigLookupBesideTheActiveProject)
{
    // Nothing has been saved yet, so a missing file gives the defaults and no error.
    EXPECT_EQ(LocalAIPipeline::loadModelConfig(), LocalVisionModelConfig::defaults());
    LocalVisionModelConfig four;
    four.draftClipCount = 4;
    four.trainedAtISO8601 = QStringLiteral("2026-05-01T00:00:00.000Z");
    ASSERT_TRUE(LocalAIPipeline::saveModelConfig(four).has_value());
    EXPECT_TRUE(QFileInfo::exists(projectFolder + QStringLiteral("/vision_model.json")));
    EXPECT_EQ(LocalAIPipeline::loadModelConfig(), four);

    // Seven items are more than both the saved limit of 4 and the default of 6, so the length of
    // the draft reveals which config was used. draft() is given no config and has to look it up
    // beside the active project.
    LocalAnalysisSnapshot analysis;
    for (int i = 0; i < 7; ++i) {
        LocalAnalysisMediaItem item;
        item.id = QUuid::createUuid();
        item.fileURL = QStringLiteral("file:///m%1.mov").arg(i);
        item.fileName = QStringLiteral("m%1.mov").arg(i);
        item.durationSeconds = 5;
        analysis.mediaItems.append(item);
    }
    EXPECT_EQ(LocalAIPipeline::draft(analysis).recommendedTimeline.size(), 4);

    // A file without one required key is no model at all: every value is the default.
    Json partial = toJson(four);
    partial.erase("draftClipCount");
    // Written directly, because saveModelConfig() takes a complete config and could not produce a
    // file that lacks a key.
    writeFile(projectFolder + QStringLiteral("/vision_model.json"), *encodeJson(partial));
    EXPECT_EQ(LocalAIPipeline::loadModelConfig(), LocalVisionModelConfig::defaults());
    // Six clips instead of four show that the rest of the partial file was not used either.
    EXPECT_EQ(LocalAIPipeline::draft(analysis).recommendedTimeline.size(), 6);
}

// The media item has a duration of -3, and the clip runs from 5 back to 2, which is 2 - 5 = -3 as
// well. Both must be raised to 0, or they would be subtracted from the totals. The zero width,
// height and frame rate also check that the run succeeds without usable dimensions.
TEST_F(LocalAIPipelineDriverTest, NegativeDurationsCountAsZero)
{
    const QList<ImportedMediaItem> items{ImportedMediaItem(QUuid::createUuid(), QUrl(QStringLiteral("file:///n.mov")),
                                                           QStringLiteral("n.mov"), -3, 0, 0, 0, false, std::nullopt,
                                                           {})};
    const QList<LocalAnalysisTimelineClipInput> clips{
        {QUuid::createUuid(), QStringLiteral("file:///n.mov"), QStringLiteral("n.mov"), 5, 2, QStringLiteral("v")}};
    const auto result = run(items, clips);
    ASSERT_TRUE(result.has_value());
    const auto analysis = readBack<LocalAnalysisSnapshot>(result->analysisURL);
    EXPECT_EQ(analysis.stats.totalMediaDurationSeconds, 0.0);
    EXPECT_EQ(analysis.timelineClips.at(0).durationSeconds, 0.0);
}

} // namespace
} // namespace oryn
