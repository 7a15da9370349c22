#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/ProjectAnalysisSummary.h"
#include "Core/Store/Organization/QualityScoreBand.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Organization/Analysis/ORYNAnalysisPanel.h"
#include "Views/Panels/Organization/AnalysisKit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

PerceptionShot shot(const QString& id, qint64 start, qint64 end, double confidence, QList<QString> tags = {})
{
    PerceptionShot s;
    s.id = id;
    s.startFrame = start;
    s.endFrame = end;
    s.confidence = confidence;
    s.tags = std::move(tags);
    return s;
}

PerceptionGraph sampleGraph(double pacing, double audio, double colour, double framing)
{
    PerceptionGraph g;
    g.quality = {pacing, audio, colour, framing, {}};
    g.shots = {shot(QStringLiteral("s1"), 0, 60, 0.9, {QStringLiteral("hard_cut")}),
               shot(QStringLiteral("s2"), 60, 150, 0.3),
               shot(QStringLiteral("s3"), 150, 300, 0.8, {QStringLiteral("dark")})};
    for (const char* label : {"person", "person", "dog"}) {
        PerceptionSubject s;
        s.label = QString::fromLatin1(label);
        g.subjects.append(s);
    }
    for (int i = 0; i < 8; ++i) {
        PerceptionScene scene;
        scene.id = QStringLiteral("scene%1").arg(i);
        scene.summary = QStringLiteral("Scene summary %1").arg(i + 1);
        scene.startFrame = i * 900;
        scene.endFrame = i * 900 + 450;
        g.scenes.append(scene);
    }
    return g;
}

class AnalysisPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 150)})}));
        learning = std::make_unique<LearningModuleStore>(m_defaults.get());
    }

    template <class T = QPushButton>
    QList<T*> named(QWidget& panel, const char* name)
    {
        return panel.findChildren<T*>(QString::fromLatin1(name));
    }

    std::unique_ptr<EditorStore> store;
    std::unique_ptr<LearningModuleStore> learning;
    QStringList sent;
    AnalysisKit::CommandHook hook = [this](const QString& c) { sent.append(c); };
};

TEST_F(AnalysisPanel, AnalyzeProjectPassesTheStoresTranscriptAndShowsEachState)
{
    TranscriptWord word;
    word.id = QStringLiteral("w1");
    word.word = QStringLiteral("hello");
    store->analysis().setTranscriptWords({word});
    QList<TranscriptWord> received;
    auto promise = std::make_shared<QPromise<PerceptionGraph>>();
    store->analysis().setPerceptionBuilder([&received, promise](const QString&, const QString&, const Timeline&,
                                                                const QMap<QString, MediaAsset>&,
                                                                const QList<TranscriptWord>& words, JobContext&) {
        received = words;
        promise->start();
        return promise->future();
    });
    ORYNAnalysisPanel panel(*store, *learning, hook);
    EXPECT_EQ(panel.state(), QStringLiteral("empty"));
    renderToGallery(&panel, QStringLiteral("analysis-empty"));

    QPushButton* analyze = panel.findChild<QPushButton*>(QStringLiteral("analyzeProject"));
    ASSERT_TRUE(analyze);
    QSignalSpy changed(&store->analysis(), &AnalysisResults::perceptionChanged);
    analyze->click();
    ASSERT_TRUE(store->analysis().isAnalyzing());
    panel.syncNow();
    EXPECT_EQ(panel.state(), QStringLiteral("analyzing"));
    EXPECT_FALSE(analyze->isEnabled());
    renderToGallery(&panel, QStringLiteral("analysis-analyzing"));

    promise->addResult(sampleGraph(0.9, 0.9, 0.9, 0.3));
    promise->finish();
    while (store->analysis().isAnalyzing())
        QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1) << "the transcript goes into the graph";
    EXPECT_EQ(received[0].word, QStringLiteral("hello"));
    panel.syncNow();
    EXPECT_EQ(panel.state(), QStringLiteral("results"));
    EXPECT_TRUE(analyze->isEnabled());
    renderToGallery(&panel, QStringLiteral("analysis-results"));
}

TEST_F(AnalysisPanel, WithoutATimelineAnalyzeDoesNothingAndAGraphWithoutShotsIsNoResult)
{
    auto bare = makeStore(std::nullopt);
    EXPECT_FALSE(ProjectAnalysisSummary::analyzeProject(*bare));
    PerceptionGraph empty;
    store->analysis().setPerceptionGraph(empty);
    ORYNAnalysisPanel panel(*store, *learning, hook);
    EXPECT_EQ(panel.state(), QStringLiteral("empty"));
}

TEST_F(AnalysisPanel, EveryFixControlSendsItsCommandText)
{
    learning->setThresholdOverrideLabel(QStringLiteral("Your Style"));
    store->analysis().setPerceptionGraph(sampleGraph(0.3, 0.3, 0.3, 0.3));
    ORYNAnalysisPanel panel(*store, *learning, hook);
    for (QPushButton* fix : named(panel, "checklistFix")) {
        EXPECT_EQ(fix->toolTip(), QStringLiteral("Run AI fix for: ") + fix->property("row").toString());
        fix->click();
    }
    EXPECT_EQ(
        sent,
        (QStringList{QStringLiteral("phase4 audio_cleanup_chain_recommendations"), QStringLiteral("tighten pacing"),
                     QStringLiteral("phase4 cross_shot_color_match_suggestions"), QStringLiteral("subject reframe")}));
    sent.clear();
    QStringList labels;
    for (QPushButton* fix : named(panel, "suggestedFix")) {
        labels.append(fix->property("label").toString());
        fix->click();
    }
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("Tighten pacing"), QStringLiteral("Audio cleanup"),
                           QStringLiteral("Color consistency"), QStringLiteral("Reframe subjects")}));
    EXPECT_EQ(sent.last(), QStringLiteral("subject reframe"));
    sent.clear();
    ASSERT_EQ(named(panel, "styleAlignmentChange").size(), 1);
    named(panel, "styleAlignmentChange")[0]->click();
    EXPECT_EQ(sent, QStringList{QStringLiteral("show creator library")});
    renderToGallery(&panel, QStringLiteral("analysis-all-poor"));
}

TEST_F(AnalysisPanel, WithoutACommandRouterTheFixesAreOffAndSaySo)
{
    store->analysis().setPerceptionGraph(sampleGraph(0.3, 0.9, 0.9, 0.9));
    ORYNAnalysisPanel panel(*store, *learning, {});
    const auto fixes = named(panel, "checklistFix") + named(panel, "suggestedFix");
    ASSERT_EQ(fixes.size(), 2);
    for (QPushButton* fix : fixes) {
        EXPECT_FALSE(fix->isEnabled());
        EXPECT_EQ(fix->toolTip(), AnalysisKit::noCommandRouterText());
    }
}

TEST_F(AnalysisPanel, FramingAloneBelowTheLineOffersReframing)
{
    const PerceptionQualitySummary q{0.9, 0.9, 0.9, 0.3, {}};
    EXPECT_DOUBLE_EQ(ProjectAnalysisSummary::overall(q), 0.75);
    ASSERT_TRUE(ProjectAnalysisSummary::showsFixes(q));
    const auto fixes = ProjectAnalysisSummary::fixes(q);
    ASSERT_EQ(fixes.size(), 1);
    EXPECT_EQ(fixes[0].label, QStringLiteral("Reframe subjects"));
    EXPECT_EQ(fixes[0].command, QStringLiteral("subject reframe"));
    const PerceptionQualitySummary edge{0.45, 0.5, 0.5, 0.5, {}};
    EXPECT_TRUE(ProjectAnalysisSummary::checklist(edge)[1].passes) << "pacing passes from 0.4";
    EXPECT_EQ(ProjectAnalysisSummary::fixes(edge).size(), 1);
}

TEST_F(AnalysisPanel, StyleAlignmentFollowsTheOverride)
{
    const PerceptionQualitySummary q{0.5, 0.7, 0.6, 0.5, {}};
    const auto none = ProjectAnalysisSummary::alignment(q, std::nullopt);
    EXPECT_DOUBLE_EQ(none.overall, 0.5);
    LearningThresholds t;
    t.loudnessTargetDB = -14;
    t.pacingTargetMultiplier = 0.8;
    const auto a = ProjectAnalysisSummary::alignment(q, t);
    EXPECT_DOUBLE_EQ(a.pacing, 1.0);
    EXPECT_NEAR(a.audio, 1.0 - std::abs(0.7 - 9.0 / 13.0), 1e-12);
    EXPECT_DOUBLE_EQ(a.colour, 0.6);
    EXPECT_EQ(QualityScoreBand::percent(a.overall), QStringLiteral("86"));
    t.loudnessTargetDB = -30;
    t.pacingTargetMultiplier = 2;
    const auto low = ProjectAnalysisSummary::alignment(q, t);
    EXPECT_DOUBLE_EQ(low.audio, 0.3) << "target 0";
    EXPECT_DOUBLE_EQ(low.pacing, 0.5) << "target 1";
}

TEST_F(AnalysisPanel, ListsShowShotsSubjectsAndSixScenesWithOneExpanded)
{
    store->analysis().setPerceptionGraph(sampleGraph(0.7, 0.7, 0.7, 0.7));
    store->seek(100);
    ORYNAnalysisPanel panel(*store, *learning, hook);
    QStringList subjects;
    for (QLabel* row : panel.findChildren<QLabel*>(QStringLiteral("subjectRow")))
        subjects.append(row->text());
    EXPECT_EQ(subjects, (QStringList{QStringLiteral("dog \u00D7 1"), QStringLiteral("person \u00D7 2")}));
    auto rows = named(panel, "sceneRow");
    ASSERT_EQ(rows.size(), 6);
    EXPECT_TRUE(named(panel, "suggestedFix").isEmpty()) << "all 0.7: nothing to fix";
    rows[1]->click();
    EXPECT_EQ(panel.expandedSceneID(), QStringLiteral("scene1"));
    panel.syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto ranges = panel.findChildren<QLabel*>(QStringLiteral("sceneRange"));
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0]->text(), QStringLiteral("0:30 \u2013 0:45"));
    renderToGallery(&panel, QStringLiteral("analysis-scene-open"));
    named(panel, "sceneRow")[1]->click();
    EXPECT_EQ(panel.expandedSceneID(), std::nullopt);
}

TEST(AnalysisPanelRules, FrameLabelsShotTonesAndPercentages)
{
    EXPECT_EQ(ProjectAnalysisSummary::frameLabel(5400, 30.0), QStringLiteral("3:00"));
    EXPECT_EQ(ProjectAnalysisSummary::frameLabel(59, 29.97), QStringLiteral("0:01"));
    EXPECT_EQ(ProjectAnalysisSummary::frameLabel(60, 29.97), QStringLiteral("0:02"));
    EXPECT_EQ(ProjectAnalysisSummary::frameLabel(90, 0.5), QStringLiteral("1:30"));
    EXPECT_EQ(ProjectAnalysisSummary::frameLabel(90, std::nullopt), QStringLiteral("0:03"));
    PerceptionShot both;
    both.tags = {QStringLiteral("dark"), QStringLiteral("hard_cut")};
    EXPECT_EQ(ProjectAnalysisSummary::shotTone(both), ProjectAnalysisSummary::ShotTone::hardCut);
    both.tags = {QStringLiteral("dark"), QStringLiteral("bright")};
    EXPECT_EQ(ProjectAnalysisSummary::shotTone(both), ProjectAnalysisSummary::ShotTone::dark);
    EXPECT_EQ(ProjectAnalysisSummary::stripLength({}), 1);
    EXPECT_EQ(QualityScoreBand::percent(0.999), QStringLiteral("99"));
    EXPECT_EQ(QualityScoreBand::percent(std::nan("")), QStringLiteral("\u2014"));
    EXPECT_EQ(QualityScoreBand::percent(std::numeric_limits<double>::infinity()), QStringLiteral("\u2014"));
    EXPECT_EQ(QualityScoreBand::of(0.4), QualityScoreBand::Level::fair);
    EXPECT_EQ(QualityScoreBand::of(0.7), QualityScoreBand::Level::good);
    EXPECT_EQ(QualityScoreBand::of(std::nan("")), QualityScoreBand::Level::poor);
}

TEST_F(AnalysisPanel, NonFiniteScoresRenderAsDashes)
{
    const double nan = std::nan("");
    store->analysis().setPerceptionGraph(sampleGraph(nan, std::numeric_limits<double>::infinity(), 0.5, nan));
    ORYNAnalysisPanel panel(*store, *learning, hook);
    EXPECT_EQ(panel.state(), QStringLiteral("results"));
    // Not measured is not passed: each of the three rows offers its fix.
    EXPECT_EQ(named(panel, "checklistFix").size(), 3);
    EXPECT_EQ(QualityScoreBand::of(std::numeric_limits<double>::infinity()), QualityScoreBand::Level::poor);
    renderToGallery(&panel, QStringLiteral("analysis-non-finite"));
}

} // namespace
