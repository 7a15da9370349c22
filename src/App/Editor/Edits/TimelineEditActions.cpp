#include "App/Editor/Edits/TimelineEditActions.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/WeakSlotBinding.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/AttributeClipboard.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecordedCommand.h"
#include "TimelineCanvas/TimelineCanvasHandlers.h"

#include <QPointer>
#include <QUuid>

#include <memory>
#include <utility>

namespace oryn {

TimelineEditActions::TimelineEditActions(EditorSession& session, ShellEditHandlers& shell, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_shell(shell)
{
    connect(&AttributeClipboard::of(session.store()), &AttributeClipboard::changed, this,
            &TimelineEditActions::copiedAttributesChanged);
}

TimelineEditActions::~TimelineEditActions() = default;

const std::optional<ClipAttributesCopy>& TimelineEditActions::copiedAttributes() const
{
    return AttributeClipboard::of(m_session.store()).copy();
}

void TimelineEditActions::bindSlots(EditorCommandCenter& commands)
{
    bindDeclaredHandlers(commands, this);
}

QStringList TimelineEditActions::boundSlotNames()
{
    return declaredHandlerSlots<TimelineEditActions>();
}

TimelineCanvasHandlers TimelineEditActions::canvasHandlers()
{
    QPointer<TimelineEditActions> self(this);
    TimelineCanvasHandlers handlers;
    handlers.clipDragEnd = [self](const QString& clipID, qint64 toFrame, qint64 layerIndex) {
        if (self)
            self->handleClipDragEnd(clipID, toFrame, layerIndex);
    };
    handlers.bladeAtFrame = [self](qint64 frame, bool allLanes, const QString& clickedClipID) {
        if (self)
            self->handleBladeAtFrame(frame, allLanes, clickedClipID);
    };
    handlers.clipContextAction = [self](const QString& clipID, const ClipContextAction& action) {
        if (self)
            self->handleClipContextAction(clipID, action);
    };
    handlers.canHandleContextAction = &TimelineEditActions::handles;
    handlers.markerEdit = [self](const QString& markerID, const QString& name, const QString& color) {
        if (self)
            self->handleMarkerEdit(markerID, name, color);
    };
    return handlers;
}

bool TimelineEditActions::executeRecorded(const std::shared_ptr<const TimelineCommand>& command)
{
    EditorStore& store = m_session.store();
    const auto lastStep = [&store] { return store.undoStack().isEmpty() ? QUuid() : store.undoStack().last()->id(); };
    const QUuid stepBefore = lastStep();
    const std::optional<Timeline> before = store.currentTimeline();
    store.execute(command);
    // Inside a transaction a step changes the timeline without recording one.
    m_lastEditRefused = lastStep() == stepBefore && store.currentTimeline() == before;
    return !m_lastEditRefused;
}

bool TimelineEditActions::executeSnapshot(const QString& name, const Timeline& before, const Timeline& after)
{
    return executeRecorded(std::make_shared<const TimelineSnapshotCommand>(name, before, after, false));
}

void TimelineEditActions::selectOnly(const QString& clipID)
{
    m_session.store().setSelectedClipIDs({clipID});
}

void TimelineEditActions::success(const QString& message)
{
    // The store said why it refused the edit; a success line would hide that.
    if (std::exchange(m_lastEditRefused, false))
        return;
    m_session.showStatus(message, WorkspaceActionTone::success);
}

void TimelineEditActions::blocked(const QString& message)
{
    m_lastEditRefused = false;
    m_session.showStatus(message, WorkspaceActionTone::blocked);
}

} // namespace oryn
