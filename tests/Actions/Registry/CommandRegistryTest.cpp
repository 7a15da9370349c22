#include "Actions/Registry/CommandRegistry.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/EditorCommandCenter.h"
#include "App/EditorCommands.h"
#include "App/Menus/MenuActions.h"
#include "App/Menus/MenuModel.h"
#include "Core/Input/KeyCombo.h"

#include <gtest/gtest.h>

#include <QSet>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

QString qs(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

void walk(const QList<MenuEntry>& entries, const std::function<void(const MenuItem&)>& visit)
{
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::item)
            visit(entry.item);
        else if (entry.kind == MenuEntry::Kind::submenu)
            walk(entry.children, visit);
    }
}

TEST(CommandRegistry, EveryCommandAndPanelSlotIsDeclaredOnce)
{
    const CommandRegistry& commands = EditorCommands::registry();
    EXPECT_TRUE(commands.problems().isEmpty()) << commands.problems().join(u'\n').toStdString();
    QSet<QString> ids;
    for (const std::string_view id : commands.ids()) {
        EXPECT_FALSE(ids.contains(qs(id))) << id;
        ids.insert(qs(id));
    }
    for (const PanelSlot& slot : PanelRegistry::shared().panelSlots())
        EXPECT_TRUE(ids.contains(qs(slot.slot))) << slot.slot;
    // Every menu item names a declared command, and the registry is where the menus
    // read why one is unavailable.
    for (const Menu& menu : menuBarModel()) {
        walk(menu.entries, [&](const MenuItem& item) {
            const QString id = menuItemCommandId(item);
            if (id.isEmpty())
                return;
            EXPECT_TRUE(commands.resolve(id).has_value())
                << menu.title.toStdString() << " › " << item.title.toStdString();
        });
    }
}

TEST(CommandRegistry, RefusesAnUnknownIdNamingIt)
{
    CommandRegistry registry;
    ASSERT_TRUE(registry.declare({"bladeAtPlayhead", "Blade", {}}));
    EXPECT_FALSE(registry.declare({"bladeAtPlayhead", "Blade again", {}}));
    EXPECT_FALSE(registry.declare({{}, "Nameless", {}}));
    ASSERT_EQ(registry.problems().size(), 2);
    EXPECT_TRUE(registry.problems().at(0).contains(u"bladeAtPlayhead"_s));
    EXPECT_TRUE(registry.problems().at(1).contains(u"Nameless"_s));

    ASSERT_TRUE(registry.resolve(u"bladeAtPlayhead"_s).has_value());
    for (const QString& id : {u"bladeAtPlayhed"_s, u"BladeAtPlayhead"_s, u"showNothing"_s, QString()}) {
        const auto resolved = registry.resolve(id);
        ASSERT_FALSE(resolved.has_value()) << id.toStdString();
        EXPECT_EQ(resolved.error(), u"Unknown command \u201C"_s + id + u"\u201D."_s);
    }
}

TEST(CommandRegistry, IntentsRunBoundCommandsAndRefuseTheRestWithTheReason)
{
    EditorCommandCenter center;
    int blades = 0;
    ASSERT_TRUE(center.setAction(u"bladeAtPlayhead"_s, [&] { ++blades; }));
    // The AI commands are bound by an editor whose typed-command handler exists; the
    // router carries out Balance Color, so bound it runs. Match Color is carried out
    // too, so unbound it only cannot run.
    int balances = 0;
    ASSERT_TRUE(center.setAction(u"balanceColor"_s, [&] { ++balances; }));
    struct Case {
        QString id;
        QString refusal; ///< empty: runs
    };
    const Case cases[] = {
        {u"bladeAtPlayhead"_s, {}},
        {u"bladeAtPlayhed"_s, u"Unknown command \u201CbladeAtPlayhed\u201D."_s},
        {u"balanceColor"_s, {}},
        {u"matchColor"_s, u"\u201CmatchColor\u201D cannot run now."_s},
        {u"setInPoint"_s, u"\u201CsetInPoint\u201D cannot run now."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const auto ran = EditorCommands::runIntent(center, c.id);
        EXPECT_EQ(ran.has_value(), c.refusal.isEmpty());
        if (!ran) {
            EXPECT_EQ(ran.error(), c.refusal);
        }
    }
    EXPECT_EQ(blades, 1);
    EXPECT_EQ(balances, 1);
    EXPECT_TRUE(EditorCommands::registry()
                    .unavailableReason(QString::fromLatin1(EditorCommandCenter::kHandleAIQuery))
                    .isEmpty())
        << "the typed queries of the AI menu reach the router";
}

// Every declared key, checked pair by pair rather than through the registry's own
// index: two commands that may run at the same time never share one.
TEST(CommandRegistry, NoTwoCommandsOfOneRouteShareAKey)
{
    const CommandRegistry& commands = CommandRegistry::shared();
    EXPECT_TRUE(commands.problems().isEmpty()) << commands.problems().join(u'\n').toStdString();
    struct Keyed {
        QString id;
        KeyCombo combo;
        MenuEnabledRule rule;
    };
    QList<Keyed> keyed;
    for (const std::string_view id : commands.ids()) {
        const QString key = commands.shortcut(qs(id));
        if (key.isEmpty())
            continue;
        const auto combo = KeyCombo::parse(key);
        ASSERT_TRUE(combo) << id << " " << key.toStdString();
        keyed.append({qs(id), *combo, commands.find(qs(id))->enabled});
    }
    ASSERT_FALSE(keyed.isEmpty());
    for (qsizetype i = 0; i < keyed.size(); ++i)
        for (qsizetype j = i + 1; j < keyed.size(); ++j)
            EXPECT_FALSE(keyed[i].combo == keyed[j].combo && !rulesNeverOverlap(keyed[i].rule, keyed[j].rule))
                << keyed[i].id.toStdString() << " and " << keyed[j].id.toStdString() << " share "
                << keyed[i].combo.portableText().toStdString();
}

// What the menus show of a command is what it declares: its key and rule always, its
// title unless the menu gives a shorter one; no menu lists one command twice.
TEST(CommandRegistry, MenusShowEachCommandAsDeclared)
{
    const CommandRegistry& commands = CommandRegistry::shared();
    for (const Menu& menu : menuBarModel()) {
        QSet<QString> inThisMenu;
        walk(menu.entries, [&](const MenuItem& item) {
            if (item.appAction != MenuAppAction::none || item.textArgument || item.presetArgument)
                return;
            const std::string where = menu.title.toStdString() + " › " + item.title.toStdString();
            const CommandDescriptor* command = commands.find(item.slot);
            ASSERT_NE(command, nullptr) << where;
            EXPECT_FALSE(inThisMenu.contains(item.slot)) << where << " listed twice";
            inThisMenu.insert(item.slot);
            EXPECT_EQ(item.shortcut, commands.shortcut(item.slot)) << where;
            EXPECT_EQ(item.enabled, command->enabled) << where;
            EXPECT_FALSE(item.title.isEmpty()) << where;
        });
    }
}

TEST(CommandRegistry, RefusesAKeyTakenInTheSameRouteNamingBothCommands)
{
    struct Case {
        const char* name;
        CommandDescriptor second;
        bool accepted;
        QStringList named;
    };
    const Case cases[] = {
        {"same key, same route",
         {.id = "second", .title = "Second", .shortcut = "Command+\"b\""},
         false,
         {u"second"_s, u"first"_s}},
        {"same key, the browser's route",
         {.id = "second", .title = "Second", .shortcut = "Command+\"b\"", .enabled = MenuEnabledRule::projectBrowser},
         true,
         {}},
        {"same key, a route that includes the editor's",
         {.id = "second", .title = "Second", .shortcut = "Command+\"b\"", .enabled = MenuEnabledRule::always},
         false,
         {u"first"_s}},
        {"another key", {.id = "second", .title = "Second", .shortcut = "Shift+Command+\"b\""}, true, {}},
        {"a key that does not parse",
         {.id = "second", .title = "Second", .shortcut = "Hyper+\"b\""},
         false,
         {u"second"_s, u"Hyper"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRegistry registry;
        ASSERT_TRUE(registry.declare({.id = "first", .title = "First", .shortcut = "Command+\"b\""}));
        EXPECT_EQ(registry.declare(c.second), c.accepted);
        EXPECT_EQ(registry.find(u"second"_s) != nullptr, c.accepted);
        EXPECT_EQ(registry.problems().size(), c.accepted ? 0 : 1);
        for (const QString& named : c.named)
            EXPECT_TRUE(registry.problems().value(0).contains(named)) << registry.problems().value(0).toStdString();
    }
}

// What a command does is said once: its handler, or the text it types for the AI
// command bar's router; a command given both is refused by name.
TEST(CommandRegistry, RefusesACommandThatBothRunsAndTypes)
{
    CommandRegistry registry;
    EXPECT_TRUE(registry.declare({.id = "typed", .title = "Typed", .typed = "duck music"}));
    EXPECT_TRUE(registry.declare({.id = "runs", .title = "Runs", .run = [](EditorCommandActions&) {}}));
    EXPECT_FALSE(
        registry.declare({.id = "both", .title = "Both", .run = [](EditorCommandActions&) {}, .typed = "duck music"}));
    EXPECT_EQ(registry.find(u"both"_s), nullptr);
    ASSERT_EQ(registry.problems().size(), 1);
    EXPECT_TRUE(registry.problems().first().contains(u"both"_s)) << registry.problems().first().toStdString();
}

// A command a handler group carries out says so in its declaration, and only there:
// a handler beside a run or a typed text is refused by name.
TEST(CommandRegistry, RefusesAHandlerBesideARunOrATypedText)
{
    CommandRegistry registry;
    EXPECT_TRUE(registry.declare({.id = "edits", .title = "Edits", .handler = [](TimelineEditActions&) {}}));
    EXPECT_FALSE(registry.declare({.id = "runsToo",
                                   .title = "Runs",
                                   .run = [](EditorCommandActions&) {},
                                   .handler = [](TimelineEditActions&) {}}));
    EXPECT_FALSE(registry.declare(
        {.id = "typesToo", .title = "Types", .typed = "duck music", .handler = [](MulticamHandlers&) {}}));
    EXPECT_EQ(registry.find(u"runsToo"_s), nullptr);
    ASSERT_EQ(registry.problems().size(), 2);
    EXPECT_TRUE(registry.problems()[0].contains(u"runsToo"_s)) << registry.problems()[0].toStdString();
    EXPECT_TRUE(registry.problems()[1].contains(u"typesToo"_s)) << registry.problems()[1].toStdString();
    EXPECT_TRUE(std::holds_alternative<void (*)(TimelineEditActions&)>(registry.find(u"edits"_s)->handler));
}

// A key list's row is declared with its command: one naming a command the same
// declaration does not hold is refused by name, whoever declares that command.
TEST(CommandRegistry, RefusesAKeyRowOutsideItsCommandsDeclaration)
{
    constexpr CommandDescriptor kOwn[] = {{.id = "own", .title = "Own"}};
    constexpr CommandDescriptor kOther[] = {{.id = "other", .title = "Other", .shortcut = "Command+\"k\""}};
    constexpr KeyListing kRows[] = {
        {.command = "own", .list = KeyList::keyboardHelp, .row = 1, .group = "G", .name = "Mine"},
        {.command = "other", .list = KeyList::keyboardHelp, .row = 0, .group = "G", .name = "Theirs"}};
    CommandRegistry registry;
    registry.declare(kOther);
    registry.declare(kOwn, kRows);
    ASSERT_EQ(registry.problems().size(), 1);
    EXPECT_TRUE(registry.problems().first().contains(u"other"_s)) << registry.problems().first().toStdString();
    const QList<ListedKey> help = registry.listedKeys(KeyList::keyboardHelp);
    EXPECT_EQ(std::count_if(help.begin(), help.end(), [](const ListedKey& row) { return row.isCommand; }), 1);
    const auto own = std::find_if(help.begin(), help.end(), [](const ListedKey& row) { return row.id == u"own"_s; });
    ASSERT_NE(own, help.end());
    EXPECT_EQ(own->name, u"Mine"_s);
    EXPECT_EQ(own->key, QString()) << "a command without a key lists none";
}

// A stored key choice names its command by id; a stale or misspelt id, a key that
// cannot be read or one another command holds is refused by name and changes nothing.
TEST(CommandRegistry, StoredShortcutOverridesAreRefusedByNameUnlessTheyFit)
{
    CommandRegistry registry;
    ASSERT_TRUE(registry.declare({.id = "bladeAtPlayhead", .title = "Blade", .shortcut = "Command+\"b\""}));
    ASSERT_TRUE(registry.declare({.id = "addMarker", .title = "Add Marker", .shortcut = "\"m\""}));
    ASSERT_TRUE(registry.declare({.id = "openFile",
                                  .title = "Open File",
                                  .shortcut = "Command+\"o\"",
                                  .enabled = MenuEnabledRule::projectBrowser}));

    struct Case {
        QString id;
        QString key;
        QString refusal; ///< empty: taken
    };
    const Case cases[] = {
        {u"bladeAtPlayhed"_s, u"Command+\"k\""_s, u"Unknown command \u201CbladeAtPlayhed\u201D."_s},
        {u"bladeAtPlayhead"_s, u"Command+\"\""_s,
         u"The key \u201CCommand+\"\"\u201D for \u201CbladeAtPlayhead\u201D cannot be read."_s},
        {u"bladeAtPlayhead"_s, u"\"m\""_s,
         u"The key \u201C\"m\"\u201D for \u201CbladeAtPlayhead\u201D is taken by \u201CaddMarker\u201D."_s},
        {u"bladeAtPlayhead"_s, u"Command+\"o\""_s, {}}, // the browser's key: never at the same time
        {u"addMarker"_s, u"Command+\"b\""_s, {}}, // free again: the blade moved away
        {u"bladeAtPlayhead"_s, u"Command+\"b\""_s,
         u"The key \u201CCommand+\"b\"\u201D for \u201CbladeAtPlayhead\u201D is taken by \u201CaddMarker\u201D."_s},
        {u"addMarker"_s, QString(), {}}, // no key at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.id + u' ' + c.key).toStdString());
        const QString before = registry.shortcut(c.id);
        const auto taken = registry.overrideShortcut(c.id, c.key);
        EXPECT_EQ(taken.has_value(), c.refusal.isEmpty());
        if (!taken) {
            EXPECT_EQ(taken.error(), c.refusal);
            EXPECT_EQ(registry.shortcut(c.id), before) << "a refused override changes nothing";
        } else {
            EXPECT_EQ(registry.shortcut(c.id), c.key);
        }
    }
    EXPECT_EQ(registry.commandWithShortcut(u"Command+\"o\""_s, MenuEnabledRule::workspace), u"bladeAtPlayhead"_s);
    EXPECT_EQ(registry.commandWithShortcut(u"Command+\"b\""_s, MenuEnabledRule::workspace), QString());
    EXPECT_EQ(registry.commandWithShortcut(u"\"m\""_s, MenuEnabledRule::workspace), QString());
}

} // namespace
} // namespace oryn
