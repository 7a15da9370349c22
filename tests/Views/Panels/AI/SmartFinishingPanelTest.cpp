#include "Core/Engine/Analysis/StylePreset.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/AI/SmartFinishing/ORYNSmartFinishingQuickPanel.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class SmartFinishingPanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        test::StoreTest::SetUp();
        OrynSymbols::installTheme();
    }
    ORYNSmartFinishingQuickPanel::CommandSink recorder()
    {
        return [this](const QString& command) { sent.append(command); };
    }
    QStringList sent;
};

TEST_F(SmartFinishingPanel, ErraticSpreadIsStrictlyAboveSixTenthsOfTheAverage)
{
    struct Case {
        double average, deviation;
        bool erratic;
    };
    for (const Case& c : {Case{10, 6, false}, Case{10, 6.0001, true}, Case{0, 0, false}, Case{4, 1, false}}) {
        PacingAnalysis report;
        report.averageDurationSeconds = c.average;
        report.standardDeviation = c.deviation;
        EXPECT_EQ(ORYNSmartFinishingQuickPanel::isErratic(report), c.erratic) << c.average << " " << c.deviation;
    }
}

TEST_F(SmartFinishingPanel, WithoutATimelineTheChipsAndVariantsStillShow)
{
    auto store = makeStore(std::nullopt);
    ORYNSmartFinishingQuickPanel panel(*store, recorder());
    panel.resize(400, 200);
    panel.show();
    EXPECT_FALSE(panel.pacingRow()->isVisibleTo(&panel));
    ASSERT_EQ(panel.styleChips().size(), 3);
    panel.variantsButton()->click();
    EXPECT_EQ(sent, QStringList{QStringLiteral("generate variants")});
}

// An erratic storyline offers "Tighten"; chips send their style's name and keep the
// last one clicked highlighted.
TEST_F(SmartFinishingPanel, AnErraticTimelineOffersTighteningAndChipsSendTheirStyles)
{
    auto store = makeStore(
        test::project({test::timeline(QStringLiteral("T"),
                                      {test::clip(QStringLiteral("a"), 0, 30), test::clip(QStringLiteral("b"), 30, 30),
                                       test::clip(QStringLiteral("c"), 60, 300)})}));
    ORYNSmartFinishingQuickPanel panel(*store, recorder());
    panel.resize(400, 200);
    panel.show();
    ASSERT_TRUE(panel.pacingReport());
    ASSERT_TRUE(panel.pacingRow()->isVisibleTo(&panel));
    EXPECT_EQ(panel.pacingLabel()->text(), QStringLiteral("Pacing: Erratic"));
    EXPECT_EQ(panel.averageLabel()->text(), QStringLiteral("avg 4.0s"));
    ASSERT_TRUE(panel.tightenButton()->isVisibleTo(&panel));
    EXPECT_EQ(panel.tightenButton()->text(),
              QStringLiteral("Tighten ") + CountText::of(panel.pacingReport()->tightCandidateClipIDs.size(), u"clip"));
    test::renderToGallery(&panel, QStringLiteral("smart-finishing-erratic"));
    panel.tightenButton()->click();

    const QList<StylePreset>& catalog = StylePreset::catalog();
    panel.styleChips().at(0)->click();
    panel.styleChips().at(1)->click();
    panel.styleChips().at(1)->click();
    EXPECT_EQ(sent,
              (QStringList{QStringLiteral("tighten pacing"), QStringLiteral("apply style ") + catalog.at(0).name,
                           QStringLiteral("apply style ") + catalog.at(1).name,
                           QStringLiteral("apply style ") + catalog.at(1).name}));
    EXPECT_EQ(panel.selectedStyleID(), catalog.at(1).id);
    test::renderToGallery(&panel, QStringLiteral("smart-finishing-style-chosen"));
}

TEST_F(SmartFinishingPanel, AnEvenTimelineIsSteadyAndWithoutAHandlerNothingIsOffered)
{
    auto store = makeStore(
        test::project({test::timeline(QStringLiteral("T"),
                                      {test::clip(QStringLiteral("a"), 0, 90), test::clip(QStringLiteral("b"), 90, 90),
                                       test::clip(QStringLiteral("c"), 180, 90)})}));
    ORYNSmartFinishingQuickPanel panel(*store, {});
    panel.resize(400, 200);
    panel.show();
    EXPECT_NE(panel.pacingLabel()->text(), QStringLiteral("Pacing: Erratic"));
    EXPECT_FALSE(panel.tightenButton()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.variantsButton()->isEnabled());
    EXPECT_FALSE(panel.styleChips().first()->isEnabled());
    test::renderToGallery(&panel, QStringLiteral("smart-finishing-steady"));
}

} // namespace
} // namespace oryn
