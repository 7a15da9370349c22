/*
 * Compares three views of the editor's slots: the slots the menu bar calls, the tables written out
 * here together with the panel descriptors, and the names EditorCommandCenter reports. The first
 * test ties the tables to the real menus, the second looks for repeats within a menu, and the
 * third ties the tables to the command center. The third never reads the menu bar, so it shows
 * that a slot is reachable only as long as the first one passes.
 */
#include "Actions/Registry/PanelRegistry.h"
#include "App/EditorCommandCenter.h"
#include "App/Menus/MenuModel.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Which slots each menu reaches, listed slot by slot from the command center's side
// rather than item by item, so a slot swapped between two look-alike items or menus
// shows up here even when the menu tables were copied faithfully.
struct SlotGroup {
    // The text is split at "+" and each part compared whole with a menu title, so it takes no
    // spaces: "Window+Help" gives "Window" and "Help". The same text, unsplit, is the key for the
    // allowed repeats further down.
    const char* menus; ///< one menu, or two joined by "+"
    QStringList slots;
};

// The commands that are no panel's own, menu by menu; each panel's slot joins the
// menu its descriptor names (panelSlotsOf), so a new panel needs no row here.
const SlotGroup kSlotGroups[] = {
    {"File",
     {
         "openReferenceWindow",
         "saveProject",
         "saveVersion",
         "importMedia",
         "importFCPXML",
         "importCaptionsSRT",
         "importCaptionsAtFileTimes",
         "exportProject",
         "exportEDL",
         "exportMarkersCSV",
         "exportCaptionsSRT",
         "exportCaptionsVTT",
     }},
    {"Edit",
     {
         "undo",
         "redo",
         "copySelection",
         "cutSelection",
         "duplicateSelection",
         "pasteAtPlayhead",
         "deleteSelection",
         "deselectAll",
         "copyGrade",
         "pasteGrade",
     }},
    {"View",
     {
         "zoomInTimeline",
         "zoomOutTimeline",
         "fitTimeline",
         "toggleTimelineSnapping",
         "toggleTimelineSkimming",
         "toggleTimelineAudioSkimming",
         "toggleFixedPlayhead",
         "zoomToSelection",
         "toggleGradesBypass",
         "toggleAudioAnimation",
         "toggleVideoAnimation",
         "toggleInspector",
         "toggleTimelineIndex",
         "cycleClipHeight",
         "setClipAppearance",
         "selectTool",
         "trimTool",
         "bladeTool",
         "rangeTool",
         "positionTool",
         "zoomTool",
         "handTool",
     }},
    {"Clip",
     {
         "bladeAtPlayhead",
         "deleteSelectionKeepGap",
         "addGapClip",
         "nudgeLeft1",
         "nudgeRight1",
         "nudgeLeft10",
         "nudgeRight10",
         "selectPreviousClip",
         "selectNextClip",
         "selectAllClipsInLane",
         "toggleClipDisabled",
         "toggleClipMute",
         "toggleClipSolo",
         "copyClipAttributes",
         "appendToTimeline",
         "insertAtPlayhead",
         "overwriteToTimeline",
         "fitToFill",
         "connectToStoryline",
         "makeCompoundClip",
         "breakApartCompoundClip",
         "enterCompoundClip",
         "exitCompoundClip",
         "bladeAllAtPlayhead",
         "joinClipsAtPlayhead",
         "changeDuration",
         "addAdjustmentLayer",
         "trimToSelection",
         "soloSelectedClip",
         "expandAudioInTimeline",
         "collapseAudioInTimeline",
         "selectClipsToEnd",
         "selectClipsBefore",
         "overwriteWithGap",
         "liftFromStoryline",
         "insertGap",
         "promoteToStoryline",
         "demoteFromStoryline",
         "createMulticamClip",
         "openAngleEditor",
         "pickNextAuditionTake",
         "pickPrevAuditionTake",
         "finalizeAudition",
         "addToAudition",
         "showRetimeEditor",
         "resetSpeed",
         "holdFrame",
         "setSpeed50",
         "setSpeed200",
         "setSpeedCustom",
         "reverseClip",
         "analyzeObjectTracker",
         "synchronizeClips",
         "extendEdit",
         "addCrossDissolve",
     }},
    {"Mark",
     {
         "playPause",   "reversePlayback",   "pausePlayback",  "forwardPlayback",    "previousFrame",
         "nextFrame",   "previousTenFrames", "nextTenFrames",  "jumpToPreviousEdit", "jumpToNextEdit",
         "setInPoint",  "setOutPoint",       "clearInPoint",   "clearOutPoint",      "clearIORange",
         "addMarker",   "nextMarker",        "previousMarker", "toggleLoop",         "setLoopToSelection",
         "goToInPoint", "goToOutPoint",      "matchFrame",     "deleteIORange",      "liftIORange",
         "playInToOut",
     }},
    {"Modify",
     {
         "balanceColor",
         "matchColor",
         "autoEnhanceColor",
         "resetColorGrade",
         "conformToProjectRate",
         "relinkMedia",
         "showProxyManager",
         "changeDuration",
     }},
    {"AI",
     {
         "generateAIDraft",
         "applyAIDraft",
         "openAIAssistantPanel",
         "runAINextStep",
         "runAIMarketCheck",
         "runAIQuickFix",
         "generateChapterMarkers",
         "duckMusicUnderDialogue",
         "analyzeClipQuality",
         "handleAIQuery",
         "startVoiceoverRecord",
         "closeGapsInTimeline",
     }},
    {"Window+Help",
     {
         "showProjectProperties",
     }},
};

// Slots that no menu calls: the editor's own key buttons and wiring use them.
const QStringList kOffMenuSlots = {
    "pasteEffects",
    "removeAllEffects",
    "toggleAllEffects",
    "openAngleEditor",
    "exportProject",
    "runAIAssistant",
    "pasteClipAttributes",
    "revealInBrowser",
    "goToStart",
    "goToEnd",
    "convertMarkerToChapter",
    "convertMarkerToTodo",
    "toggleTodoMarker",
    "extractIORange",
    "showKeyboardRemapper",
    // The toolbar's own buttons.
    "showKeywords",
    "toggleFavorite",
    "toggleBrowser",
    "clearLoop",
    "openAIInspector",
    // Sheets the window opens itself (the toolbar's cloud button, the release notes
    // at opening); the command palette reaches them by slot.
    "showCloudQueue",
    "showWhatsNew",
};

// Walks the entries depth first and appends to out, so slots come in menu order with those of a
// submenu at the submenu's place. Repeats are kept on purpose: the test for shared slots counts on
// seeing them. Entries of other kinds and items with an empty slot add nothing.
void collectSlots(const QList<MenuEntry>& entries, QStringList& out)
{
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::item && !entry.item.slot.isEmpty())
            out.append(entry.item.slot);
        else if (entry.kind == MenuEntry::Kind::submenu)
            collectSlots(entry.children, out);
    }
}

// The slots of the panels whose descriptors name one of these menus.
QStringList panelSlotsOf(const QString& names)
{
    // A panel whose menu is PanelMenu::none is left out here, so its slot has to be listed in one
    // of the tables if the command center reports it. The name is converted with its explicit size
    // because a string view need not end in a null character.
    QStringList found;
    for (const PanelSlot& slot : PanelRegistry::shared().panelSlots())
        if (slot.menu != PanelMenu::none && names.split(u'+').contains(panelMenuTitle(slot.menu)))
            found.append(QString::fromLatin1(slot.slot.data(), qsizetype(slot.slot.size())));
    return found;
}

// What a row expects: its commands and its menus' panels.
QSet<QString> expectedSlots(const SlotGroup& group)
{
    // Being a set, it absorbs a slot that is both in the row and named by a panel descriptor; such
    // a double listing does not fail a test here.
    QSet<QString> expected(group.slots.cbegin(), group.slots.cend());
    const QStringList panels = panelSlotsOf(QString::fromLatin1(group.menus));
    return expected.unite(QSet<QString>(panels.cbegin(), panels.cend()));
}

// Reads the real menu bar, unlike expectedSlots, which reads the table and the descriptors. For a
// joined row the slots of both menus end up in one list, and a title that matches no menu gives an
// empty list.
QStringList slotsOfMenus(const QString& names)
{
    QStringList found;
    for (const Menu& menu : menuBarModel())
        if (names.split(u'+').contains(menu.title))
            collectSlots(menu.entries, found);
    return found;
}

// The comparison is by set, so five items calling setClipAppearance count once and order plays no
// part. Where a slot sits in its menu is not checked here.
TEST(MenuSlotGroups, EachMenuReachesExactlyItsSlots)
{
    for (const SlotGroup& group : kSlotGroups) {
        const QStringList called = slotsOfMenus(QString::fromLatin1(group.menus));
        const QSet<QString> calledSet(called.cbegin(), called.cend());
        const QSet<QString> expected = expectedSlots(group);
        // The difference is taken both ways because each catches another mistake. If an item moves
        // from Clip to Mark, its slot turns up as unexpected in Mark by this check and as missing
        // from Clip by the next one.
        EXPECT_EQ(calledSet - expected, QSet<QString>{}) << group.menus << ": calls slots of another menu";
        EXPECT_EQ(expected - calledSet, QSet<QString>{}) << group.menus << ": slots no item calls";
    }
}

// A repeat is judged within one row only. changeDuration stands in both the Clip and the Modify
// rows and passes, while a slot called once in Window and once in Help counts as a repeat, since
// those two share a row.
TEST(MenuSlotGroups, NoTwoItemsOfAMenuShareASlotButTheNamedOnes)
{
    // The five appearance items share one slot and pass their preset; "About ORYN" and
    // "Settings" both open the settings.
    const QMultiHash<QString, QString> allowed{{QStringLiteral("View"), QStringLiteral("setClipAppearance")},
                                               {QStringLiteral("Window+Help"), QStringLiteral("openSettings")}};
    for (const SlotGroup& group : kSlotGroups) {
        const QString menus = QString::fromLatin1(group.menus);
        const QStringList called = slotsOfMenus(menus);
        QSet<QString> seen;
        for (const QString& slot : called) {
            if (seen.contains(slot)) {
                // The menu and the slot must match as a pair: setClipAppearance may repeat in View
                // but would fail in Clip. The pair sets no limit on how often the slot repeats.
                EXPECT_TRUE(allowed.contains(menus, slot))
                    << group.menus << " calls " << slot.toStdString() << " twice";
            }
            seen.insert(slot);
        }
    }
}

// A slot added to the command center fails here until a row, a panel descriptor or the off-menu
// list names it.
TEST(MenuSlotGroups, EverySlotIsReachedByAMenuOrByTheEditorItself)
{
    QSet<QString> reached(kOffMenuSlots.cbegin(), kOffMenuSlots.cend());
    for (const SlotGroup& group : kSlotGroups)
        reached.unite(expectedSlots(group));
    QSet<QString> all;
    for (const std::string_view name : EditorCommandCenter::slotNames())
        all.insert(QString::fromLatin1(name.data(), qsizetype(name.size())));
    // What is left here is a slot the command center has but nothing lists.
    EXPECT_EQ(all - reached, QSet<QString>{});
    // What is left here is a listed name the command center does not have, such as a misspelt row
    // or a slot that was renamed or removed. Panel slots are held to this as well, since
    // expectedSlots includes them.
    EXPECT_EQ(reached - all, QSet<QString>{});
}

} // namespace
} // namespace oryn
