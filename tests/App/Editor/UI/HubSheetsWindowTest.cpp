#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/Editor/UI/EditorToolbarZone.h"
#include "App/Editor/UI/ORYNAICommandBar.h"
#include "App/Editor/UI/ORYNToolbar.h"
#include "App/HubFeatures/UI/ORYNActivityCenter.h"
#include "App/HubFeatures/UI/ORYNApprovalInbox.h"
#include "App/HubFeatures/UI/ORYNQuickActionFAB.h"
#include "App/HubFeatures/UI/ORYNUniversalSearch.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Core/Store/EditorStore.h"
#include "EditorLayoutTestFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace oryn {
namespace {

/// The hub's sheets in a real editor window, over a register and log of the test's own.
class HubSheetsWindowTest : public test::EditorLayoutTest {
protected:
    ActivityCenter activity;
    std::unique_ptr<ApprovalCenter> approvals;

    HubSheetsWindowTest()
    {
        ApprovalCenterDependencies deps;
        deps.defaults = &defaults;
        deps.activity = &activity;
        approvals = std::make_unique<ApprovalCenter>(std::move(deps));
        ApprovalCenter::setShared(approvals.get());
        ActivityCenter::setShared(&activity);
    }
    ~HubSheetsWindowTest() override
    {
        window.reset();
        ApprovalCenter::setShared(nullptr);
        ActivityCenter::setShared(nullptr);
    }

    void openEditor()
    {
        openWindow(mediaProject(3), QSize(1200, 760));
        ASSERT_TRUE(waitForOpen());
        QApplication::setActiveWindow(window.get());
        session->updateWindowState([](EditorWindowState& w) { w.emptyStateOverlayDismissed = true; });
    }

    template <class Sheet>
    Sheet* presented(const char* flag)
    {
        window->syncNow();
        return qobject_cast<Sheet*>(window->presentedSheet(QString::fromLatin1(flag)));
    }
};

TEST_F(HubSheetsWindowTest, TheBellOpensTheInboxAndTheSheetsCloseThemselves)
{
    openEditor();
    auto* bell = qobject_cast<QAbstractButton*>(window->toolbarZone()->toolbar()->approvalBell());
    ASSERT_NE(bell, nullptr);
    EXPECT_TRUE(bell->isEnabled());
    bell->click();
    auto* inbox = presented<ORYNApprovalInbox>("showApprovalInbox");
    ASSERT_NE(inbox, nullptr);
    inbox->closeButton()->click();
    EXPECT_FALSE(session->windowState().showApprovalInbox);

    activity.clear();
    activity.log(ActivityEntry::Kind::timelineEdit, QStringLiteral("Blade"), {});
    session->updateWindowState([](EditorWindowState& w) { w.showActivityCenter = true; });
    auto* center = presented<ORYNActivityCenter>("showActivityCenter");
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->rowCount(), 1);
    center->closeButton()->click();
    EXPECT_FALSE(session->windowState().showActivityCenter);
}

TEST_F(HubSheetsWindowTest, ASearchHitClosesTheSheetAndSelectsOrSeeks)
{
    openEditor();
    session->updateWindowState([](EditorWindowState& w) { w.showUniversalSearch = true; });
    auto* search = presented<ORYNUniversalSearch>("showUniversalSearch");
    ASSERT_NE(search, nullptr);
    search->queryField()->setText(QStringLiteral("blue hour video · layer"));
    ASSERT_EQ(search->resultCount(), 1);
    QTest::keyClick(search->queryField(), Qt::Key_Return);
    EXPECT_FALSE(session->windowState().showUniversalSearch);
    EXPECT_EQ(session->store().selectedClipIDs(), QSet<QString>{QStringLiteral("clip1")});

    // A command for the typed-command router says so when the window has none.
    session->updateWindowState([](EditorWindowState& w) { w.showUniversalSearch = true; });
    search = presented<ORYNUniversalSearch>("showUniversalSearch");
    ASSERT_NE(search, nullptr);
    search->queryField()->setText(QStringLiteral("clean dialogue"));
    search->activateSelected();
    ASSERT_TRUE(session->workspaceStatus().has_value());
    EXPECT_EQ(session->workspaceStatus()->message,
              QStringLiteral("\"clean dialogue\" was not run: typed AI commands are not available in this window."));
}

TEST_F(HubSheetsWindowTest, TheQuickActionButtonSitsAtTheCommandBarsEndAndSendsItsCommand)
{
    openEditor();
    auto* fab = window->findChild<ORYNQuickActionFAB*>();
    ASSERT_NE(fab, nullptr);
    const QWidget* bar = window->timelineZone()->commandBar();
    const QRect row(bar->mapTo(window.get(), QPoint(0, 0)), bar->size());
    EXPECT_TRUE(row.contains(fab->geometry())) << fab->geometry().x() << "," << fab->geometry().y();
    const int bottom = fab->geometry().bottom();
    activity.clear(); // opening the window logged its layout: start from nothing counted
    fab->mainButton()->click();
    ASSERT_EQ(fab->rows().size(), 6);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(fab->geometry().bottom(), bottom); // it unfolds upwards
    EXPECT_GT(fab->height(), 6 * 36);
    fab->rows().last()->click(); // Export, with no export command bound here
    ASSERT_TRUE(session->workspaceStatus().has_value());
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Export is not available right now."));
}

} // namespace
} // namespace oryn
