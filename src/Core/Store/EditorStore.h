#pragma once

#include "Core/Models/Project/Project.h"
#include "Core/Store/CompactTimeline.h"
#include "Core/Store/CompoundCrumb.h"
#include "Core/Store/RecordedCommand.h"
#include "Core/Store/TimelineChange.h"
#include "Core/Store/TransactionLevel.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class Scheduler;
class UserDefaults;
class AnalysisResults;
class TimelineViewState;

/// The document store of one editor window: the open project, which timeline is
/// edited, the undo history and transactions, the selection, the playhead, the
/// in/out marks and the beat frames. Each of those facts lives here and nowhere
/// else.
///
/// A feature adds a command (run through execute()) or a store of its own, never a
/// member here. How the window looks at the timeline (tool, zoom, lanes, role
/// mixer) is TimelineViewState; what analysis found is AnalysisResults; both are
/// owned here only so every holder of the store reaches the same ones. The user's
/// roles and grade presets are their own persisted stores, one per defaults
/// (CustomRoleStore, ColorGradePresetStore), not part of any document.
/// Edits worked out by features run beside it: the assistive edits
/// (AssistiveEditRuns), a creator style's inspired edit (InspiredEdit), the
/// audio mix (AudioMixStore::of).
///
/// Confined to the main thread; nothing is locked. State is private; every
/// setter tells what changed through one specific notice (see the signals) and
/// says nothing when the new value equals the old one.
///
/// Edits: every timeline change goes through execute() or a transaction
/// (beginTransaction / commitTransaction / rollbackTransaction). Outside a
/// transaction execute() resolves the result, records one undo step (newest
/// 200 kept), empties the redo stack, raises mutationCount by one and queues one
/// line for the crash-safe undo log. mutationCount rises by one for every
/// recorded change (execute outside a transaction, outermost commit, undo, redo)
/// and never otherwise. Undo and redo are refused while a transaction is open,
/// since the commit would otherwise record a step on top of a history that moved
/// underneath it.
///
/// Undo steps keep the timeline before the edit and the resolved timeline after
/// it (see CompactTimeline for how they share clips), so redo reproduces the
/// edit's result exactly. Each step, and an open transaction, remembers which
/// timeline it was recorded on and writes back there, whichever timeline is
/// selected by the time it is undone, redone or rolled back.
///
/// Coalescing: execute(command, mergeKey) folds a step into the newest one when
/// that step was recorded with the same non-empty key, on the same timeline, and
/// inside the same gesture (beginGesture / endGesture, which the controls call on
/// press and release), or, outside a gesture, less than kMergeWindowMs earlier on
/// the store's scheduler (key repeats, wheel turns). The merged step keeps the
/// first "before" and the last "after"; each folded change still reaches the
/// timeline at once (live preview) and raises mutationCount, but adds no step.
/// Any other recorded change, a transaction, undo, redo or a new gesture closes
/// the merge. The crash-safe log gets the merged step once, when it closes; a
/// merged step that ends where it began is removed rather than kept as a no-op,
/// and a keyed change that changes nothing records nothing.
///
/// Modified state: the document is modified when the newest undo step differs
/// from the one current at the last markSaved() (or at load), or when the project
/// was changed in place since then. Undoing back to the saved step makes it
/// clean again.
class EditorStore : public QObject {
    Q_OBJECT

public:
    using CompoundCrumb = oryn::CompoundCrumb;
    using CommandPtr = std::shared_ptr<const TimelineCommand>;

    static constexpr qsizetype kUndoDepthCap = 200;

    /// `defaults` holds the custom roles and grade presets (the shared defaults
    /// when null; not owned).
    explicit EditorStore(std::optional<Project> project = std::nullopt, UserDefaults* defaults = nullptr,
                         QObject* parent = nullptr);
    ~EditorStore() override;

    // ---- document

    const std::optional<Project>& project() const { return m_project; }
    /// Replaces the open project (the editor sets it when it loads a package);
    /// the loaded document counts as saved.
    void setProject(std::optional<Project> project);
    /// Changes the open project in place: one publication of `project`, no undo
    /// step, no mutation count. Does nothing without a project.
    void updateProject(const std::function<void(Project&)>& change);
    /// Changes the open project in place without an undo step, like updateProject(),
    /// but counts it as a document change: mutationCount rises by one, so the editor
    /// saves it and rebuilds its player. The undo and redo stacks stay as they are.
    /// Does nothing without a project or when the change changes nothing.
    void commitProjectChange(const std::function<void(Project&)>& change);
    /// Changes the open project's media assets as one undo step named `name`, kept
    /// beside the current timeline (which stays as it is): undo puts the assets back.
    /// False, with nothing changed, when the change changes nothing, no timeline is
    /// open to hold the step or a transaction is open.
    bool commitMediaAssetEdit(const QString& name, const std::function<void(QList<MediaAsset>&)>& change);

    const std::optional<QString>& selectedTimelineID() const { return m_selectedTimelineID; }
    void setSelectedTimelineID(std::optional<QString> id);

    std::optional<Timeline> currentTimeline() const;
    QList<Clip> clips() const;
    QList<MediaAsset> mediaAssets() const;
    /// Why the edit from `before` to `after` would leave a clip it changed playing
    /// frames its media does not have, or saving a range other than the one it
    /// plays (see SourceRangeInvariant); nothing when every changed clip keeps both.
    /// Every edit through execute() is held to it.
    std::optional<QString> sourceRangeRefusal(const Timeline& before, const Timeline& after) const;
    QMap<QString, MediaAsset> mediaAssetDict() const;
    std::optional<Clip> selectedClip() const;

    // ---- selection, playhead, marks

    const QSet<QString>& selectedClipIDs() const { return m_selectedClipIDs; }
    void setSelectedClipIDs(QSet<QString> ids);
    qint64 playheadFrame() const { return m_playheadFrame; }
    /// Negative frames become 0; there is no upper bound.
    void seek(qint64 frame);
    std::optional<qint64> inPoint() const { return m_inPoint; }
    std::optional<qint64> outPoint() const { return m_outPoint; }
    const QList<CompoundCrumb>& compoundBreadcrumb() const { return m_compoundBreadcrumb; }
    /// Beat frames move with the edits that move them, so undo restores them too.
    const QList<qint64>& beatMarkerFrames() const { return m_beatMarkerFrames; }
    void setBeatMarkerFrames(QList<qint64> frames);

    // ---- the window's view state and analysis results (own stores, own notices)

    TimelineViewState& viewState() const { return *m_viewState; }
    AnalysisResults& analysis() const { return *m_analysis; }

    // ---- edit path

    /// True when the document differs from its state at the last save or load.
    bool isModified() const { return m_modified; }
    /// The session calls this after it wrote the project: the current state is the saved one.
    void markSaved();

    bool canUndo() const { return m_canUndo; }
    bool canRedo() const { return m_canRedo; }
    qint64 mutationCount() const { return m_mutationCount; }
    qint64 transactionDepth() const { return m_transactionDepth; }
    /// Oldest first, newest last.
    const QList<std::shared_ptr<const RecordedCommand>>& undoStack() const { return m_undoStack; }
    const QList<std::shared_ptr<const RecordedCommand>>& redoStack() const { return m_redoStack; }

    /// Outside a gesture, how long after a keyed step the next one with its key still folds into it.
    static constexpr qint64 kMergeWindowMs = 500;

    void execute(const CommandPtr& command);
    /// Records `command` as execute(command) does, folding it into the newest step
    /// when the merge rule above allows; an empty key merges nothing.
    void execute(const CommandPtr& command, const QString& mergeKey);
    /// A pointer or handle gesture starts: keyed steps inside it fold into one. Nests.
    void beginGesture();
    /// The gesture ends (the outermost end closes its merged step); an unmatched end is ignored.
    void endGesture();
    bool inGesture() const { return m_gestureDepth > 0; }
    /// The clock the merge window reads (the shared scheduler by default; not owned).
    void setScheduler(Scheduler& scheduler);
    void beginTransaction();
    void commitTransaction(const QString& name, bool isAIGenerated);
    /// Inside a nested level, rolls back to where that level opened and keeps it open;
    /// otherwise restores the outermost opening snapshot and closes every level.
    void rollbackTransaction();
    /// Opens a transaction level of its own on top of any open ones (a caller's
    /// included). Inside it, transactions nest as usual; an unmatched commit or
    /// rollback stops at this level.
    void beginNestedTransaction();
    /// Closes the innermost nested level (and any transaction left open inside it).
    /// At the outermost depth it records one step, named and marked as the first
    /// commit or command made directly inside the level (`fallbackName`, not AI
    /// marked, when there was none), and nothing when the level changed nothing;
    /// below a caller's transaction the change joins that one. Returns whether the
    /// level changed the timeline or the beat frames.
    bool commitNestedTransaction(const QString& fallbackName = QStringLiteral("Edit"));
    /// Puts back the timeline and beat frames the innermost nested level opened on
    /// and closes it; transactions opened before it stay open and untouched.
    void rollbackNestedTransaction();
    qsizetype nestedTransactionCount() const { return m_levels.size(); }
    void undo();
    void redo();
    /// Puts the given timeline in place of the current one as the undoable step "Restore Snapshot".
    void replaceTimeline(const Timeline& timeline);

    // ---- clip, marker and range edits

    void addEffect(const Effect& effect, const QString& toClipID);
    void replaceGapWithGenerator(const QString& gapID, const QString& generatorType,
                                 const std::optional<Effect>& effect);
    void splitClip(const QString& clipID, qint64 atFrame);
    void disableClip(const QString& clipID, bool disabled);
    void insertConnectedClip(const Clip& clip);
    void addMarker(const Marker& marker);
    void updateMarker(const QString& id, const std::optional<QString>& name, const std::optional<QString>& notes);
    /// Moves the selected clips by `frames` each (see nudgeClips).
    void nudgeSelectedClips(qint64 frames);
    /// Moves the clips of `clipIDs` by `frames` each, none below frame 0, as one
    /// step "Nudge left|right Nf": their children follow, attached clips keep to
    /// their connection frames. Nothing when none of them is on the timeline.
    void nudgeClips(const QList<QString>& clipIDs, qint64 frames);
    qint64 closeAllGaps();
    void setInPoint();
    void setOutPoint();
    /// Unset one mark; nothing changes when it is not set.
    void clearInPoint();
    void clearOutPoint();
    void deleteRange();

    // ---- compound clips

    std::optional<QString> makeCompoundClip(const QString& name);
    bool enterCompoundClip(const QString& clipID);
    bool exitCompoundClip();
    bool breakApartCompoundClip(const QString& clipID);

    // ---- audition groups

    QString createAuditionGroup(const QString& clipID, const QList<QString>& additionalAssetIDs);
    void setAuditionActive(const QString& groupID, qint64 index);
    void cycleAudition(const QString& groupID, bool forward);
    void finalizeAudition(const QString& groupID);

    /// The user defaults this store was made over: the stores shared by every editor
    /// over them (CustomRoleStore::forDefaults, ColorGradePresetStore::forDefaults)
    /// are the ones to use beside it.
    UserDefaults& defaults() const { return m_defaults; }

    // ---- inspector edits: each call is one named undo step over all the clips it
    // names, and records nothing when it changes nothing

    /// Builds one clip's edit on the timeline the previous clip's edit left.
    using ClipEdit = std::function<CommandPtr(const Timeline& timeline, const QString& clipID)>;
    /// Applies `edit` to each clip in turn and records the outcome as one step named
    /// `name` (the first clip's command name when empty), folded into the newest
    /// step under `mergeKey` as execute() does. False when nothing changed.
    bool editClips(const QList<QString>& clipIDs, const ClipEdit& edit, const QString& name = {},
                   const QString& mergeKey = {});
    bool setClipsRating(const QList<QString>& clipIDs, std::optional<qint64> rating);
    bool setClipsColorLabel(const QList<QString>& clipIDs, const std::optional<QString>& label);
    bool setClipsSemanticRole(const QList<QString>& clipIDs, const std::optional<QString>& role);
    bool setClipsDisabled(const QList<QString>& clipIDs, bool disabled);
    bool setClipsVolume(const QList<QString>& clipIDs, double volume, const QString& mergeKey = {});
    /// Keeps each clip's direction.
    bool setClipsSpeed(const QList<QString>& clipIDs, double speed);
    /// Sets exposure, contrast and saturation; each clip keeps its other grade values.
    bool setClipsColorGrade(const QList<QString>& clipIDs, double exposure, double contrast, double saturation);
    /// Deletes the clips in the current edit mode ("Delete Clip") and clears the selection.
    bool deleteClips(const QList<QString>& clipIDs);
    bool setClipKeywords(const QString& clipID, const QList<QString>& keywords);
    bool renameClip(const QString& clipID, const QString& name);
    /// An empty text clears the notes.
    bool setClipNotes(const QString& clipID, const QString& notes);
    bool setClipTitleText(const QString& clipID, const QString& text);

    // ---- selection stepping, zoom (into viewState()) and proxies (not undoable)

    void selectAdjacentClip(qint64 delta);
    void zoomToSelection(double viewportWidth);
    void fitTimelineToViewport(double width);
    void updateAssetProxyPath(const QString& assetID, const QString& proxyPath);
    void updateAssetUseProxy(const QString& assetID, std::optional<bool> useProxy);

Q_SIGNALS:
    // Each notice fires once per actual change and never for an unchanged value.

    /// The project was replaced, or changed outside its timelines' clips (media
    /// assets, the compound timeline map, an in-place change).
    void projectChanged();
    /// One timeline's content changed; `change.clipIDs()` are the clips added,
    /// removed or changed (empty when only timeline-level fields such as markers
    /// changed), worked out when first asked for.
    void timelineChanged(const QString& timelineID, const oryn::TimelineChange& change);
    void selectedTimelineIDChanged();
    void selectedClipIDsChanged();
    void playheadFrameChanged(qint64 frame);
    /// The in or the out mark changed (both land before the notice when one move clears the other).
    void marksChanged();
    /// A compound clip was entered or left.
    void compoundBreadcrumbChanged();
    void beatMarkerFramesChanged();
    /// canUndo or canRedo changed.
    void undoStateChanged();
    void mutationCountChanged(qint64 count);
    void modifiedChanged(bool modified);
    /// An edit was refused and changed nothing; `reason` says why, for the status line.
    void editRefused(const QString& name, const QString& reason);

private:
    using Notice = void (EditorStore::*)();
    template <class T>
    void publish(T& field, T value, Notice notice)
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT(this->*notice)();
    }
    void publishProject();

    /// The key under which the current timeline is stored: a project timeline's
    /// id or a compound timeline's key; empty without a current timeline.
    QString currentTimelineKey() const;
    std::optional<Timeline> timelineAt(const QString& key) const;
    /// Writes `timeline` into the slot `key`, tells what changed, and keeps the
    /// selection on it when it was the current one. Returns the slot's key
    /// afterwards (a project timeline's key follows its id), none when `key`
    /// names no timeline.
    std::optional<QString> writeTimeline(const QString& key, const Timeline& timeline);
    /// Writes a timeline back as the current one; false when the target names no timeline.
    bool replaceCurrentTimeline(const Timeline& timeline);
    /// Pushes a recorded step, empties redo, publishes the flags and counts.
    /// `journal` false leaves the replay journal to the caller (a merged step writes it when it closes).
    /// Returns the step as pushed.
    RecordedCommand* record(QUuid id, const QString& name, bool isAIGenerated, const Timeline& before,
                            const Timeline& after, const QString& beforeKey, const QString& afterKey,
                            const QList<qint64>& beatsBefore, bool journal = true);
    /// Puts the project's media assets to `assets` for an undo or redo.
    void restoreMediaAssets(const QList<MediaAsset>& assets);
    /// What applying one command to the current timeline did.
    struct Applied {
        Timeline before;
        Timeline after;
        QString beforeKey;
        QString afterKey;
        QList<qint64> beatsBefore;
    };
    /// Runs, resolves and writes `command` on the current timeline without recording
    /// it; false when it was refused or landed nowhere.
    bool applyCommand(const CommandPtr& command, Applied& out);
    /// The step a keyed execute() is folding into.
    struct OpenMerge;
    /// Defined beside OpenMerge, so every file that builds the store need not see it.
    struct OpenMergeDeleter {
        void operator()(OpenMerge* merge) const;
    };
    bool canMerge(const QString& mergeKey) const;
    /// Folds an applied keyed change into the newest step.
    void amendMerge(const Applied& applied);
    /// Ends the open merge: journals its step once, or removes it when it changed nothing.
    void closeMerge();
    void publishUndoFlags();
    void bumpMutationCount();
    /// Identity of the state the undo history now stands at.
    QUuid historyState() const;
    void updateModified();
    /// Sets both marks with one marksChanged() when either differs.
    void publishMarks(std::optional<qint64> in, std::optional<qint64> out);
    void setDirtyOutsideHistory();
    /// Records `after` as the snapshot edit `name` when a timeline is current.
    void executeSnapshot(const QString& name, const Timeline& before, const Timeline& after, bool isAIGenerated,
                         const QString& mergeKey = {});
    /// The audition operations' recording: write back inside a transaction of one step.
    void commitAuditionChange(const QString& name, const Timeline& changed);

    UserDefaults& m_defaults;

    std::optional<Project> m_project;
    std::optional<QString> m_selectedTimelineID;
    QSet<QString> m_selectedClipIDs;
    qint64 m_playheadFrame = 0;
    bool m_canUndo = false;
    bool m_canRedo = false;
    qint64 m_mutationCount = 0;
    QList<qint64> m_beatMarkerFrames;
    std::optional<qint64> m_inPoint;
    std::optional<qint64> m_outPoint;
    QList<CompoundCrumb> m_compoundBreadcrumb;
    std::unique_ptr<TimelineViewState> m_viewState;
    std::unique_ptr<AnalysisResults> m_analysis;

    QList<std::shared_ptr<const RecordedCommand>> m_undoStack;
    QList<std::shared_ptr<const RecordedCommand>> m_redoStack;
    qint64 m_transactionDepth = 0;
    std::optional<Timeline> m_transactionOpeningSnapshot;
    QString m_transactionTimelineKey;
    QList<qint64> m_transactionOpeningBeats;
    /// Nested levels, innermost last.
    QList<TransactionLevel> m_levels;
    /// Names the innermost level's step after the first commit or command directly in it.
    void noteLevelStep(const QString& name, bool isAIGenerated);
    /// Writes back the timeline and beat frames `level` opened on, where they differ.
    void restoreLevel(const TransactionLevel& level);
    /// History state at the bottom of the undo stack (moves when old steps are dropped).
    QUuid m_historyBase = QUuid::createUuid();
    QUuid m_savedState = m_historyBase;
    bool m_dirtyOutsideHistory = false;
    bool m_modified = false;
    /// The timeline the newest recorded state holds, in full and compact form, so
    /// the next step's "before" can share it outright.
    std::optional<std::pair<Timeline, CompactTimeline>> m_head;

    Scheduler* m_scheduler;
    /// Steps the history dropped, oldest first, waiting for a later turn of this
    /// store's thread to be let go of (see letGoOfDroppedSteps), and that turn's task.
    QList<std::shared_ptr<const RecordedCommand>> m_droppedSteps;
    quint64 m_dropTask = 0;
    /// Hands steps the history dropped to a later turn; frees them now past a backlog.
    void dropSteps(QList<std::shared_ptr<const RecordedCommand>> steps);
    /// Lets go of every step waiting since a drop, oldest first.
    void letGoOfDroppedSteps();
    std::unique_ptr<OpenMerge, OpenMergeDeleter> m_merge;
    qint64 m_gestureDepth = 0;
    /// Counts outermost gestures, so a merge knows the gesture it was opened in.
    quint64 m_gestureSerial = 0;
};

} // namespace oryn
