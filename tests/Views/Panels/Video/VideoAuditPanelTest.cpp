// The video audit panel over a real editor store: a run lists the current
// timeline's findings, filters and resolving follow the store, and the panel is
// rendered empty and with findings.
#include "Core/Store/StoreFixtures.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Video/VideoAuditStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/VideoAudit/ORYNVideoAuditPanel.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

// Holds the job registry the panels run on and the folder the images go to. The panel itself is
// built in each test after its store, since it keeps working on both while the test reads it.
class VideoAuditPanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The default locale is process-wide and read when a QLocale is created, so it is set
        // before a panel exists. The expected texts below are compared letter by letter in
        // English.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        OrynSymbols::installTheme();
        out = test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
    }
    void TearDown() override
    {
        // The registry is shut down before the base fixture is torn down, so that the base is
        // still whole while jobs come to an end.
        jobs.shutdown();
        QLocale::setDefault(QLocale::c());
        StoreTest::TearDown();
    }
    // The ASSERT leaves this helper and not the calling test, which goes on after a window that
    // never got exposed. The panel stays shown afterwards.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Rows added to a shown list appear on the next turn of the event loop.
        QCoreApplication::processEvents();
        // Delivers the layout requests still queued for any widget, so the image shows the settled
        // layout and not the one before the last rows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }
    // The spy exists before the click, so no change is lost between them. A run may report several
    // changes, hence the loop on isRunning(). Each wait lasts up to 600,000 ms, ten minutes; a
    // timeout fails and returns before the final sync.
    void runAndWait(ORYNVideoAuditPanel& panel)
    {
        QSignalSpy changed(&panel.auditStore(), &VideoAuditStore::changed);
        panel.findChild<QPushButton*>(u"runAuditButton"_s)->click();
        while (panel.auditStore().isRunning())
            ASSERT_TRUE(changed.wait(600'000));
        panel.syncNow();
    }
    QString text(QWidget& panel, const QString& name) { return panel.findChild<QLabel*>(name)->text(); }
    // Returns the titles in child order and does not ask for visibility, so comparing the list
    // checks the order of the rows as well as their texts.
    QStringList rowTitles(QWidget& panel)
    {
        QStringList titles;
        for (QLabel* l : panel.findChildren<QLabel*>(u"issueTitle"_s))
            titles.append(l->text());
        return titles;
    }

    JobRegistry jobs{1};
    QString out;
};

TEST_F(VideoAuditPanel, RunsOverTheCurrentTimelineAndResolvesFindings)
{
    // The path leads to no file, which gives the "Missing media" finding for the clip that refers
    // to this asset.
    MediaAsset gone;
    gone.id = u"m"_s;
    gone.name = u"Harbour.mov"_s;
    gone.filePath = u"/nonexistent/oryn-audit/Harbour.mov"_s;
    Clip a = test::clip(u"Opening"_s, 0, 720);
    a.assetId = u"m"_s;
    // One clip, two findings: 3 frames at 29.97 fps are about 0.1 s, so it is very short, and it
    // is disabled too.
    Clip b = test::clip(u"Sliver"_s, 720, 3);
    b.disabled = true;
    Timeline t = test::timeline(u"T1"_s, {a, test::clip(u"g"_s, 723, 30, NLEClipType::gap), b});
    // The rate turns frames into the seconds of the title: 720 / 29.97 is about 24.02, shown as
    // "24s".
    t.frameRate = 29.97;
    Project p = test::project({t});
    p.mediaAssets = {gone};
    auto store = makeStore(p);
    // A graph built for another timeline lends it no scores.
    PerceptionGraph other;
    other.timelineID = u"T-other"_s;
    // Lower than the 0.25 that the next test sees reported, so scores taken from the wrong graph
    // would add rows to the exact list below.
    other.quality.audioScore = 0.1;
    other.quality.pacingScore = 0.1;
    store->analysis().setPerceptionGraph(other);

    ORYNVideoAuditPanel panel(*store, jobs);
    panel.syncNow();
    // The panel is not shown yet, so isVisible() would be false for each child. isVisibleTo()
    // tells whether the child would appear once the panel does.
    EXPECT_TRUE(panel.findChild<QWidget*>(u"auditEmptyState"_s)->isVisibleTo(&panel));
    EXPECT_EQ(text(panel, u"issueCount"_s), u"0 issues"_s);
    EXPECT_FALSE(panel.findChild<QPushButton*>(u"resolveAllButton"_s)->isVisibleTo(&panel));
    render(&panel, u"video-audit-empty"_s);

    runAndWait(panel);
    EXPECT_FALSE(panel.findChild<QWidget*>(u"auditEmptyState"_s)->isVisibleTo(&panel));
    // The order counts: the error comes first, and the resolve step below clicks the first button
    // and expects the error count to fall from 1 to 0.
    EXPECT_EQ(rowTitles(panel),
              QStringList({u"Missing media: Harbour.mov"_s, u"1 gap clip in primary storyline"_s,
                           u"Long hold: Opening (24s)"_s, u"Very short clip: Sliver"_s, u"1 disabled clip"_s}));
    EXPECT_EQ(text(panel, u"auditStatus"_s), u"Audit complete — 1 error, 2 warnings"_s);
    EXPECT_EQ(text(panel, u"errorCount"_s), u"1"_s);
    EXPECT_EQ(text(panel, u"warningCount"_s), u"2"_s);
    EXPECT_EQ(text(panel, u"infoCount"_s), u"2"_s);
    EXPECT_EQ(text(panel, u"issueCount"_s), u"5 issues"_s);
    EXPECT_TRUE(panel.findChild<QLabel*>(u"lastRunTime"_s)->isVisibleTo(&panel));
    render(&panel, u"video-audit-findings"_s);

    // Resolving the error hides it and lowers its chip; shown resolved, it loses its button.
    panel.findChildren<QPushButton*>(u"resolveIssueButton"_s).first()->click();
    panel.syncNow();
    EXPECT_EQ(text(panel, u"errorCount"_s), u"0"_s);
    EXPECT_EQ(text(panel, u"issueCount"_s), u"4 issues"_s);
    EXPECT_EQ(text(panel, u"auditStatus"_s), u"Issue resolved"_s);
    panel.findChild<QPushButton*>(u"showResolvedToggle"_s)->click();
    panel.syncNow();
    EXPECT_TRUE(panel.auditStore().showResolved());
    EXPECT_EQ(text(panel, u"issueCount"_s), u"5 issues"_s);
    // Five rows are listed again, but the resolved one has no button: 5 - 1 = 4.
    EXPECT_EQ(panel.findChildren<QPushButton*>(u"resolveIssueButton"_s).size(), 4);
    EXPECT_TRUE(panel.findChildren<QLabel*>(u"issueTitle"_s).first()->font().strikeOut());
    render(&panel, u"video-audit-resolved"_s);

    // The filter chips, "Color" always empty.
    const auto chips = panel.findChildren<QPushButton*>(u"filterChip"_s);
    // The chips are picked by position, so the count is asserted before indexing up to 5.
    ASSERT_EQ(chips.size(), 6);
    chips[1]->click();
    panel.syncNow();
    EXPECT_EQ(text(panel, u"issueCount"_s), u"0 issues"_s);
    chips[5]->click();
    panel.syncNow();
    EXPECT_EQ(text(panel, u"issueCount"_s), u"1 issue"_s);

    // Clicked while the last chip still filters the list and resolved rows are shown; the button
    // must stay visible afterwards.
    panel.findChild<QPushButton*>(u"resolveAllButton"_s)->click();
    panel.syncNow();
    EXPECT_EQ(text(panel, u"auditStatus"_s), u"All issues resolved"_s);
    EXPECT_TRUE(panel.findChild<QPushButton*>(u"resolveAllButton"_s)->isVisibleTo(&panel));
}

TEST_F(VideoAuditPanel, ScoresOfTheAuditedTimelinesGraphBecomeFindingsWithoutTimecode)
{
    Clip a = test::clip(u"a"_s, 0, 30);
    auto store = makeStore(test::project({test::timeline(u"T1"_s, {a})}));
    PerceptionGraph graph;
    graph.timelineID = u"T1"_s;
    // Only the audio score is low enough to be reported, as 0.25 = 25%; the pacing score of 0.9
    // adds no row, nor does the 30-frame clip.
    graph.quality.audioScore = 0.25;
    graph.quality.pacingScore = 0.9;
    store->analysis().setPerceptionGraph(graph);
    ORYNVideoAuditPanel panel(*store, jobs);
    runAndWait(panel);
    EXPECT_EQ(rowTitles(panel), QStringList({u"Low audio quality (AI score: 25%)"_s}));
    EXPECT_TRUE(panel.findChildren<QLabel*>(u"issueTimecode"_s).isEmpty());
}

} // namespace
} // namespace oryn
