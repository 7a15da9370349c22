// The menu bar from the keyboard, in the real window with a project open: Alt and a
// menu's underlined letter opens that menu and nothing else, and each key combination
// runs one action whether a menu item or a hidden key holds it.

#include "App/Editor/EditorWindowState.h"
#include "App/Menus/MenuActions.h"
#include "App/Menus/MenuMnemonics.h"
#include "App/Menus/MenuModel.h"
#include "App/UI/EditorWindowFixture.h"

#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QWheelEvent>

namespace oryn::app {
namespace {

class MenuMnemonicsKeyboard : public test::EditorWindowTest {
public:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        openEditor([this] { writeStoryline({90, 90, 90}); });
        // Every conditional hidden key live: both marks set, a clip selected.
        store().seek(30);
        press(Qt::Key_I);
        store().seek(150);
        press(Qt::Key_O);
        store().setSelectedClipIDs({QStringLiteral("clip1")});
        QCoreApplication::processEvents();
        ASSERT_TRUE(store().inPoint().has_value());
        ASSERT_TRUE(store().outPoint().has_value());
    }
};

TEST_F(MenuMnemonicsKeyboard, AltAndEachUnderlinedLetterOpensItsMenuAndRunsNoHiddenKey)
{
    QStringList fired;
    QObject::connect(&router(), &ShortcutRouter::triggered, [&](const QString& id) { fired.append(id); });
    const qint64 steps = store().mutationCount();
    const EditorWindowState before = session()->windowState();

    int walked = 0;
    for (QAction* top : window->menuBar()->actions()) {
        const QString title = QString(top->text()).remove(u'&');
        const QChar letter = mnemonicLetter(top->text());
        ASSERT_FALSE(letter.isNull()) << title.toStdString() << " has no underlined letter";
        SCOPED_TRACE("Alt+" + QString(letter).toUpper().toStdString() + " for " + title.toStdString());
        QTest::keyClick(window.get(), letter.toLatin1(), Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), top->menu()) << "the menu did not open";
        EXPECT_TRUE(fired.isEmpty()) << "ran " << fired.join(u", ").toStdString();
        EXPECT_EQ(store().mutationCount(), steps) << "the document changed";
        EXPECT_EQ(session()->windowState(), before) << "the window state changed";
        // Close the menu and leave the bar, as Escape twice does.
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        if (window->menuBar()->activeAction())
            QTest::keyClick(window->menuBar(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        fired.clear();
        ++walked;
    }
    EXPECT_EQ(walked, 9);
}

// Menu items that show a key and the hidden keys, together: per combination, one
// action on the editor's route. Two registrations count as one action when they name
// the same command (a hidden key that stands for a menu item).
TEST_F(MenuMnemonicsKeyboard, EveryKeyRunsOneActionAcrossMenusAndHiddenKeys)
{
    QSet<QString> browserOnly;
    QSet<QChar> barLetters;
    const std::function<void(const QString&, const QList<MenuEntry>&)> collect = [&](const QString& path,
                                                                                     const QList<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            if (e.kind == MenuEntry::Kind::submenu)
                collect(path + u'/' + e.submenuTitle, e.children);
            if (e.kind == MenuEntry::Kind::item
                && (e.item.enabled == MenuEnabledRule::projectBrowser
                    || e.item.enabled == MenuEnabledRule::projectBrowserWithSelection))
                browserOnly.insert(menuItemId(path, e.item));
        }
    };
    for (const Menu& menu : menuBarModel()) {
        collect(menu.title, menu.entries);
        barLetters.insert(menu.mnemonic);
    }

    int hiddenKeys = 0;
    for (const KeyCombo& combo : router().combos()) {
        const QList<ShortcutRouter::Binding> bindings = router().bindings(combo);
        const std::string key = combo.portableText().toStdString();
        QSet<QString> actions;
        bool trimNudge = false;
        for (const ShortcutRouter::Binding& b : bindings) {
            if (browserOnly.contains(b.actionId))
                continue;
            hiddenKeys += b.actionId.startsWith(QStringLiteral("Hidden/")) ? 1 : 0;
            // The trim tool turns the nudge keys into edge trims; the keyboard help
            // says so on each of those keys.
            if (b.actionId.startsWith(QStringLiteral("Hidden/trimNudge/"))) {
                trimNudge = true;
                continue;
            }
            actions.insert(b.command.isEmpty() ? b.actionId : b.command);
        }
        EXPECT_LE(actions.size(), 1) << key << " runs "
                                     << QStringList(actions.cbegin(), actions.cend()).join(u" and ").toStdString();
        if (trimNudge) {
            EXPECT_EQ(actions.size(), 1) << key << ": a trim key without its nudge";
        }
        // Meta is the desktop's Super key.
        EXPECT_FALSE(combo.modifiers.testFlag(Qt::MetaModifier)) << key;
        // Alt and a letter alone belongs to the bar's menu with that letter.
        if (combo.modifiers == Qt::AltModifier && combo.key >= Qt::Key_A && combo.key <= Qt::Key_Z) {
            EXPECT_FALSE(barLetters.contains(QChar(u'a' + (combo.key - Qt::Key_A)))) << key << " opens a menu";
        }
    }
    EXPECT_GT(hiddenKeys, 60) << "the hidden keys were not registered";
    // A key that the menus show is the key that runs the item.
    EXPECT_TRUE(window->textOnlyShortcuts().size() <= 2) << window->textOnlyShortcuts().join(u", ").toStdString();
}

// The moved keys do what the keyboard help now says, and the old letters open menus.
TEST_F(MenuMnemonicsKeyboard, MovedKeysRunTheirActions)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        const char* actionId;
    };
    const Case cases[] = {
        {Qt::AltModifier | Qt::ShiftModifier, Qt::Key_C, "Hidden/edit/OSC: Crop"},
        {Qt::AltModifier | Qt::ShiftModifier, Qt::Key_D, "Hidden/edit/OSC: Distort"},
        {Qt::AltModifier | Qt::ShiftModifier, Qt::Key_T, "Hidden/edit/OSC: Transform"},
        {Qt::AltModifier | Qt::ShiftModifier, Qt::Key_M, "Clip/Toggle Mute"},
        {Qt::AltModifier | Qt::ShiftModifier, Qt::Key_I, "Mark/Clear In Point"},
        {Qt::AltModifier | Qt::ShiftModifier, Qt::Key_S, "Clip/Toggle Solo"},
        {Qt::AltModifier, Qt::Key_X, "Mark/Clear I/O Range"},
    };
    for (const Case& c : cases) {
        const ShortcutRouter::Binding* owner = router().resolve(KeyCombo{c.modifiers, c.key});
        ASSERT_NE(owner, nullptr) << c.actionId;
        EXPECT_EQ(owner->actionId, QString::fromUtf8(c.actionId));
    }
    // Alt+Shift+M mutes the selected clip through the real keyboard path.
    press(Qt::Key_M, Qt::AltModifier | Qt::ShiftModifier);
    const auto timeline = store().currentTimeline();
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(timeline->primaryStoryline[1].details().audio.muted);
}

TEST_F(MenuMnemonicsKeyboard, AMenuTallerThanTheScreenOpensBelowTheBarAndScrollsToItsLastItem)
{
    QAction* top = barAction(QStringLiteral("Clip"));
    ASSERT_TRUE(top && top->menu());
    QMenu* menu = top->menu();
    QMenuBar* bar = window->menuBar();
    menu->popup(bar->mapToGlobal(bar->actionGeometry(top).bottomLeft()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    const QRect screen = menu->screen()->availableGeometry();
    const int barBottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
    EXPECT_GE(menu->y(), std::max(barBottom, screen.top()));
    EXPECT_LE(menu->geometry().bottom(), screen.bottom());

    QAction* last = nullptr;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible())
            last = action;
    ASSERT_NE(last, nullptr);
    ASSERT_FALSE(menu->rect().contains(menu->actionGeometry(last))) << "the menu fits: no scrolling to test";
    // The wheel brings the last item into the menu, as far as it takes.
    int turns = 0;
    for (; turns < 500 && !menu->rect().contains(menu->actionGeometry(last)); ++turns) {
        const QPointF at(menu->width() / 2.0, menu->height() / 2.0);
        QWheelEvent wheel(at, menu->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(menu, &wheel);
    }
    EXPECT_TRUE(menu->rect().contains(menu->actionGeometry(last))) << turns << " turns of the wheel";
    EXPECT_LE(menu->geometry().bottom(), screen.bottom());
    menu->hide();
}

} // namespace
} // namespace oryn::app
