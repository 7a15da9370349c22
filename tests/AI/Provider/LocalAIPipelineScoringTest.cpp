#include "AI/Learning/LocalOSSTeacherVision.h"
#include "AI/Provider/LocalAIPipeline.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Platform/Foundation/Uuid.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

LocalAnalysisMediaItem mediaItem(const QString& name, double duration, double shot = 0, double activity = 0,
                                 double confidence = 0, double low = 0)
{
    LocalAnalysisMediaItem item;
    item.id = QUuid::createUuid();
    item.fileURL = QStringLiteral("file:///media/") + name;
    item.fileName = name;
    item.durationSeconds = duration;
    item.width = 1920;
    item.height = 1080;
    item.frameRate = 30;
    item.hasAudio = true;
    item.visualSignals = {shot, activity, confidence, 0};
    item.shotChangeScore = shot;
    item.activityScore = activity;
    item.confidenceScore = confidence;
    item.audioEnergyProfile.lowEnergyRatio = low;
    item.lowEnergyRatio = low;
    return item;
}

LocalAnalysisTimelineClip timelineClip(const LocalAnalysisMediaItem& media, double start, double end)
{
    return {QUuid::createUuid(),         media.fileURL, media.fileName, start, end, std::max(end - start, 0.0),
            QStringLiteral("videoLane1")};
}

LocalAnalysisSnapshot analysisOf(QList<LocalAnalysisMediaItem> media, QList<LocalAnalysisTimelineClip> clips = {})
{
    LocalAnalysisSnapshot analysis;
    analysis.schemaVersion = QStringLiteral("phase2-analysis-v2");
    analysis.generatedAtISO8601 = QStringLiteral("2026-05-01T00:00:00.000Z");
    analysis.engine = {QStringLiteral("oryn_local_vision_engine"),
                       QStringLiteral("phase2-vision-v2"),
                       QStringLiteral("local_runtime_only"),
                       {QStringLiteral("in_house")}};
    analysis.mediaItems = std::move(media);
    analysis.timelineClips = std::move(clips);
    return analysis;
}

const QDateTime kNow = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);

TEST(LocalAIPipelineScoringTest, ScoreTrimAndRationaleOfTheWorkedExample)
{
    const auto item = mediaItem(QStringLiteral("a.mov"), 4, 0.5, 0.2, 0.82, 0.3);
    const auto analysis = analysisOf({item}, {timelineClip(item, 0, 6)});
    const auto candidates = LocalAIPipeline::rankedDraftCandidates(analysis, LocalVisionModelConfig::defaults());
    ASSERT_EQ(candidates.size(), 1);
    EXPECT_NEAR(candidates[0].score, 0.52085, 1e-12);
    EXPECT_NEAR(candidates[0].suggestedDuration, 1.8, 1e-12);
    const auto draft = LocalAIPipeline::draftWithConfig(analysis, LocalVisionModelConfig::defaults(), kNow);
    ASSERT_EQ(draft.recommendedTimeline.size(), 1);
    EXPECT_EQ(draft.recommendedTimeline[0].sourceStart, 0.0);
    EXPECT_NEAR(draft.recommendedTimeline[0].sourceEnd, 1.8, 1e-12);
    EXPECT_EQ(draft.recommendedTimeline[0].rationale,
              QStringLiteral("Local vision score 0.52 from shot-change 0.50, activity 0.20, confidence 0.82."));
    EXPECT_EQ(draft.generationProvenance.engineVersion, QStringLiteral("phase2-vision-v2+model:vision-model-v1"));
    EXPECT_EQ(draft.generatedAtISO8601, QStringLiteral("2026-05-01T12:00:00.000Z"));
    EXPECT_EQ(draft.summary.note,
              QStringLiteral("Refined local vision draft while preserving timeline continuity priorities."));
}

TEST(LocalAIPipelineScoringTest, SuggestedDurationsAndClipCounts)
{
    struct Row {
        double duration;
        double end;
    } rows[] = {{30, 8}, {2, 1.2}, {0.05, 0.1}, {10, 4.5}};
    for (const auto& row : rows) {
        const auto draft = LocalAIPipeline::draftWithConfig(
            analysisOf({mediaItem(QStringLiteral("x.mov"), row.duration)}), LocalVisionModelConfig::defaults(), kNow);
        EXPECT_NEAR(draft.recommendedTimeline.at(0).sourceEnd, row.end, 1e-12) << row.duration;
    }
    LocalVisionModelConfig none;
    none.draftClipCount = -2;
    EXPECT_EQ(LocalAIPipeline::draftWithConfig(analysisOf({mediaItem(QStringLiteral("x"), 3)}), none, kNow)
                  .recommendedTimeline.size(),
              1);
    const auto empty = LocalAIPipeline::draftWithConfig(analysisOf({}), LocalVisionModelConfig::defaults(), kNow);
    EXPECT_EQ(empty.summary.recommendationCount, 0);
    ASSERT_EQ(empty.pacingSuggestions.size(), 1);
    EXPECT_EQ(empty.pacingSuggestions[0].id, QStringLiteral("pace-balanced"));
}

TEST(LocalAIPipelineScoringTest, TiesOrderByLowerCasedNameThenURL)
{
    auto c = mediaItem(QStringLiteral("c.mov"), 3);
    auto b = mediaItem(QStringLiteral("B.mov"), 3);
    auto sameName1 = mediaItem(QStringLiteral("d.mov"), 3);
    sameName1.fileURL = QStringLiteral("file:///z/d.mov");
    auto sameName2 = mediaItem(QStringLiteral("D.mov"), 3);
    sameName2.fileURL = QStringLiteral("file:///a/D.mov");
    const auto ranking = LocalAIPipeline::rankMediaForDraft(analysisOf({c, sameName1, b, sameName2}),
                                                            LocalVisionModelConfig::defaults());
    ASSERT_EQ(ranking.size(), 4);
    EXPECT_EQ(ranking[0].mediaName, QStringLiteral("B.mov"));
    EXPECT_EQ(ranking[1].mediaName, QStringLiteral("c.mov"));
    EXPECT_EQ(ranking[2].mediaFileURL, QStringLiteral("file:///a/D.mov"));
    EXPECT_EQ(ranking[3].mediaFileURL, QStringLiteral("file:///z/d.mov"));
    // Composed and decomposed forms of one name are the same name.
    EXPECT_FALSE(LocalVisionRecordCodec::codePointLess(QString::fromUtf8("e\u0301"), QString::fromUtf8("\u00e9")));
    EXPECT_FALSE(LocalVisionRecordCodec::codePointLess(QString::fromUtf8("\u00e9"), QString::fromUtf8("e\u0301")));
    // Code points, not UTF-16 units: U+1F600 comes after U+FF21.
    EXPECT_TRUE(LocalVisionRecordCodec::codePointLess(QString::fromUtf8("\uff21"), QString::fromUtf8("\U0001F600")));
}

TEST(LocalAIPipelineScoringTest, ContinuityAddsUpPerFile)
{
    auto used = mediaItem(QStringLiteral("used.mov"), 20);
    auto unused = mediaItem(QStringLiteral("unused.mov"), 20);
    const auto analysis = analysisOf({unused, used}, {timelineClip(used, 0, 12), timelineClip(used, 0, 12)});
    const auto candidates = LocalAIPipeline::rankedDraftCandidates(analysis, LocalVisionModelConfig::defaults());
    // Continuity 2 at weight 0.2; energy 1 at 0.16 × 0.75 for both.
    EXPECT_EQ(candidates[0].media.fileName, QStringLiteral("used.mov"));
    EXPECT_NEAR(candidates[0].score - candidates[1].score, 0.4, 1e-12);
}

TEST(LocalAIPipelineScoringTest, PacingSuggestionsTable)
{
    const auto media = mediaItem(QStringLiteral("m.mov"), 20);
    struct Row {
        double start;
        double end;
        const char* firstID;
        const char* message;
    } rows[] = {
        {0, 8, "pace-split-", "m.mov: Consider splitting this 8s segment for stronger pacing."},
        {0, 9.5, "pace-split-", "m.mov: Consider splitting this 10s segment for stronger pacing."},
        {0, 7.5, "pace-balanced", nullptr},
        {0, 0.5, "pace-short-", "m.mov: Very short segment detected; verify this quick cut is intentional."},
        {0, 1.0, "pace-balanced", nullptr},
        {3, 2, "pace-short-", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.end);
        LocalAIDraftClip clip{QUuid::createUuid(),
                              media.fileURL,
                              media.fileName,
                              row.start,
                              row.end,
                              QStringLiteral("videoLane1"),
                              QString(),
                              0};
        const auto suggestions =
            LocalAIPipeline::buildPacingSuggestions(analysisOf({media}), {clip}, LocalVisionModelConfig::defaults());
        ASSERT_EQ(suggestions.size(), 1);
        EXPECT_TRUE(suggestions[0].id.startsWith(QString::fromUtf8(row.firstID)));
        if (row.message) {
            EXPECT_EQ(suggestions[0].message, QString::fromUtf8(row.message));
        }
        if (suggestions[0].id != QStringLiteral("pace-balanced")) {
            EXPECT_EQ(suggestions[0].id.right(36), uuidString(clip.id));
            EXPECT_EQ(suggestions[0].timelineClipID, clip.id);
        }
    }
}

TEST(LocalAIPipelineScoringTest, QuietAudioSuggestionsQuietestFirst)
{
    QList<LocalAnalysisMediaItem> media;
    const double lows[] = {0.8, 0.95, 0.75, 0.9, 0.85};
    for (int i = 0; i < 5; ++i)
        media.append(mediaItem(QStringLiteral("q%1.mov").arg(i), 5, 0, 0, 0, lows[i]));
    auto silentNoAudio = mediaItem(QStringLiteral("mute.mov"), 5, 0, 0, 0, 1.0);
    silentNoAudio.hasAudio = false;
    media.append(silentNoAudio);
    const auto suggestions =
        LocalAIPipeline::buildPacingSuggestions(analysisOf(media), {}, LocalVisionModelConfig::defaults());
    ASSERT_EQ(suggestions.size(), 3);
    EXPECT_EQ(suggestions[0].mediaNameHint, QStringLiteral("q1.mov"));
    EXPECT_EQ(suggestions[1].mediaNameHint, QStringLiteral("q3.mov"));
    EXPECT_EQ(suggestions[2].mediaNameHint, QStringLiteral("q4.mov"));
    EXPECT_EQ(suggestions[0].severity, QStringLiteral("high"));
    EXPECT_EQ(suggestions[0].id, QStringLiteral("audio-quiet-") + uuidString(media[1].id));
    LocalVisionModelConfig none;
    none.quietSuggestionMaxItems = -1;
    EXPECT_EQ(LocalAIPipeline::buildPacingSuggestions(analysisOf(media), {}, none).at(0).id,
              QStringLiteral("pace-balanced"));
}

TEST(LocalAIPipelineScoringTest, TwoDecimalsIgnoresTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(LocalAIPipeline::twoDecimals(1234.5678), QStringLiteral("1234.57"));
    QLocale::setDefault(before);
}

// ---- teacher -----------------------------------------------------------------

TEST(LocalAIPipelineScoringTest, TeacherTrimsAndFullDraftFollowTheMilestone)
{
    const auto analysis = analysisOf({mediaItem(QStringLiteral("long.mov"), 30, 0.9, 0.9, 1.0, 0),
                                      mediaItem(QStringLiteral("short.mov"), 2, 0.5, 0.5, 0.0, 0),
                                      mediaItem(QStringLiteral("tiny.mov"), 0.05, 0.1, 0.1, 0.5, 0)});
    LocalVisionRuntimeConfig runtime;
    runtime.activeMilestone = LocalVisionMilestone::m1Ranking;
    auto result = LocalOSSTeacherVision::infer(analysis, LocalVisionModelConfig::defaults(), runtime);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->outputs.trimSuggestions.has_value());
    EXPECT_FALSE(result->outputs.fullDraft.has_value());
    EXPECT_GE(result->metadata.latencyMS, 1);

    runtime.activeMilestone = LocalVisionMilestone::m3FullDraft;
    result = LocalOSSTeacherVision::infer(analysis, LocalVisionModelConfig::defaults(), runtime);
    ASSERT_TRUE(result.has_value());
    const auto& trims = *result->outputs.trimSuggestions;
    const auto& full = *result->outputs.fullDraft;
    ASSERT_EQ(trims.size(), 3);
    EXPECT_EQ(trims[0].sourceEnd, 8.0);
    EXPECT_EQ(full[0].sourceEnd, 15.0);
    EXPECT_EQ(trims[0].confidence, 1.0);
    EXPECT_NEAR(trims[1].sourceEnd, 1.2, 1e-12);
    EXPECT_NEAR(full[1].sourceEnd, 1.2, 1e-12);
    EXPECT_NEAR(trims[1].confidence, 0.1, 1e-12);
    EXPECT_EQ(trims[2].sourceEnd, 0.05);
    EXPECT_EQ(full[2].sourceEnd, 0.1);

    const auto empty = LocalOSSTeacherVision::infer(analysisOf({}), LocalVisionModelConfig::defaults(), runtime);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->outputs.trimSuggestions->isEmpty());
    EXPECT_EQ(empty->metadata.confidenceSummary, 0.0);
}

TEST(LocalAIPipelineScoringTest, TeacherModelPathIsOnlyTestedForExistence)
{
    auto dir = test::makeTempDir();
    LocalVisionRuntimeConfig runtime;
    runtime.teacherModelPath = QStringLiteral("~/surely/not/here.bin");
    const auto missing = LocalOSSTeacherVision::infer(analysisOf({}), LocalVisionModelConfig::defaults(), runtime);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().code, 11);
    EXPECT_EQ(missing.error().description,
              QStringLiteral("Teacher model file not found at ") + QDir::homePath()
                  + QStringLiteral("/surely/not/here.bin."));
    // A FIFO would block a reader: the teacher must not open it.
    const QString fifo = dir->path() + QStringLiteral("/model.fifo");
    ASSERT_EQ(::system(("mkfifo '" + fifo.toStdString() + "'").c_str()), 0);
    runtime.teacherModelPath = fifo;
    EXPECT_TRUE(LocalOSSTeacherVision::infer(analysisOf({}), LocalVisionModelConfig::defaults(), runtime).has_value());
}

// ---- blend -------------------------------------------------------------------

LocalOSSTeacherInferenceResult teacherResult(QList<LocalVisionTeacherRankingItem> rankings)
{
    LocalOSSTeacherInferenceResult result;
    result.outputs.rankings = std::move(rankings);
    return result;
}

TEST(LocalAIPipelineScoringTest, BlendByModeAndMilestone)
{
    const auto a = mediaItem(QStringLiteral("a.mov"), 10, 0.9, 0.9, 0.9);
    const auto b = mediaItem(QStringLiteral("b.mov"), 10, 0.1, 0.1, 0.1);
    const auto inHouse = LocalAIPipeline::draftWithConfig(analysisOf({a, b}), LocalVisionModelConfig::defaults(), kNow);
    ASSERT_EQ(inHouse.recommendedTimeline.size(), 2);
    auto teacher = teacherResult({{b.fileURL, b.fileName, 0.8},
                                  {QStringLiteral("file:///other.mov"), QStringLiteral("other.mov"), 0.7},
                                  {a.fileURL, a.fileName, 0.6}});
    LocalVisionRuntimeConfig runtime;

    EXPECT_EQ(
        LocalAIPipeline::draftWithProviderContext(inHouse, runtime, LocalAIPipeline::PrimaryEngine::inHouse, nullptr)
            .blendStrategy,
        QStringLiteral("in_house_only"));

    const auto shadow =
        LocalAIPipeline::draftWithProviderContext(inHouse, runtime, LocalAIPipeline::PrimaryEngine::inHouse, &teacher);
    EXPECT_EQ(shadow.blendStrategy, QStringLiteral("shadow+m1_ranking"));
    EXPECT_EQ(shadow.recommendedTimeline.at(0).id, inHouse.recommendedTimeline.at(0).id);
    EXPECT_TRUE(shadow.teacherOutputs.has_value());
    EXPECT_EQ(shadow.generationProvenance.sourcePolicy, QStringLiteral("local_runtime_only"));

    runtime.runtimeMode = LocalVisionRuntimeMode::teacherPrimary;
    const auto ranked =
        LocalAIPipeline::draftWithProviderContext(inHouse, runtime, LocalAIPipeline::PrimaryEngine::teacher, &teacher);
    ASSERT_EQ(ranked.recommendedTimeline.size(), 2);
    EXPECT_EQ(ranked.recommendedTimeline[0].id, b.id);
    EXPECT_TRUE(ranked.recommendedTimeline[0].rationale.startsWith(QStringLiteral("Teacher ranking primary: ")));
    EXPECT_EQ(ranked.recommendedTimeline[0].draftScore, 0.8);
    EXPECT_EQ(ranked.recommendedTimeline[1].mediaFileURL, QStringLiteral("file:///other.mov"));
    EXPECT_EQ(ranked.recommendedTimeline[1].sourceEnd, 3.0);
    EXPECT_EQ(ranked.recommendedTimeline[1].rationale, QStringLiteral("Teacher ranking primary candidate."));

    runtime.activeMilestone = LocalVisionMilestone::m2Trims;
    teacher.outputs.trimSuggestions =
        QList<LocalVisionTeacherTrimSuggestion>{{QStringLiteral("file:///x/y%20z.mov"), 2.0, 1.0, 0.5}};
    const auto trimmed =
        LocalAIPipeline::draftWithProviderContext(inHouse, runtime, LocalAIPipeline::PrimaryEngine::teacher, &teacher);
    ASSERT_EQ(trimmed.recommendedTimeline.size(), 1);
    EXPECT_NEAR(trimmed.recommendedTimeline[0].sourceEnd, 2.1, 1e-12);
    EXPECT_EQ(trimmed.recommendedTimeline[0].mediaName, QStringLiteral("y z.mov"));
    EXPECT_EQ(trimmed.summary.recommendationCount, 1);

    runtime.activeMilestone = LocalVisionMilestone::m3FullDraft;
    const auto full =
        LocalAIPipeline::draftWithProviderContext(inHouse, runtime, LocalAIPipeline::PrimaryEngine::teacher, &teacher);
    EXPECT_EQ(full.blendStrategy, QStringLiteral("teacher_primary+m3_full_draft"));
    EXPECT_EQ(full.recommendedTimeline.size(), 2); // no full draft: the in-house timeline stays
}

} // namespace
} // namespace oryn
