/*
 * Carries out a panel row's command against the session: guard, prepare hook, flag change, then
 * one status message chosen from the state the panel ended in. The condition functions decide
 * whether an open panel has something to show; an unmet condition does not stop the panel from
 * opening, it only replaces the row's usual status.
 */
#include "App/Editor/FloatingPanels/FloatingPanelCommands.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/FloatingPanels/FloatingPanelTable.h"
#include "App/Editor/PanelGuards.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"

namespace oryn {
namespace {

QString text(std::string_view s)
{
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

void FloatingPanelCommands::run(EditorSession& session, const FloatingPanelRow& row,
                                const FloatingPanelCommandHooks& hooks)
{
    if (row.opening == FloatingPanelRow::Opening::none)
        return;
    // A missing hook counts as no copied attributes.
    if (!PanelGuards::holds(session, row.guard, hooks.hasCopiedAttributes && hooks.hasCopiedAttributes())) {
        session.showStatus(text(row.guardText), WorkspaceActionTone::blocked);
        return;
    }
    // This also runs when the toggle is about to close the panel, so a hook must not assume an
    // opening.
    if (hooks.prepare)
        hooks.prepare();
    const QString flag = FloatingPanelTable::flagName(row);
    const KitAnimation animation = FloatingPanelFlags::animationFor(row.motion);
    if (row.opening == FloatingPanelRow::Opening::openOnly)
        FloatingPanelFlags::setOpen(session, flag, true, animation);
    else
        FloatingPanelFlags::toggle(session, flag, animation);
    // The flag is read back after the change, so an open-only command on a panel that is already
    // open still reports the shown status.
    const bool shown = FloatingPanelFlags::isOpen(session, flag);
    // A panel that waits for something to show says so, or the entry would seem to do nothing.
    if (const QString waiting = shown ? waitingText(session, row) : QString(); !waiting.isEmpty()) {
        session.showStatus(waiting, WorkspaceActionTone::info);
        return;
    }
    const std::string_view status = shown ? row.shownStatus : row.hiddenStatus;
    if (!status.empty())
        session.showStatus(text(status), WorkspaceActionTone::success);
}

bool FloatingPanelCommands::conditionHolds(const EditorSession& session, const FloatingPanelRow& row)
{
    switch (row.condition) {
    case FloatingPanelRow::Condition::none: return true;
    case FloatingPanelRow::Condition::pendingAIDraft: return session.store().analysis().pendingAIDraft().has_value();
    case FloatingPanelRow::Condition::browserAssetSelected:
        return SessionReadouts::selectedBrowserAsset(session).has_value();
    }
    // The switch has no default, which lets the compiler warn when a new condition is left out;
    // add it here and in waitingText.
    return false;
}

QString FloatingPanelCommands::waitingText(const EditorSession& session, const FloatingPanelRow& row)
{
    if (conditionHolds(session, row))
        return {};
    switch (row.condition) {
    case FloatingPanelRow::Condition::none: return {};
    case FloatingPanelRow::Condition::pendingAIDraft: return QStringLiteral("No AI draft to review yet.");
    case FloatingPanelRow::Condition::browserAssetSelected:
        return QStringLiteral("Select a clip in the browser to show it here.");
    }
    return {};
}

} // namespace oryn
