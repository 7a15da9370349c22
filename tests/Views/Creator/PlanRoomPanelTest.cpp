/*
 * Drives the Plan Room panel through its buttons and checks both the widgets and the AIPlanRoom
 * model behind them. The fixture owns one room and one brief store over a temporary defaults file,
 * and a panel, a dashboard or a sidebar is built over them in turn. Clicks change the room,
 * settle() lets the widgets catch up, and the rows and badges are then read back by object name.
 * Because the plan lives in the room, it outlasts the panels that show it.
 */
#include "Core/Activity/ActivityCenter.h"
#include "Creator/AIPlanRoom.h"
#include "Creator/CreatorBriefStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/Presentation.h"
#include "Views/Creator/CreatorOSDashboard.h"
#include "Views/Creator/PlanRoom/ORYNPlanRoomPanel.h"
#include "Views/Creator/PlanRoom/PlanCardRow.h"
#include "Views/Editor/Browser/ORYNSidebar.h"
#include "Views/GalleryRender.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// Searches all descendants and returns null when nothing matches, which some tests use to check
// that a button is gone.
template <class W>
W* child(QWidget* parent, const char* name)
{
    return parent->findChild<W*>(QString::fromLatin1(name));
}

// The tests index this list as card order, so rows(panel)[0] is taken to show room.cards()[0].
QList<PlanCardRow*> rows(QWidget* panel)
{
    return panel->findChildren<PlanCardRow*>();
}

// Members are initialised in the order they are declared: the defaults need the directory's path
// and the brief store needs the defaults, so that order must stay.
class PlanRoomPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        ActivityCenter::setShared(&activity);
    }
    // TearDown runs before the members are destroyed, so the shared pointer is cleared while
    // activity still exists.
    void TearDown() override { ActivityCenter::setShared(nullptr); }
    static void settle()
    {
        // The second pass gives a turn to work that the first pass only scheduled.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    ActivityCenter activity;
    CreatorBriefStore briefs{defaults};
    AIPlanRoom room;
};

TEST_F(PlanRoomPanel, EmptyRoomGeneratesThroughTheBriefLab)
{
    // No brief is stored for T1 yet, so rendering the panel leaves the room without cards.
    ORYNPlanRoomPanel panel(room, briefs, QStringLiteral("T1"));
    panel.setFixedSize(440, 560);
    test::renderToGallery(&panel, QStringLiteral("plan-room-empty"));
    EXPECT_TRUE(room.cards().isEmpty());
    EXPECT_FALSE(child<QLabel>(&panel, "approvedBadge")->isVisible());
    EXPECT_FALSE(child<QToolButton>(&panel, "clearPlan")->isVisible());

    child<QPushButton>(&panel, "generateFromBrief")->click();
    settle();
    ASSERT_TRUE(panel.briefSheet().isShowing());
    QWidget* sheet = panel.briefSheet().sheet();
    QTest::mouseClick(child<QPushButton>(sheet, "briefLabClose"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(panel.briefSheet().isShowing());
    EXPECT_TRUE(room.cards().isEmpty()) << "closing the Brief Lab changes nothing";

    // Regenerate also leads to the Brief Lab here, since closing it the first time stored no
    // brief.
    child<QToolButton>(&panel, "regeneratePlan")->click();
    settle();
    sheet = panel.briefSheet().sheet();
    ASSERT_NE(sheet, nullptr);
    child<QPlainTextEdit>(sheet, "briefRawIdea")->setPlainText(QStringLiteral("A tour of the studio"));
    // Save is reached after two Next clicks: the idea is typed on the first step and the brief is
    // saved on the third.
    child<QPushButton>(sheet, "briefLabNext")->click();
    child<QPushButton>(sheet, "briefLabNext")->click();
    child<QPushButton>(sheet, "briefLabSave")->click();
    settle();
    EXPECT_FALSE(panel.briefSheet().isShowing()) << "saving closes the sheet";
    // The brief is saved under the key plan-room, although the panel was made for T1.
    EXPECT_TRUE(briefs.brief(QStringLiteral("plan-room")));
    EXPECT_EQ(room.cards().size(), 6);
    // Brings the rows in line with the room at once, so that they can be counted against its six
    // cards.
    panel.syncNow();
    EXPECT_EQ(rows(&panel).size(), 6);
}

TEST_F(PlanRoomPanel, ShowsTheOpenProjectsPlanAndReviewsIt)
{
    CreatorBrief mine;
    mine.durationSeconds = 60;
    mine.platform = BriefPlatform::youtubeShort;
    ASSERT_TRUE(briefs.save(mine, QStringLiteral("T1")));
    // Saved second and with another length, so a panel that picked the latest brief would show 100
    // seconds instead of 60.
    CreatorBrief later = mine;
    later.durationSeconds = 100;
    ASSERT_TRUE(briefs.save(later, QStringLiteral("zz-later")));

    // Held by pointer so that the test can destroy this panel midway and open a second one over
    // the same room.
    auto panel = std::make_unique<ORYNPlanRoomPanel>(room, briefs, QStringLiteral("T1"));
    panel->setFixedSize(440, 560);
    test::renderToGallery(panel.get(), QStringLiteral("plan-room-six-cards"));
    ASSERT_EQ(room.cards().size(), 6) << "a stored brief makes a plan without a click";
    EXPECT_EQ(room.cards()[0].durationHint, 60.0) << "the open project's brief, not the latest";
    auto list = rows(panel.get());
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(child<QLabel>(list[5], "kindBadge")->text(), QStringLiteral("B-ROLL"));
    EXPECT_EQ(child<QLabel>(list[5], "phaseBadge")->text(), QStringLiteral("P3"));
    EXPECT_EQ(child<QLabel>(panel.get(), "approvedBadge")->text(), QStringLiteral("0/6"));

    child<QPushButton>(list[0], "approveCard")->click();
    settle();
    // The rows are looked up again after each click, so that no row pointer from before the update
    // is used.
    child<QPushButton>(rows(panel.get())[2], "approveCard")->click();
    settle();
    child<QPushButton>(rows(panel.get())[3], "rejectCard")->click();
    settle();
    list = rows(panel.get());
    // Two approvals and one rejection give 2/6: a rejected card stays in the total but does not
    // count as approved.
    EXPECT_EQ(child<QLabel>(panel.get(), "approvedBadge")->text(), QStringLiteral("2/6"));
    EXPECT_EQ(child<QPushButton>(list[0], "approveCard"), nullptr);
    EXPECT_NE(child<QWidget>(list[0], "status-Approved"), nullptr);
    EXPECT_NE(child<QWidget>(list[3], "status-Rejected"), nullptr);
    // The card that was not reviewed still offers its approve button.
    EXPECT_NE(child<QPushButton>(list[1], "approveCard"), nullptr);
    test::renderToGallery(panel.get(), QStringLiteral("plan-room-reviewed"));

    // Another copy over the same room (the sidebar's, the dashboard's) keeps the plan.
    panel.reset();
    ORYNPlanRoomPanel again(room, briefs, QStringLiteral("T1"));
    again.setFixedSize(440, 560);
    test::renderToGallery(&again, QStringLiteral("plan-room-again"));
    EXPECT_EQ(room.approvedCount(), 2);
    EXPECT_EQ(child<QLabel>(&again, "approvedBadge")->text(), QStringLiteral("2/6"));

    // Clearing has to last: the T1 brief is still stored, yet the open panel must not make a new
    // plan from it.
    child<QToolButton>(&again, "clearPlan")->click();
    settle();
    EXPECT_TRUE(room.cards().isEmpty());
    EXPECT_TRUE(rows(&again).isEmpty());
    EXPECT_FALSE(child<QLabel>(&again, "approvedBadge")->isVisible());
    EXPECT_FALSE(child<QToolButton>(&again, "clearPlan")->isVisible());
}

// The dashboard counts the shared plan and opens the same room in a sheet.
TEST_F(PlanRoomPanel, DashboardShowsAndOpensTheSharedPlan)
{
    // The dashboard is not handed the room directly, so the room is made the shared one before the
    // screen is built.
    AIPlanRoom::setShared(&room);
    CreatorBrief brief;
    brief.durationSeconds = 60;
    room.generateFromBrief(brief);
    room.approve(room.cards()[0].id);
    // Declared outside the block so that the clock outlives the screen that is given it.
    FakeScheduler clock;
    {
        CreatorOSDashboardLinks links;
        links.makePlanRoom = [this](QWidget* parent) -> QWidget* {
            // The new panel is handed to its Qt parent, which deletes it.
            return new ORYNPlanRoomPanel(room, briefs, QStringLiteral("dashboard"), parent);
        };
        CreatorOSDashboard screen(std::move(links), briefs, clock);
        screen.resize(900, 760);
        test::renderToGallery(&screen, QStringLiteral("plan-room-dashboard"));
        EXPECT_EQ(child<QLabel>(&screen, "planTitle")->text(), QStringLiteral("Plan: 1/6 approved"));
        // Six cards less the one approved above leaves five to review.
        EXPECT_EQ(child<QLabel>(&screen, "planDetail")->text(), QStringLiteral("5 cards awaiting your review"));
        child<QPushButton>(&screen, "viewPlan")->click();
        settle();
        QWidget* sheet = screen.planRoomSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_GE(sheet->width(), 520);
        EXPECT_GE(sheet->height(), 500);
        EXPECT_EQ(rows(sheet).size(), 6);
        test::renderToGallery(&screen, QStringLiteral("plan-room-dashboard-sheet"));
        // Approving inside the sheet must also move the count on the dashboard behind it, from 1/6
        // to 2/6.
        child<QPushButton>(rows(sheet)[1], "approveCard")->click();
        settle();
        EXPECT_EQ(child<QLabel>(&screen, "planTitle")->text(), QStringLiteral("Plan: 2/6 approved"));
    }
    // Cleared after the block has destroyed the screen and before the fixture destroys the room.
    AIPlanRoom::setShared(nullptr);
}

// The sidebar's AI Plan Room section shows the same room in place of its groups.
TEST_F(PlanRoomPanel, SidebarSectionShowsTheSharedPlan)
{
    CreatorBrief brief;
    brief.durationSeconds = 30;
    room.generateFromBrief(brief);
    // The bindings below capture section and filter by reference, so both are declared before the
    // sidebar and outlive it.
    ORYNSidebarSection section = ORYNSidebarSection::aiPlanRoom;
    QString filter;
    SidebarCallbacks callbacks;
    callbacks.makePlanRoom = [this](QWidget* parent) -> QWidget* {
        // No project is named here; the six rows come from the plan already in the room.
        return new ORYNPlanRoomPanel(room, briefs, QString(), parent);
    };
    ORYNSidebar sidebar(
        Binding<ORYNSidebarSection>{[&] { return section; }, [&](ORYNSidebarSection s) { section = s; }},
        Binding<QString>{[&] { return filter; }, [&](const QString& f) { filter = f; }}, nullptr, std::move(callbacks));
    sidebar.resize(260, 900);
    sidebar.flush();
    test::renderToGallery(&sidebar, QStringLiteral("plan-room-sidebar"));
    QWidget* shown = child<QWidget>(&sidebar, "sidebarPlanRoom");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(rows(shown).size(), 6);
    EXPECT_TRUE(sidebar.groups().isEmpty());
}

} // namespace
