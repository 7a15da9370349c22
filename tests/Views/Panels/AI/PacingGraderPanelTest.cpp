/*
 * Drives the pacing grader through its own widgets: pick a profile, click analyze, wait for the
 * store to finish, then read the page, figures and zones. The tests share one helper for the click
 * and the wait, because results are only meaningful once the store has stopped analyzing.
 */
#include "AI/Pacing/PacingGraderStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/AI/PacingGrader/ORYNPacingGraderPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class PacingGraderPanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        test::StoreTest::SetUp();
        OrynSymbols::installTheme();
    }
    // The spy is connected before the click so that a change emitted during the click is not lost.
    // The loop tests isAnalyzing again after each signal, since one change need not be the last.
    // If nothing is running after the click, it returns at once. A wait of ten minutes without a
    // signal fails the test.
    static void analyze(ORYNPacingGraderPanel& panel)
    {
        QSignalSpy spy(&panel.pacingStore(), &PacingGraderStore::changed);
        panel.analyzeButton()->click();
        while (panel.pacingStore().isAnalyzing())
            ASSERT_TRUE(spy.wait(600'000));
    }
};

TEST_F(PacingGraderPanel, WithoutATimelineAnalyzeLeavesTheEmptyState)
{
    auto store = makeStore(std::nullopt);
    ORYNPacingGraderPanel panel(*store);
    panel.resize(400, 500);
    // Page 2 is the empty state and page 1, checked in the next test, holds the analysis.
    EXPECT_EQ(panel.shownPage(), 2);
    EXPECT_EQ(panel.profilePicker()->count(), 8);
    EXPECT_EQ(panel.profilePicker()->itemText(0), QStringLiteral("Adventure Documentary"));
    // The preselected profile is not the first entry, so the default does not come from the list
    // order.
    EXPECT_EQ(panel.profilePicker()->currentText(), QStringLiteral("Clean Tech Review"));
    test::renderToGallery(&panel, QStringLiteral("pacing-grader-empty"));
    analyze(panel);
    EXPECT_EQ(panel.shownPage(), 2);
}

// The figures, bars and zones follow the analysis; a new profile waits for the next one.
TEST_F(PacingGraderPanel, AnalysisShowsFiguresAndZonesAgainstTheChosenProfile)
{
    QList<Clip> clips;
    for (qint64 i = 0; i < 12; ++i)
        clips.append(test::clip(QStringLiteral("c%1").arg(i), i * 240, 240));
    auto store = makeStore(test::project({test::timeline(QStringLiteral("T"), clips)}));
    ORYNPacingGraderPanel panel(*store);
    panel.resize(400, 500);
    analyze(panel);
    ASSERT_EQ(panel.shownPage(), 1);
    // 12 cuts over 97 s: zones of 0–30, 30–60, 60–90, 90–97 s.
    const QList<QLabel*> stats = panel.statValues();
    ASSERT_EQ(stats.size(), 4);
    EXPECT_EQ(stats.at(1)->text(), QStringLiteral("6.0/min"));
    EXPECT_EQ(panel.targetLabel()->text(), QStringLiteral("6.0 cuts/min"));
    const QList<QStringList> zones = panel.zoneTexts();
    ASSERT_EQ(zones.size(), 4);
    // Clips start every 8 s, so the starts at 0, 8, 16 and 24 s fall in this zone: 4 in half a
    // minute is 8.0 per minute. That still counts as on target against 6.0.
    EXPECT_EQ(zones.first(),
              (QStringList{QStringLiteral("0–30s"), QStringLiteral("8.0 c/m"), QStringLiteral("On Target")}));
    EXPECT_EQ(zones.last().first(), QStringLiteral("90–97s"));
    test::renderToGallery(&panel, QStringLiteral("pacing-grader-analysed"));

    panel.profilePicker()->setCurrentText(QStringLiteral("High-Energy Challenge"));
    EXPECT_EQ(panel.pacingStore().selectedProfile(), QStringLiteral("High-Energy Challenge"));
    EXPECT_EQ(panel.targetLabel()->text(), QStringLiteral("6.0 cuts/min"));
    analyze(panel);
    EXPECT_EQ(panel.targetLabel()->text(), QStringLiteral("9.0 cuts/min"));
    // The same clips are on target against 9.0 too, so the tolerance reaches at least 2 above one
    // target and 1 below the other.
    EXPECT_EQ(panel.zoneTexts().first().last(), QStringLiteral("On Target"));
}

} // namespace
} // namespace oryn
