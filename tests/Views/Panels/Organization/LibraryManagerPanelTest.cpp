/*
 * Walks the library manager panel through one long session: empty list, new library sheet,
 * selection, opening and the default mark. One library is made through the sheet's widgets and a
 * second directly through the panel's store, and the widgets are then checked against that store.
 * The steps build on each other, so their order matters. Widgets are looked up by object name
 * after events have been handled, since a change may replace them.
 */
#include "Media/Libraries/LibraryManagerStore.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Organization/LibraryManager/ORYNLibraryManagerPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class LibraryManagerPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        // Standard locations now resolve inside the temporary folder. The override is static and
        // would carry over to later tests, so TearDown() clears it.
        StandardLocations::setOverrideRoot(dir->path());
    }
    void TearDown() override { StandardLocations::setOverrideRoot({}); }
    template <class T>
    T* child(QWidget* root, const char* name)
    {
        return root->findChild<T*>(QString::fromLatin1(name));
    }
    // Handles pending events and deferred deletes first, so that rows of a replaced list are not
    // counted. Row pointers may die at the next rebuild, which is why the test asks for the rows
    // again each time.
    QList<QWidget*> rows(QWidget* panel)
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return panel->findChildren<QWidget*>(QStringLiteral("libraryRow"));
    }
    QStringList menuOf(QWidget* row)
    {
        QStringList titles;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), row->mapToGlobal(QPoint(5, 5)));
        // sendEvent() returns only once the row has handled the event, so the menu must open
        // without blocking and be a child of the row to be found below.
        QCoreApplication::sendEvent(row, &event);
        for (QMenu* menu : row->findChildren<QMenu*>()) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    titles << action->text();
            menu->close();
        }
        return titles;
    }
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
};

TEST_F(LibraryManagerPanel, CreatesSelectsOpensAndMarksTheDefault)
{
    const QString linked = dir->filePath(QStringLiteral("Shoot"));
    ASSERT_TRUE(QDir().mkpath(linked));
    ORYNLibraryManagerPanel panel(std::make_unique<LibraryManagerStore>(defaults),
                                  [&](QWidget*, const QString&, bool) { return linked; });
    test::renderToGallery(&panel, QStringLiteral("library-manager-empty"));
    // A child counts as visible only when its window is shown, so this check comes after the
    // render.
    EXPECT_TRUE(child<QLabel>(&panel, "librariesEmpty")->isVisible());

    child<QPushButton>(&panel, "libraryNew")->click();
    QWidget* sheet = panel.newLibrarySheet();
    ASSERT_NE(sheet, nullptr);
    auto* create = child<QPushButton>(sheet, "newLibraryCreate");
    EXPECT_FALSE(create->isEnabled()) << "no name, no library";
    QTest::keyClicks(child<QLineEdit>(sheet, "newLibraryName"), QStringLiteral("   "));
    EXPECT_FALSE(create->isEnabled());
    auto* storage = child<QComboBox>(sheet, "newLibraryStorage");
    auto* model = qobject_cast<QStandardItemModel*>(storage->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(2)->isEnabled()) << "no cloud storage is configured";
    // keyClicks() types into the text already there, so the three spaces are cleared first.
    child<QLineEdit>(sheet, "newLibraryName")->clear();
    QTest::keyClicks(child<QLineEdit>(sheet, "newLibraryName"), QStringLiteral("Documentary"));
    test::renderToGallery(&panel, QStringLiteral("library-manager-new"));
    create->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.newLibrarySheet(), nullptr);

    // Makes the second library without the sheet's widgets: the store's fields take the form's
    // values and createLibrary() receives the linked folder.
    panel.libraryStore().showNewLibrarySheet = true;
    panel.libraryStore().newLibraryName = QStringLiteral("Shoot");
    panel.libraryStore().newLibraryStorage = LibraryStorageType::external;
    ASSERT_TRUE(panel.libraryStore().createLibrary(linked));
    ASSERT_EQ(rows(&panel).size(), 2);
    EXPECT_EQ(child<QWidget>(&panel, "libraryDetail"), nullptr) << "no details until a row is chosen";

    QTest::mouseClick(rows(&panel).first(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_NE(child<QWidget>(&panel, "libraryDetail"), nullptr);
    child<QPushButton>(&panel, "libraryOpen")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.libraryStore().libraries().first().isOpen);
    EXPECT_EQ(child<QPushButton>(&panel, "libraryOpen"), nullptr) << "an open library offers no Open";
    EXPECT_NE(child<QLabel>(&panel, "libraryOpenDot"), nullptr);
    EXPECT_EQ(menuOf(rows(&panel).first()),
              (QStringList{QStringLiteral("Close Library"), QStringLiteral("Set as Default"),
                           QStringLiteral("Remove from List")}));
    // The default library offers neither Set as Default nor Remove from List, and this one is not
    // open, so a single title is left in its menu.
    panel.libraryStore().setDefault(panel.libraryStore().libraries().last().id);
    EXPECT_EQ(menuOf(rows(&panel).last()), QStringList{QStringLiteral("Open Library")});
    EXPECT_NE(child<QLabel>(&panel, "libraryDefaultBadge"), nullptr);
    test::renderToGallery(&panel, QStringLiteral("library-manager-list"));
}

} // namespace
} // namespace oryn
