#include "Actions/Registry/PanelSlot.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "App/Menus/MenuModel.h"
#include "Core/Models/Media/MediaAsset.h"
#include "WiringFixture.h"

#include <QMap>

#include <cstdio>

namespace oryn {
namespace {

// Slots the menus call whose handlers are not built yet. Each stays empty, so its
// menu item and key are disabled; a slot leaves this list when its handler group
// is plugged into the wiring. Printed by the walk so the gap shows in CI output.
const QStringList kSlotsAwaitingHandlers = {
    // The typed-command router's.
    "generateAIDraft", "applyAIDraft",           "runAINextStep",          "runAIMarketCheck",
    "runAIQuickFix",   "generateChapterMarkers", "duckMusicUnderDialogue", "analyzeClipQuality",
    "balanceColor",    "autoEnhanceColor",       "handleAIQuery",          "matchColor",
};

QString name(std::string_view view)
{
    return QString::fromLatin1(view.data(), qsizetype(view.size()));
}

void collect(const QList<MenuEntry>& entries, const QString& path, QList<std::pair<QString, MenuItem>>& out)
{
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::item)
            out.append({path + QLatin1Char('/') + entry.item.title, entry.item});
        else if (entry.kind == MenuEntry::Kind::submenu)
            collect(entry.children, path + QLatin1Char('/') + entry.submenuTitle, out);
    }
}

QString slotOf(const MenuItem& item)
{
    if (item.textArgument)
        return name(EditorCommandCenter::kHandleAIQuery);
    if (item.presetArgument)
        return name(EditorCommandCenter::kSetClipAppearance);
    return item.slot;
}

class CommandWiring : public test::WiringTest { };

TEST_F(CommandWiring, EveryMenuItemIsWiredOrListedAsAwaitingItsHandler)
{
    // Every handler of the session without the typed-command router: the AI
    // slots wait.
    EditorHandlers handlers(*session);
    handlers.configure(context);
    context.handleAICommand = {};
    wire();

    QList<std::pair<QString, MenuItem>> items;
    for (const Menu& menu : menuBarModel())
        collect(menu.entries, menu.title, items);

    QMap<QString, QStringList> unbound; // slot -> the menu items calling it
    int wired = 0;
    for (const auto& [path, item] : items) {
        if (item.appAction != MenuAppAction::none)
            continue;
        const QString slot = slotOf(item);
        if (commands.hasAction(slot)) {
            ++wired;
            EXPECT_FALSE(kSlotsAwaitingHandlers.contains(slot))
                << "wired now, take it off the list: " << slot.toStdString();
        } else {
            unbound[slot].append(path);
        }
    }
    for (auto it = unbound.cbegin(); it != unbound.cend(); ++it)
        EXPECT_TRUE(kSlotsAwaitingHandlers.contains(it.key()))
            << "menu item(s) " << it.value().join(QStringLiteral(", ")).toStdString() << " call the empty slot "
            << it.key().toStdString() << " that is on no list";
    for (const QString& slot : kSlotsAwaitingHandlers)
        EXPECT_TRUE(EditorCommandCenter::isSlotName(slot)) << slot.toStdString();

    std::printf("[ wiring ] %d menu items reach a handler; %lld slots await theirs:\n", wired,
                static_cast<long long>(unbound.size()));
    for (auto it = unbound.cbegin(); it != unbound.cend(); ++it)
        std::printf("[ wiring ]   %s  (%s)\n", qPrintable(it.key()), qPrintable(it.value().join(QStringLiteral(", "))));

    // Panel slots wait for their panel instead: with no panel registered, every one
    // of them is empty, and their menu items are disabled.
    context.panelAvailable = {};
    wire();
    // Two of them the editor serves without a panel: the viewer's own scopes and the
    // inspector's colour wheels.
    const QSet<QString> servedWithoutPanel{QStringLiteral("showVideoScopes"), QStringLiteral("showColorWheels")};
    QStringList waitingForPanels;
    for (const PanelSlot& panel : panelSlots()) {
        EXPECT_EQ(commands.hasAction(name(panel.slot)), servedWithoutPanel.contains(name(panel.slot)))
            << name(panel.slot).toStdString();
        if (!servedWithoutPanel.contains(name(panel.slot)))
            waitingForPanels.append(name(panel.slot));
    }
    std::printf("[ wiring ] %lld panel slots are enabled only once their panel registers.\n",
                static_cast<long long>(waitingForPanels.size()));
}

TEST_F(CommandWiring, NoSlotIsBoundByTwoGroups)
{
    EditorHandlers handlers(*session);
    handlers.configure(context);
    wire();
    QMap<QString, QString> owner;
    for (const EditorCommandGroup& group : editorCommandGroups(context)) {
        EditorCommandCenter alone;
        group.bind(alone);
        int bound = 0;
        QStringList names;
        for (const std::string_view slot : EditorCommandCenter::slotNames())
            names.append(name(slot));
        for (const QString& slot : names) {
            if (!alone.hasAction(slot))
                continue;
            ++bound;
            EXPECT_FALSE(owner.contains(slot)) << slot.toStdString() << " bound by " << owner.value(slot).toStdString()
                                               << " and " << group.name.toStdString();
            owner.insert(slot, group.name);
        }
        EXPECT_GT(bound, 0) << group.name.toStdString();
    }
    // The wiring's own group says truthfully which slots it fills.
    EditorCommandCenter own;
    actions().bindSlots(own);
    for (const QString& slot : actions().boundSlotNames())
        EXPECT_TRUE(own.hasAction(slot)) << slot.toStdString();
}

TEST_F(CommandWiring, RewiringReplacesTheSlotsAndUnwiringEmptiesThem)
{
    ASSERT_TRUE(call("toggleInspector"));
    EXPECT_FALSE(session->windowState().showInspector);

    // A second session takes the slots over: the first one is no longer reached.
    EditorSessionServices services;
    services.scheduler = &scheduler;
    services.defaults = &defaults;
    services.jobs = &jobs;
    EditorSession other(EditorSessionOptions{}, services);
    wireEditorCommands(other, commands, context);
    ASSERT_TRUE(call("toggleInspector"));
    EXPECT_FALSE(session->windowState().showInspector);
    EXPECT_FALSE(other.windowState().showInspector);

    unwireEditorCommands(commands, context);
    EXPECT_FALSE(call("toggleInspector"));
    EXPECT_TRUE(context.registeredHiddenKeys.isEmpty());
    EXPECT_EQ(router.resolve(KeyCombo{Qt::NoModifier, Qt::Key_N}), nullptr);
}

TEST_F(CommandWiring, HiddenKeysLeaveTheRouterWithTheirContext)
{
    ShortcutRouter other;
    const KeyCombo snapping{Qt::NoModifier, Qt::Key_N};
    {
        EditorCommandCenter center;
        EditorWiringContext local;
        local.router = &other;
        wireEditorCommands(*session, center, local);
        EXPECT_NE(other.resolve(snapping), nullptr);
    }
    EXPECT_EQ(other.resolve(snapping), nullptr);
}

// ---- panel slots

TEST_F(CommandWiring, PanelTableNamesRealSlotsAndKnownFlags)
{
    QSet<QString> slots;
    const QSet<QString> sheets{
        "showPasteAttributesSheet", "showGotoTimecodeHUD",   "showKeyboardHelp", "showKeyboardRemapper",
        "showSettingsPanel",        "showProjectNotesPanel", "showWhatsNew",     "showCloudQueue"};
    for (const PanelSlot& panel : panelSlots()) {
        EXPECT_TRUE(EditorCommandCenter::isSlotName(name(panel.slot))) << name(panel.slot).toStdString();
        EXPECT_FALSE(slots.contains(name(panel.slot))) << "twice: " << name(panel.slot).toStdString();
        slots.insert(name(panel.slot));
        const QString flag = name(panel.flag);
        EXPECT_TRUE(ToolPanelFlags::contains(flag) || sheets.contains(flag)) << flag.toStdString();
        EXPECT_EQ(panel.guard != PanelGuard::none, !panel.refusal.empty()) << flag.toStdString();
    }
}

TEST_F(CommandWiring, EachPanelSlotChangesOnlyItsFlag)
{
    // The panel that fills a model of its own first gets one here.
    int prepared = 0;
    context.panelPreparers.insert(QStringLiteral("showKeyframeEditor"), [&](EditorSession&) { ++prepared; });
    wire();
    selectInWindow(QStringLiteral("a"));
    store().setSelectedClipIDs({QStringLiteral("a")});
    ASSERT_TRUE(call("copyClipAttributes"));
    session->updateWindowState([](EditorWindowState& w) { w.selectedBrowserAssetID.clear(); });

    for (const PanelSlot& panel : panelSlots()) {
        const QString slot = name(panel.slot);
        const QString flag = name(panel.flag);
        if (panel.guard == PanelGuard::browserAsset)
            continue; // below, with a media asset
        SCOPED_TRACE(slot.toStdString());
        // A sheet's flag is a field of the window state, a panel's a member of the
        // open set: either way the slot sets that one flag and nothing else.
        EditorWindowState expected = session->windowState();
        expected.setFlag(flag, true);
        ASSERT_TRUE(commands.call(slot));
        EXPECT_EQ(session->windowState().openToolPanels, expected.openToolPanels);
        EXPECT_TRUE(session->windowState().isFlagSet(flag));
        commands.call(slot);
        const bool toggles = panel.kind == PanelSlotKind::toggle || panel.kind == PanelSlotKind::prepareThenToggle;
        EXPECT_EQ(isOpen(flag), !toggles);
        if (!toggles)
            session->updateWindowState([&](EditorWindowState& w) { w.setFlag(flag, false); });
    }
    EXPECT_EQ(prepared, 2); // two calls
}

TEST_F(CommandWiring, GuardedPanelSlotsRefuseWithTheirMessage)
{
    for (const PanelSlot& panel : panelSlots()) {
        if (panel.guard != PanelGuard::selectedClip)
            continue;
        if (panel.kind == PanelSlotKind::prepareThenToggle)
            context.panelPreparers.insert(name(panel.flag), [](EditorSession&) {});
    }
    wire();
    int guarded = 0;
    for (const PanelSlot& panel : panelSlots()) {
        if (panel.guard != PanelGuard::selectedClip)
            continue;
        ++guarded;
        const QString slot = name(panel.slot);
        const QString flag = name(panel.flag);
        SCOPED_TRACE(slot.toStdString());
        selectInWindow(QString());
        ASSERT_TRUE(commands.call(slot));
        EXPECT_EQ(status(), name(panel.refusal));
        EXPECT_EQ(tone(), WorkspaceActionTone::blocked);
        EXPECT_FALSE(isOpen(flag));
        // An open panel stays open when the guard fails.
        selectInWindow(QStringLiteral("no-such-clip")); // any non-empty id passes
        commands.call(slot);
        EXPECT_TRUE(isOpen(flag));
        selectInWindow(QString());
        commands.call(slot);
        EXPECT_TRUE(isOpen(flag));
    }
    EXPECT_EQ(guarded, 22); // 20 tool panels, the keyframe editor and the effect masks
}

TEST_F(CommandWiring, PanelSlotsWithTheirOwnRules)
{
    struct Case {
        const char* slot;
        const char* message;
        WorkspaceActionTone tone;
    };
    // Refusals before their data exists.
    const Case refusals[] = {
        {"showThreePointEdit", "Select an asset in the browser first.", WorkspaceActionTone::blocked},
        {"showPasteAttributesSheet", "No attributes copied yet. Use Copy Attributes first.",
         WorkspaceActionTone::blocked},
    };
    for (const Case& c : refusals) {
        ASSERT_TRUE(call(c.slot));
        EXPECT_EQ(status(), QString::fromUtf8(c.message)) << c.slot;
        EXPECT_EQ(tone(), c.tone);
    }
    // With an asset selected in the browser the three-point sheet opens.
    store().updateProject([](Project& p) {
        MediaAsset asset;
        asset.id = QStringLiteral("m1");
        p.mediaAssets = {asset};
    });
    session->updateWindowState([](EditorWindowState& w) { w.selectedBrowserAssetID = QStringLiteral("m1"); });
    ASSERT_TRUE(call("showThreePointEdit"));
    EXPECT_TRUE(isOpen(QStringLiteral("showThreePointEdit")));
    // Relink Media… is the relink handler's command, not a slot of the proxy manager.
    EXPECT_EQ(findPanelSlot("relinkMedia"), nullptr);
    // Reported toggles.
    call("showRolesEditor");
    EXPECT_EQ(status(), QStringLiteral("Roles Editor open."));
    call("showRolesEditor");
    EXPECT_EQ(status(), QStringLiteral("Roles Editor closed."));
    // The go-to-timecode display opens with an empty field, every time.
    session->updateWindowState([](EditorWindowState& w) { w.gotoTimecodeDraft = QStringLiteral("01:02"); });
    call("showGotoTimecode");
    EXPECT_TRUE(isOpen(QStringLiteral("showGotoTimecodeHUD")));
    EXPECT_TRUE(session->windowState().gotoTimecodeDraft.isEmpty());
    // A panel that fills a model is unbound while its model is not registered.
    EXPECT_FALSE(commands.hasAction(QStringLiteral("showKeyframeEditor")));
    // One missing panel disables its slot only.
    context.panelAvailable = [](const QString& flag) { return flag != QStringLiteral("showRolesEditor"); };
    wire();
    EXPECT_FALSE(commands.hasAction(QStringLiteral("showRolesEditor")));
    EXPECT_TRUE(commands.hasAction(QStringLiteral("showGradePresetsPanel")));
}

// ---- AI and other windows

TEST_F(CommandWiring, ARunThatNeedsAWindowServiceIsBoundOnlyWhereTheWindowGivesIt)
{
    // Each of these runs reaches one service of the window (or none); a window
    // without that service (a second window has no typed-command bar) leaves the
    // slot empty, and the wiring says so.
    const auto givesTypedCommands = context.handleAICommand;
    const auto givesReferenceWindows = context.openReferenceWindow;
    const struct {
        const char* slot;
        bool needsTypedCommands, needsReferenceWindows;
    } cases[] = {
        {"matchColor", true, false},
        {"openReferenceWindow", false, true},
        {"saveProject", false, false},
    };
    for (const bool typedGiven : {false, true}) {
        for (const bool referenceGiven : {false, true}) {
            context.handleAICommand = typedGiven ? givesTypedCommands : nullptr;
            context.openReferenceWindow = referenceGiven ? givesReferenceWindows : nullptr;
            wire();
            const QStringList listed = actions().boundSlotNames();
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.slot) + (typedGiven ? ", typed commands" : "")
                             + (referenceGiven ? ", reference windows" : ""));
                const bool bound =
                    (typedGiven || !c.needsTypedCommands) && (referenceGiven || !c.needsReferenceWindows);
                EXPECT_EQ(commands.hasAction(QString::fromLatin1(c.slot)), bound);
                EXPECT_EQ(listed.contains(QString::fromLatin1(c.slot)), bound);
            }
        }
    }
    // Wired last with both: the runs reach the window's services.
    selectInWindow(QStringLiteral("a"));
    ASSERT_TRUE(call("matchColor"));
    ASSERT_TRUE(call("openReferenceWindow"));
    EXPECT_EQ(aiCommands, QStringList{"match color of selected clip to reference clip at playhead"});
    EXPECT_EQ(referenceWindows.size(), 1);
}

TEST_F(CommandWiring, AISlotsTypeTheirCommandText)
{
    call("duckMusicUnderDialogue");
    commands.callHandleAIQuery(QString());
    call("matchColor"); // no clip: refused, nothing typed
    EXPECT_EQ(status(), QStringLiteral("Select a clip first."));
    selectInWindow(QStringLiteral("gone")); // a stale id still sends the phrase
    call("matchColor");
    EXPECT_EQ(aiCommands,
              (QStringList{"duck music", QString(), "match color of selected clip to reference clip at playhead"}));
    call("openAIAssistantPanel");
    call("runAIAssistant");
    EXPECT_TRUE(session->windowState().showInspector);
    EXPECT_EQ(session->windowState().inspectorTab, ORYNInspectorTab::ai);
    EXPECT_EQ(status(), QStringLiteral("AI panel opened."));
    call("openReferenceWindow");
    call("openReferenceWindow");
    EXPECT_EQ(referenceWindows.size(), 2);
    EXPECT_TRUE(referenceWindows.first().endsWith(QStringLiteral("|P")));
}

} // namespace
} // namespace oryn
