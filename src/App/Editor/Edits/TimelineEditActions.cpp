#include "App/Editor/Edits/TimelineEditActions.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/WeakSlotBinding.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/AttributeClipboard.h"
#include "Core/Store/EditorStore.h"
#include "Views/Editor/Timeline/TimelineCanvasHandlers.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace oryn {

namespace {

using Handler = void (*)(TimelineEditActions&);

struct SlotBinding {
    const char* slot;
    Handler run;
};

// One row per slot; the order is the menus' order of the handlers.
const SlotBinding kSlots[] = {
    {"bladeAtPlayhead", [](TimelineEditActions& a) { a.bladeAtPlayhead(); }},
    {"bladeAllAtPlayhead", [](TimelineEditActions& a) { a.bladeAllAtPlayhead(); }},
    {"cutSelection", [](TimelineEditActions& a) { a.cutSelection(); }},
    {"pasteAtPlayhead", [](TimelineEditActions& a) { a.pasteAtPlayhead(0); }},
    {"duplicateSelection", [](TimelineEditActions& a) { a.duplicateSelection(); }},
    {"deleteSelection", [](TimelineEditActions& a) { a.deleteSelection(TimelineEditMode::constrained); }},
    {"deleteSelectionKeepGap", [](TimelineEditActions& a) { a.deleteSelection(TimelineEditMode::position); }},
    {"addGapClip", [](TimelineEditActions& a) { a.addGapClipAtPlayhead(); }},
    {"joinClipsAtPlayhead", [](TimelineEditActions& a) { a.handleJoinClipsAtPlayhead(); }},
    {"copyGrade", [](TimelineEditActions& a) { a.copyGradeFromSelection(); }},
    {"pasteGrade", [](TimelineEditActions& a) { a.pasteGradeToSelection(); }},
    {"resetColorGrade", [](TimelineEditActions& a) { a.resetSelectedClipGrade(); }},
    {"conformToProjectRate", [](TimelineEditActions& a) { a.conformSelectedClipsToProjectRate(); }},
    {"appendToTimeline",
     [](TimelineEditActions& a) { a.appendBrowserAssetToTimeline(false, std::nullopt, std::nullopt); }},
    {"overwriteToTimeline",
     [](TimelineEditActions& a) { a.appendBrowserAssetToTimeline(true, std::nullopt, std::nullopt); }},
    {"insertAtPlayhead", [](TimelineEditActions& a) { a.insertBrowserAssetAtPlayhead(); }},
    {"connectToStoryline", [](TimelineEditActions& a) { a.connectBrowserAssetToStoryline(); }},
    {"overwriteWithGap", [](TimelineEditActions& a) { a.overwriteSelectionWithGap(); }},
    {"liftFromStoryline", [](TimelineEditActions& a) { a.liftSelectedClipFromStoryline(); }},
    {"closeGapsInTimeline", [](TimelineEditActions& a) { a.closeAllGapsInTimeline(); }},
    {"promoteToStoryline", [](TimelineEditActions& a) { a.promoteSelectedConnectedClip(); }},
    {"demoteFromStoryline", [](TimelineEditActions& a) { a.demoteSelectedPrimaryClip(); }},
    {"selectClipsToEnd", [](TimelineEditActions& a) { a.selectClipsToEndOfStoryline(); }},
    {"selectClipsBefore", [](TimelineEditActions& a) { a.selectClipsBeforePlayhead(); }},
    {"expandAudioInTimeline", [](TimelineEditActions& a) { a.expandAudioClips(); }},
    {"collapseAudioInTimeline", [](TimelineEditActions& a) { a.collapseAudioClips(); }},
    {"soloSelectedClip", [](TimelineEditActions& a) { a.soloSelectedClip(); }},
    {"deleteIORange", [](TimelineEditActions& a) { a.deleteIORange(); }},
    {"liftIORange", [](TimelineEditActions& a) { a.liftIORange(); }},
    {"extractIORange", [](TimelineEditActions& a) { a.extractIORange(); }},
    {"addToAudition", [](TimelineEditActions& a) { a.handleAuditionAction(ClipContextAction::Kind::addToAudition); }},
    {"pickNextAuditionTake",
     [](TimelineEditActions& a) { a.handleAuditionAction(ClipContextAction::Kind::pickNextAuditionTake); }},
    {"pickPrevAuditionTake",
     [](TimelineEditActions& a) { a.handleAuditionAction(ClipContextAction::Kind::pickPrevAuditionTake); }},
    {"finalizeAudition",
     [](TimelineEditActions& a) { a.handleAuditionAction(ClipContextAction::Kind::finalizeAudition); }},
};

} // namespace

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
    for (const SlotBinding& binding : kSlots)
        bindWeakly(commands, binding.slot, this, binding.run);
}

QStringList TimelineEditActions::boundSlotNames()
{
    QStringList names;
    for (const SlotBinding& binding : kSlots)
        names.append(QString::fromLatin1(binding.slot));
    return names;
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

void TimelineEditActions::executeSnapshot(const QString& name, const Timeline& before, const Timeline& after)
{
    m_session.store().execute(std::make_shared<const TimelineSnapshotCommand>(name, before, after, false));
}

void TimelineEditActions::selectOnly(const QString& clipID)
{
    m_session.store().setSelectedClipIDs({clipID});
}

void TimelineEditActions::success(const QString& message)
{
    m_session.showStatus(message, WorkspaceActionTone::success);
}

void TimelineEditActions::blocked(const QString& message)
{
    m_session.showStatus(message, WorkspaceActionTone::blocked);
}

} // namespace oryn
