/*
 * Checks how a panel declaration turns into a flag, a host row, a command slot, a command and a
 * menu entry, and which declarations are refused. Some tests read the shared registry as the
 * program has it; the others declare panels into a registry of their own, so nothing they add
 * reaches the shared one. A refused declaration returns false and leaves a message in problems(),
 * which the tests search for the name at fault. Host rows are then read back in order, since their
 * position depends on section and title.
 */
#include "Actions/Registry/PanelRegistry.h"
#include "Actions/Registry/CommandRegistry.h"
#include "Actions/Registry/PanelContext.h"
#include "App/Editor/ToolPanelFlags.h"
#include "App/EditorCommandCenter.h"
#include "App/Menus/MenuModel.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// Takes the length from the view, as a string_view need not end in a null. Latin-1 maps each byte
// to one character, which suits the plain ASCII flags and slots; a title with an ellipsis would
// come out garbled.
QString qs(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// A panel as a new feature would declare it in its own `.descriptor.cpp`.
constexpr PanelDescriptor kSample{.flag = "showSamplePanel",
                                  .panel = "ORYNSamplePanel",
                                  .section = PanelSection::sheets,
                                  .layer = PanelLayer::sheet,
                                  .presentation = FloatingPanelRow::Presentation::bare,
                                  .slot = "showSample",
                                  .guard = FloatingPanelRow::Guard::selectedClip,
                                  .guardText = "Select a clip to open the sample.",
                                  .menu = PanelMenu::window,
                                  .title = "Sample…",
                                  .shortcut = "Option+Shift+Command+\"=\""};

// Builds a separate registry with the planned and folder panels, so a test can check clashes with
// real names such as showEQPanel without touching PanelRegistry::shared().
PanelRegistry programPanels()
{
    PanelRegistry registry;
    declarePlannedPanels(registry);
    declareFolderPanels(registry);
    return registry;
}

// Host rows and slots are checked apart because both refer to a panel by flag: each must lead back
// to a declared panel through find().
TEST(PanelRegistry, TheProgramsPanelsDeclareEachFlagAndSlotOnce)
{
    const PanelRegistry& shared = PanelRegistry::shared();
    EXPECT_TRUE(shared.problems().isEmpty()) << shared.problems().join(u'\n').toStdString();
    QSet<QString> flags;
    for (const FloatingPanelRow& row : shared.hostRows()) {
        EXPECT_FALSE(flags.contains(qs(row.flag))) << row.flag;
        flags.insert(qs(row.flag));
        EXPECT_NE(shared.find(qs(row.flag)), nullptr) << row.flag;
    }
    QSet<QString> slots;
    for (const PanelSlot& slot : shared.panelSlots()) {
        EXPECT_FALSE(slots.contains(qs(slot.slot))) << slot.slot;
        slots.insert(qs(slot.slot));
        EXPECT_NE(shared.find(qs(slot.flag)), nullptr) << slot.slot;
        EXPECT_TRUE(EditorCommandCenter::isSlotName(qs(slot.slot))) << slot.slot;
        // This holds in both directions: a guarded slot needs a text to show when it refuses, and
        // an unguarded one must not carry a text.
        EXPECT_EQ(slot.guard == PanelGuard::none, slot.refusal.empty()) << slot.slot;
    }
    // A command and a panel never share a slot name.
    QSet<QString> names;
    for (const std::string_view name : EditorCommandCenter::slotNames()) {
        EXPECT_FALSE(names.contains(qs(name))) << "slot named twice: " << name;
        names.insert(qs(name));
    }
    for (const std::string_view flag : ToolPanelFlags::names())
        EXPECT_TRUE(flags.contains(qs(flag))) << "tool panel without host row: " << flag;
}

// Each variant copies kSample and changes just enough to be refused for one reason. The sample
// itself is declared first, so that the copies have something to clash with.
TEST(PanelRegistry, RefusesADuplicateFlagSlotOrGuardWithoutTextNamingIt)
{
    struct Case {
        const char* name;
        PanelDescriptor descriptor;
        const char* named;
    };
    // The new slot matters: with the old one left in, the refusal could come from the slot and say
    // nothing about the flag.
    PanelDescriptor sameFlag = kSample;
    sameFlag.slot = "showSampleAgain";
    PanelDescriptor sameSlot = kSample;
    sameSlot.flag = "showOtherSamplePanel";
    PanelDescriptor sameSlotAsPlanned = kSample;
    sameSlotAsPlanned.flag = "showThirdSamplePanel";
    sameSlotAsPlanned.slot = "showEQPanel";
    // Flag and slot are both fresh here, and the guard for a selected clip is kept, so the empty
    // text is the only thing left to refuse.
    PanelDescriptor mute = kSample;
    mute.flag = "showMuteSamplePanel";
    mute.slot = "showMuteSample";
    mute.guardText = {};
    // Without a flag the message has nothing to call the panel by but its panel string, which is
    // why the case looks for ORYNSamplePanel.
    PanelDescriptor noFlag = kSample;
    noFlag.flag = {};
    const Case cases[] = {
        {"same flag", sameFlag, "showSamplePanel"},
        {"same slot", sameSlot, "showSample"},
        {"slot of a planned panel", sameSlotAsPlanned, "showEQPanel"},
        {"guard without its text", mute, "showMuteSamplePanel"},
        {"no flag", noFlag, "ORYNSamplePanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh registry for each case keeps the count of problems at exactly one.
        PanelRegistry registry = programPanels();
        ASSERT_TRUE(registry.declare(kSample));
        // Counted after the sample is in, so any difference later comes from the refused panel.
        const size_t rows = registry.hostRows().size();
        EXPECT_FALSE(registry.declare(c.descriptor));
        ASSERT_EQ(registry.problems().size(), 1);
        EXPECT_TRUE(registry.problems().first().contains(QString::fromLatin1(c.named)))
            << registry.problems().first().toStdString();
        EXPECT_EQ(registry.hostRows().size(), rows) << "a refused panel leaves no row";
        EXPECT_EQ(registry.find(u"showSamplePanel"_s)->slot, kSample.slot) << "the first declaration stays";
    }
    // Extra slots and factories are checked the same way.
    PanelRegistry registry = programPanels();
    // The slot name is free, but its flag belongs to no declared panel.
    PanelSlot unknown;
    unknown.slot = "openNothing";
    unknown.flag = "showNothing";
    EXPECT_FALSE(registry.declareSlot(unknown));
    // Here the flag exists and the slot name is what is already in use.
    PanelSlot taken;
    taken.slot = "showEQPanel";
    taken.flag = "showEQPanel";
    EXPECT_FALSE(registry.declareSlot(taken));
    // The factory builds nothing; it is only attached here and not called by the test.
    const auto factory = [](const PanelContext&) -> QWidget* { return nullptr; };
    EXPECT_FALSE(registry.attachFactory(u"showNothing"_s, factory));
    EXPECT_FALSE(registry.attachFactory(u"showKeyboardHelp"_s, factory)) << "the window shows its sheets itself";
    // An empty factory is refused and does not take the place, so the real one on the next line is
    // still accepted. A second real one is not.
    EXPECT_FALSE(registry.attachFactory(u"showEQPanel"_s, {}));
    EXPECT_TRUE(registry.attachFactory(u"showEQPanel"_s, factory));
    EXPECT_FALSE(registry.attachFactory(u"showEQPanel"_s, factory));
    // Two refused slots and four refused factories make six; the one accepted factory adds no
    // problem.
    EXPECT_EQ(registry.problems().size(), 6);
}

// Follows one declaration through everything derived from it. Code that adds a panel should need
// no second list to edit, so a step that stops deriving its part shows up here.
TEST(PanelRegistry, ASamplePanelGetsItsFlagSlotAndHostRowFromItsDeclarationAlone)
{
    PanelRegistry registry = programPanels();
    const size_t rowsBefore = registry.hostRows().size();
    ASSERT_TRUE(registry.declare(kSample));
    ASSERT_EQ(registry.hostRows().size(), rowsBefore + 1);

    // The host row: at the end of its section, before the first tool panel, in its layer.
    const auto rows = registry.hostRows();
    const auto at =
        std::find_if(rows.begin(), rows.end(), [](const FloatingPanelRow& r) { return r.flag == "showSamplePanel"; });
    ASSERT_NE(at, rows.end());
    EXPECT_EQ(at->zIndex, zIndexOf(PanelLayer::sheet));
    EXPECT_EQ(at->presentation, FloatingPanelRow::Presentation::bare);
    // The order counts from one: a row at index 0 has order 1.
    EXPECT_EQ(at->order, int(at - rows.begin()) + 1);
    // Looking at the next row relies on a tool panel following the sheets. The sample must be the
    // last sheet, so its neighbour already belongs to the tools section.
    EXPECT_EQ(registry.find(qs((at + 1)->flag))->section, PanelSection::tools);
    // Adding a row in the middle must renumber those after it, with no gap and no repeat.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].order, int(i + 1));

    // The tool panel flag and the command slot with its guard.
    const auto& flags = registry.toolPanelFlags();
    EXPECT_EQ(std::count(flags.begin(), flags.end(), "showSamplePanel"), 1);
    const auto slots = registry.panelSlots();
    const auto slot =
        std::find_if(slots.begin(), slots.end(), [](const PanelSlot& s) { return s.slot == "showSample"; });
    ASSERT_NE(slot, slots.end());
    EXPECT_EQ(slot->flag, "showSamplePanel");
    // The sample names no slot kind, so toggle is what a panel gets when it says nothing.
    EXPECT_EQ(slot->kind, PanelSlotKind::toggle);
    EXPECT_EQ(slot->guard, PanelGuard::selectedClip);
    EXPECT_EQ(slot->refusal, "Select a clip to open the sample.");
    // Declared without a factory: known, and not buildable.
    EXPECT_FALSE(registry.hasFactory(u"showSamplePanel"_s));
    // The two ways of asking for a factory must agree.
    EXPECT_FALSE(registry.flagsWithFactory().contains(u"showSamplePanel"_s));

    // Its command, with its title and key, and its entry in the menu it names, which
    // no menu layout mentions.
    CommandRegistry commands;
    // The sample joins the program's own commands here, so a clash of its slot or key with one of
    // them appears in problems(). If a new command takes this key in an overlapping route, kSample
    // needs another.
    declareFolderCommands(commands);
    commands.declarePanelSlots(registry);
    EXPECT_TRUE(commands.problems().isEmpty()) << commands.problems().join(u'\n').toStdString();
    const CommandDescriptor* command = commands.find(u"showSample"_s);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->title, "Sample…");
    EXPECT_EQ(commands.shortcut(u"showSample"_s), u"Option+Shift+Command+\"=\""_s);
    int entries = 0;
    // Only top-level entries are looked at, so the sample has to stand directly in its menu and
    // not in a submenu. The count runs over the whole bar: an entry in another menu fails on the
    // title, a repeated one on the total.
    for (const Menu& menu : menuBarModel(registry)) {
        for (const MenuEntry& entry : menu.entries) {
            if (entry.kind != MenuEntry::Kind::item || entry.item.slot != u"showSample"_s)
                continue;
            ++entries;
            EXPECT_EQ(menu.title, u"Window"_s);
            EXPECT_EQ(entry.item.title, u"Sample…"_s);
            EXPECT_EQ(entry.item.shortcut, u"Option+Shift+Command+\"=\""_s);
        }
    }
    EXPECT_EQ(entries, 1);
    // The program's own bar does not know it.
    for (const Menu& menu : menuBarModel())
        for (const MenuEntry& entry : menu.entries)
            EXPECT_NE(entry.item.slot, u"showSample"_s);
}

// Where a panel's files live decides the order the build finds them in; the host's
// order must not follow it. Landed panels of one section sort by title, after the
// panels still waiting on the list, which keep that list's order.
TEST(PanelRegistry, HostOrderComesFromSectionsAndTitlesNotFromDeclarationOrder)
{
    // One string serves as flag, panel and slot, which keeps the names unique as long as the flags
    // are. The descriptor stores views, so the arguments must outlive it; string literals do.
    const auto tool = [](std::string_view flag, std::string_view title) {
        PanelDescriptor d;
        d.flag = flag;
        d.panel = flag;
        d.width = 300;
        d.height = 300;
        d.slot = flag;
        d.title = title;
        return d;
    };
    // Zeta is declared before Alpha on purpose: listed panels keep this order, while sorting by
    // title would swap them.
    const PanelDescriptor listedB = tool("showListedB", "Zeta…");
    const PanelDescriptor listedA = tool("showListedA", "Alpha…");
    const PanelDescriptor landedEQ = tool("showLandedEQ", "Equalization…");
    const PanelDescriptor landedCompressor = tool("showLandedCompressor", "Dynamics / Compressor…");
    // Its title would come first among the landed panels anyway, but landed panels follow listed
    // ones within a section. Standing ahead of showListedB therefore shows that the section is
    // compared before anything else.
    PanelDescriptor landedSheet = tool("showLandedSheet", "Aardvark…");
    landedSheet.section = PanelSection::sheets;
    landedSheet.presentation = FloatingPanelRow::Presentation::bare;
    // Takes back the 300 by 300 set by the lambda; kSample, also a bare sheet, gives no size
    // either.
    landedSheet.width = landedSheet.height = 0;

    const std::vector<std::string_view> expected{"showLandedSheet", "showListedB", "showListedA",
                                                 "showLandedCompressor", "showLandedEQ"};
    // The pointers refer to the descriptors above, which outlive the loop. Each order moves the
    // sheet to another place, and Equalization comes before Dynamics in the first, yet the
    // expected rows stay the same.
    const std::vector<std::vector<const PanelDescriptor*>> landedOrders{
        {&landedEQ, &landedCompressor, &landedSheet},
        {&landedSheet, &landedCompressor, &landedEQ},
        {&landedCompressor, &landedSheet, &landedEQ},
    };
    for (const auto& landed : landedOrders) {
        // Starts empty, without the program's panels, so the rows can be compared with the full
        // expected list.
        PanelRegistry registry;
        ASSERT_TRUE(registry.declareListed(listedB));
        ASSERT_TRUE(registry.declareListed(listedA));
        for (const PanelDescriptor* d : landed)
            ASSERT_TRUE(registry.declare(*d));
        std::vector<std::string_view> flags;
        for (const FloatingPanelRow& row : registry.hostRows())
            flags.push_back(row.flag);
        EXPECT_EQ(flags, expected);
    }
}

// Every panel that names a menu is listed there exactly once, under its own title and
// key, whether the menu's layout places it or the bar appends it.
TEST(PanelRegistry, EachPanelCommandIsInTheMenuItNamesOnce)
{
    const QList<Menu> bar = menuBarModel();
    // Counts the items with this slot at any depth. It is a std::function because a lambda held in
    // auto cannot call itself by name. A submenu adds what its children hold and nothing for
    // itself; entries of other kinds add 0.
    const std::function<int(const QList<MenuEntry>&, const QString&)> count = [&](const QList<MenuEntry>& entries,
                                                                                  const QString& slot) {
        int n = 0;
        for (const MenuEntry& entry : entries)
            n += entry.kind == MenuEntry::Kind::submenu
                ? count(entry.children, slot)
                : int(entry.kind == MenuEntry::Kind::item && entry.item.slot == slot);
        return n;
    };
    const PanelRegistry& panels = PanelRegistry::shared();
    int named = 0;
    for (const PanelSlot& slot : panels.panelSlots()) {
        ASSERT_NE(panels.find(qs(slot.flag)), nullptr);
        // A panel may stay off the menu bar; the title and menu checks below apply only to slots
        // that name a menu.
        if (slot.menu == PanelMenu::none)
            continue;
        ++named;
        EXPECT_FALSE(slot.title.empty()) << slot.slot;
        // Counts the menus on the bar with the wanted title. With none, the check inside the loop
        // would not run at all, so the total is tested afterwards and must be exactly one.
        int homes = 0;
        for (const Menu& menu : bar) {
            if (menu.title != panelMenuTitle(slot.menu))
                continue;
            ++homes;
            EXPECT_EQ(count(menu.entries, qs(slot.slot)), 1) << slot.slot << " in " << menu.title.toStdString();
        }
        EXPECT_EQ(homes, 1) << slot.slot << ": its menu is not on the bar";
    }
    // Keeps the test from passing with nothing checked, should no panel name a menu.
    EXPECT_GT(named, 0);
}

} // namespace
} // namespace oryn
