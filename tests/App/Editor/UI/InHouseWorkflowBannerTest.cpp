// The status banner in each tone the in-house workflow uses, with the messages its
// commands leave there, rendered for review at 1x and 2x.

#include "../AICommands/InHouseWorkflowFixture.h"
#include "App/Editor/AICommands/InHouseAnalysisRuns.h"
#include "App/Editor/UI/ORYNWorkspaceStatusBanner.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class InHouseWorkflowBanners : public test::InHouseWorkflowTest { };

TEST_F(InHouseWorkflowBanners, EachToneTheWorkflowUsesRendersItsMessage)
{
    OrynSymbols::installTheme();
    QList<WorkspaceActionStatus> shown;
    const auto keep = [&] {
        ASSERT_TRUE(session->workspaceStatus());
        shown.append(*session->workspaceStatus());
    };
    open({clip(u"a"_s, 0, 31 * 30), clip(u"b"_s, 31 * 30, 300)});
    InHouseAnalysisRuns& runs = InHouseAnalysisRuns::of(InHouseWorkflowRouter::of(router));
    runs.setQualityMeasure([](const QString&, const QString&, const JobContext& job) {
        job.cancelFlag()->wait(false);
        return std::optional<ClipQualityReport>();
    });
    store().updateProject([](Project& p) {
        for (const char* id : {"asset-a", "asset-b"}) {
            MediaAsset asset;
            asset.id = QString::fromLatin1(id);
            asset.filePath = u"/media/"_s + asset.id + u".mp4"_s;
            p.mediaAssets.append(asset);
        }
    });
    send(u"quality scan"_s);
    keep();
    EXPECT_EQ(shown.last().tone, WorkspaceActionTone::running);
    runs.cancelQualityScan();
    send(u"flag long clips"_s);
    send(u"detect long takes"_s);
    keep();
    EXPECT_EQ(shown.last().tone, WorkspaceActionTone::blocked);
    PerceptionGraph graph;
    for (int i = 0; i < 3; ++i) {
        PerceptionShot shot;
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
    QSignalSpy risks(&runs, &InHouseAnalysisRuns::retentionRisksEnded);
    send(u"retention risk"_s);
    ASSERT_TRUE(waitForCount(risks, 1));
    keep();
    EXPECT_EQ(shown.last().tone, WorkspaceActionTone::warning);
    send(u"predict engagement"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tone() == WorkspaceActionTone::info; }, kWaitMs));
    keep();

    QWidget page;
    page.setAutoFillBackground(true);
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, ZODColor::bgDeep());
    page.setPalette(pal);
    auto* column = new QVBoxLayout(&page);
    column->setSpacing(8);
    QList<ORYNWorkspaceStatusBanner*> banners;
    for (const WorkspaceActionStatus& status : shown) {
        auto* banner = new ORYNWorkspaceStatusBanner(
            status, [] {}, &page);
        banners.append(banner);
        column->addWidget(banner);
    }
    column->addStretch();
    page.resize(640, 160);
    page.show();
    const QString out = test::fixtureCacheDir() + u"/renders"_s;
    QDir().mkpath(out);
    EXPECT_TRUE(WidgetSnapshot::savePng(&page, out + u"/in-house-banners@1x.png"_s, 1.0));
    EXPECT_TRUE(WidgetSnapshot::savePng(&page, out + u"/in-house-banners@2x.png"_s, 2.0));
    ASSERT_EQ(banners.size(), 4);
    EXPECT_TRUE(banners[0]->closeButton()->isHidden()) << "running has no close button";
    for (ORYNWorkspaceStatusBanner* banner : banners)
        EXPECT_EQ(banner->height(), ORYNWorkspaceStatusBanner::kHeight);
}

} // namespace
} // namespace oryn
