#include "Actions/Registry/PanelSlot.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/FloatingPanels/FloatingPanelCommands.h"
#include "App/Editor/FloatingPanels/FloatingPanelTable.h"
#include "App/Editor/PanelGuards.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/Editor/Wiring/EditorWiringContext.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/EditorStore.h"

// The panel slots: one behaviour per kind of row of the panel-slot table. A panel
// is open exactly while its flag is in the window's set of open panels; the
// window animates the change and the panel host shows the panel.

namespace oryn {

namespace {

QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

constexpr std::string_view kGotoTimecodeFlag = "showGotoTimecodeHUD";

} // namespace

bool EditorCommandActions::togglePanelFlag(const QString& flag)
{
    bool open = false;
    m_session.updateWindowState([&](EditorWindowState& w) {
        open = !w.isFlagSet(flag);
        w.setFlag(flag, open);
    });
    return open;
}

void EditorCommandActions::setPanelFlag(const QString& flag, bool open)
{
    m_session.updateWindowState([&](EditorWindowState& w) { w.setFlag(flag, open); });
}

bool EditorCommandActions::canBindPanelSlot(const PanelSlot& panel) const
{
    const QString flag = text(panel.flag);
    if (!m_context.isPanelAvailable(flag))
        return false;
    const bool prepares =
        panel.kind == PanelSlotKind::prepareThenToggle || panel.kind == PanelSlotKind::prepareThenOpen;
    // A panel that must fill its model first is usable only with its preparation.
    return !prepares || panel.flag == kGotoTimecodeFlag || m_context.panelPreparers.contains(flag);
}

void EditorCommandActions::runPanelSlot(const PanelSlot& panel)
{
    const QString flag = text(panel.flag);
    if (!PanelGuards::holds(m_session, panel.guard, copiedAttributes().has_value())) {
        refuse(text(panel.refusal));
        return;
    }

    bool open = true;
    switch (panel.kind) {
    case PanelSlotKind::toggle: open = togglePanelFlag(flag); break;
    case PanelSlotKind::openOnly: setPanelFlag(flag, true); break;
    case PanelSlotKind::prepareThenToggle:
    case PanelSlotKind::prepareThenOpen:
        if (panel.flag == kGotoTimecodeFlag)
            m_session.updateWindowState([](EditorWindowState& w) { w.gotoTimecodeDraft.clear(); });
        else if (const auto prepare = m_context.panelPreparers.value(flag))
            prepare(m_session);
        if (panel.kind == PanelSlotKind::prepareThenToggle)
            open = togglePanelFlag(flag);
        else
            setPanelFlag(flag, true);
        break;
    }
    // A panel that waits for something to show says so, or the entry would seem to do nothing.
    if (const FloatingPanelRow* row = open ? FloatingPanelTable::find(flag) : nullptr) {
        if (const QString waiting = FloatingPanelCommands::waitingText(m_session, *row); !waiting.isEmpty()) {
            m_session.showStatus(waiting, WorkspaceActionTone::info);
            return;
        }
    }
    const std::string_view message = open ? panel.whenOpen : panel.whenClosed;
    if (!message.empty())
        m_session.showStatus(text(message), panel.tone);
}

} // namespace oryn
