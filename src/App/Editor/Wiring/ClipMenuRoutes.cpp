#include "App/Editor/Wiring/ClipMenuRoutes.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/MediaRelinkHandler.h"
#include "App/Editor/MulticamHandlers.h"
#include "App/Editor/PlayheadEditHandlers.h"
#include "App/Editor/PrecisionEditHandlers.h"
#include "App/Editor/SceneCutHandlers.h"
#include "App/Editor/TimelineFileActions.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "App/Editor/Wiring/WiringClipLookup.h"
#include "Core/Store/EditorStore.h"
#include "TimelineCanvas/TimelineCanvasHandlers.h"

#include <QPointer>

namespace oryn {

namespace {

using K = ClipContextAction::Kind;

/// The items a group other than the timeline edits carries out.
bool routedElsewhere(K kind)
{
    switch (kind) {
    case K::analyzeObjectTracker:
    case K::synchronizeClips:
    case K::openAngleEditor:
    case K::relinkMedia:
    case K::openPrecisionEditor:
    case K::matchFrame:
    case K::revealInFinder:
    case K::detectSceneCuts: return true;
    default: return false;
    }
}

} // namespace

bool ClipMenuRoutes::handles(const ClipContextAction& action)
{
    return routedElsewhere(action.kind) || TimelineEditActions::handles(action);
}

void ClipMenuRoutes::perform(EditorHandlers& handlers, const QString& clipID, const ClipContextAction& action)
{
    if (!handles(action))
        return;
    if (!routedElsewhere(action.kind)) {
        handlers.timelineEdits().handleClipContextAction(clipID, action);
        return;
    }
    EditorSession& session = handlers.session();
    switch (action.kind) {
    case K::analyzeObjectTracker: handlers.multicam().analyzeObjectTracker(clipID); return;
    case K::synchronizeClips: handlers.multicam().synchronizeSelectedClips(); return;
    case K::openAngleEditor: handlers.multicam().openAngleEditor(); return;
    // Match frame works on the editor's own state, whichever clip the menu was on.
    case K::matchFrame: handlers.playhead().performMatchFrame(); return;
    case K::revealInFinder: handlers.files().revealClipSource(clipID); return;
    case K::detectSceneCuts: handlers.sceneCuts().detectSceneCuts(clipID); return;
    default: break;
    }
    const std::optional<Timeline> timeline = session.store().currentTimeline();
    const Clip* clip = timeline ? wiring::findClip(*timeline, clipID) : nullptr;
    if (!clip) {
        session.showStatus(QStringLiteral("That clip is no longer on the timeline."), WorkspaceActionTone::blocked);
        return;
    }
    if (action.kind == K::openPrecisionEditor) {
        handlers.precisionEdits().openPrecisionEditor(*clip);
    } else if (!clip->assetId) {
        session.showStatus(QStringLiteral("\"%1\" has no media file to relink.").arg(clip->name),
                           WorkspaceActionTone::blocked);
    } else {
        handlers.relink().relinkMissingAsset(*clip->assetId, clip->name);
    }
}

TimelineCanvasHandlers ClipMenuRoutes::canvasHandlers(EditorHandlers& handlers)
{
    TimelineCanvasHandlers canvas = handlers.timelineEdits().canvasHandlers();
    QPointer<EditorHandlers> owner(&handlers);
    canvas.canHandleContextAction = &ClipMenuRoutes::handles;
    canvas.clipContextAction = [owner](const QString& clipID, const ClipContextAction& action) {
        if (owner)
            perform(*owner, clipID, action);
    };
    return canvas;
}

} // namespace oryn
