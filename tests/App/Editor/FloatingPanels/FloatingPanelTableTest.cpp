/*
 * Pins the table of floating panel rows down against what the rows refer to: the window's tool
 * panel flags, the slots of the command center and the z-indexes of the panel layers. The loops
 * walk all rows and so hold for a newly added one too, while the flags spelled out here name the
 * exceptions and have to change with the table. The last test covers FloatingPanelRegistry, which
 * accepts a widget factory for a known flag and lists the flags still without one.
 */
#include "App/Editor/FloatingPanels/FloatingPanelTable.h"
#include "Actions/Registry/PanelLayer.h"
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"
#include "App/Editor/ToolPanelFlags.h"
#include "App/EditorCommandCenter.h"

#include <gtest/gtest.h>

#include <QSet>

namespace oryn {
namespace {

using P = FloatingPanelRow::Presentation;

// A string_view need not end in a null character, so the length is passed along instead of being
// searched for.
QString qs(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

TEST(FloatingPanelTable, OrdersRunFromOneToTheLastWithoutGaps)
{
    const auto rows = FloatingPanelTable::rows();
    // One row for each hosted panel the registry declares: the window's tool panels
    // and the three edit dialogs.
    ASSERT_EQ(rows.size(), ToolPanelFlags::names().size() + 3);
    // The order repeats the position counted from one: row 0 has order 1. A row inserted in the
    // middle therefore means renumbering all rows after it.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].order, int(i + 1)) << rows[i].flag;
}

TEST(FloatingPanelTable, FlagsAreUniqueAndCoverEveryToolPanelFlagOfTheWindow)
{
    QSet<QString> flags;
    for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
        EXPECT_FALSE(flags.contains(qs(row.flag))) << "twice: " << row.flag;
        flags.insert(qs(row.flag));
        // Compares addresses: find has to return the row inside the table, not an equal one
        // elsewhere. With a flag used twice this would fail for one of the two rows.
        EXPECT_EQ(FloatingPanelTable::find(qs(row.flag)), &row);
    }
    for (const std::string_view flag : ToolPanelFlags::names())
        EXPECT_TRUE(flags.contains(qs(flag))) << "not hosted: " << flag;
    // The three edit-dialog flags are hosted too, beside the tool panel flags.
    QSet<QString> extra = flags;
    // Takes the window's flags away from the hosted ones, leaving only what the table adds, so a
    // further flag from outside ToolPanelFlags shows up here.
    for (const std::string_view flag : ToolPanelFlags::names())
        extra.remove(qs(flag));
    EXPECT_EQ(extra, (QSet<QString>{"showPasteAttributesSheet", "showFindReplacePanel", "showGotoTimecodeHUD"}));
    EXPECT_EQ(FloatingPanelTable::find("showNothing"), nullptr);
}

TEST(FloatingPanelTable, SizesAndZIndexesStayWithinTheHostsRanges)
{
    for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
        SCOPED_TRACE(row.flag);
        // Zero stands for "not given", so the range applies only to a size that is set; the switch
        // below decides where zero is allowed. For example width 360 passes, 350 fails on the step
        // of 20 and 620 on the upper bound.
        if (row.width) {
            EXPECT_GE(row.width, 200);
            EXPECT_LE(row.width, 600);
            EXPECT_EQ(row.width % 20, 0);
        }
        if (row.height) {
            EXPECT_GE(row.height, 300);
            EXPECT_LE(row.height, 640);
            EXPECT_EQ(row.height % 20, 0);
        }
        if (row.zIndex) {
            EXPECT_GE(row.zIndex, 15);
            EXPECT_LE(row.zIndex, 157);
        }
        switch (row.presentation) {
        case P::standard:
        case P::strongShadow:
            EXPECT_TRUE(row.width && row.height && row.zIndex) << "a standard entry has W x H and a z-index";
            break;
        case P::unshadowedFrame:
        // The height is left open here: these presentations may give one or leave it at zero, but
        // they need a width and a z-index.
        case P::composite: EXPECT_TRUE(row.width && row.zIndex); break;
        case P::bare: EXPECT_FALSE(row.width || row.height); break;
        case P::fullArea:
        case P::popFromTop:
            EXPECT_FALSE(row.width || row.height);
            EXPECT_NE(row.zIndex, 0);
            break;
        case P::slideIn: EXPECT_FALSE(row.width || row.height || row.zIndex); break;
        }
    }
}

TEST(FloatingPanelTable, EveryCommandIsASlotOfTheCommandCenter)
{
    QStringList withoutCommand;
    for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
        SCOPED_TRACE(row.flag);
        // The rest of the loop body assumes a command, so a row without one is checked for an
        // empty slot, noted by flag and skipped.
        if (row.opening == FloatingPanelRow::Opening::none) {
            EXPECT_TRUE(row.slot.empty());
            withoutCommand.append(qs(row.flag));
            continue;
        }
        EXPECT_TRUE(EditorCommandCenter::isSlotName(FloatingPanelTable::slotName(row))) << "no slot " << row.slot;
        // Holds both ways: a guard needs a text to refuse with, and a text without a guard is an
        // error in the row.
        EXPECT_EQ(row.guard == FloatingPanelRow::Guard::none, row.guardText.empty());
        // A row reports in both directions or in neither.
        EXPECT_EQ(row.shownStatus.empty(), row.hiddenStatus.empty());
    }
    // The list is filled in table order and compared in order, so moving one of these rows past
    // another changes the result.
    EXPECT_EQ(withoutCommand, (QStringList{"showSilencePanel", "showTranscriptPanel", "showFindReplacePanel"}));
}

// Slots named otherwise than their flags, the second conditions, and the z-index
// each named layer gives (equal z-indexes draw in host order).
TEST(FloatingPanelTable, KeepsTheIrregularSlotsAndTheNamedLayers)
{
    struct Case {
        const char* flag;
        PanelLayer layer;
        const char* slot;
    };
    const Case cases[] = {
        {"showStemsExporter", PanelLayer::sheet, "showStemsExporter"},
        {"showGeneratorsPanel", PanelLayer::hud, "showGenerators"},
        {"showGotoTimecodeHUD", PanelLayer::hud, "showGotoTimecode"},
        {"showShotMatchPanel", PanelLayer::tool, "showShotMatchPanel"},
        {"showAudioNormalizerPanel", PanelLayer::tool, "showAudioNormalizerPanel"},
        {"showThumbnailExporterPanel", PanelLayer::tool, "showThumbnailExporterPanel"},
        {"showMediaGenerationPanel", PanelLayer::tool, "showMediaGenerationPanel"},
        {"showEffectMaskPanel", PanelLayer::tool, "addEffectMask"},
        {"showSmartDialoguePanel", PanelLayer::cover, "showSmartDialoguePanel"},
        {"showAudioRoleMixer", PanelLayer::zone, "toggleAudioRoleMixer"},
    };
    for (const Case& c : cases) {
        const FloatingPanelRow* row = FloatingPanelTable::find(c.flag);
        ASSERT_NE(row, nullptr) << c.flag;
        EXPECT_EQ(row->zIndex, zIndexOf(c.layer)) << c.flag;
        // The slot name can differ from the flag, as for showEffectMaskPanel, which maps to
        // addEffectMask.
        EXPECT_EQ(FloatingPanelTable::slotName(*row), QString::fromLatin1(c.slot)) << c.flag;
    }
    EXPECT_EQ(FloatingPanelTable::find("showAIDraftReviewPanel")->condition,
              FloatingPanelRow::Condition::pendingAIDraft);
    EXPECT_EQ(FloatingPanelTable::find("showThreePointEdit")->condition,
              FloatingPanelRow::Condition::browserAssetSelected);
    // Layers stack sheets under dialogs under tools under the covering panels.
    EXPECT_LT(zIndexOf(PanelLayer::sheet), zIndexOf(PanelLayer::hud));
    EXPECT_LT(zIndexOf(PanelLayer::hud), zIndexOf(PanelLayer::tool));
    EXPECT_LT(zIndexOf(PanelLayer::tool), zIndexOf(PanelLayer::cover));
    // Every framed tool panel draws in the tool layer.
    for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
        // The sheet layer lies below the tool layer, so showStemsExporter, which draws in it, has
        // to use a presentation other than these two.
        if (row.presentation == P::standard || row.presentation == P::strongShadow) {
            EXPECT_EQ(row.zIndex, zIndexOf(PanelLayer::tool)) << row.flag;
        }
    }
}

TEST(FloatingPanelRegistry, RefusesUnknownFlagsAndCountsWhatIsMissing)
{
    FloatingPanelRegistry registry;
    // Returns no widget, which does not matter for registering: what counts there is that a
    // factory is present, unlike the empty one below.
    const auto factory = [](const FloatingPanelBuild&) -> QWidget* { return nullptr; };
    const QStringList missingBefore = registry.unregisteredFlags();
    ASSERT_TRUE(missingBefore.contains("showEQPanel"));
    EXPECT_FALSE(registry.registerPanel("showNothing", factory));
    // The flag is known but the factory is empty. The refusal leaves the flag free, so registering
    // it with a factory next succeeds.
    EXPECT_FALSE(registry.registerPanel("showEQPanel", {}));
    EXPECT_TRUE(registry.registerPanel("showEQPanel", factory));
    const auto available = registry.availability();
    EXPECT_TRUE(available("showEQPanel"));
    EXPECT_FALSE(available("showCompressorPanel"));
    QStringList missingAfter = missingBefore;
    // Removing an entry keeps the order of the rest, so the comparison also requires
    // unregisteredFlags to list the flags in the same order both times.
    missingAfter.removeAll(QStringLiteral("showEQPanel"));
    EXPECT_EQ(registry.unregisteredFlags(), missingAfter) << "only the registered flag leaves the list";
}

} // namespace
} // namespace oryn
