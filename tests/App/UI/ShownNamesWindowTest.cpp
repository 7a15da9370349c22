// The application's window over a project whose names are hostile: what the
// window draws, its title and its second windows' titles, every item of its menu
// bar, every menu and list a right click opens anywhere in it, on every tab of the
// inspector, show each name as data. Generated from the window as it is built, so
// a view or menu added later is swept too.

#include "App/Editor/EditorWindowState.h"
#include "App/UI/EditorWindowFixture.h"
#include "App/UI/OpenedEditor.h"
#include "App/UI/ReferenceWindow.h"
#include "App/UI/ReferenceWindowManager.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/ShownText.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"
#include "support/DrawnText.h"
#include "support/HostileNames.h"
#include "support/PanelShots.h"
#include "support/ShownMenus.h"

#include <QLineEdit>

namespace oryn::test {
namespace {

/// What `root` draws, less what its text fields draw: a field being edited holds
/// the value exactly as it is (an edit made there keeps the rest of it).
QStringList drawnOutsideFields(QWidget& root)
{
    QStringList drawn = DrawnText::of(root);
    for (QLineEdit* field : root.findChildren<QLineEdit*>())
        if (field->isVisible() && !field->isReadOnly())
            for (const QString& run : DrawnText::of(*field))
                drawn.removeOne(run);
    return drawn;
}

class ShownNamesWindow : public EditorWindowTest {
protected:
    /// The project of writeStoryline() with every name a document can give made hostile.
    void writeHostileNames()
    {
        writeStoryline({60, 60});
        auto stored = ProjectPackageStore::readProject(project.filePath);
        ASSERT_TRUE(stored);
        Project p = *stored;
        p.name = hostileName(QStringLiteral("project"));
        p.mediaAssets.first().name = hostileName(QStringLiteral("asset"));
        Timeline& t = p.timelines.first();
        t.name = hostileName(QStringLiteral("timeline"));
        for (Clip& clip : t.primaryStoryline) {
            clip.name = hostileName(clip.id);
            clip.editDetails().semanticRole = hostileName(QStringLiteral("role"));
            clip.editDetails().subrole = hostileName(QStringLiteral("subrole"));
        }
        Marker marker;
        marker.id = QStringLiteral("m1");
        marker.frame = 20;
        marker.name = hostileName(QStringLiteral("marker"));
        t.markers = {marker};
        // A second timeline, for any view or menu that lists them.
        Timeline second = t;
        second.id = QStringLiteral("second-timeline");
        second.name = hostileName(QStringLiteral("second"));
        p.timelines.append(second);
        ASSERT_TRUE(ProjectPackageStore::write(
            p, project.filePath + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName)));
    }

    /// What the window shows as it stands: what it draws, its items and menus, and
    /// what a right click opens on each of its widgets (on each clip, for the timeline).
    QStringList shownNow(PopupReader& popups)
    {
        QCoreApplication::processEvents();
        QStringList shown = drawnOutsideFields(*window);
        shown << window->windowTitle() << menuTextsOf(*window, popups);
        if (TimelineCanvasView* canvas = find<TimelineCanvasView>()) {
            QList<QPointF> clips;
            for (const ClipBox& box : canvas->geometry().entries())
                clips << canvas->toViewport(box.rect.center());
            for (const QPointF& at : std::as_const(clips))
                rightClick(canvas->viewport(), at.toPoint());
        }
        return shown << popups.take();
    }
};

TEST_F(ShownNamesWindow, TheWindowItsMenusAndItsSecondWindowsShowNamesAsData)
{
    openEditor([this] { writeHostileNames(); });
    ASSERT_EQ(store().project()->name, hostileName(QStringLiteral("project"))) << "kept exactly as read";
    store().setSelectedClipIDs({QStringLiteral("clip0")});
    // A step whose name quotes a name, as the Edit menu names it.
    const Timeline before = *store().currentTimeline();
    Timeline after = before;
    after.primaryStoryline.first().name = hostileName(QStringLiteral("renamed"));
    store().execute(snapshot(hostileName(QStringLiteral("step")), before, after));

    // The status line quotes names in what it says happened.
    session()->showStatus(QStringLiteral("Backed up “%1”.").arg(hostileName(QStringLiteral("status"))),
                          WorkspaceActionTone::success);

    PopupReader popups;
    QStringList shown;
    for (const auto& [tab, name] : EnumTraits<ORYNInspectorTab>::cases) {
        SCOPED_TRACE(std::string(name));
        session()->updateWindowState([tab](EditorWindowState& w) {
            w.showInspector = true;
            w.inspectorTab = tab;
        });
        ASSERT_TRUE(QTest::qWaitFor([this] { return find<ORYNInspectorPanel>() != nullptr; }, kWaitMs));
        ORYNInspectorPanel* inspector = find<ORYNInspectorPanel>();
        inspector->syncNow();
        // The whole window once; then what each other tab of the inspector shows.
        if (shown.isEmpty()) {
            savePanelShots(window.get(), QStringLiteral("shown-names-window"));
            shown << shownNow(popups);
        } else {
            QCoreApplication::processEvents();
            shown << drawnOutsideFields(*inspector) << menuTextsOf(*inspector, popups);
        }
    }
    // A second window on the project is titled after it.
    QAction* newWindow = menuItem(QStringLiteral("File"), QStringLiteral("New Window"));
    ASSERT_NE(newWindow, nullptr);
    newWindow->trigger();
    QCoreApplication::processEvents();
    ASSERT_FALSE(app::ReferenceWindowManager::shared().windowsOn(*session()).isEmpty());
    for (QWidget* top : QApplication::topLevelWidgets())
        shown << top->windowTitle();

    EXPECT_GT(popups.menusOpened(), 0) << "no right click opened a menu";
    EXPECT_TRUE(showsAName(shown));
    for (const QString& what : {QStringLiteral("project"), QStringLiteral("renamed"), QStringLiteral("marker"),
                                QStringLiteral("subrole"), QStringLiteral("step"), QStringLiteral("status")})
        EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(),
                                [&](const QString& text) { return text.contains(QStringLiteral("Zq") + what); }))
            << what.toStdString() << " is shown nowhere";
    for (app::ReferenceWindow* second : app::ReferenceWindowManager::shared().windowsOn(*session()))
        second->close();
    QCoreApplication::processEvents();

    // Back in the project browser, the library's projects by name (the project's
    // card names it as its document does), their cards' menus and what a right
    // click opens there.
    ASSERT_TRUE(session()->saveProject());
    session()->waitForBackgroundWork();
    app->returnToProjectBrowser();
    ASSERT_TRUE(finishLeavingEditor(*window));
    QCoreApplication::processEvents();
    const QStringList browser = drawnOutsideFields(*window) << menuTextsOf(*window, popups);
    EXPECT_TRUE(std::any_of(browser.cbegin(), browser.cend(), [](const QString& text) {
        return text.contains(QStringLiteral("Zqproject"));
    })) << "the library's project is listed";
    shown << browser;

    QStringList raw = shownRaw(shown);
    raw.removeDuplicates();
    EXPECT_TRUE(raw.isEmpty()) << ShownText::escaped(raw.join(QStringLiteral(" | ")), 8000).toStdString();
}

} // namespace
} // namespace oryn::test
