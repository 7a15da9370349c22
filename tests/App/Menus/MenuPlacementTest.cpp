/*
 * Checks that a declared panel lands in the menu bar where its descriptor puts it, and that
 * clashing declarations are reported. The tests that plant samples build their own registry,
 * declare the samples in it, and only then ask menuPlacementProblems, menuBarModel or a
 * CommandRegistry what became of them. Declaring has to come first, since those calls are handed
 * the registry as it stands. Two small helpers pick one menu out of the bar and find a slot's
 * index in it.
 */
#include "Actions/Registry/CommandRegistry.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Menus/MenuModel.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// Builds a fresh registry on each call, so a sample declared by one test or case is not there for
// the next and does not touch PanelRegistry::shared().
PanelRegistry registryOfTheProgram()
{
    PanelRegistry registry;
    declarePlannedPanels(registry);
    declareFolderPanels(registry);
    return registry;
}

// One word serves as flag, panel, slot and title, so a test can find the sample by slot and
// compare its title with the same word. Samples with different flags differ in all four.
PanelDescriptor sampleInModify(std::string_view flag, std::string_view group, int order)
{
    PanelDescriptor d;
    d.flag = flag;
    d.panel = flag;
    d.width = 300;
    d.slot = flag;
    d.menu = PanelMenu::modify;
    d.menuGroup = group;
    d.menuOrder = order;
    d.title = flag;
    return d;
}

// An unknown title gives an empty list, in which placeOfSlot finds nothing and returns -1, so a
// missing menu fails the index checks of the callers.
QList<MenuEntry> menuEntriesOf(const QList<Menu>& bar, const QString& title)
{
    for (const Menu& menu : bar)
        if (menu.title == title)
            return menu.entries;
    return {};
}

// Looks at the top level only: an item inside a submenu counts as not found. The kind is tested
// first so that only entries that are items have their slot compared.
qsizetype placeOfSlot(const QList<MenuEntry>& entries, const QString& slot)
{
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].kind == MenuEntry::Kind::item && entries[i].item.slot == slot)
            return i;
    return -1;
}

TEST(MenuPlacement, EveryPanelOfTheProgramStandsWhereItsDescriptorSays)
{
    const QStringList problems = menuPlacementProblems(PanelRegistry::shared());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// A new panel joins the group it names at its place, between the items around it,
// with nothing but its declaration.
TEST(MenuPlacement, ASamplePanelJoinsItsGroupAtItsPlace)
{
    PanelRegistry registry = registryOfTheProgram();
    // The audio effects group: the rack (10), the equaliser (20), …
    ASSERT_TRUE(registry.declare(sampleInModify("showSampleBetween", "audioEffects", 15)));
    EXPECT_TRUE(menuPlacementProblems(registry).isEmpty()) << menuPlacementProblems(registry).join(u'\n').toStdString();
    const QList<MenuEntry> modify = menuEntriesOf(menuBarModel(registry), u"Modify"_s);
    const qsizetype at = placeOfSlot(modify, u"showSampleBetween"_s);
    // Rules out both -1 (not listed) and 0 (listed first), since the next check reads the entry at
    // - 1. With order 15 the sample must sit between 10 and 20.
    ASSERT_GE(at, 1);
    EXPECT_EQ(modify[at - 1].item.slot, u"showAudioEffectsRack"_s);
    EXPECT_EQ(modify[at + 1].item.slot, u"showEQPanel"_s);
    EXPECT_EQ(modify[at].item.title, u"showSampleBetween"_s);
}

// Planted breaks: each is refused naming the slot, and the panel is still listed
// (at its menu's end) so nothing becomes unreachable.
TEST(MenuPlacement, RefusesAGroupTheMenuLacksAPlaceTakenTwiceAndAHandLineBesideTheDescriptor)
{
    struct Case {
        const char* name;
        PanelDescriptor descriptor;
        const char* named;
    };
    PanelDescriptor handListed = sampleInModify("showSampleHandListed", "colourCorrection", 50);
    // The Modify layout lists this command itself.
    handListed.slot = "balanceColor";
    // Each descriptor breaks a single rule, because the loop expects exactly one problem. The last
    // string is a word the message must contain: the group, the sample's slot, or the title of the
    // layout item already at that place.
    const Case cases[] = {
        {"a group the menu does not have", sampleInModify("showSampleLost", "audioToolz", 10), "audioToolz"},
        {"a group of another menu", sampleInModify("showSampleElsewhere", "clipTools", 10), "clipTools"},
        {"a place another panel takes", sampleInModify("showSampleCrowded", "audioEffects", 20), "showSampleCrowded"},
        {"a place the layout's own item takes", sampleInModify("showSampleOnTiming", "timing", 10), "Change Duration"},
        {"a command the layout also lists", handListed, "balanceColor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRegistry registry = registryOfTheProgram();
        // The registry itself accepts these descriptors; the conflict only appears once
        // menuPlacementProblems compares them with the menu layout.
        ASSERT_TRUE(registry.declare(c.descriptor));
        const QStringList problems = menuPlacementProblems(registry);
        ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
        EXPECT_TRUE(problems.first().contains(QString::fromLatin1(c.named))) << problems.first().toStdString();
        EXPECT_GE(placeOfSlot(menuEntriesOf(menuBarModel(registry), u"Modify"_s), QString::fromLatin1(c.descriptor.slot)), 0);
    }
    // A group without a menu is refused by the registry itself.
    PanelRegistry registry = registryOfTheProgram();
    PanelDescriptor nowhere = sampleInModify("showSampleNowhere", "audioEffects", 10);
    // The group "audioEffects" stays set while the menu is cleared, which is the combination
    // declare turns down. Its problem is read from the registry, not from menuPlacementProblems.
    nowhere.menu = PanelMenu::none;
    EXPECT_FALSE(registry.declare(nowhere));
    ASSERT_EQ(registry.problems().size(), 1);
    EXPECT_TRUE(registry.problems().first().contains(u"showSampleNowhere"_s));
}

// Two panels that take one key cannot both have it: the commands refuse the second,
// naming both, and so does a panel taking a command's key.
TEST(MenuPlacement, TwoPanelsTakingOneKeyAreRefused)
{
    struct Case {
        const char* name;
        std::string_view key;
        const char* taken;
    };
    // The quotes around the key are part of the shortcut text. In the first case the text equals
    // the one given to showSampleFirst below; in the other two that sample keeps its own key and
    // the clash is with the program.
    const Case cases[] = {
        {"another sample panel's key", "Option+Shift+Command+\"=\"", "showSampleFirst"},
        {"a program panel's key", "Option+Shift+\"k\"", "showChromaKeyPanel"},
        {"a command's key", "\"m\"", "addMarker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRegistry registry = registryOfTheProgram();
        PanelDescriptor first = sampleInModify("showSampleFirst", "audioEffects", 15);
        first.shortcut = "Option+Shift+Command+\"=\"";
        // Orders 15 and 16 keep the two samples at different places in the group, leaving the key
        // as the only thing they can share.
        PanelDescriptor second = sampleInModify("showSampleSecond", "audioEffects", 16);
        second.shortcut = c.key;
        ASSERT_TRUE(registry.declare(first));
        ASSERT_TRUE(registry.declare(second));
        CommandRegistry commands;
        // The commands are declared before the panel slots, so a key such as "m" already belongs
        // to addMarker when the second sample asks for it.
        declareFolderCommands(commands);
        commands.declarePanelSlots(registry);
        ASSERT_EQ(commands.problems().size(), 1) << commands.problems().join(u'\n').toStdString();
        EXPECT_TRUE(commands.problems().first().contains(u"showSampleSecond"_s)) << commands.problems().first().toStdString();
        EXPECT_TRUE(commands.problems().first().contains(QString::fromLatin1(c.taken)))
            << commands.problems().first().toStdString();
    }
}

} // namespace
} // namespace oryn
