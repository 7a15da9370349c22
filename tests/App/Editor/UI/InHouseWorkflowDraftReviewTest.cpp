// The AI draft review panel as the window builds it: Apply hands the accepted
// operations to the window's draft step, which applies exactly those, in plan
// order, as one undo step; Reject drops the draft.

#include "../AICommands/InHouseWorkflowFixture.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/AICommands/InHouseDraftDecisions.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/AnalysisResults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/AI/DraftReview/ORYNAIDraftReviewPanel.h"

#include <QDir>
#include <QPushButton>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class InHouseWorkflowDraftReview : public test::InHouseWorkflowTest {
protected:
    InHouseDraftDecisions& decisions = InHouseDraftDecisions::of(InHouseWorkflowRouter::of(router));
    QSignalSpy decided{&decisions, &InHouseDraftDecisions::pendingDraftDecided};
    int closes = 0;

    std::unique_ptr<ORYNAIDraftReviewPanel> build()
    {
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        EXPECT_TRUE(registry.hasFactory(u"showAIDraftReviewPanel"_s));
        PanelContext context{store(), scheduler, jobs, u"showAIDraftReviewPanel"_s, [this] { ++closes; }, {}, nullptr};
        auto* panel = qobject_cast<ORYNAIDraftReviewPanel*>(registry.build(context));
        EXPECT_NE(panel, nullptr);
        return std::unique_ptr<ORYNAIDraftReviewPanel>(panel);
    }

    void offer()
    {
        AIEditPlan plan;
        plan.id = u"d"_s;
        plan.title = u"Reviewed Draft"_s;
        for (int i = 1; i <= 4; ++i)
            plan.operations.append(AddMarkerOperation{QString::number(i), i * 10, u"Marker %1"_s.arg(i), {}});
        store().analysis().setPendingAIDraft(plan);
    }
};

TEST_F(InHouseWorkflowDraftReview, ApplyRunsTheAcceptedOperationsInPlanOrderAsOneStep)
{
    OrynSymbols::installTheme();
    open({clip(u"a"_s, 0, 90)});
    offer();
    std::unique_ptr<ORYNAIDraftReviewPanel> panel = build();
    panel->toggleSkip(1);
    panel->show();
    const QString out = test::fixtureCacheDir() + u"/renders"_s;
    QDir().mkpath(out);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u"/in-house-draft-review@1x.png"_s, 1.0));
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u"/in-house-draft-review@2x.png"_s, 2.0));
    ASSERT_TRUE(panel->applyButton()->isEnabled());
    panel->applyButton()->click();
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(waitForCount(decided, 1));
    QStringList names;
    for (const Marker& m : timeline().markers)
        names.append(m.name);
    EXPECT_EQ(names, (QStringList{u"Marker 1"_s, u"Marker 3"_s, u"Marker 4"_s}));
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStep(), u"Reviewed Draft"_s);
}

TEST_F(InHouseWorkflowDraftReview, RejectDropsTheDraftAndChangesNothing)
{
    open({clip(u"a"_s, 0, 90)});
    offer();
    std::unique_ptr<ORYNAIDraftReviewPanel> panel = build();
    panel->rejectButton()->click();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(store().analysis().pendingAIDraft());
    EXPECT_TRUE(timeline().markers.isEmpty());
    EXPECT_EQ(steps(), 0);
}

} // namespace
} // namespace oryn
