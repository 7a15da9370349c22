/*
 * Tests the comparison of two selected clips, from the disabled Analyze button to a named winner
 * or a result without one. The fixture fills the store with two clips of one asset, a perception
 * shot under each and a quality report for each, and open() puts a panel with fixed thumbnails on
 * top. Analysis finishes through the event loop, so the tests handle events until isAnalyzing()
 * turns false, then call syncNow() before they look at the result widgets.
 */
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/ComparativeAnalysisStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Organization/ComparativeAnalysis/ORYNComparativeAnalysisPanel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

class ComparativeAnalysisPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        Clip a = clip(QStringLiteral("a"), 0, 90);
        a.name = QStringLiteral("Take 1 — Interview");
        a.assetId = QStringLiteral("A");
        Clip b = clip(QStringLiteral("b"), 90, 150);
        b.name = QStringLiteral("Take 2 — Interview");
        b.assetId = QStringLiteral("A");
        Project p = project({timeline(QStringLiteral("T"), {a, b})});
        MediaAsset asset;
        asset.id = QStringLiteral("A");
        asset.filePath = QStringLiteral("/media/a.mov");
        p.mediaAssets = {asset};
        store = makeStore(p);
        PerceptionGraph g;
        PerceptionShot first;
        first.startFrame = 0;
        first.endFrame = 90;
        first.audioPresent = true;
        first.audioRMS = -14;
        first.dominantWarmth = 0.1;
        // Starts as a copy of the first shot, so only the fields set below differ: sound at -30
        // against -14 and warmth at 0.6 against 0.1. It runs from frame 90 to 240, exactly under
        // b, which starts at 90 and lasts 150.
        PerceptionShot second = first;
        second.startFrame = 90;
        second.endFrame = 240;
        second.audioRMS = -30;
        second.dominantWarmth = 0.6;
        g.shots = {first, second};
        store->analysis().setPerceptionGraph(g);
        QMap<QString, ClipQualityReport> reports;
        // a gets the higher sharpness and both get the same stability, so the reports favour a.
        for (const auto& [id, sharp] : {std::pair{"a", 0.3}, std::pair{"b", 0.1}}) {
            ClipQualityReport r;
            r.id = QString::fromLatin1(id);
            r.sharpness = sharp;
            r.stability = 0.9;
            reports.insert(r.id, r);
        }
        store->analysis().setClipQualityReports(reports);
    }
    std::unique_ptr<ORYNComparativeAnalysisPanel> open()
    {
        auto thumbnails = [](const QString&, double) {
            QImage image(32, 18, QImage::Format_RGB32);
            image.fill(QColor(40, 90, 140));
            return QtFuture::makeReadyFuture(image);
        };
        // The report analyzer is empty, so the quality figures have to come from the reports that
        // SetUp() stored. The panel owns the comparison store, which is given the fixture's editor
        // store, so the panel must go first.
        return std::make_unique<ORYNComparativeAnalysisPanel>(std::make_unique<ComparativeAnalysisStore>(
            *store, [] { return -14.0; }, ComparativeAnalysisStore::ReportAnalyzer{}, thumbnails));
    }

    std::unique_ptr<EditorStore> store;
};

TEST_F(ComparativeAnalysisPanel, AnalyzeNeedsTwoSelectedClipsAndNamesTheMeasuredWinner)
{
    auto panel = open();
    QPushButton* analyze = panel->findChild<QPushButton*>(QStringLiteral("compareAnalyze"));
    EXPECT_FALSE(analyze->isEnabled());
    EXPECT_EQ(analyze->toolTip(), QStringLiteral("Select two clips and tap Analyze"));
    renderToGallery(panel.get(), QStringLiteral("comparative-empty"));

    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b")});
    panel->syncNow();
    ASSERT_TRUE(analyze->isEnabled());
    analyze->click();
    while (panel->comparison().isAnalyzing())
        QCoreApplication::processEvents();
    panel->syncNow();
    ASSERT_TRUE(panel->comparison().analyzed());
    // The selection is a set and has no order, yet Take 1 has to land on side A; it is the earlier
    // clip on the timeline.
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("compareNameA"))->text(), QStringLiteral("Take 1 — Interview"));
    const auto winner = panel->findChild<QLabel*>(QStringLiteral("winnerText"));
    ASSERT_TRUE(winner);
    EXPECT_EQ(winner->text(), QStringLiteral("Winner: Take 1 — Interview"));
    EXPECT_EQ(panel->findChildren<QWidget*>(QStringLiteral("metricRow")).size(), 6);
    renderToGallery(panel.get(), QStringLiteral("comparative-winner"));

    // Both clips are still selected from the analysis, so clearing the selection first shows that
    // useWinner itself selects a.
    store->setSelectedClipIDs({});
    panel->findChild<QPushButton*>(QStringLiteral("useWinner"))->click();
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{QStringLiteral("a")});
    panel->findChild<QPushButton*>(QStringLiteral("compareSwap"))->click();
    panel->syncNow();
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("compareNameA"))->text(), QStringLiteral("Take 2 — Interview"));
}

TEST_F(ComparativeAnalysisPanel, CloseScoresShowAResultWithoutAWinner)
{
    // Equal lengths, sound, warmth and reports: nothing between them.
    Timeline t = *store->currentTimeline();
    t.primaryStoryline[1].durationFrames = 90;
    store->replaceTimeline(t);
    PerceptionGraph g = *store->analysis().perceptionGraph();
    // Copying the whole shot evens out sound and warmth but also brings frames 0 to 90 along, so
    // start and end are set again to b's new span, 90 to 180.
    g.shots[1] = g.shots[0];
    g.shots[1].startFrame = 90;
    g.shots[1].endFrame = 180;
    store->analysis().setPerceptionGraph(g);
    auto reports = store->analysis().clipQualityReports();
    reports[QStringLiteral("b")].sharpness = 0.3;
    store->analysis().setClipQualityReports(reports);
    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b")});
    auto panel = open();
    ASSERT_TRUE(panel->comparison().analyze());
    while (panel->comparison().isAnalyzing())
        QCoreApplication::processEvents();
    panel->syncNow();
    // With nothing to tell the clips apart the label does not exist at all, so the check is for a
    // null pointer and not for empty text.
    EXPECT_FALSE(panel->findChild<QLabel*>(QStringLiteral("winnerText")));
    renderToGallery(panel.get(), QStringLiteral("comparative-result"));
}

} // namespace
