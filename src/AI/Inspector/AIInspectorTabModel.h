#pragma once

#include "Core/Models/AI/AIEditPlan.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Clip.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace oryn {

class AILearningEventLog;
class EditorStore;
class LearningModuleStore;
class LocalCreatorStyleLibrary;
class Scheduler;
struct AIEditResult;
struct ClipQualityReport;
struct Timeline;

/// The tab's elements, top to bottom.
enum class AIInspectorElement {
    learningModuleRow,
    proactiveSuggestions,
    commandArea,
    lastAIResult,
    pacingAndMood,
    featureReadiness,
    perClipQuality,
    socialCutdowns,
    legacyFootage,
    sceneAnalysis,
    brollSuggestions,
    clipActions,
    objectTracker,
    pendingDraft,
    exportReadiness,
    commandHistory,
    divider,
    smartFinishing,
    flexibleSpace,
};

/// One quick-command button: its label, symbol and the command it sends.
struct AIQuickCommand {
    const char* label;
    const char* icon;
    const char* command;
};

/// One command sent through the tab's dispatch.
struct AIInspectorHistoryEntry {
    QString id;
    QString command;
    /// "Running…" when made; nothing changes it.
    QString result;
    QDateTime timestamp;
};

/// One proposed next step.
struct AISuggestion {
    QString id;
    QString icon;
    QString text;
    QString command;
    bool urgent = false;
    bool operator==(const AISuggestion& o) const
    {
        return icon == o.icon && text == o.text && command == o.command && urgent == o.urgent;
    }
};

/// The status symbol of the "LAST AI CHECK" header.
enum class AIResultStatus { applied, nothingAffected, failed };

/// The colour band of a score row.
enum class AIScoreBand { green, amber, red };

/// One feature of the readiness grid.
struct AIPhase4Feature {
    const char* label;
    const char* key;
};

enum class AIPhase4ReadinessLevel { ready, check, low };

struct AIPhase4Readiness {
    AIPhase4ReadinessLevel level = AIPhase4ReadinessLevel::low;
    /// 0…1.
    double score = 0;
};

/// A one-click restoration bundle: two commands sent in order.
struct AILegacyBundle {
    const char* label;
    const char* icon;
    const char* restore;
    const char* upscale;
};

/// One clip action tile. Its command is `prefix`, followed by the selected clip's
/// id when `appendsClipID`.
struct AIInspectorActionTile {
    const char* icon;
    const char* label;
    const char* prefix;
    bool appendsClipID;
    bool requiresClip;
};

/// One finding of the export readiness check as the tab shows it.
enum class AIExportFindingLevel { ok, warning, error };
struct AIExportFinding {
    AIExportFindingLevel level = AIExportFindingLevel::ok;
    QString title;
};

/// The export section after a check.
struct AIExportSummary {
    /// The first three findings that are not ok.
    QList<AIExportFinding> listed;
    /// "…N more issue(s)", empty with three or fewer.
    QString moreText;
    qsizetype errors = 0;
    qsizetype warnings = 0;
    bool allClear() const { return listed.isEmpty(); }
    /// "N error(s)" / "N warning(s)", empty when none.
    QString errorsText() const;
    QString warningsText() const;
};

/// One long shot of the B-roll section.
struct AILongShotRow {
    qsizetype index = 0;
    /// "%.1fs shot at %02d:%02d".
    QString timeText;
    /// The first two tags joined with " · ", empty without tags.
    QString tagsText;
    /// The shot's start, never before 0.
    qint64 seekFrame = 0;
};

/// Which form the object tracker section takes.
enum class AITrackerForm { absent, analysing, tracked, notAnalysed };

struct AITrackerView {
    AITrackerForm form = AITrackerForm::absent;
    /// "N% complete" while analysing ("—% complete" for a progress that is not a number).
    QString progressText;
    /// 0…1.
    double progress = 0;
    qint64 trackPointCount = 0;
    QList<QString> linkedEffectIDs;
    /// The clip's effects not linked yet, in stored order: (id, type).
    QList<std::pair<QString, QString>> linkable;
};

/// The pending draft section.
struct AIDraftView {
    bool shown = false;
    QString title;
    /// "N operation(s) ready to apply".
    QString countText;
    QList<QString> chips;
    /// "+N more", empty with three operations or fewer.
    QString overflowText;
};

/// What the inspector's AI tab shows and sends, without a window: which of its
/// nineteen elements are shown, the command tables and their routes, the tab's
/// short command history, the suggestions, scores, narrative and mood counts of
/// the last analysis, feature readiness, the export check, long shots, clip action
/// tiles with their running mark, the object tracker's form and the pending draft.
///
/// Every control ends in the command sink: through dispatch(), which records the
/// command first, or directly through send(). The model edits nothing itself;
/// it writes the playhead (seekToShot), starts the store's analysis and drops the
/// pending draft through the reject handler it is given.
///
/// View state (history, toggles, the export result, the running mark) lives as
/// long as the model; none of it is persisted. Main thread only.
class AIInspectorTabModel : public QObject {
    Q_OBJECT
public:
    using CommandSink = std::function<void(const QString& command)>;
    /// Runs the export readiness check over a timeline with the graph and quality
    /// reports it is given (no media assets); see setExportCheck().
    using ExportCheck =
        std::function<QList<AIExportFinding>(const Timeline& timeline, const std::optional<PerceptionGraph>& graph,
                                             const QMap<QString, ClipQualityReport>& reports)>;

    /// How long a pressed tile shows itself as running.
    static constexpr qint64 kRunningMarkMs = 2500;
    /// Entries the command history keeps.
    static constexpr qsizetype kHistoryLimit = 10;
    /// Suggestions shown at most.
    static constexpr qsizetype kMaxSuggestions = 8;
    /// Long shots listed at most.
    static constexpr qsizetype kMaxLongShots = 5;
    /// Export findings listed by title at most.
    static constexpr qsizetype kListedFindings = 3;

    /// `store`, `scheduler` and the stores given must outlive the model; null
    /// stores mean the shared ones (the learning modules, the style library, the
    /// learning-event log).
    AIInspectorTabModel(EditorStore& store, Scheduler& scheduler, CommandSink onAICommand,
                        LearningModuleStore* learning = nullptr, LocalCreatorStyleLibrary* styles = nullptr,
                        AILearningEventLog* events = nullptr, QObject* parent = nullptr);
    ~AIInspectorTabModel() override;

    EditorStore& store() const { return m_store; }
    LearningModuleStore& learning() const { return m_learning; }
    bool hasCommandSink() const { return bool(m_onAICommand); }

    // ---- inputs from the inspector

    void setSelectedClip(std::optional<Clip> clip);
    const std::optional<Clip>& selectedClip() const { return m_selectedClip; }
    void setTracker(QSet<QString> inFlight, QMap<QString, double> progress);
    /// Installs the export readiness check; without one "Run Check" does nothing.
    void setExportCheck(ExportCheck check) { m_exportCheck = std::move(check); }
    bool hasExportCheck() const { return bool(m_exportCheck); }
    /// The pending draft's Reject: drops the draft and records the decision.
    /// Without one the Reject button is disabled.
    void setRejectDraft(std::function<void()> reject) { m_rejectDraft = std::move(reject); }
    bool canRejectDraft() const { return bool(m_rejectDraft); }

    // ---- layout and routes

    bool isShown(AIInspectorElement element) const;
    /// The section title of an element, empty for the plain ones.
    static QString sectionTitle(AIInspectorElement element);

    static std::span<const AIQuickCommand> primaryQuickCommands();
    static std::span<const AIQuickCommand> secondaryQuickCommands();
    static std::span<const AIPhase4Feature> phase4Features();
    static std::span<const AILegacyBundle> legacyBundles();
    static std::span<const AIInspectorActionTile> actionTiles();

    /// Records `command` in the history (at most ten, oldest dropped) and sends it.
    void dispatch(const QString& command);
    /// Sends `command` without recording it.
    void send(const QString& command) const;
    const QList<AIInspectorHistoryEntry>& commandHistory() const { return m_history; }
    void clearHistory();
    /// The "RECENT" strip: the last three entries, oldest first.
    QList<AIInspectorHistoryEntry> recentStrip() const;
    /// The "RECENT COMMANDS" list: the last ten entries, newest first.
    QList<AIInspectorHistoryEntry> historyList() const;

    // ---- view toggles

    bool showMoreCommands() const { return m_showMoreCommands; }
    void setShowMoreCommands(bool shown);
    bool showMoreFeatures() const { return m_showMoreFeatures; }
    void setShowMoreFeatures(bool shown);
    bool showCommandHistory() const { return m_showCommandHistory; }
    void setShowCommandHistory(bool shown);
    bool showClipQualityPanel() const { return m_showClipQuality; }
    void setShowClipQualityPanel(bool shown);
    bool showSocialPanel() const { return m_showSocial; }
    void setShowSocialPanel(bool shown);

    // ---- module row

    /// The active module's seed events plus the events the learning log holds
    /// (the log is read off the GUI thread the first time; until then its part is 0).
    qsizetype moduleEventCount() const;

    // ---- last AI check

    static QString formatTimestamp(const QDateTime& date);
    static QList<QString> passChecklist(const AIEditResult& result);
    static QString opName(const AIEditOperation& operation);
    static AIResultStatus resultStatus(const AIEditResult& result);

    // ---- suggestions, analysis, readiness

    QList<AISuggestion> proactiveSuggestions() const;
    static QString aiNarrativeSummary(const PerceptionGraph& graph, qsizetype beatCount, qsizetype silenceCount);
    QString aiNarrativeSummary(const PerceptionGraph& graph) const;
    static QList<std::pair<SceneMood, qsizetype>> countMoods(const PerceptionTensionCurve& curve);
    static double avgTension(const PerceptionTensionCurve& curve);
    /// At most `maxBars` heights (0…1) for the chart, each the highest tension of
    /// its run of scores when the curve has more scores than bars.
    static QList<double> tensionBars(const PerceptionTensionCurve& curve, qsizetype maxBars);
    static AIScoreBand scoreBand(double value);
    /// The integer part of fraction × 100 with "%", the fraction held to 0…1;
    /// "—" for a value that is not a number.
    static QString percentText(double fraction);
    /// Starts the store's project analysis of the current timeline with its media
    /// and transcript; false without a timeline.
    bool triggerAnalysis();
    AIPhase4Readiness phase4Readiness(const QString& key) const;
    static AIPhase4Readiness phase4Readiness(const std::optional<PerceptionGraph>& graph, const QString& key);
    static QString phase4Command(const QString& key);
    /// The Run-All button's command.
    static QString phase4AllCommand();
    void runPhase4Feature(const QString& key);
    void runAllPhase4Features();
    bool legacyBundlesEnabled() const;
    void runLegacyBundle(const AILegacyBundle& bundle);

    // ---- export readiness and B-roll

    /// Runs the check over the current timeline; nothing without one.
    void runExportCheck();
    bool exportChecked() const { return m_exportChecked; }
    const QList<AIExportFinding>& exportFindings() const { return m_exportFindings; }
    AIExportSummary exportSummary() const;
    static AIExportSummary exportSummary(const QList<AIExportFinding>& findings);
    QList<AILongShotRow> longShotRows() const;
    static QList<AILongShotRow> longShotRows(const PerceptionGraph& graph, double frameRate);
    void seekToShot(const AILongShotRow& row);
    static QString insertBRollCommand();
    void insertBRoll();

    // ---- clip actions and the object tracker

    bool isTileEnabled(const AIInspectorActionTile& tile) const;
    bool isTileRunning(const AIInspectorActionTile& tile) const;
    static QString tileToolTip(const AIInspectorActionTile& tile, bool enabled);
    static QString tileCommand(const AIInspectorActionTile& tile, const QString& clipID);
    void pressTile(const AIInspectorActionTile& tile);
    const std::optional<QString>& runningActionLabel() const { return m_runningLabel; }
    AITrackerView trackerView() const;
    static AITrackerView trackerView(const std::optional<Clip>& clip, const QSet<QString>& inFlight,
                                     const QMap<QString, double>& progress);
    static QString analyzeTrackerCommand(const QString& clipID);
    static QString linkTrackerCommand(const QString& clipID, const QString& effectID);
    void analyzeTracker();
    void linkTracker(const QString& effectID);

    // ---- pending draft

    static AIDraftView draftView(const std::optional<AIEditPlan>& plan);
    AIDraftView draftView() const;
    static QString applyDraftCommand();
    void applyDraft();
    void rejectDraft();

Q_SIGNALS:
    /// Anything the tab shows changed: the store's state, an input or view state.
    void changed();

private:
    void publish();
    void readEventLog();

    EditorStore& m_store;
    Scheduler& m_scheduler;
    CommandSink m_onAICommand;
    LearningModuleStore& m_learning;
    LocalCreatorStyleLibrary& m_styles;
    AILearningEventLog* m_events;
    std::optional<Clip> m_selectedClip;
    QSet<QString> m_trackerInFlight;
    QMap<QString, double> m_trackerProgress;
    ExportCheck m_exportCheck;
    std::function<void()> m_rejectDraft;
    QList<AIInspectorHistoryEntry> m_history;
    QList<AIExportFinding> m_exportFindings;
    bool m_exportChecked = false;
    bool m_showMoreCommands = false;
    bool m_showMoreFeatures = false;
    bool m_showCommandHistory = false;
    bool m_showClipQuality = false;
    bool m_showSocial = false;
    std::optional<QString> m_runningLabel;
    quint64 m_runningTask = 0;
    qsizetype m_loggedEvents = 0;
};

} // namespace oryn
