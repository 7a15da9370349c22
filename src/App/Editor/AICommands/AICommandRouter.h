#pragma once

#include "Core/Models/AI/AIEditResult.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <span>

namespace oryn {

class AICommandContinuations;
struct AICommandClipsAsTyped;
class AIConsentGate;
class AIFreeTextTask;
class AILoudnessPass;
class AITimelineAgent;
class EditorSession;
class Scheduler;
struct AICommandRow;
struct AICommandText;
struct ClipContextAction;
struct SilenceDetectionResult;
struct Timeline;
template <class T>
class JobSlot;

/// Where every typed AI command of an editor window goes: the command bar's text
/// and the strings tool panels send. It reads the text once (AICommandText) and
/// gives it to the row that claims it. Claims go by kind (AICommandTier), never
/// by place in the table: the window's tokens and feature keys, then the
/// requests for what no command does yet, then the in-house workflow's phrases,
/// then the built-in grammar of editing, selection, navigation and report
/// commands. Within a kind every row that claims a text is offered it in the
/// table's order, and the first whose command uses every word of it runs
/// (offer()); no two rows use every word of one text. Before any text but a
/// token, the one-time learning consent question is asked (through the window's
/// AIConsentGate); a text no row claims, or one its row gives up, goes to the
/// free-text task.
///
/// One per EditorSession (of()). Main thread only; it never waits.
class AICommandRouter : public QObject {
    Q_OBJECT
public:
    /// Returned when no row took a text (only a recursion guard does that).
    static constexpr int kNoRow = 0;
    /// The free-text task, the last row.
    static constexpr int kFreeTextRow = 44;
    /// The in-house workflow's row.
    static constexpr int kInHouseRow = 9;
    /// The learning question, asked before any text other than a token.
    static constexpr int kConsentRow = 8;
    /// Returned for a line of several requests (requestsIn()), run or refused together.
    static constexpr int kSeveralRequestsRow = 100;
    /// Returned for a line no row claims whose verb is mistyped: the verbs spelt
    /// right are offered (AICommandVerbs), and nothing runs.
    static constexpr int kDidYouMeanRow = 101;
    /// Whether `row`'s command ends within the call, in one toast: only these run
    /// in a line of several requests (and are measured at size).
    static bool finishesAtOnce(int row);
    /// How long a result toast stays up.
    static constexpr qint64 kToastMs = 4000;
    /// The longest message a toast shows; longer ones end in an ellipsis.
    static constexpr qsizetype kMaxToastMessageLength = 1000;

    explicit AICommandRouter(EditorSession& session, QObject* parent = nullptr);
    ~AICommandRouter() override;

    /// The session's router, made on first use as a child of the session.
    static AICommandRouter& of(EditorSession& session);
    /// A command sink for panels and controls: sends to the session's router while
    /// the session lives, and does nothing after.
    static std::function<void(const QString&)> handlerFor(EditorSession& session);

    /// The rows in the order they are tried.
    static std::span<const AICommandRow> rows();
    /// The row that takes `command`, before any handler runs: its claiming row,
    /// else the free-text task.
    static int matchingRow(const QString& command, bool hasBeatMarkers = false);
    /// Every row that claims `command` (on a timeline with beat markers or not):
    /// the rows of the first tier with a claim.
    /// The learning question and the free-text task claim no text of their own.
    static QList<int> claimingRows(const QString& command, bool hasBeatMarkers = false);

    /// What the rows that claim a text make of it, in the order they are offered it
    /// (the table's order within the claiming tier): `takers`, the rows whose
    /// command uses every word and value of it (or reads it by itself), and the
    /// first of them runs; when none does, the row that would leave the fewest
    /// words unused refuses, naming them.
    struct Offer {
        QList<int> takers;
        int best = kNoRow;
        QString bestTitle;
        QString refusal;
    };
    static Offer offer(const QList<int>& claims, const AICommandText& text, const Timeline* timeline,
                       bool hasBeatMarkers);
    /// The rows that would take `command` on `timeline` (offer()'s takers).
    static QList<int> takingRows(const QString& command, const Timeline* timeline, bool hasBeatMarkers = false);

    /// The requests of a line that asks for several, in order ("lower … and raise
    /// …", "… and then …"): each piece one some row takes on its own; empty when
    /// the line is one request.
    static QStringList requestsIn(const QString& command);

    /// Routes `command`; returns the id of the row that took it. A line of several
    /// requests runs each in order as its own step when each finishes at once,
    /// and takes them all back when one refuses; otherwise the line is refused.
    int handleAICommand(const QString& command);

    EditorSession& session() const { return m_session; }
    /// While a line of several requests runs, the timeline, selection and
    /// inspector's clip as the line was typed, which its references are read
    /// against; null otherwise.
    const AICommandClipsAsTyped* clipsAsTyped() const { return m_asTyped.get(); }
    AIConsentGate& consentGate() const { return *m_gate; }

    /// The in-house workflow: true when it took the text. Until one is installed
    /// nothing is taken there.
    using InHouseWorkflow = std::function<bool(const QString& command, const QString& normalized)>;
    void setInHouseWorkflow(InHouseWorkflow workflow) { m_inHouse = std::move(workflow); }
    bool runInHouseWorkflow(const QString& command, const QString& normalized) const;

    /// The window's one timeline agent, made on first use after making sure a
    /// project and a current timeline exist; it edits the session's store weakly
    /// and runs its analyses on the session's jobs.
    AITimelineAgent& resolveAgent();
    /// The free-text task every text no other row took ends in.
    AIFreeTextTask& freeTextTask() const { return *m_freeText; }

    /// The commands that finish after routing returned (colour match, variants, …).
    AICommandContinuations& continuations() const { return *m_continuations; }
    /// The loudness command's measurements.
    AILoudnessPass& loudnessPass() const { return *m_loudness; }
    /// Scans the storyline clips' own sound for silences on a worker (the analysis
    /// strip shows it): found ones open the silence review, none ends in a toast.
    void startSilenceScan();
    bool isScanningForSilences() const;

    /// Opens a second window on the session, as File › New Window does; true when
    /// one opened. Until an opener is installed the new-window token says it is not
    /// available.
    void setReferenceWindowOpener(std::function<bool()> open) { m_openReferenceWindow = std::move(open); }
    bool openReferenceWindow() const;
    bool canOpenReferenceWindow() const { return bool(m_openReferenceWindow); }

    /// The window's grade clipboard: copy from the inspector's clip, paste onto the
    /// selection. Each reports through the status banner. Until they are installed
    /// the grade rows say they are not available.
    void setGradeClipboard(std::function<void()> copy, std::function<void()> paste)
    {
        m_copyGrade = std::move(copy);
        m_pasteGrade = std::move(paste);
    }
    bool copyGrade() const;
    bool pasteGrade() const;

    /// The window's clip context actions, which the object-tracker tokens run.
    /// Until they are installed those tokens say they are not available.
    using ClipActionHandler = std::function<void(const QString& clipID, const ClipContextAction& action)>;
    void setClipActionHandler(ClipActionHandler handler) { m_clipAction = std::move(handler); }
    bool runClipAction(const QString& clipID, const ClipContextAction& action) const;

    /// Shows `result` in the window's AI result toast for kToastMs (a later toast
    /// gets its own full time), records it as the store's last AI result
    /// and logs it in the activity log. A success a command of the grammar shows
    /// while it runs ends naming the clips its edit changed.
    void showAIToast(const AIEditResult& result);

Q_SIGNALS:
    /// A result went to the toast (after showAIToast() bounded it).
    void resultShown(const oryn::AIEditResult& result);
    /// handleAICommand() routed `command` (as given) and returned `row`; a feature
    /// key's phrase routed again inside it is not told separately.
    void routed(const QString& command, int row);

private:
    int runRequests(const QString& command, const QStringList& requests);
    /// Refuses (with its toast) a text the row's command would not use in full (a
    /// value it does not take, a word it does not read), naming what would go
    /// unused; false when it uses everything (AICommandReads). The workflow's text
    /// is judged by the reading of its phrase row (InHouseWorkflowRow).
    bool refusedForUnusedValues(const Offer& offer);

    EditorSession& m_session;
    /// The session's scheduler, held apart: a router made a child of its session
    /// goes after the session's own destructor has run, and must not call it then.
    Scheduler& m_scheduler;
    std::unique_ptr<AIConsentGate> m_gate;
    InHouseWorkflow m_inHouse;
    std::unique_ptr<AITimelineAgent> m_agent;
    AIFreeTextTask* m_freeText = nullptr;
    AILoudnessPass* m_loudness = nullptr;
    AICommandContinuations* m_continuations = nullptr;
    std::unique_ptr<JobSlot<QList<SilenceDetectionResult>>> m_silenceScan;
    quint64 m_silenceStrip = 0;
    std::function<bool()> m_openReferenceWindow;
    std::function<void()> m_copyGrade;
    std::function<void()> m_pasteGrade;
    ClipActionHandler m_clipAction;
    quint64 m_toastTask = 0;
    int m_depth = 0;
    std::shared_ptr<const AICommandClipsAsTyped> m_asTyped;
    /// While a command of the grammar runs, the timeline before it: a successful
    /// toast it shows names the clips changed since (AICommandClipNames).
    const Timeline* m_namingFrom = nullptr;
};

} // namespace oryn
