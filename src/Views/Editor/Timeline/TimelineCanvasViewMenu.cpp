/*
 * Turns a right click on a clip into a menu, and a picked row into an edit. contextMenuEvent finds
 * the clip under the cursor, asks contextMenuModel for the rows and gives each item its own copy
 * of the clip ID and action. performContextAction then passes the action to the handler in
 * m_handlers, if one is set, or else builds a timeline command and runs it through execute.
 * canPerform answers for both routes, and it also decides which rows the menu offers.
 */
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/DetachAudioCommand.h"
#include "Core/Engine/Timeline/SetClipColorLabelCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SlipClipCommand.h"
#include "Core/Engine/Timeline/ToggleClipLockedCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Engine/Timeline/UpdateClipSemanticRoleCommand.h"
#include "Core/Store/EditorStore.h"
#include "Theme/OrynIcons.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <cmath>

namespace oryn {

namespace {

using K = ClipContextAction::Kind;

} // namespace

QIcon TimelineCanvasView::menuIcon(const QString& symbol)
{
    // Symbols the icon theme lacks show no icon rather than a placeholder.
    if (symbol.isEmpty() || !OrynSymbols::isAvailable(symbol))
        return {};
    QIcon icon;
    // The symbol goes in twice, differing only in the last argument, so QIcon has two renderings
    // to choose from when it paints.
    icon.addPixmap(OrynSymbols::pixmap(symbol, 12, ZODColor::textPrimary(), 1.0));
    icon.addPixmap(OrynSymbols::pixmap(symbol, 12, ZODColor::textPrimary(), 2.0));
    return icon;
}

namespace {

} // namespace

bool TimelineCanvasView::canPerform(const ClipContextAction& action) const
{
    // With an outside handler set, its own predicate decides; without a predicate every action
    // counts as possible.
    if (m_handlers.clipContextAction)
        return !m_handlers.canHandleContextAction || m_handlers.canHandleContextAction(action);
    // This list must match the cases in performContextAction. A kind listed only here would be
    // offered, then reach the default there and do nothing.
    switch (action.kind) {
    case K::bladeAtPlayhead:
    case K::trimEndToPlayhead:
    case K::trimStartToPlayhead:
    case K::deleteRipple:
    case K::deleteLeaveGap:
    case K::toggleLocked:
    case K::detachAudio:
    case K::setColorLabel:
    case K::assignRole:
    case K::setSpeed:
    case K::slipClip:
    case K::renameClip: return true;
    default: return false;
    }
}

void TimelineCanvasView::performContextAction(const QString& clipID, const ClipContextAction& action)
{
    if (m_handlers.clipContextAction) {
        if (canPerform(action))
            m_handlers.clipContextAction(clipID, action);
        // Returns even when the action was refused, so it never falls through to the built-in
        // commands.
        return;
    }
    const auto timeline = m_store.currentTimeline();
    if (!timeline || !canPerform(action))
        return;
    // The reference points into the local above, which must stay alive until the command is built.
    const Timeline& t = *timeline;
    const qint64 playhead = m_store.playheadFrame();
    switch (action.kind) {
    case K::bladeAtPlayhead: execute(std::make_shared<BladeClipCommand>(t, QSet<QString>{clipID}, playhead)); break;
    case K::trimEndToPlayhead:
        execute(std::make_shared<TrimClipCommand>(t, clipID, TimelineTrimEdge::end, playhead, true));
        break;
    case K::trimStartToPlayhead:
        execute(std::make_shared<TrimClipCommand>(t, clipID, TimelineTrimEdge::start, playhead, true));
        break;
    // The two deletions differ only in the edit mode they pass.
    case K::deleteRipple:
        execute(std::make_shared<DeleteClipCommand>(t, QSet<QString>{clipID}, TimelineEditMode::constrained));
        break;
    case K::deleteLeaveGap:
        execute(std::make_shared<DeleteClipCommand>(t, QSet<QString>{clipID}, TimelineEditMode::position));
        break;
    case K::toggleLocked: execute(std::make_shared<ToggleClipLockedCommand>(t, clipID)); break;
    case K::detachAudio: execute(std::make_shared<DetachAudioCommand>(t, clipID)); break;
    case K::setColorLabel: execute(std::make_shared<SetClipColorLabelCommand>(t, clipID, action.label)); break;
    case K::assignRole:
        // Empty text becomes no role at all rather than a role with an empty name.
        execute(std::make_shared<UpdateClipSemanticRoleCommand>(
            t, clipID, action.text.isEmpty() ? std::nullopt : std::optional<QString>(action.text)));
        break;
    case K::setSpeed:
        // The sign travels apart from the size: -2 passes 2 and true, 0.5 passes 0.5 and false.
        execute(std::make_shared<SetClipSpeedCommand>(t, clipID, std::abs(action.number), action.number < 0));
        break;
    case K::slipClip: execute(std::make_shared<SlipClipCommand>(t, clipID, action.frames)); break;
    case K::renameClip: startRename(clipID); break;
    default: break;
    }
}

void TimelineCanvasView::contextMenuEvent(QContextMenuEvent* event)
{
    // The event position is relative to the viewport, so it is converted to content coordinates
    // before the hit test.
    const auto hit = geometry().hitTest(toContent(event->pos()));
    if (!hit)
        return;
    const QList<ClipMenuEntry> model = contextMenuModel(hit->clipID);
    if (model.isEmpty())
        return;
    QMenu menu(this);
    const QString clipID = hit->clipID;
    // A std::function rather than auto, because the lambda calls itself for submenus and needs a
    // declared type for that.
    std::function<void(QMenu*, const QList<ClipMenuEntry>&)> fill = [&](QMenu* into, const QList<ClipMenuEntry>& rows) {
        for (const ClipMenuEntry& e : rows) {
            switch (e.type) {
            case ClipMenuEntry::Type::divider: into->addSeparator(); break;
            case ClipMenuEntry::Type::header: into->addSection(e.title); break;
            case ClipMenuEntry::Type::submenu: {
                QMenu* sub = into->addMenu(menuIcon(e.icon), e.title);
                sub->setEnabled(e.enabled);
                fill(sub, e.children);
                break;
            }
            case ClipMenuEntry::Type::item: {
                QAction* a = into->addAction(menuIcon(e.icon), e.title);
                a->setEnabled(e.enabled);
                a->setCheckable(e.checked);
                a->setChecked(e.checked);
                // An item row must carry an action, as it is read here without a check.
                const ClipContextAction action = *e.action;
                connect(a, &QAction::triggered, this, [this, clipID, action] { performContextAction(clipID, action); });
                break;
            }
            }
        }
    };
    fill(&menu, model);
    // The menu lives on the stack and exec blocks until it closes, so the pointer is valid only
    // during that call and is cleared straight after.
    m_openMenu = &menu;
    menu.exec(event->globalPos());
    m_openMenu = nullptr;
}

} // namespace oryn
