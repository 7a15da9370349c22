/*
 * Joins the viewer panel to the session. The panel's callbacks, set once in the constructor, turn
 * its controls into window rules, window state changes or playback engine calls. Changes reported
 * by the session's parts lead through the coalescer to sync(), which first brings the draft badge
 * up to date, then collects the panel's inputs and hands them over if they differ from those it
 * has. The badge floats over the panel and exists only while the store holds a pending AI draft.
 */
#include "App/Editor/UI/EditorViewerZone.h"

#include "Actions/Handlers/DraftReviewCallbacks.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Models/AI/AIEditPlan.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Views/Components/DraftBadge.h"
#include "Views/Components/Presentation.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Viewer/ORYNViewerPanel.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace oryn {

namespace {

// The panel rebuilds its controls on every new set of inputs, so unchanged ones
// are not handed over again (the playhead moves it on every frame).
bool sameInputs(const ViewerPanelInputs& a, const ViewerPanelInputs& b)
{
    // std::tie builds a tuple of references, so the comparison copies no strings or assets. A
    // field added to ViewerPanelInputs has to be listed here too; otherwise a change in that field
    // alone never reaches the panel.
    auto fields = [](const ViewerPanelInputs& in) {
        return std::tie(in.timecode, in.zoom, in.aiAnalysisRunning, in.aiAnalysisLabel, in.aiAnalysisProgress,
                        in.viewerMode, in.isFocused, in.viewerAssetPath, in.titleOverlays, in.sourceTimecode,
                        in.nowPlayingClipName, in.selectedAsset, in.showVideoScopes, in.selectedScopeType, in.oscMode,
                        in.externalGradeSplit);
    };
    return fields(a) == fields(b);
}

} // namespace

EditorViewerZone::EditorViewerZone(EditorSession& session, std::function<void()> onSaveFrame, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_panel = new ORYNViewerPanel(session.store(), session.playbackEngine(), session.playerCache(),
                                  &session.clipPreviewPictures(), &session.defaults(), session.scheduler(), this);
    column->addWidget(m_panel);

    // The callbacks below keep this pointer for as long as the panel holds them, so the session
    // has to outlive it.
    EditorSession* s = &session;
    ViewerPanelCallbacks cb;
    cb.onToggleViewerMode = [s] { EditorWindowRules::toggleViewerMode(*s); };
    cb.onOpenTransform = [s] { EditorWindowRules::openTransformControls(*s); };
    cb.onOpenCrop = [s] { EditorWindowRules::openCropControls(*s); };
    cb.onToggleFullscreen = [s] { EditorWindowRules::toggleFocusedViewer(*s); };
    cb.onStopAI = [s] { EditorWindowRules::cancelAIWork(*s); };
    cb.onZoomChange = [s](int zoom) { s->updateWindowState([zoom](EditorWindowState& w) { w.viewerZoom = zoom; }); };
    cb.onPlayPause = [s] { s->playbackEngine().togglePlayPause(); };
    cb.onGoToStart = [s] { EditorWindowRules::goToStart(*s); };
    cb.onStepBack = [s] { EditorWindowRules::stepFrames(*s, -1); };
    cb.onStepForward = [s] { EditorWindowRules::stepFrames(*s, 1); };
    cb.onTimecodeJump = [s](const QString& text) { EditorWindowRules::seekToTimecode(*s, text); };
    cb.onSaveFrame = std::move(onSaveFrame);
    // The new value is taken from the engine at the moment of the click, not from what the panel
    // last showed.
    cb.onLoopToggle = [s] { s->playbackEngine().setLoopEnabled(!s->playbackEngine().loopEnabled()); };
    cb.onScopeTypeChange = [s](ColorScopeType type) {
        s->updateWindowState([type](EditorWindowState& w) { w.viewerScopeType = type; });
    };
    cb.onOSCModeChange = [s](ViewerOSCMode mode) {
        s->updateWindowState([mode](EditorWindowState& w) { w.viewerOSCMode = mode; });
    };
    // onGoToEnd stays empty: the panel's own engine action is the end move.
    m_panel->setCallbacks(std::move(cb));

    // The panel does not follow the window state by itself: a callback such as the zoom's only
    // changes that state, and the new value comes back to the panel through sync().
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&session.windowNotices(), &EditorWindowNotices::layoutChanged);
    m_sync->observe(&session.windowNotices(), &EditorWindowNotices::transportChanged);
    m_sync->observe(&session.windowNotices(), &EditorWindowNotices::panelToggled);
    m_sync->observe(&session.progress(), &BackgroundProgress::analysisChanged);
    m_sync->observe(&session.store(), &EditorStore::selectedClipIDsChanged);
    m_sync->observe(&session.store(), &EditorStore::projectChanged);
    m_sync->observe(&session.store(), &EditorStore::timelineChanged);
    m_sync->observe(&session.store(), &EditorStore::playheadFrameChanged);
    m_sync->observe(&session.playbackEngine(), &PlaybackEngine::changed);
    m_sync->observe(&session.store().analysis(), &AnalysisResults::pendingAIDraftChanged);
    // Gives the panel its first inputs without waiting for a signal.
    sync();
}

void EditorViewerZone::syncNow()
{
    // After the flush sync() runs in any case, so the panel and badge are current even if nothing
    // was pending.
    m_sync->flush();
    sync();
}

std::optional<QString> EditorViewerZone::nowPlayingClipName() const
{
    // A name is given only during playback; when paused the result is empty, whatever lies under
    // the playhead.
    if (!m_session.playbackEngine().isPlaying())
        return std::nullopt;
    const auto timeline = m_session.store().currentTimeline();
    if (!timeline)
        return std::nullopt;
    const qint64 frame = m_session.store().playheadFrame();
    // The primary storyline is searched first, so its clip wins over a connected one at the same
    // frame. Gaps are skipped, which lets a connected clip above a gap be found. The end is
    // exclusive: a clip starting at 100 with 50 frames covers 100 to 149, and frame 150 belongs to
    // the next one.
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (!ClipKind::isGap(clip.type) && clip.timelineStartFrame <= frame
                && frame < clip.timelineStartFrame + clip.durationFrames)
                return clip.name;
    return std::nullopt;
}

void EditorViewerZone::syncDraftBadge()
{
    const auto& draft = m_session.store().analysis().pendingAIDraft();
    // The draft is gone, whether applied, rejected or never there. With no badge the pointer is
    // null and the delete does nothing.
    if (!draft) {
        delete m_draftBadge.data();
        return;
    }
    // sync() also runs for playhead moves, so the badge is kept as long as the draft's id is the
    // same; rebuilding it each time would replace the buttons while the user is reaching for them.
    if (m_draftBadge && m_draftID == draft->id)
        return;
    // A draft with another id replaces the old badge, whose title and operation count were fixed
    // when it was made.
    delete m_draftBadge.data();
    m_draftID = draft->id;
    EditorSession* s = &m_session;
    // Apply opens the review panel; Reject drops the draft through the window's step.
    const std::function<void()> reject = DraftReviewCallbacks::boundReject(m_session.store());
    // Apply only marks the review panel as open in the window state; the draft itself stays
    // pending, and so the badge stays too.
    auto* badge = new ORYNDraftBadge(
        draft->title, draft->operations.size(),
        [s] {
            s->updateWindowState(
                [](EditorWindowState& w) { w.openToolPanels.insert(QStringLiteral("showAIDraftReviewPanel")); });
        },
        reject, this);
    // boundReject() can return an empty function, and then the button is disabled, as there is
    // nothing to call.
    badge->rejectButton()->setEnabled(bool(reject));
    new OverlayAnchor(badge, this, Qt::AlignTop | Qt::AlignRight, QMargins(12, 12, 12, 12));
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    badge->show();
    m_draftBadge = badge;
}

void EditorViewerZone::sync()
{
    // Comes before the comparison at the end, which may return early: the draft is not among the
    // panel's inputs, so a new one would otherwise go unnoticed.
    syncDraftBadge();
    const EditorWindowState& w = m_session.windowState();
    ViewerPanelInputs in;
    in.timecode = w.playheadTimecode;
    in.zoom = w.viewerZoom;
    const BackgroundProgress& progress = m_session.progress();
    in.aiAnalysisRunning = progress.analysisRunning();
    in.aiAnalysisLabel = progress.analysisLabel();
    in.aiAnalysisProgress = progress.analysisProgress();
    in.viewerMode = w.viewerMode;
    in.isFocused = w.isViewerFocused;
    in.viewerAssetPath = SessionReadouts::viewerAssetURL(m_session);
    in.sourceTimecode = SessionReadouts::viewerSourceTimecode(m_session);
    in.nowPlayingClipName = nowPlayingClipName();
    in.selectedAsset = SessionReadouts::selectedAsset(m_session);
    in.showVideoScopes = w.showVideoScopes;
    in.selectedScopeType = w.viewerScopeType;
    in.oscMode = w.viewerOSCMode;
    in.externalGradeSplit = w.showComparisonViewer;
    // The first run always hands the inputs over, even if they equal the ones the panel was
    // created with. Later runs stop here when nothing has changed.
    if (m_hasSynced && sameInputs(in, m_panel->inputs()))
        return;
    m_hasSynced = true;
    m_panel->setInputs(std::move(in));
}

} // namespace oryn
