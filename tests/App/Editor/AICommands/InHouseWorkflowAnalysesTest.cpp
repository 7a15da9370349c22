// The in-house workflow's background analyses: the quality scan over real files
// (one job, progress, cancel, unreadable media counted) and the retention-risk
// markers as one step.

#include "App/Editor/AICommands/InHouseAnalysisRuns.h"
#include "App/Editor/BackgroundProgress.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"
#include "InHouseWorkflowFixture.h"

#include <QTest>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using Tone = WorkspaceActionTone;

class InHouseWorkflowAnalyses : public test::InHouseWorkflowTest {
protected:
    InHouseAnalysisRuns& runs = InHouseAnalysisRuns::of(InHouseWorkflowRouter::of(router));
    QSignalSpy scans{&runs, &InHouseAnalysisRuns::qualityScanEnded};

    QString movie(const char* name, const QString& source)
    {
        return fixtures.make(QString::fromLatin1(name), [&](const QString& out) {
            return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", source, "-frames:v", "60", "-c:v", "libx264",
                                                "-pix_fmt", "yuv420p", "-f", "mp4", out});
        });
    }

    /// Storyline clips over `paths`, one asset each.
    void openFiles(const QStringList& paths)
    {
        QList<Clip> clips;
        for (qsizetype i = 0; i < paths.size(); ++i)
            clips.append(clip(u"c"_s + QString::number(i), i * 60, 60));
        open(clips);
        store().updateProject([&](Project& p) {
            for (qsizetype i = 0; i < paths.size(); ++i) {
                MediaAsset asset;
                asset.id = u"asset-c"_s + QString::number(i);
                asset.filePath = paths.at(i);
                asset.name = asset.id;
                p.mediaAssets.append(asset);
            }
        });
    }
};

TEST_F(InHouseWorkflowAnalyses, AScanMeasuresEachFileOnceAndCountsWhatCannotBeRead)
{
    const QString black = movie("quality_black_v1.mp4", u"color=c=black:s=160x90:r=30"_s);
    const QString white = movie("quality_white_v1.mp4", u"color=c=white:s=160x90:r=30"_s);
    const QString noise = movie("quality_noise_v1.mp4", u"color=c=gray:s=160x90:r=30,noise=alls=90:allf=t"_s);
    ASSERT_FALSE(black.isEmpty() || white.isEmpty() || noise.isEmpty());
    const QString broken = writeFile(u"broken.mp4"_s, "this is not a movie");
    openFiles({black, white, noise, broken});
    ASSERT_TRUE(send(u"quality scan"_s));
    EXPECT_EQ(status(), u"Analyzing 4 clips…"_s);
    EXPECT_EQ(tone(), Tone::running);
    EXPECT_TRUE(session->progress().analysisRunning());
    EXPECT_TRUE(store().analysis().clipQualityReports().isEmpty()) << "merged once, at the end";
    ASSERT_TRUE(waitForCount(scans, 1));
    const auto& reports = store().analysis().clipQualityReports();
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports.value(u"c0"_s).exposure, ExposureFlag::underExposed);
    EXPECT_EQ(reports.value(u"c1"_s).exposure, ExposureFlag::overExposed);
    EXPECT_GT(reports.value(u"c2"_s).sharpness, reports.value(u"c0"_s).sharpness);
    EXPECT_FALSE(reports.contains(u"c3"_s));
    EXPECT_TRUE(status().endsWith(u" 1 clip could not be read."_s)) << status().toStdString();
    EXPECT_FALSE(session->progress().analysisRunning());
}

TEST_F(InHouseWorkflowAnalyses, ProgressShowsAndTheStripsStopMergesNothing)
{
    openFiles({u"/a.mp4"_s, u"/b.mp4"_s, u"/c.mp4"_s});
    runs.setQualityMeasure([](const QString& clipID, const QString&, const JobContext& job) {
        if (clipID != u"c0"_s)
            job.cancelFlag()->wait(false);
        ClipQualityReport report;
        report.id = clipID;
        report.sharpness = 0.9;
        report.stability = 0.9;
        return std::optional(report);
    });
    ASSERT_TRUE(send(u"analyze clip quality"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == u"Analyzing 3 clips… 33%"_s; }, kWaitMs));
    EXPECT_NEAR(session->progress().analysisProgress(), 1.0 / 3, 1e-6);
    session->progress().endAnalysis();
    ASSERT_EQ(scans.count(), 1);
    EXPECT_EQ(status(), u"Quality scan stopped — no reports were changed."_s);
    EXPECT_TRUE(store().analysis().clipQualityReports().isEmpty());
    EXPECT_FALSE(runs.isScanning());
}

TEST_F(InHouseWorkflowAnalyses, ReportsScoreTheirMeanAndTimelinesWithoutMediaAreRefused)
{
    ClipQualityReport dull{u"a"_s, ExposureFlag::normal, 0.1, 0.05};
    ClipQualityReport bright{u"b"_s, ExposureFlag::overExposed, 0.5, 0.3};
    EXPECT_NEAR(InHouseAnalysisRuns::qualityScore(dull), 0.383, 1e-3);
    EXPECT_NEAR(InHouseAnalysisRuns::qualityScore(bright), 0.417, 1e-3);
    open({clip(u"g"_s, 0, 30, NLEClipType::gap), clip(u"t"_s, 30, 30, NLEClipType::title)});
    send(u"clip quality"_s);
    EXPECT_EQ(status(), u"No media clips on timeline to analyze."_s);
    EXPECT_EQ(tone(), Tone::blocked);
}

TEST_F(InHouseWorkflowAnalyses, RetentionRisksAreReportedAndTheFirstFiveMarkedInOneStep)
{
    open({clip(u"a"_s, 0, 4000)});
    send(u"retention risk"_s);
    EXPECT_EQ(status(), u"Run Analyze Project first for retention analysis."_s);
    PerceptionGraph graph;
    for (int i = 0; i < 7; ++i) {
        PerceptionShot shot;
        shot.id = u"s"_s + QString::number(i);
        shot.startFrame = 2700 + i * 120;
        shot.endFrame = shot.startFrame + 120;
        shot.audioPresent = true;
        shot.audioRMS = -50;
        shot.subjectDensity = 0.5;
        shot.motionLevel = 0.5;
        shot.lipSyncFlag = PerceptionLipSyncFlag::talkingNoAudio;
        graph.shots.append(shot);
    }
    store().analysis().setPerceptionGraph(graph, store().mutationCount());
    QSignalSpy ended(&runs, &InHouseAnalysisRuns::retentionRisksEnded);
    ASSERT_TRUE(send(u"analyze retention"_s));
    ASSERT_TRUE(waitForCount(ended, 1));
    EXPECT_EQ(status(), u"Found 7 retention risks. Top: Extended silence without visuals at 1:30 (50% severity)."_s);
    EXPECT_EQ(tone(), Tone::warning);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStep(), u"Retention Risk Markers"_s);
    EXPECT_TRUE(lastStepIsAI());
    const QList<Marker> markers = timeline().markers;
    ASSERT_EQ(markers.size(), 5);
    EXPECT_EQ(markers.at(0).name, u"! Extended silence without visuals"_s);
    EXPECT_EQ(markers.at(0).color, u"#6ba0e0"_s);
    EXPECT_EQ(markers.at(0).frame, 2700);
}

} // namespace
} // namespace oryn
