/*
 * Connects the toolbar and account chip to the session in both directions. Callbacks built in the
 * constructor carry user actions out to the session, its engine rules or its window flags. Signals
 * from the session, store, playback engine, render queue and learning store come back through the
 * coalescer to sync(), which gathers one set of toolbar inputs and passes it on only if it
 * differs. The strip's background and bottom rule are painted here, from the chrome setting read
 * at that moment.
 */
#include "App/Editor/UI/EditorToolbarZone.h"

#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorAppearance.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/UI/EditorAccountChip.h"
#include "App/Editor/UI/ORYNToolbar.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/CloudRenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace oryn {

EditorToolbarZone::EditorToolbarZone(EditorSession& session, const EditorLayoutServices& services,
                                     const std::function<bool(const char*)>& sheetAvailable, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_learning(services.learning ? services.learning : &LearningModuleStore::shared())
    , m_cloud(services.cloudQueue ? services.cloudQueue : &CloudRenderQueue::shared())
{
    // The callbacks hold this pointer and not the zone, so the session has to outlive the toolbar.
    EditorSession* s = &session;
    // Sets a window flag that opens a sheet; empty (disabled control) when the
    // sheet cannot be shown.
    auto opener = [s, &sheetAvailable](const char* flag, bool EditorWindowState::*member) -> std::function<void()> {
        // sheetAvailable is captured by reference and is asked only while the constructor runs.
        // The function returned below must not use it, and holds just the session and the flag's
        // member pointer.
        if (!sheetAvailable(flag))
            return {};
        return [s, member] { s->updateWindowState([member](EditorWindowState& w) { w.*member = true; }); };
    };

    ORYNToolbarCallbacks cb;
    cb.onReturn = services.onReturnToProjectBrowser;
    cb.onCreatorStyleTap = opener("showCreatorStyleLibrary", &EditorWindowState::showCreatorStyleLibrary);
    cb.onApprovalTap = opener("showApprovalInbox", &EditorWindowState::showApprovalInbox);
    // If the sheet is unavailable the callback stays empty, as with those made by opener.
    if (sheetAvailable("showCloudQueue")) {
        // The queue opens a tenth of a second after the tap.
        cb.onCloudQueueTap = [s] {
            // The session may be destroyed during the 100 ms wait, so the delayed step holds a
            // guarded pointer and does nothing once it is null.
            s->scheduler().schedule(100, [guard = QPointer<EditorSession>(s)] {
                if (guard)
                    guard->updateWindowState([](EditorWindowState& w) { w.showCloudQueue = true; });
            });
        };
    }
    cb.onSeek = [s](qint64 frame) { EditorWindowRules::seek(*s, frame); };
    cb.onTimecodeRefused = [s](const QString& why) { s->showStatus(why, WorkspaceActionTone::blocked); };
    cb.onViewerZoom = [s](int zoom) { s->updateWindowState([zoom](EditorWindowState& w) { w.viewerZoom = zoom; }); };

    auto* column = new QHBoxLayout(this);
    // The bottom margin of 1 leaves free the row in which paintEvent() draws the rule; without it
    // the toolbar and chip would cover the line.
    column->setContentsMargins(0, 0, 0, 1);
    column->setSpacing(0);
    m_toolbar = new ORYNToolbar(std::move(cb), services.commands, session.scheduler(), this);
    // Stretch 1 gives the toolbar all spare width, which keeps the chip at the right end.
    column->addWidget(m_toolbar, 1);
    AccountStore& accounts = services.accounts ? *services.accounts : AccountStore::shared();
    m_chip = new EditorAccountChip(accounts,
                                   opener("showAccountSignInSheet", &EditorWindowState::showAccountSignInSheet), this);
    column->addWidget(m_chip);

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    // Every source that sync() reads and that can change by itself needs an observer here, or the
    // toolbar shows the old value until something else triggers a sync.
    m_sync->observe(&session.windowNotices(), &EditorWindowNotices::layoutChanged);
    m_sync->observe(&session.windowNotices(), &EditorWindowNotices::sheetsChanged);
    m_sync->observe(&session.progress(), &BackgroundProgress::analysisChanged);
    m_sync->observe(&session, &EditorSession::savedBadgeChanged);
    m_sync->observe(&session, &EditorSession::projectOpened);
    m_sync->observe(&session.store(), &EditorStore::undoStateChanged);
    m_sync->observe(&session.store(), &EditorStore::mutationCountChanged);
    m_sync->observe(&session.store(), &EditorStore::selectedClipIDsChanged);
    m_sync->observe(&session.store(), &EditorStore::playheadFrameChanged);
    m_sync->observe(&session.store(), &EditorStore::projectChanged);
    m_sync->observe(&session.store(), &EditorStore::selectedTimelineIDChanged);
    m_sync->observe(&session.playbackEngine(), &PlaybackEngine::changed);
    m_sync->observe(m_cloud, &CloudRenderQueue::changed);
    m_sync->observe(m_learning, &LearningModuleStore::thresholdOverrideLabelChanged);
    // Fills the toolbar once at the start, since no signal has arrived yet.
    sync();
}

void EditorToolbarZone::syncNow()
{
    // Pending work is flushed first; sync() is then called as well, so the toolbar is refreshed
    // even when no change was waiting.
    m_sync->flush();
    sync();
}

void EditorToolbarZone::sync()
{
    const EditorWindowState& w = m_session.windowState();
    const EditorStore& store = m_session.store();
    // Built afresh on each run, so the job counters below start from their defaults and do not add
    // up from one sync to the next.
    ORYNToolbarInputs in;
    in.projectName = SessionReadouts::projectName(m_session);
    in.viewerZoom = w.viewerZoom;
    in.showSidebar = w.showSidebar;
    in.showInspector = w.showInspector;
    in.chromeVariant = EditorWindowRules::chromeVariant(EditorAppearance::chromeRaw(m_session.defaults()));
    in.aiRunning = m_session.progress().analysisRunning();
    in.canUndo = store.canUndo();
    in.undoStackDepth = store.undoStack().size();
    in.canRedo = store.canRedo();
    in.showSavedBadge = m_session.showSavedBadge();
    in.loopEnabled = m_session.playbackEngine().loopEnabled();
    in.selectedClipCount = store.selectedClipIDs().size();
    in.playheadFrame = store.playheadFrame();
    const auto timeline = store.currentTimeline();
    // Without a current timeline the toolbar still needs a rate for its timecode, and 30 is used.
    in.frameRate = timeline ? timeline->frameRate : 30;
    in.creatorStyleLabel = m_learning->thresholdOverrideLabel();
    const QList<CloudJob>& jobs = m_cloud->jobs();
    in.hasCloudJobs = !jobs.isEmpty();
    // One queued, one running, one failed and one finished job give 2 active and 1 failed. The
    // finished one counts only towards hasCloudJobs, which is true for any job in the list.
    for (const CloudJob& job : jobs) {
        if (job.status == CloudJobStatus::queued || job.status == CloudJobStatus::running)
            ++in.activeCloudJobs;
        else if (job.status == CloudJobStatus::failed)
            ++in.failedCloudJobs;
    }
    // The playhead triggers a sync for each change, so equal inputs are not set again. The state
    // of the commands is not part of the inputs, which is why the other branch still refreshes it.
    if (in != m_toolbar->inputs())
        m_toolbar->setInputs(in);
    else
        m_toolbar->refreshCommands(); // the command slots fill once the project has opened
    // The rule's colour depends on the chrome setting, which the toolbar's own repaint would not
    // bring to this widget.
    update();
}

void EditorToolbarZone::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF rule(0, height() - 1, width(), 1);
    // The background covers the whole strip, bottom row included, so it has to come before the
    // rule.
    p.fillRect(QRectF(rect()), ZODColor::bgDeep());
    // There is no default case: a chrome variant added to the enum gets no rule until it has a
    // case here.
    switch (EditorWindowRules::chromeVariant(EditorAppearance::chromeRaw(m_session.defaults()))) {
    case ChromeVariant::pro: p.fillRect(rule, ZODColor::borderSubtle()); break;
    case ChromeVariant::aurora: p.fillRect(rule, ZODColor::aiPurple()); break;
    case ChromeVariant::studio: p.fillRect(rule, ZODColor::withOpacity(ZODColor::aiPurple(), 0.3)); break;
    }
}

} // namespace oryn
