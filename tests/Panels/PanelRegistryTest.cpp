/*
 * Tests the panel registry as the program fills it and as a new feature would extend it. The first
 * test reads the shared registry and cross-checks its host rows, panel slots, command slot names
 * and tool panel flags. The others work on registries of their own, filled by the same helper, so
 * what they declare or get refused cannot reach the shared one. A refused call is expected to
 * return false, to add one entry to the problem list and to leave earlier declarations as they
 * were.
 */
#include "Panels/PanelRegistry.h"
#include "App/Editor/ToolPanelFlags.h"
#include "App/EditorCommandCenter.h"
#include "Panels/PanelContext.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// Passes pointer and length, because a string_view need not end in a null character.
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
                                  .guardText = "Select a clip to open the sample."};

// Returns a new registry on each call, so a test can add to it and count its problems from zero.
PanelRegistry programPanels()
{
    PanelRegistry registry;
    declarePlannedPanels(registry);
    declareFolderPanels(registry);
    return registry;
}

TEST(PanelRegistry, TheProgramsPanelsDeclareEachFlagAndSlotOnce)
{
    const PanelRegistry& shared = PanelRegistry::shared();
    // A failure prints the whole problem list, one entry per line.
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
        // Holds in both directions: a guarded slot needs a refusal text, and an unguarded one must
        // not carry any.
        EXPECT_EQ(slot.guard == PanelGuard::none, slot.refusal.empty()) << slot.slot;
    }
    // A command and a panel never share a slot name.
    QSet<QString> names;
    for (const std::string_view name : EditorCommandCenter::slotNames()) {
        EXPECT_FALSE(names.contains(qs(name))) << "slot named twice: " << name;
        names.insert(qs(name));
    }
    // Checked one way only: a tool panel flag must have a host row, while a host row may belong to
    // a panel that is not in this list.
    for (const std::string_view flag : toolPanelFlagNames())
        EXPECT_TRUE(flags.contains(qs(flag))) << "tool panel without host row: " << flag;
}

TEST(PanelRegistry, RefusesADuplicateFlagSlotOrGuardWithoutTextNamingIt)
{
    // `named` is the text the recorded problem must contain, so that the message leads to the
    // offending declaration.
    struct Case {
        const char* name;
        PanelDescriptor descriptor;
        const char* named;
    };
    // The copies start from kSample, which is declared before them, so a copy has to change
    // whatever should not clash. Here the slot is new and only the flag is taken.
    PanelDescriptor sameFlag = kSample;
    sameFlag.slot = "showSampleAgain";
    PanelDescriptor sameSlot = kSample;
    sameSlot.flag = "showOtherSamplePanel";
    PanelDescriptor sameSlotAsPlanned = kSample;
    sameSlotAsPlanned.flag = "showThirdSamplePanel";
    sameSlotAsPlanned.slot = "showEQPanel";
    // Flag and slot are both new here, which leaves the missing guard text as the one reason to
    // refuse.
    PanelDescriptor mute = kSample;
    mute.flag = "showMuteSamplePanel";
    mute.slot = "showMuteSample";
    mute.guardText = {};
    // Without a flag the problem can only be traced by the panel name. The slot is still the taken
    // "showSample", yet one problem is expected, not two.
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
        // A fresh registry for each case keeps the problem count at exactly 1 below; it also shows
        // that the program's panels and kSample raise none themselves.
        PanelRegistry registry = programPanels();
        ASSERT_TRUE(registry.declare(kSample));
        const size_t rows = registry.hostRows().size();
        EXPECT_FALSE(registry.declare(c.descriptor));
        ASSERT_EQ(registry.problems().size(), 1);
        EXPECT_TRUE(registry.problems().first().contains(QString::fromLatin1(c.named)))
            << registry.problems().first().toStdString();
        EXPECT_EQ(registry.hostRows().size(), rows) << "a refused panel leaves no row";
        // In the "same flag" case the refused copy asked for "showSampleAgain", so finding
        // "showSample" here proves that it did not overwrite the first.
        EXPECT_EQ(registry.find(u"showSamplePanel"_s)->slot, kSample.slot) << "the first declaration stays";
    }
    // Extra slots and factories are checked the same way.
    PanelRegistry registry = programPanels();
    // The slot name is free but no panel has the flag; the next slot is the reverse, a known flag
    // with a slot name already in use.
    PanelSlot unknown;
    unknown.slot = "openNothing";
    unknown.flag = "showNothing";
    EXPECT_FALSE(registry.declareSlot(unknown));
    PanelSlot taken;
    taken.slot = "showEQPanel";
    taken.flag = "showEQPanel";
    EXPECT_FALSE(registry.declareSlot(taken));
    const auto factory = [](const PanelContext&) -> QWidget* { return nullptr; };
    EXPECT_FALSE(registry.attachFactory(u"showNothing"_s, factory));
    EXPECT_FALSE(registry.attachFactory(u"showKeyboardHelp"_s, factory)) << "the window shows its sheets itself";
    // An empty factory is refused and must not count as attached, or the valid one on the next
    // line would be turned away.
    EXPECT_FALSE(registry.attachFactory(u"showEQPanel"_s, {}));
    EXPECT_TRUE(registry.attachFactory(u"showEQPanel"_s, factory));
    EXPECT_FALSE(registry.attachFactory(u"showEQPanel"_s, factory));
    // Two refused slots plus four refused factories: unknown flag, the window's own sheet, empty
    // factory, second factory. The successful attach adds nothing.
    EXPECT_EQ(registry.problems().size(), 6);
}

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
    // Orders count from 1, so the row at index 0 has order 1. The loop below checks that inserting
    // the sample renumbered the rows after it as well.
    EXPECT_EQ(at->order, int(at - rows.begin()) + 1);
    // Reads the row after the sample, so it relies on at least one tool panel following the
    // sheets.
    EXPECT_EQ(registry.find(qs((at + 1)->flag))->section, PanelSection::tools);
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
    // kSample names no slot kind, so toggle is what a declaration gets when it leaves the kind
    // out.
    EXPECT_EQ(slot->kind, PanelSlotKind::toggle);
    EXPECT_EQ(slot->guard, PanelGuard::selectedClip);
    EXPECT_EQ(slot->refusal, "Select a clip to open the sample.");
    // Declared without a factory: known, and not buildable.
    EXPECT_FALSE(registry.hasFactory(u"showSamplePanel"_s));
    EXPECT_FALSE(registry.flagsWithFactory().contains(u"showSamplePanel"_s));
}

} // namespace
} // namespace oryn
