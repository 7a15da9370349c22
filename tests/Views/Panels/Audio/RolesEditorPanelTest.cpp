// The roles editor over the real custom-role store: trimmed names, the store's
// lower-casing and refusals, the add button's state, deleting, the built-in and
// custom sections, and the panel built through its registered factory.

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/CustomRoleStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Audio/RolesEditor/ORYNRolesEditorPanel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

// The panel and the tests share one custom role store, so a name typed into the panel can be read
// from roles, and one added through roles gets a row in the panel.
class RolesEditorPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        store = makeStore(project({timeline(QStringLiteral("T"), {})}));
        roles = CustomRoleStore::forDefaults(store->defaults());
        panel = buildPanel();
        ASSERT_NE(panel, nullptr);
        panel->show();
    }

    // The caller owns the built panel. A panel of another type makes the cast give null, which the
    // assertion in SetUp reports. The factory check is an EXPECT because ASSERT works only in
    // functions returning void.
    std::unique_ptr<ORYNRolesEditorPanel> buildPanel()
    {
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        EXPECT_TRUE(registry.hasFactory(QStringLiteral("showRolesEditor")));
        const PanelContext context{*store,
                                   clock,
                                   jobs,
                                   QStringLiteral("showRolesEditor"),
                                   [this] { ++closed; },
                                   [this] {
                                       return PanelApplyContext{*store, {}, {}, {}};
                                   },
                                   nullptr};
        return std::unique_ptr<ORYNRolesEditorPanel>(qobject_cast<ORYNRolesEditorPanel*>(registry.build(context)));
    }

    // Collects the text of every label that is not hidden, section headings included. isVisibleTo
    // ignores clipping, so a row scrolled out of the list still counts. Events run first, so that
    // posted updates are in.
    QStringList shownNames()
    {
        QCoreApplication::processEvents();
        QStringList names;
        for (QLabel* l : panel->findChildren<QLabel*>())
            if (l->isVisibleTo(panel.get()))
                names.append(l->text());
        return names;
    }

    // Replaces whatever the field holds and submits it with Return, as a user would.
    void type(const QString& text)
    {
        panel->field()->setText(text);
        QTest::keyClick(panel->field(), Qt::Key_Return);
    }

    FakeScheduler clock;
    JobRegistry jobs{1};
    int closed = 0;
    std::unique_ptr<EditorStore> store;
    std::shared_ptr<CustomRoleStore> roles;
    // Declared last and so destroyed first, while the store, clock and jobs handed to it through
    // the context still exist.
    std::unique_ptr<ORYNRolesEditorPanel> panel;
};

TEST_F(RolesEditorPanel, TrimmedNamesAreAddedLowerCasedAndShownCapitalised)
{
    // The heading appears only once there is a custom role.
    EXPECT_FALSE(shownNames().contains(QStringLiteral("CUSTOM")));
    type(QStringLiteral("  Voice Over\t"));
    // The spaces and the tab are trimmed and the letters lowered for storage. The label below
    // shows the same role as "Voice Over".
    EXPECT_EQ(roles->roles(), QList<QString>{QStringLiteral("voice over")});
    EXPECT_TRUE(panel->field()->text().isEmpty());
    const QStringList names = shownNames();
    EXPECT_TRUE(names.contains(QStringLiteral("CUSTOM")));
    EXPECT_TRUE(names.contains(QStringLiteral("Voice Over")));
    EXPECT_TRUE(names.contains(QStringLiteral("B-Roll")));

    // A built-in role in other letters changes nothing, but the field empties.
    type(QStringLiteral("MUSIC"));
    EXPECT_EQ(roles->roles().size(), 1);
    EXPECT_TRUE(panel->field()->text().isEmpty());

    // Blanks only: the button is off and Return does nothing.
    panel->field()->setText(QStringLiteral("   "));
    EXPECT_FALSE(panel->addButton()->isEnabled());
    QTest::keyClick(panel->field(), Qt::Key_Return);
    // The blanks stay in the field, whereas both an added name and a built-in one empty it. That
    // shows Return was ignored here and not handled as a refusal.
    EXPECT_EQ(panel->field()->text(), QStringLiteral("   "));
    EXPECT_EQ(roles->roles().size(), 1);
}

TEST_F(RolesEditorPanel, DeletingIsOneClickAndTheRowGoes)
{
    // The roles are added behind the panel's back, and the next check finds the button without
    // running events, so the panel follows the store at once.
    roles->add(QStringLiteral("foley"));
    roles->add(QStringLiteral("crowd"));
    ASSERT_NE(panel->deleteButton(QStringLiteral("foley")), nullptr);
    panel->deleteButton(QStringLiteral("foley"))->click();
    EXPECT_EQ(roles->roles(), QList<QString>{QStringLiteral("crowd")});
    // A null button is how the test sees that the row has gone.
    EXPECT_EQ(panel->deleteButton(QStringLiteral("foley")), nullptr);
    EXPECT_EQ(panel->deleteButton(QStringLiteral("dialogue")), nullptr) << "built-in roles have no delete";
    EXPECT_TRUE(store->undoStack().isEmpty()) << "roles are settings, not document edits";
}

TEST_F(RolesEditorPanel, RendersWithCustomRoles)
{
    roles->add(QStringLiteral("voice over"));
    roles->add(QStringLiteral("room tone"));
    // The text is typed but not submitted, so the picture shows a filled field while the list
    // still has just the two custom roles.
    panel->field()->setText(QStringLiteral("Crowd"));
    renderToGallery(panel.get(), QStringLiteral("roles-editor-top"));
    // The list scrolls within its 200 points: its foot shows the custom roles.
    QScrollArea* list = panel->findChild<QScrollArea*>();
    ASSERT_NE(list, nullptr);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    renderToGallery(panel.get(), QStringLiteral("roles-editor-custom"));
}

} // namespace
} // namespace oryn
