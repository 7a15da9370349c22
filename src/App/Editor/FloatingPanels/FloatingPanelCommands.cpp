#include "App/Editor/FloatingPanels/FloatingPanelCommands.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/FloatingPanels/FloatingPanelTable.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"

namespace oryn {
namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

bool guardPasses(const EditorSession& session, const FloatingPanelRow& row, const FloatingPanelCommandHooks& hooks)
{
    switch (row.guard) {
    case FloatingPanelRow::Guard::none: return true;
    case FloatingPanelRow::Guard::selectedClip: return !session.selectedClipID().isEmpty();
    case FloatingPanelRow::Guard::browserAsset: return session.selectedBrowserAsset().has_value();
    case FloatingPanelRow::Guard::copiedAttributes: return hooks.hasCopiedAttributes && hooks.hasCopiedAttributes();
    }
    return false;
}

} // namespace

void runFloatingPanelCommand(EditorSession& session, const FloatingPanelRow& row,
                             const FloatingPanelCommandHooks& hooks)
{
    if (row.opening == FloatingPanelRow::Opening::none)
        return;
    if (!guardPasses(session, row, hooks)) {
        session.showStatus(text(row.guardText), WorkspaceActionTone::blocked);
        return;
    }
    if (hooks.prepare)
        hooks.prepare();
    const QString flag = flagName(row);
    const KitAnimation animation = FloatingPanelFlags::animationFor(row.motion);
    if (row.opening == FloatingPanelRow::Opening::openOnly)
        FloatingPanelFlags::setOpen(session, flag, true, animation);
    else
        FloatingPanelFlags::toggle(session, flag, animation);
    const bool shown = FloatingPanelFlags::isOpen(session, flag);
    const std::string_view status = shown ? row.shownStatus : row.hiddenStatus;
    if (!status.empty())
        session.showStatus(text(status), WorkspaceActionTone::success);
}

bool floatingPanelConditionHolds(const EditorSession& session, const FloatingPanelRow& row)
{
    switch (row.condition) {
    case FloatingPanelRow::Condition::none: return true;
    case FloatingPanelRow::Condition::pendingAIDraft: return session.store().analysis().pendingAIDraft().has_value();
    case FloatingPanelRow::Condition::browserAssetSelected: return session.selectedBrowserAsset().has_value();
    }
    return false;
}

} // namespace oryn
