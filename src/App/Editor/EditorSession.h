#pragma once

#include "App/Editor/EditorSessionServices.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/WorkspaceActionStatus.h"
#include "App/HubFeatures/RecoverySnapshot.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Store/HeardTimeline.h"
#include "Export/ExportReadinessChecker.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace oryn {

class BackgroundProgress;
class ClipPreviewPictures;
class EditorFileDialogs;
class EditorStore;
class EditorWindowNotices;
class ProjectLock;
struct DocumentOnDisk;
class JobRegistry;
class MacroCommandSource;
class MediaRelinkStore;
class OwnedJobsCanceller;
class PlaybackEngine;
class RatedMediaFiles;
class Scheduler;
class ThumbnailCache;
class TimelinePlayerCache;
class UserDefaults;
class WaveformCache;
class WorkspaceStatusBanner;
struct Clip;
struct MediaAsset;
struct Project;
struct Timeline;

/// One open project in one editor window, without the window: what the window
/// owns (the document store, the playback engine and media caches, the window's
/// view state, the status banner) and the lifecycle around them: open, automatic
/// and explicit saves, crash-recovery snapshots and their offer. Widgets and
/// command handlers work on a session; tests drive one directly.
///
/// Everything else lives beside it and works on a session: what is derived from
/// it (SessionReadouts), the shared look and workspace presets (EditorAppearance),
/// named versions (NamedVersionActions), cache loads of imported media
/// (AssetCacheLoad). A feature adds such a type, not a member here.
///
/// Lifecycle: construct → open() → … edits … → close(). open() reads the clean-
/// shutdown flag, marks the session as running, and reads the package off the
/// main thread; when the document is in the store it wires the command slots,
/// looks for a recovery snapshot when the last run did not end cleanly, applies
/// the workspace preset and schedules the follow-ups (readiness check 0.5 s,
/// quality scan 1.5 s, content-type suggestion 2.5 s later). close() queues a
/// pending automatic save at once, so no edit is dropped, and marks the
/// shutdown clean. The destructor closes an open session.
///
/// Every committed change (the store's mutation count) schedules a save of
/// nle_project.json 0.8 s after the last change of a burst, writes a recovery
/// snapshot at once on a worker, and rebuilds the timeline player.
///
/// Threads: main thread only. Work off the main thread (package read, recovery
/// writes and look-ups, cache loads, analyses) hands its results back through
/// the event loop; waitForBackgroundWork() joins it (for tests and shutdown).
class EditorSession : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kCleanShutdownKey = PersistedKeys::kCleanShutdown;
    static constexpr qint64 kAutoSaveDelayMs = 800;
    static constexpr qint64 kSavedBadgeMs = 2000;
    static constexpr qint64 kRecoveryOfferMs = 30'000;
    /// Mixer edits (a fader drag folds many into one step) are copied for crash
    /// recovery this long after the last one.
    static constexpr qint64 kMixerRecoveryDelayMs = 250;
    static constexpr qint64 kReadinessCheckDelayMs = 500;
    static constexpr qint64 kQualityScanDelayMs = 1500;
    /// The most clips of files rated already that the quality scan stores in one
    /// turn of the event loop (it goes on with the rest on the next turn).
    static constexpr qsizetype kQualityReportsPerTurn = 200;
    static constexpr qint64 kSuggestionDelayMs = 2500;

    explicit EditorSession(EditorSessionOptions options, EditorSessionServices services = {},
                           QObject* parent = nullptr);
    ~EditorSession() override;

    // ---- what the session owns and runs on

    EditorStore& store() const { return *m_store; }
    PlaybackEngine& playbackEngine() const { return *m_playbackEngine; }
    TimelinePlayerCache& playerCache() const { return *m_playerCache; }
    ThumbnailCache& thumbnailCache() const { return *m_thumbnailCache; }
    WaveformCache& waveformCache() const { return *m_waveformCache; }
    MediaRelinkStore& relinkStore() const { return *m_relinkStore; }
    /// The graded preview of the selected clip.
    ClipPreviewPictures& clipPreviewPictures() const { return *m_clipPreview; }
    WorkspaceStatusBanner& statusBanner() const { return *m_banner; }
    /// The analysis strip, tracking and proxy progress of the window, each with its own notice.
    BackgroundProgress& progress() const { return *m_progress; }
    Scheduler& scheduler() const { return m_scheduler; }
    /// The commands that ran, as the macro recorder hears them, and its step runner.
    MacroCommandSource& macroCommands() const { return *m_macroCommands; }
    UserDefaults& defaults() const { return m_defaults; }
    JobRegistry& jobs() const { return m_jobs; }
    EditorFileDialogs& fileDialogs() const { return *m_fileDialogs; }
    /// Installs the window's dialogs (not owned); null restores the cancelling ones.
    void setFileDialogs(EditorFileDialogs* dialogs);

    /// Why this session does not write its package (the project is open in another
    /// window or program, which holds its lock); none when it does.
    const std::optional<QString>& readOnlyReason() const { return m_readOnlyReason; }

    const EditorSessionOptions& options() const { return m_options; }
    const QString& projectFilePath() const { return m_options.projectFilePath; }

    // ---- window state

    const EditorWindowState& windowState() const { return m_window; }
    /// Changes the window state; `windowStateChanged` follows when anything changed.
    /// (The selected clip is the store's selection: see SessionReadouts::selectedClipID().)
    void updateWindowState(const std::function<void(EditorWindowState&)>& change);
    /// One notice per part of the window state (layout, browsing, transport,
    /// timeline view, sheets, and each panel flag); listen to the parts you show.
    EditorWindowNotices& windowNotices() const { return *m_windowNotices; }

    // ---- status banner

    /// The one way the session and its handlers report an outcome.
    void showStatus(const QString& message, WorkspaceActionTone tone);
    const std::optional<WorkspaceActionStatus>& workspaceStatus() const;

    // ---- lifecycle

    /// Called once the document is in the store, before the recovery check: the
    /// place where the application binds its command slots to this session.
    void setCommandCenterWiring(std::function<void(EditorSession&)> wire);
    /// Called by close(): where the application clears the slots it bound.
    void setCommandCenterUnwiring(std::function<void(EditorSession&)> unwire);

    /// Opens the package (see the class comment). Returns at once.
    void open();
    /// Ends the session: flushes a pending automatic save, marks the shutdown clean.
    void close();
    bool isOpen() const { return m_isOpen; }
    /// True from open() until the package has been read and put in the store.
    bool isProjectLoading() const { return m_isProjectLoading; }
    /// The readiness issues found 0.5 s after the open.
    const QList<ExportReadinessChecker::Issue>& exportReadinessIssues() const { return m_readinessIssues; }

    // ---- saving

    /// Schedules an automatic save 0.8 s from now, replacing a pending one.
    void autoSaveIfNeeded();
    /// Takes the document as it is now and queues its write to nle_project.json on
    /// the serial queue "oryn.session.writes" (automatic saves go there too, so
    /// writes land in order); the banner reports the outcome when it is delivered.
    /// True when a write was queued; false, saying so, without a project or package.
    /// The document is marked saved (and the crash-safe replay journal emptied) only
    /// when the write succeeded and nothing changed since the snapshot.
    bool saveProject();
    bool hasPendingAutoSave() const { return m_autoSaveTask != 0; }
    /// What closing the session now would throw away, said for the question asked
    /// before a close or quit: changes of a read-only window, of a project without
    /// a package, or made since a save that failed or was refused; none when
    /// closing keeps every change (a pending automatic save is written at close).
    std::optional<QString> changesLostByClosing() const;
    /// When the last automatic save ran.
    const std::optional<QDateTime>& lastSavedAt() const { return m_lastSavedAt; }
    /// True for 2 s after an automatic save.
    bool showSavedBadge() const { return m_showSavedBadge; }

    // ---- recovery

    /// The snapshot offered in the recovery banner.
    const std::optional<RecoverySnapshot>& pendingRecovery() const { return m_pendingRecovery; }
    /// The banner's Restore: puts the snapshot's timeline into the project, without an undo step.
    void restoreRecoverySnapshot(const RecoverySnapshot& snapshot);
    /// The banner's Discard: hides the offer and keeps the answer with the
    /// recovery copies (the files stay), so no later open offers them again.
    void discardRecovery();
    /// The user chose to throw this window's unsaved changes away (the leave
    /// question's "Discard Changes"): the close that follows settles every recovery
    /// copy and journal step of the session, so the next open offers nothing.
    void discardChangesAtClose();

    /// Blocks until the session's background work has finished; for tests and shutdown.
    void waitForBackgroundWork();

Q_SIGNALS:
    void windowStateChanged();
    void isProjectLoadingChanged(bool loading);
    /// The open has put the package's document in the store (or found none).
    void projectOpened();
    void savedBadgeChanged(bool shown);
    /// nle_project.json was written.
    void projectSaved();
    void pendingRecoveryChanged();
    /// A recovery snapshot was written for the mutation count `count`.
    void recoverySnapshotWritten(qint64 count);

private:
    struct LoadResult;
    void finishLoad(LoadResult result);
    void finishOpen();
    void onMutationCountChanged(qint64 count);
    void onStorePlayheadChanged(qint64 frame);
    void onEnginePlayheadChanged(qint64 frame);
    void writeRecoverySnapshot(qint64 count);
    void onMixerEdited();
    void writeMixerRecovery();
    void checkForRecovery();
    void applyRecoverySnapshot(std::optional<RecoverySnapshot> snapshot);
    /// Queues keeping an answer in the recovery folder (none: every copy there when
    /// it runs), and with `journalToo` empties the journal of unsaved steps.
    void keepRecoveryAnswer(std::optional<RecoveryAnswer> answer, bool journalToo);
    void runExportReadinessCheck();
    void runContentTypeSuggestion();
    void runQualityScanStep(QList<Clip> candidates, QList<MediaAsset> assets);
    void setProjectLoading(bool loading);
    void setSavedBadge(bool shown);
    void runAutoSave();
    /// Whether this session still holds its project's lock as it took it; when not
    /// (its lock file replaced or removed, the package moved), it keeps its work in
    /// recovery, turns read-only and the banner says why. True without a lock.
    bool stillHoldsItsLock();
    void turnReadOnlyAfterLosingTheLock(const QString& why);
    /// Rates, one after another off the main thread, the timeline's clips that have no report yet.
    void scheduleBackgroundQualityScan();
    /// Rebuilds the selected clip's graded preview for `mutationCount`, or clears
    /// it when no clip with media is selected.
    void rebuildClipPreview(qint64 mutationCount);

    EditorSessionOptions m_options;
    EditorSessionServices m_services;
    Scheduler& m_scheduler;
    UserDefaults& m_defaults;
    JobRegistry& m_jobs;
    std::unique_ptr<EditorFileDialogs> m_cancellingDialogs;
    EditorFileDialogs* m_fileDialogs = nullptr;
    JobRegistry& m_serialJobs;

    std::unique_ptr<EditorStore> m_store;
    /// Cancels the jobs of a clip an edit removes, and of the project when it closes.
    std::unique_ptr<OwnedJobsCanceller> m_ownedJobs;
    std::unique_ptr<PlaybackEngine> m_playbackEngine;
    std::unique_ptr<TimelinePlayerCache> m_playerCache;
    /// The role mutes the player's item was last built with.
    /// The roles and the clips playback silenced at the last change of the view state.
    HeardTimeline::PlaybackMutes m_heardRoleMutes;
    std::unique_ptr<ThumbnailCache> m_thumbnailCache;
    std::unique_ptr<WaveformCache> m_waveformCache;
    std::unique_ptr<MediaRelinkStore> m_relinkStore;
    std::unique_ptr<ClipPreviewPictures> m_clipPreview;
    std::unique_ptr<WorkspaceStatusBanner> m_banner;
    std::unique_ptr<MacroCommandSource> m_macroCommands;
    std::unique_ptr<BackgroundProgress> m_progress;
    std::unique_ptr<EditorWindowNotices> m_windowNotices;

    EditorWindowState m_window;
    /// The selected clip the graded preview was last rebuilt for.
    QString m_previewedClipID;
    std::function<void(EditorSession&)> m_wire;
    std::function<void(EditorSession&)> m_unwire;

    bool m_isOpen = false;
    bool m_isProjectLoading = false;
    bool m_lastRunEndedCleanly = false;
    quint64 m_openGeneration = 0;
    QList<ExportReadinessChecker::Issue> m_readinessIssues;

    quint64 m_autoSaveTask = 0;
    quint64 m_badgeTask = 0;
    std::optional<QDateTime> m_lastSavedAt;
    bool m_showSavedBadge = false;
    /// The last save asked for failed or was refused; cleared by one that succeeds.
    bool m_lastSaveFailed = false;
    /// The session wrote the project until its lock was taken from under it.
    bool m_lostItsLock = false;

    /// The package's lock while this session is its one writer.
    std::shared_ptr<ProjectLock> m_lock;
    std::optional<QString> m_readOnlyReason;
    std::shared_ptr<DocumentOnDisk> m_onDisk;

    std::optional<RecoverySnapshot> m_pendingRecovery;
    /// Set by discardChangesAtClose(): close() settles the recovery data.
    bool m_discardingAtClose = false;
    quint64 m_recoveryTimeout = 0;
    quint64 m_mixerRecoveryTask = 0;
    QList<quint64> m_followUps;
    /// Work started off the main thread and not yet known to have finished.
    QList<QFuture<void>> m_background;
    /// What the quality scan learnt of each media file: a rated file is not decoded
    /// again for its other clips, one it could not measure is not tried again, until
    /// the file changes.
    std::unique_ptr<RatedMediaFiles> m_ratedMedia;
};

} // namespace oryn
