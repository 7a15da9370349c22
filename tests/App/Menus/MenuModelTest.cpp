/*
 * Tests the menu bar from its static model up to live key presses. The plain tests compare the
 * menus with their layouts and the panel registry, and check that items name real command slots.
 * The fixture tests build an app, register the menu shortcuts on a router, then move the app
 * between login gate, dashboard, browser and editor to see which items and keys are enabled. An
 * item that calls a slot needs both a fitting route and a filled slot, so many tests fill all
 * slots first to see the route rules alone.
 */
#include "App/Menus/MenuModel.h"
#include "Actions/Registry/CommandRegistry.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Menus/MenuActions.h"
#include "App/ORYNApp.h"

#include "App/AppFixture.h"
#include "Core/Input/KeyCombo.h"
#include "Core/Input/ShortcutRouter.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Tally of one menu level, used both for what a menu holds and for what it should hold, so the two
// can be compared field by field.
struct Counts {
    int items = 0;
    int separators = 0;
    int withKeys = 0;
};

// Counts one level only: a submenu entry adds to no figure and its children are not visited.
// Retime's children are therefore counted by a call of their own.
Counts count(const QList<MenuEntry>& entries)
{
    Counts c;
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::separator)
            ++c.separators;
        if (e.kind == MenuEntry::Kind::item) {
            ++c.items;
            // Raised only for items, so withKeys can never exceed items.
            c.withKeys += e.item.shortcut.isEmpty() ? 0 : 1;
        }
    }
    return c;
}

// Walks depth first, so items come out in the order they are read on screen, with a submenu's
// items in the place of the submenu. Dividers and submenu titles are dropped.
void flatten(const QList<MenuEntry>& entries, QList<MenuItem>& out)
{
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::item)
            out.append(e.item);
        else if (e.kind == MenuEntry::Kind::submenu)
            flatten(e.children, out);
    }
}

// Builds the model afresh on each call. A command listed in two menus appears twice, so callers
// that need one entry per title have to remove duplicates themselves.
QList<MenuItem> allItems()
{
    QList<MenuItem> items;
    for (const Menu& menu : menuBarModel())
        flatten(menu.entries, items);
    return items;
}

// Passes the length along because a string_view need not end in a null character.
QString menuModelText(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// What a menu must hold: its layout's own entries, and one item for each panel whose
// descriptor names the menu (a divider before the panels that name no group of it,
// unless the layout already ends with one). Taken from the layout and the registry,
// so a panel added by its descriptor alone changes the figures with it.
Counts expectedCounts(const MenuLayout& layout, PanelMenu menu)
{
    Counts c;
    QSet<QString> groups;
    // Holds the entries of the current part alone; it is replaced on each pass, so no entry is
    // counted twice.
    QList<MenuEntry> last;
    for (const MenuLayoutPart& part : layout) {
        // A part without a group name is a single entry, which may be a divider; a named group
        // brings a list of items and its name is kept for placing the panels below.
        if (part.group.isEmpty()) {
            last = {part.entry};
        } else {
            groups.insert(part.group);
            last.clear();
            for (const MenuGroupItem& own : part.items)
                last.append(own.entry);
        }
        const Counts own = count(last);
        c.items += own.items;
        c.separators += own.separators;
        c.withKeys += own.withKeys;
    }
    bool atEnd = false;
    for (const PanelSlot& slot : PanelRegistry::shared().panelSlots()) {
        // The test for none matters for a menu that takes no panels, such as Edit: without it,
        // panels that name no menu would compare equal and be counted there.
        if (menu == PanelMenu::none || slot.menu != menu)
            continue;
        ++c.items;
        const QString id = menuModelText(slot.slot);
        // The command registry has the last word on the key: if it knows the slot, its shortcut
        // decides even when that is empty, and the descriptor's own shortcut counts only for a
        // slot the registry does not know.
        const bool keyed = CommandRegistry::shared().find(id) ? !CommandRegistry::shared().shortcut(id).isEmpty()
                                                              : !slot.shortcut.empty();
        c.withKeys += keyed ? 1 : 0;
        // Stays true once one panel falls outside the layout's groups. A panel with an empty group
        // name counts as outside too, since only non-empty names were put in the set.
        atEnd = atEnd || !groups.contains(menuModelText(slot.menuGroup));
    }
    const bool endsWithDivider =
        !layout.isEmpty() && layout.last().group.isEmpty() && layout.last().entry.kind == MenuEntry::Kind::separator;
    // One divider serves all the panels placed at the end. With two such panels and a layout that
    // ends in an item, the figures grow by two items and one separator; if the layout already ends
    // in a divider, by two items alone.
    if (atEnd && !endsWithDivider)
        ++c.separators;
    return c;
}

// Compares each menu with figures worked out from its layout and the registry, then pins down by
// hand the places where the order of entries matters.
TEST(MenuModel, BarOrderAndItemCountsPerMenu)
{
    const QList<Menu> bar = menuBarModel();
    QStringList titles;
    for (const Menu& m : bar)
        titles << m.title;
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Clip", "Mark", "Modify", "AI", "Window", "Help"}));

    // An unknown title gives an empty list, which then shows up as wrong counts and not as a
    // crash.
    const auto entriesOf = [&bar](const char* title) {
        for (const Menu& m : bar)
            if (m.title == QLatin1String(title))
                return m.entries;
        return QList<MenuEntry>{};
    };
    struct Expected {
        const char* title;
        PanelMenu panels;
        MenuLayout layout;
    };
    const Expected table[] = {
        {"File", PanelMenu::file, menus::fileLayout()}, {"Edit", PanelMenu::none, menus::editLayout()},
        {"View", PanelMenu::view, menus::viewLayout()}, {"Clip", PanelMenu::clip, menus::clipLayout()},
        {"Mark", PanelMenu::mark, menus::markLayout()}, {"Modify", PanelMenu::modify, menus::modifyLayout()},
        {"AI", PanelMenu::ai, menus::aiLayout()},       {"Window", PanelMenu::window, menus::windowLayout()},
        {"Help", PanelMenu::help, menus::helpLayout()},
    };
    // The scoped trace names the menu in a failure, as the same checks run for all nine.
    for (const Expected& e : table) {
        SCOPED_TRACE(e.title);
        const QList<MenuEntry> entries = entriesOf(e.title);
        const Counts c = count(entries);
        const Counts expected = expectedCounts(e.layout, e.panels);
        EXPECT_EQ(c.items, expected.items);
        EXPECT_EQ(c.separators, expected.separators);
        EXPECT_EQ(c.withKeys, expected.withKeys);
        // Each panel that names the menu stands in it once.
        QHash<QString, int> slots;
        // Looks at the menu's top level only, so a panel item placed inside a submenu would be
        // counted as 0 and fail the check below.
        for (const MenuEntry& entry : entries)
            if (entry.kind == MenuEntry::Kind::item)
                ++slots[entry.item.slot];
        for (const PanelSlot& slot : PanelRegistry::shared().panelSlots())
            if (e.panels != PanelMenu::none && slot.menu == e.panels) {
                EXPECT_EQ(slots.value(menuModelText(slot.slot)), 1) << slot.slot;
            }
    }
    // Retime is a submenu of its own between dividers, after the audition commands.
    const QList<MenuEntry> clip = entriesOf("Clip");
    const auto retime =
        std::find_if(clip.cbegin(), clip.cend(), [](const MenuEntry& e) { return e.kind == MenuEntry::Kind::submenu; });
    ASSERT_NE(retime, clip.cend());
    // Makes sure two entries stand before the submenu, because the checks below step back from the
    // iterator by two.
    ASSERT_GE(retime - clip.cbegin(), 2);
    // The entry after the submenu is dereferenced below, so it has to exist.
    ASSERT_NE(retime + 1, clip.cend());
    EXPECT_EQ((retime - 1)->kind, MenuEntry::Kind::separator);
    EXPECT_EQ((retime - 2)->item.slot, QStringLiteral("finalizeAudition"));
    EXPECT_EQ((retime + 1)->kind, MenuEntry::Kind::separator);
    EXPECT_EQ(retime->submenuTitle, QStringLiteral("Retime"));
    // These figures are fixed numbers, unlike the ones in the table: adding or removing a Retime
    // item means changing them here.
    const Counts r = count(retime->children);
    EXPECT_EQ(r.items, 7);
    EXPECT_EQ(r.separators, 2);
    EXPECT_EQ(r.withKeys, 4);
    // The Mark menu has two dividers in a row after "Next Edit".
    const QList<MenuEntry> mark = entriesOf("Mark");
    const auto nextEdit = std::find_if(mark.cbegin(), mark.cend(), [](const MenuEntry& e) {
        return e.kind == MenuEntry::Kind::item && e.item.title == QStringLiteral("Next Edit");
    });
    // Also covers a missing "Next Edit": the iterator is then the end, the left side becomes size
    // + 2, and the test stops before reading past the list.
    ASSERT_LT(nextEdit - mark.cbegin() + 2, mark.size());
    EXPECT_EQ((nextEdit + 1)->kind, MenuEntry::Kind::separator);
    EXPECT_EQ((nextEdit + 2)->kind, MenuEntry::Kind::separator);
    // The window group ends with a divider.
    EXPECT_EQ(entriesOf("Window").last().kind, MenuEntry::Kind::separator);
}

// An item acts in one of two ways, by an application action or by a command slot. One with an
// action must leave its slot empty, and one without must name a slot the command center knows and
// carry a shortcut that parses or none.
TEST(MenuModel, EveryItemNamesARealSlotOrAnApplicationAction)
{
    for (const MenuItem& item : allItems()) {
        if (item.appAction != MenuAppAction::none) {
            EXPECT_TRUE(item.slot.isEmpty()) << item.title.toStdString();
            continue;
        }
        EXPECT_TRUE(EditorCommandCenter::isSlotName(item.slot)) << item.title.toStdString();
        EXPECT_TRUE(KeyCombo::parse(item.shortcut) || item.shortcut.isEmpty()) << item.shortcut.toStdString();
    }
}

TEST(MenuModel, SampleItemsCallTheirNamedSlots)
{
    // Keeps the first item of each title in menu order, so a title used in several menus stands
    // for its earliest place.
    QHash<QString, MenuItem> byTitle;
    for (const MenuItem& item : allItems())
        if (!byTitle.contains(item.title))
            byTitle.insert(item.title, item);
    const std::pair<const char*, const char*> samples[] = {
        {"Paste Attributes…", "showPasteAttributesSheet"},
        {"Open in Timeline", "enterCompoundClip"},
        {"Toggle Clip Enabled", "toggleClipDisabled"},
        {"Cycle Clip Appearance", "cycleClipHeight"},
        {"Gap Filler…", "showGapFillerPanel"},
        {"Keyboard Shortcuts…", "showKeyboardCustomizerPanel"},
        {"Color Grade Presets…", "showGradePresetsPanel"},
        {"Auto Chapter (Legacy)…", "showAutoChapterPanel"},
        {"Settings", "openSettings"},
    };
    // A title that no longer exists gives a default item with an empty slot, so a renamed menu
    // item fails here with its old title in the message.
    for (const auto& [title, slot] : samples)
        EXPECT_EQ(byTitle.value(QString::fromUtf8(title)).slot, QString::fromUtf8(slot)) << title;
    EXPECT_EQ(byTitle.value(QStringLiteral("About ORYN")).appAction, MenuAppAction::about);
    EXPECT_EQ(byTitle.value(QStringLiteral("Color-Code Clips by Role")).textArgument,
              QStringLiteral("color code clips by role"));
    EXPECT_EQ(byTitle.value(QStringLiteral("Clip Appearance: Name + Waveform")).presetArgument,
              ORYNClipAppearancePreset::nameAndWave);
}

// Gives each test an app and a router that already carries the menu's shortcuts. The members are
// destroyed in reverse order, so the router and its bindings go before the app they were
// registered for.
class MenuFixture : public test::AppTest {
public:
    std::unique_ptr<ORYNApp> app;
    ShortcutRouter router;
    // Filled by registerMenuShortcuts with ids of the form "Menu/Title", for items that show a key
    // another entry already answers.
    QStringList textOnly;

    void SetUp() override
    {
        AppTest::SetUp();
        // The app has to exist before the shortcuts are registered, since it is dereferenced
        // there.
        app = make();
        auto registered = registerMenuShortcuts(menuBarModel(), router, *app, &textOnly);
        EXPECT_TRUE(registered) << registered.error().toStdString();
    }

    /// Fills every command slot, as an editor with every handler built would: the
    /// route rules then decide alone.
    static void fillEverySlot(EditorCommandCenter& center)
    {
        for (const std::string_view name : EditorCommandCenter::slotNames())
            center.setAction(QString::fromLatin1(name.data(), qsizetype(name.size())), [] {});
        // These two handlers take an argument, so they have setters of their own and the loop over
        // the slot names does not reach them.
        center.setHandleAIQuery([](const QString&) {});
        center.setSetClipAppearance([](ORYNClipAppearancePreset) {});
    }
};

// The two empty classes share the fixture and only give the enabling tests and the key tests
// separate suite names.
class MenuEnabledRules : public MenuFixture { };
class MenuShortcuts : public MenuFixture { };

// Leads one app from the browser into the editor and back out, then checks a second app at the
// login gate. The steps build on each other, so their order matters.
TEST_F(MenuEnabledRules, FollowTheRoute)
{
    newProject(QStringLiteral("A"));
    ORYNApp& state = *app;
    // Works on titles, so items that share a title collapse into one entry; the count of disabled
    // items further down goes item by item instead.
    auto enabledTitles = [&] {
        QSet<QString> titles;
        for (const MenuItem& item : allItems())
            if (isMenuItemEnabled(item, state))
                titles.insert(item.title);
        return titles;
    };
    // Browser before the catalog loads: nothing selected, and no slot filled, so
    // the always-enabled Help item that calls a slot is off; the About box is the
    // window's own.
    EXPECT_EQ(enabledTitles(), (QSet<QString>{"New Project", "Open File…", "Import…", "About ORYN"}));
    fillEverySlot(state.commandCenter());
    EXPECT_EQ(enabledTitles(),
              (QSet<QString>{"New Project", "Open File…", "Import…", "About ORYN", "Keyboard Shortcuts"}));
    // Once the window's content is shown the project made above is selected, which is what turns
    // "Open" on.
    state.windowContentShown();
    EXPECT_TRUE(enabledTitles().contains(QStringLiteral("Open")));
    state.openSelectedProject();
    ASSERT_TRUE(state.isWorkspaceRoute());
    // Filled again after the project opens, so the result does not depend on handlers lasting
    // through the change of route.
    fillEverySlot(state.commandCenter());
    const QSet<QString> inEditor = enabledTitles();
    EXPECT_FALSE(inEditor.contains(QStringLiteral("Open")));
    EXPECT_FALSE(inEditor.contains(QStringLiteral("Import…")));
    int disabled = 0;
    for (const MenuItem& item : allItems())
        disabled += isMenuItemEnabled(item, state) ? 0 : 1;
    EXPECT_EQ(disabled, 3); // Open, Open File…, Import…
    signedIn = false;
    state.returnToProjectBrowser();
    state.signInCompleted(); // still a route change, stays consistent
    // Made while signedIn is false, so this second app starts at the login gate.
    const auto gate = make();
    ASSERT_EQ(gate->appRoute(), AppRoute::loginGate());
    fillEverySlot(gate->commandCenter());
    // With all slots filled, nothing but the item's own rule is left to decide: at the gate an
    // item is on exactly when its rule is always.
    for (const MenuItem& item : allItems())
        EXPECT_EQ(isMenuItemEnabled(item, *gate), item.enabled == MenuEnabledRule::always) << item.title.toStdString();
}

// Compares the full set of enabled titles in each state, so an item enabled by mistake fails as
// surely as one that is missing.
TEST_F(MenuEnabledRules, EachRouteEnablesItsOwnItems)
{
    const auto a = newProject(QStringLiteral("A"));
    // No editor fills a slot in these states, so only the application's own
    // actions can be enabled (About ORYN among them, on every screen): the Help item
    // that calls a slot stays off.
    struct Case {
        const char* state;
        // Brings a new app into the state under test. The functions run in table order and share
        // signedIn, the defaults and the project on disk, so moving a case can change what later
        // ones see.
        std::function<std::unique_ptr<ORYNApp>()> arrive;
        QSet<QString> enabled;
    };
    const QString dashboardKey = QString::fromLatin1(ORYNApp::kCreatorDashboardKey);
    const Case cases[] = {
        {"login gate",
         [&] {
             signedIn = false;
             return make();
         },
         {"About ORYN"}},
        {"creator dashboard",
         [&] {
             signedIn = true;
             defaults().setBool(dashboardKey, true);
             return make();
         },
         {"New Project", "About ORYN"}},
        {"browser before the catalog loads",
         [&] {
             // Undoes the dashboard setting of the case before; signedIn stays true from there,
             // and the remaining cases rely on both.
             defaults().remove(dashboardKey);
             return make();
         },
         {"New Project", "Open File…", "Import…", "About ORYN"}},
        {"browser with a selection",
         [&] {
             auto state = make();
             state->windowContentShown();
             return state;
         },
         {"New Project", "Open", "Open File…", "Import…", "About ORYN"}},
        {"workspace of a project no longer listed",
         [&] {
             auto state = make();
             state->windowContentShown();
             state->openProject(a.id);
             // Deleted only after it was opened, so the app stays in the workspace of a project
             // the refreshed catalog no longer has. This case comes last because the selection
             // case needs the project on disk.
             EXPECT_TRUE(ProjectCatalogStore::deleteProject(a.id));
             state->refreshProjectCatalog(true);
             return state;
         },
         {"New Project", "About ORYN"}},
    };
    for (const Case& c : cases) {
        const auto state = c.arrive();
        QSet<QString> enabled;
        for (const MenuItem& item : allItems())
            if (isMenuItemEnabled(item, *state))
                enabled.insert(item.title);
        EXPECT_EQ(enabled, c.enabled) << c.state;
    }
}

// Runs the item the way a menu click would, through chooseMenuItem. No project is created
// beforehand, so the single one found on disk at the end has to be the one the item made.
TEST_F(MenuEnabledRules, NewProjectFromTheDashboardCreatesAndOpensAProject)
{
    defaults().setBool(QString::fromLatin1(ORYNApp::kCreatorDashboardKey), true);
    const auto state = make();
    state->windowContentShown();
    ASSERT_EQ(state->appRoute(), AppRoute::creatorDashboard());
    const QList<MenuItem> items = allItems();
    const auto newProjectItem = std::find_if(
        items.cbegin(), items.cend(), [](const MenuItem& item) { return item.title == QStringLiteral("New Project"); });
    ASSERT_NE(newProjectItem, items.cend());
    chooseMenuItem(*newProjectItem, *state);
    ASSERT_TRUE(state->workspaceProject());
    EXPECT_EQ(state->workspaceProject()->name, QStringLiteral("Project 1"));
    EXPECT_EQ(onDisk().size(), 1);
}

// In the editor, an item that cannot run says why in its tooltip: a command this
// build lacks gives the registry's reason, a panel without its code says so, and no
// enabled item carries a reason.
TEST_F(MenuEnabledRules, EveryDisabledItemSaysWhy)
{
    using namespace Qt::StringLiterals;
    // The items are read once and reused: enabling and reasons are worked out from the app's state
    // at each call, not stored in the item.
    const QList<MenuItem> items = allItems();
    newProject(QStringLiteral("A"));
    ORYNApp& state = *app;
    state.windowContentShown();
    state.openSelectedProject();
    ASSERT_TRUE(state.isWorkspaceRoute());
    struct Case {
        const char* title;
        QString reason;
    };
    const Case cases[] = {
        // Carried out by the router: unbound, it only says the slot is missing.
        {"Balance Color", u"Not available in this version of ORYN."_s},
        {"Color-Code Clips by Role", u"Not available in this version of ORYN."_s},
        {"Equalization…", u"\u201CEqualization\u201D cannot open: this build has no panel for it."_s},
        {"Collaboration…", u"\u201CCollaboration\u201D cannot open: this build has no panel for it."_s},
        {"Color Board…", u"\u201CColor Board\u201D cannot open: this build has no panel for it."_s},
    };
    // Nothing bound: every editor item is disabled and names why.
    for (const MenuItem& item : items) {
        if (!isMenuItemEnabled(item, state)) {
            EXPECT_FALSE(menuItemDisabledReason(item, state).isEmpty()) << item.title.toStdString();
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto it = std::find_if(items.cbegin(), items.cend(),
                                     [&](const MenuItem& item) { return item.title == QString::fromUtf8(c.title); });
        ASSERT_NE(it, items.cend());
        EXPECT_FALSE(isMenuItemEnabled(*it, state));
        EXPECT_EQ(menuItemDisabledReason(*it, state), c.reason);
    }
    // The second pass turns the question round: with the slots filled, an item that is now enabled
    // must have lost its reason.
    fillEverySlot(state.commandCenter());
    for (const MenuItem& item : items) {
        if (isMenuItemEnabled(item, state)) {
            EXPECT_TRUE(menuItemDisabledReason(item, state).isEmpty()) << item.title.toStdString();
        }
    }
}

// Keys may be shared between items as long as no route enables two of them at once. The test goes
// through browser, editor and login gate and counts the enabled bindings of each key in each
// state.
TEST_F(MenuShortcuts, NoRouteLetsTwoItemsAnswerOneKey)
{
    const auto a = newProject(QStringLiteral("A"));
    QSet<QString> combos;
    for (const MenuItem& item : allItems())
        if (!item.shortcut.isEmpty())
            combos.insert(item.shortcut);
    // Counts the bindings that would answer now; one without an isEnabled function counts as
    // enabled. The notation has to parse, as the result is dereferenced unchecked.
    auto answering = [&](const QString& notation) {
        int enabled = 0;
        for (const auto& binding : router.bindings(*KeyCombo::parse(notation)))
            enabled += (!binding.isEnabled || binding.isEnabled()) ? 1 : 0;
        return enabled;
    };
    auto check = [&](const char* state) {
        // Zero is allowed, because many keys belong to items that are off in the current state.
        for (const QString& notation : combos)
            EXPECT_LE(answering(notation), 1) << state << " " << notation.toStdString();
    };
    check("browser before the catalog loads");
    app->windowContentShown();
    check("browser with a selection");
    // Shows that the shortcuts are live, since the check for at most one would also pass if
    // nothing answered.
    EXPECT_EQ(answering(QStringLiteral("Command+Return")), 1);
    app->openProject(a.id);
    fillEverySlot(app->commandCenter());
    check("editor");
    app->returnToProjectBrowser();
    // The sign-in state changes first and windowContentShown() follows; the assertion below
    // confirms that the app has reached the gate.
    signedIn = false;
    app->windowContentShown();
    ASSERT_EQ(app->appRoute(), AppRoute::loginGate());
    fillEverySlot(app->commandCenter());
    check("login gate");
    // Sums over all keys, so a total of 1 means one binding on one key; the last check then says
    // which key it is.
    int answered = 0;
    for (const QString& notation : combos)
        answered += answering(notation);
    EXPECT_EQ(answered, 1); // Command+"/" for the keyboard help, nothing else
    EXPECT_EQ(answering(QStringLiteral("Command+\"/\"")), 1);
}

// Where the test above allows a key to be idle, this one requires an owner in the editor for all
// keys but the two that belong to the browser.
TEST_F(MenuShortcuts, EveryCombinationResolvesToExactlyOneAction)
{
    newProject(QStringLiteral("A"));
    app->windowContentShown();

    QSet<QString> combos;
    for (const MenuItem& item : allItems())
        if (!item.shortcut.isEmpty())
            combos.insert(item.shortcut);

    // In the browser only browser items answer; in the editor every key has one owner.
    const auto importKey = *KeyCombo::parse(QStringLiteral("Shift+Command+\"i\""));
    ASSERT_NE(router.resolve(importKey), nullptr);
    EXPECT_EQ(router.resolve(importKey)->actionId, QStringLiteral("File/Import…"));
    // resolve() gives null when no enabled binding is left, as for this editor key while the
    // browser is showing.
    EXPECT_EQ(router.resolve(*KeyCombo::parse(QStringLiteral("\"b\""))), nullptr);

    app->openSelectedProject();
    ASSERT_TRUE(app->isWorkspaceRoute());
    fillEverySlot(app->commandCenter());
    QSet<QString> owners;
    for (const QString& notation : combos) {
        const auto combo = KeyCombo::parse(notation);
        ASSERT_TRUE(combo);
        // Looked up in the router's present state, so the slots have to be filled before this
        // loop; with empty slots the owners would be null.
        const ShortcutRouter::Binding* owner = router.resolve(*combo);
        if (notation == QStringLiteral("Command+Return") || notation == QStringLiteral("Command+\"o\"")) {
            EXPECT_EQ(owner, nullptr) << notation.toStdString(); // browser-only items
            continue;
        }
        ASSERT_NE(owner, nullptr) << notation.toStdString();
        int enabledBindings = 0;
        for (const auto& binding : router.bindings(*combo))
            enabledBindings += (!binding.isEnabled || binding.isEnabled()) ? 1 : 0;
        EXPECT_EQ(enabledBindings, 1) << notation.toStdString();
        owners.insert(owner->actionId);
    }
    EXPECT_EQ(router.resolve(importKey)->actionId, QStringLiteral("File/Import Captions (SRT/VTT)…"));
    // Only one command listed in two menus shares a key; the key runs that command.
    EXPECT_EQ(QSet<QString>(textOnly.cbegin(), textOnly.cend()),
              (QSet<QString>{QStringLiteral("Modify/Change Duration…"), QStringLiteral("Modify/Proxy Manager…")}));
}

// The bindings were registered in SetUp, before any handler was set, so a key can only work here
// if its slot is looked up when it is pressed.
TEST_F(MenuShortcuts, KeysCallTheSlotReadAtPressTime)
{
    newProject(QStringLiteral("A"));
    app->windowContentShown();
    const auto blade = *KeyCombo::parse(QStringLiteral("\"b\""));
    EXPECT_FALSE(router.trigger(blade)); // no project: disabled
    app->openSelectedProject();
    // The route now allows the command, but trigger() still reports false because the slot has no
    // handler.
    EXPECT_FALSE(router.trigger(blade)); // empty slot: disabled
    int blades = 0;
    QString query;
    app->commandCenter().setAction(QStringLiteral("bladeTool"), [&] { ++blades; });
    app->commandCenter().setHandleAIQuery([&](const QString& q) { query = q; });
    // The same binding that just refused now runs, with no new registration, and the counter shows
    // that it ran once.
    EXPECT_TRUE(router.trigger(blade));
    EXPECT_EQ(blades, 1);
    // Color-Code Clips by Role has no key: Ctrl+Alt+L locks the screen and
    // Ctrl+Alt+Shift+L is Apply LUT. Neither reaches the AI query.
    EXPECT_FALSE(router.trigger(*KeyCombo::parse(QStringLiteral("Option+Command+\"l\""))));
    // The result is left unchecked, because what counts is that this key does not reach the AI
    // query handler.
    router.trigger(*KeyCombo::parse(QStringLiteral("Option+Shift+Command+\"l\"")));
    EXPECT_TRUE(query.isEmpty()) << query.toStdString();
}

// Checks the command center alone, without an app: which names it accepts, and that clearing
// removes what was set.
TEST(EditorCommandCenterSlots, NamesAreFixedAndClearingEmptiesAll)
{
    EditorCommandCenter center;
    // One slot for each declared command, once: every panel's slot among them.
    QSet<QString> names;
    for (const std::string_view name : EditorCommandCenter::slotNames())
        names.insert(QString::fromLatin1(name.data(), qsizetype(name.size())));
    // A set drops duplicates, so equal sizes prove that no slot name is listed twice.
    EXPECT_EQ(names.size(), qsizetype(EditorCommandCenter::slotNames().size()));
    for (const PanelSlot& slot : PanelRegistry::shared().panelSlots())
        EXPECT_TRUE(names.contains(menuModelText(slot.slot))) << slot.slot;
    EXPECT_FALSE(center.setAction(QStringLiteral("notASlot"), [] {}));
    // Refused although a handler of that name exists: it takes the query text and is set through
    // setHandleAIQuery, not by slot name.
    EXPECT_FALSE(center.setAction(QStringLiteral("handleAIQuery"), [] {}));
    // All slots are filled first, as the check after clearing would otherwise pass on a center
    // that was empty from the start.
    for (const std::string_view name : EditorCommandCenter::slotNames())
        center.setAction(QString::fromLatin1(name.data(), qsizetype(name.size())), [] {});
    center.setSetClipAppearance([](ORYNClipAppearancePreset) {});
    center.clearEditorActions();
    for (const std::string_view name : EditorCommandCenter::slotNames())
        EXPECT_FALSE(center.hasAction(QString::fromLatin1(name.data(), qsizetype(name.size()))));
    // The clip appearance handler is outside the slot names, so it is checked by calling it: false
    // means that no handler was left to run.
    EXPECT_FALSE(center.callSetClipAppearance(ORYNClipAppearancePreset::full));
}

} // namespace
} // namespace oryn
