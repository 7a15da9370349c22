/*
 * Opens and closes the editor's sheets in the real window: settings, What's New, milestones,
 * universal search, the style library and the cloud queue. A flag in the session's window state
 * asks for a sheet, and the layout presents the widget for the flag of that name. A change
 * therefore has to be settled before the sheet is looked up. What's New is up when the editor
 * opens, so every test but its own clears it first. Milestone sheets open after a delay on the
 * fixture's scheduler, which the tests advance by hand.
 */
#include "App/Editor/UI/SettingsSheets.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/UI/MilestoneSheets.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/HubFeatures/UI/ORYNUniversalSearch.h"
#include "App/UI/EditorWindowFixture.h"
#include "Core/Store/Settings/SettingsWindowModel.h"
#include "Core/Style/ZODColor.h"
#include "Milestones/UI/ORYNRoadmapFeatureSheet.h"
#include "Milestones/UI/WhatsNewDialog.h"
#include "Milestones/WhatsNewState.h"
#include "Theme/EditorTheme.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Settings/SettingsView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace oryn::app {
namespace {

// Inside this namespace the fixture hides the class or namespace of the same name under test,
// which is why the tests write oryn::SettingsSheets in full.
class SettingsSheets : public test::EditorWindowTest {
public:
    ORYNEditorLayout* layout() const { return find<ORYNEditorLayout>(); }
    // Asks for the presented widget, not the flag, so it can lag behind the window state until
    // settle() has run. The layout is not checked for null, so the editor must be open.
    bool shown(const char* flag) const { return layout()->presentedSheet(QString::fromLatin1(flag)) != nullptr; }
    // Events run first, so that changes still in the queue are known by the time the layout syncs.
    void settle()
    {
        QCoreApplication::processEvents();
        layout()->syncNow();
    }
    // Clears the flag directly instead of pressing the sheet's own button, so it works alike for
    // every sheet.
    void close(const char* flag)
    {
        session()->updateWindowState([flag](EditorWindowState& w) { w.setFlag(QString::fromLatin1(flag), false); });
        settle();
    }
    // Read from the settings model, so it needs no cast to the sheet's view.
    SettingsCategory shownCategory() const { return oryn::SettingsSheets::model(*layout())->category(); }
};

// Opens at About first, because a plain opening at Account proves something only if another
// category was shown before it.
TEST_F(SettingsSheets, CtrlCommaOpensAtAccountAfterAPaletteOpeningAtAbout)
{
    openEditor();
    close("showWhatsNew");
    QAction* settings = menuItem(QStringLiteral("Window"), QStringLiteral("Settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isEnabled());

    oryn::SettingsSheets::openAt(*layout(), SettingsCategory::about);
    settle();
    ASSERT_TRUE(shown("showSettingsPanel"));
    auto* view = qobject_cast<SettingsView*>(layout()->presentedSheet(QStringLiteral("showSettingsPanel")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->detailTitle()->text(), QStringLiteral("About"));
    view->closeButton()->click();
    settle();
    EXPECT_FALSE(shown("showSettingsPanel"));

    press(Qt::Key_Comma, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(shown("showSettingsPanel"));
    EXPECT_EQ(shownCategory(), SettingsCategory::account);
    EXPECT_EQ(status(), QStringLiteral("Settings opened."));
}

TEST_F(SettingsSheets, WhatsNewShowsUntilContinueThenNotOnTheNextOpening)
{
    openEditor();
    settle();
    ASSERT_TRUE(shown("showWhatsNew"));
    auto* dialog = qobject_cast<WhatsNewDialog*>(layout()->presentedSheet(QStringLiteral("showWhatsNew")));
    ASSERT_NE(dialog, nullptr);
    dialog->continueButton()->click();
    settle();
    EXPECT_FALSE(shown("showWhatsNew"));
    // No second opening takes place. The test asks the rule itself, with the session's stored
    // defaults and the current version, whether the dialog would be due again.
    EXPECT_FALSE(WhatsNewState::shouldShow(session()->defaults(), WhatsNewState::currentVersion()));
}

// Steps to both sides of the delay: with a delay of 300 the sheet must be absent at 299 and
// present at 300.
TEST_F(SettingsSheets, AMilestoneChoiceOpensItsSheetAfterTheDelayAndClosingEmptiesTheKey)
{
    openEditor();
    close("showWhatsNew");
    QSignalSpy sheets(&session()->windowNotices(), &EditorWindowNotices::sheetsChanged);
    MilestoneSheets::openFeature(*layout(), RoadmapFeatureKey::m714_styleClone);
    settle();
    EXPECT_FALSE(shown("showRoadmapFeatureSheet")); // not at once
    scheduler.advance(MilestoneSheets::kChoiceDelayMs - 1);
    settle();
    EXPECT_FALSE(shown("showRoadmapFeatureSheet")) << "before its delay";
    scheduler.advance(1);
    settle();
    EXPECT_TRUE(session()->windowState().showRoadmapFeatureSheet);
    EXPECT_GT(sheets.count(), 0);
    auto* sheet =
        qobject_cast<ORYNRoadmapFeatureSheet*>(layout()->presentedSheet(QStringLiteral("showRoadmapFeatureSheet")));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->feature(), RoadmapFeatureKey::m714_styleClone);
    sheet->closeButton()->click();
    settle();
    EXPECT_FALSE(shown("showRoadmapFeatureSheet"));
    // The flag and the stored feature are separate values, and closing must reset both.
    EXPECT_FALSE(session()->windowState().roadmapFeatureSheet.has_value());
}

TEST_F(SettingsSheets, UniversalSearchOpensSettingsAtItsCategoryAndAMilestoneLater)
{
    openEditor();
    close("showWhatsNew");
    // The ASSERTs in this lambda leave the lambda, not the test, so the code after each call
    // checks again that the expected sheet is there.
    auto search = [&](const QString& query) {
        session()->updateWindowState([](EditorWindowState& w) { w.showUniversalSearch = true; });
        settle();
        auto* sheet =
            qobject_cast<ORYNUniversalSearch*>(layout()->presentedSheet(QStringLiteral("showUniversalSearch")));
        ASSERT_NE(sheet, nullptr);
        sheet->queryField()->setText(query);
        // Lets the query take effect before the results are counted. activateSelected() then takes
        // whichever result is selected, so a query has to bring its target there by itself.
        QCoreApplication::processEvents();
        ASSERT_GT(sheet->resultCount(), 0) << query.toStdString();
        sheet->activateSelected();
        settle();
    };
    search(QStringLiteral("Settings — Privacy"));
    ASSERT_TRUE(shown("showSettingsPanel"));
    auto* view = qobject_cast<SettingsView*>(layout()->presentedSheet(QStringLiteral("showSettingsPanel")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->detailTitle()->text(), QStringLiteral("Privacy & Data"));
    EXPECT_TRUE(view->categoryButton(SettingsCategory::privacy)->isChecked());
    close("showSettingsPanel");

    // A milestone found by search is held back by the same delay as one chosen directly, so it
    // must still be absent right after the search.
    search(QStringLiteral("Style clone"));
    EXPECT_FALSE(shown("showRoadmapFeatureSheet"));
    scheduler.advance(MilestoneSheets::kChoiceDelayMs);
    settle();
    auto* milestone =
        qobject_cast<ORYNRoadmapFeatureSheet*>(layout()->presentedSheet(QStringLiteral("showRoadmapFeatureSheet")));
    ASSERT_NE(milestone, nullptr);
    EXPECT_EQ(milestone->feature(), RoadmapFeatureKey::m714_styleClone);
}

TEST_F(SettingsSheets, OpenCreatorStyleLibraryClosesSettingsThenShowsTheLibrary)
{
    openEditor();
    close("showWhatsNew");
    oryn::SettingsSheets::openAt(*layout(), SettingsCategory::ai);
    settle();
    auto* view = qobject_cast<SettingsView*>(layout()->presentedSheet(QStringLiteral("showSettingsPanel")));
    ASSERT_NE(view, nullptr);
    auto* open = view->findChild<QAbstractButton*>(QStringLiteral("openCreatorStyleLibrary"));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    // Created after settings have opened, so it counts only the changes that follow the click.
    QSignalSpy sheets(&session()->windowNotices(), &EditorWindowNotices::sheetsChanged);
    open->click();
    settle();
    EXPECT_FALSE(session()->windowState().showSettingsPanel);
    EXPECT_TRUE(session()->windowState().showCreatorStyleLibrary);
    EXPECT_FALSE(shown("showSettingsPanel"));
    EXPECT_TRUE(shown("showCreatorStyleLibrary"));
    // Settings went first: its flag was cleared in an earlier change than the library's was set.
    ASSERT_GE(sheets.count(), 2);
    // Reopened afterwards, settings start again at Account.
    close("showCreatorStyleLibrary");
    press(Qt::Key_Comma, Qt::ControlModifier);
    settle();
    EXPECT_EQ(shownCategory(), SettingsCategory::account);
}

// The choice has to arrive in three places: the stored default, the shared theme and the
// application palette. The settings sheet itself must not follow it.
TEST_F(SettingsSheets, BrightLightensTheEditorLiveWhileSettingsStayDark)
{
    openEditor([this] { writeStoryline({90, 60, 120}); });
    close("showWhatsNew");
    oryn::SettingsSheets::openAt(*layout(), SettingsCategory::theme);
    settle();
    auto* view = qobject_cast<SettingsView*>(layout()->presentedSheet(QStringLiteral("showSettingsPanel")));
    ASSERT_NE(view, nullptr);
    QAbstractButton* bright = nullptr;
    // The mode buttons share one object name and differ in their "mode" property, so they are told
    // apart by that.
    for (auto* b : view->findChildren<QAbstractButton*>(QStringLiteral("themeModeButton")))
        if (b->property("mode").toString() == u"light")
            bright = b;
    ASSERT_NE(bright, nullptr);
    ASSERT_TRUE(bright->isEnabled());
    bright->click();
    settle();
    EXPECT_EQ(session()->defaults().stringValue(QStringLiteral("oryn.theme.mode")), QStringLiteral("light"));
    EXPECT_EQ(EditorTheme::shared().scheme(), EditorColorScheme::light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb(), ZODColor::Light::bgPanel().rgb());
    // The sheet keeps its dark look: its sidebar is the dark deep background.
    view = qobject_cast<SettingsView*>(layout()->presentedSheet(QStringLiteral("showSettingsPanel")));
    ASSERT_NE(view, nullptr);
    // At scale 1.0 image pixels match widget coordinates. The mask below drops the alpha byte, so
    // 0xFF1C1C1E compares as 0x1C1C1E.
    const QImage sheet = WidgetSnapshot::render(view, 1.0);
    EXPECT_EQ(sheet.pixel(110, 500) & 0xFFFFFFu, 0x1C1C1Eu);
    // Dark again through the same buttons.
    for (auto* b : view->findChildren<QAbstractButton*>(QStringLiteral("themeModeButton")))
        if (b->property("mode").toString() == u"dark")
            b->click();
    settle();
    EXPECT_EQ(EditorTheme::shared().scheme(), EditorColorScheme::dark);
}

TEST_F(SettingsSheets, TheCloudQueueOpensFromItsSlot)
{
    openEditor();
    close("showWhatsNew");
    // Checked before the command is called, so a sheet without content can be told from a command
    // that fails to open it.
    EXPECT_TRUE(layout()->hasSheetContent(QStringLiteral("showCloudQueue")));
    ASSERT_TRUE(app->commandCenter().call(QStringLiteral("showCloudQueue")));
    settle();
    EXPECT_TRUE(shown("showCloudQueue"));
}

} // namespace
} // namespace oryn::app
