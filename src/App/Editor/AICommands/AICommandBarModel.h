#pragma once

#include "App/Editor/WorkspaceActionStatus.h"
#include "Core/Models/AI/AIEditResult.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class AICommandRouter;
class EditorSession;

/// The editor window's AI command bar without its widget: the text being typed,
/// and what became of the last text it ran.
///
/// run() hands the trimmed text to the window's typed-command router
/// (AICommandRouter::handleAICommand) and works out the outcome from what the
/// router did, never from the text: the result toast a command showed, the status
/// line it set, the analysis strip it started (the bar is busy until that run ends,
/// and offers to cancel it), the learning question it raised (the command runs
/// once the question is answered), or the document and window it changed. A text
/// no command and no AI rule took says so plainly and changes nothing.
///
/// A successful run empties the field; a failed one keeps the text so it can be
/// corrected. One run at a time: run() does nothing while the bar is busy.
///
/// One per EditorSession (of()). Main thread only.
class AICommandBarModel : public QObject {
    Q_OBJECT
public:
    enum class Phase {
        /// Nothing ran yet.
        idle,
        /// A long command runs (its analysis strip shows); cancel() stops it.
        running,
        /// The learning question is up; the command runs when it is answered.
        waitingForAnswer,
        /// The command ran; message() says what it did.
        done,
        /// The command ran and said it could not do what was asked.
        failed,
        /// Nothing took the text; nothing changed.
        unclaimed,
        /// The user stopped the command (or closed the question unanswered).
        stopped,
    };

    explicit AICommandBarModel(AICommandRouter& router, QObject* parent = nullptr);
    ~AICommandBarModel() override;

    /// The session's bar, made on first use as a child of the session.
    static AICommandBarModel& of(EditorSession& session);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    /// Whether run() would run anything: text that is not blank and no run going.
    bool canRun() const;

    /// Runs the text in the field; returns the router's row that took it
    /// (AICommandRouter::kNoRow when nothing ran).
    int run();
    /// Puts `text` in the field and runs it, as typing it and pressing Return does.
    int run(const QString& text);
    /// Stops the long command the bar started, as the strip's Stop does.
    void cancel();

    Phase phase() const { return m_phase; }
    bool isBusy() const { return m_phase == Phase::running || m_phase == Phase::waitingForAnswer; }
    /// While the strip of the command the bar started still runs.
    bool canCancel() const;
    /// The text of the last run, trimmed.
    const QString& lastCommand() const { return m_command; }
    /// One plain line about the last run (empty while idle).
    const QString& message() const { return m_message; }
    /// How far the running command is, from 0 to 1.
    double progress() const;
    /// The toast result the last run ended with, if it showed one.
    const std::optional<AIEditResult>& result() const { return m_result; }

Q_SIGNALS:
    void changed();

private:
    struct Snapshot;
    Snapshot snapshot() const;
    /// Works out the outcome of the text just routed from what the router did.
    void settle(int row, const Snapshot& before);
    void finishWith(const AIEditResult& result);
    void finishWithStatus(const WorkspaceActionStatus& status);
    void setPhase(Phase phase, const QString& message);
    void onAnalysisChanged();
    void onQuestionShown(bool shown);

    AICommandRouter& m_router;
    QString m_text;
    QString m_command;
    Phase m_phase = Phase::idle;
    QString m_message;
    std::optional<AIEditResult> m_result;
    // What happened while a text was being routed (or its question answered).
    bool m_capturing = false;
    std::optional<AIEditResult> m_capturedResult;
    std::optional<WorkspaceActionStatus> m_capturedStatus;
    std::unique_ptr<Snapshot> m_before;
    int m_row = 0;
    quint64 m_strip = 0;
    bool m_cancelled = false;
};

} // namespace oryn
