#pragma once

#include "AI/Agent/AIQualityReport.h"
#include "AI/Provider/AILearningConsentState.h"
#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Audio/SilenceDetectionResult.h"
#include "Core/Store/IntentRunner.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class AILearningEventLog;
class AgentChannelAnalytics;
class AgentGraphSource;
class AgentOperations;
class EditorStore;
class JobContext;
class JobRegistry;
struct AgentRequest;
struct PerceptionGraph;
struct Timeline;

/// The one entry through which an AI edit reaches the document.
///
/// A caller hands it an intent; the agent waits for its turn on the store's serial
/// queue (one per store, shared by every agent that edits that store, so the
/// director's stages and the command bar never interleave), takes the store's
/// current timeline (protected ranges marked when asked), lets the intent's
/// operation analyse what it needs off the GUI thread with no transaction open,
/// then applies the edit on the GUI thread inside a nested transaction level of
/// its own. The edit becomes one undo step named as the operation's first commit
/// or command (or joins a caller's open transaction); a failure rolls back that
/// level alone, leaving the timeline as it was and a caller's transaction open.
/// A success that changed the document is logged as a learning event when the
/// user agreed to AI learning.
///
/// Confined to the GUI thread. The store is held weakly: a store that goes while
/// an analysis runs gives "No active timeline." and nothing is applied.
class AITimelineAgent : public QObject, public IntentRunner {
    Q_OBJECT

public:
    explicit AITimelineAgent(EditorStore* store = nullptr, QObject* parent = nullptr);
    ~AITimelineAgent() override;

    /// The process-wide agent, made on first use with no store.
    static AITimelineAgent& shared();

    EditorStore* store() const;
    void setStore(EditorStore* store);
    const std::optional<AIQualityReport>& lastQualityReport() const { return m_lastQualityReport; }
    void setLastQualityReport(std::optional<AIQualityReport> report) { m_lastQualityReport = std::move(report); }

    /// Runs the intent once every intent queued before it on the same store has
    /// finished; the result arrives on the GUI thread.
    QFuture<AIEditResult> applyIntent(const AIEditIntent& intent);
    /// Asks the intent whose analysis or service job is running now to stop: it
    /// then ends with a message and changes nothing. Queued intents still run.
    void cancelRunningIntent();
    /// applyIntent(), for the callers that take any runner of intents (draft apply).
    QFuture<AIEditResult> run(const AIEditIntent& intent) override { return applyIntent(intent); }

    // ---- services other features call directly

    /// The beats of a music clip's media (storyline first, then connected clips),
    /// analysed off the GUI thread, as timeline frames of the clip's used range in
    /// the order found; empty when the clip, its media or its file is missing.
    QFuture<QList<qint64>> detectBeats(const QString& musicClipID);
    /// A regular grid at `bpm` over the current timeline from frame 0 (30 fps and
    /// 1,800 frames without one); a tempo that is not a positive number counts as 120.
    QList<qint64> detectBeats(const QString& musicClipID, double bpm) const;
    /// Storyline clips that count as silence: "silence" clips, gaps, and audio clips
    /// shorter than `minDurationFrames`.
    QList<SilenceDetectionResult> scanForSilences(qint64 minDurationFrames) const;
    /// The lower-case filler words a filler removal cuts.
    static const QSet<QString>& fillerWords();
    /// Slides each storyline cut onto its nearest beat (timeline frames) and marks
    /// the beats not marked yet, as one undo step "Sync to Beat"; none when nothing
    /// changed. Beats outside the timeline or a list longer than the timeline are refused.
    void applyBeatSync(const QString& musicClipID, const QList<qint64>& beatFrames);
    /// detectBeats(musicClipID) on `store`'s current timeline, analysed on `jobs`.
    static QFuture<QList<qint64>> detectBeatsOn(EditorStore& store, JobRegistry& jobs, const QString& musicClipID);
    /// applyBeatSync() on `store`.
    static void applyBeatSyncOn(EditorStore& store, const QList<qint64>& beatFrames);
    /// The perception graph of `timeline` (the store's current one), built off the
    /// GUI thread from the store's media and transcript, or the one already made
    /// of it when nothing changed since.
    QFuture<PerceptionGraph> buildGraph(const Timeline& timeline);
    /// Where buildGraph() and the operations get their graphs.
    AgentGraphSource& graphSource() const { return *m_graphs; }

    // ---- creator operations, each queued like an intent and one undo step

    /// Marks the best-scoring storyline clips of the store's perception graph.
    QFuture<AIEditResult> applyHighlightDetection(const AIEditIntent& intent);
    /// A music mood, genre and tempo for the timeline; changes nothing.
    QFuture<AIEditResult> applyMusicStyleRecommendation(const AIEditIntent& intent);
    /// Raises the clips of the opening hook and marks where it ends.
    QFuture<AIEditResult> applyStrengthenHook(const AIEditIntent& intent);
    /// Marks up to three thumbnail frames from the clips alone (no analysis).
    QFuture<AIEditResult> applyThumbnailFrameExtraction(const AIEditIntent& intent);
    /// Moves every clip to its semantic lane.
    QFuture<AIEditResult> applyAutoRelayer();

    // ---- for tests and hosts

    /// Where the reports get the channel learner's analyses (the shared learner by default).
    void setChannelAnalytics(std::shared_ptr<const AgentChannelAnalytics> analytics)
    {
        m_analytics = std::move(analytics);
    }
    /// Replaces the operations the dispatcher calls.
    void setOperations(std::shared_ptr<AgentOperations> operations);
    /// Where analyses run (the media registry by default; not owned).
    void setJobRegistry(JobRegistry& jobs) { m_jobs = &jobs; }
    /// Where learning events go and whether the user agreed (the shared log and the
    /// stored consent by default; the log is not owned).
    void setLearningLog(AILearningEventLog* log, std::function<AILearningConsentState()> consent);
    /// Hears the kind of each AI edit right after it is logged as accepted (so only
    /// while the user agrees to AI learning): the edit type's name ("trimToTargetDuration",
    /// …) or the creator operation's ("applyStrengthenHook", …).
    using LearnedEditObserver = std::function<void(const QString& operationTag)>;
    void setLearnedEditObserver(LearnedEditObserver observer) { m_learned = std::move(observer); }

private:
    using Preparer =
        std::function<QFuture<std::function<AIEditResult(EditorStore&, const Timeline&)>>(const AgentRequest&)>;
    /// `tag` names the kind of edit for learning.
    QFuture<AIEditResult> enqueue(const QString& tag, const AIEditIntent& intent, Preparer prepare);
    QFuture<AIEditResult> start(const AIEditIntent& intent, EditorStore& store, const Preparer& prepare,
                                const QString& tag);
    AIEditResult apply(EditorStore& store, const AIEditIntent& intent,
                       const std::function<AIEditResult(EditorStore&, const Timeline&)>& part, const QString& tag);
    void logAccepted(const EditorStore& store, const AIEditResult& result, const QString& tag);

    QPointer<EditorStore> m_store;
    std::optional<AIQualityReport> m_lastQualityReport;
    std::shared_ptr<AgentOperations> m_operations;
    std::shared_ptr<AgentGraphSource> m_graphs;
    std::shared_ptr<const AgentChannelAnalytics> m_analytics;
    JobRegistry* m_jobs = nullptr;
    /// The cancel request of the intent being prepared now.
    std::weak_ptr<JobContext> m_running;
    AILearningEventLog* m_log = nullptr;
    std::function<AILearningConsentState()> m_consent;
    LearnedEditObserver m_learned;
};

} // namespace oryn
