#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace oryn {

class AICommandRouter;
class OrynNLParser;
struct ParsedNLCommand;
struct AIEditIntent;
struct AIEditType;
struct AIEditResult;

/// The last resort of the typed-command router: a text no built-in command took.
///
/// The local planner reads it first: a plan with more than one operation that is
/// not only markers becomes the store's pending AI draft for review, and a plan of
/// exactly one such operation goes to the timeline agent as a natural-language
/// intent. Otherwise the language-model service is asked whether it answers (never
/// blocking: a 2 s request, an answer within 3 s), and a reading it gives with
/// enough confidence becomes a typed agent intent; in every other case the agent's
/// own keyword router reads the text. Each run ends in exactly one result toast and
/// leaves the analysis strip hidden at 1.0; while the agent works, the strip
/// creeps up to 0.9 on the session's scheduler.
///
/// A reading is checked against the timeline before anything is applied (see
/// ParsedNLCommand::refusalOver()): a refused one ends in a toast that says why.
/// The intent is named for its kind of edit, never with the reply's own words.
/// A reading that would remove more than half the programme's duration waits for
/// the user's answer (removalQuestion(), the window's "showAIRemovalConfirmation"
/// flag) before it is applied.
///
/// The analysis strip's Stop asks the agent to stop the intent it runs for the
/// stopped text (AITimelineAgent::cancelRunningIntent()); the toast then says what
/// the agent made of it. Each run ends in finished() with the toast's result.
///
/// Main thread only. Every run answers on the router's thread; runs still waiting
/// when the router goes are dropped.
class AIFreeTextTask : public QObject {
    Q_OBJECT
public:
    /// How often the strip moves while the agent works, and by how much, up to where.
    static constexpr qint64 kProgressTickMs = 40;
    static constexpr double kProgressStep = 0.02;
    static constexpr double kProgressCeiling = 0.9;
    /// The longest intent name a language-model reading may give.
    static constexpr qsizetype kMaxSummaryLength = 120;

    explicit AIFreeTextTask(AICommandRouter& router);
    ~AIFreeTextTask() override;

    /// Starts a run for `text` (the whole command, trimmed); returns at once.
    void start(const QString& text);

    /// What a reading that would remove most of the programme would take away.
    struct Removal {
        /// The edit, as its step would be named ("Trim to Duration").
        QString editName;
        /// Seconds removed and the programme's seconds, one decimal ("6.0", "8.0").
        QString removedSeconds;
        QString programmeSeconds;
        /// Names of the clips that would go, and of those that would be cut short.
        QStringList removed;
        QStringList shortened;

        /// "<edit> would remove <n> s of the programme's <m> s."
        QString summary() const;
        /// The whole question in one plain sentence.
        QString question() const;
    };

    /// The question a reading that would remove most of the programme waits on:
    /// what would go, in one plain sentence; none when nothing waits.
    std::optional<QString> removalQuestion() const;
    /// The same question, piece by piece; none when nothing waits.
    std::optional<Removal> removal() const;
    /// Answers the question: `remove` applies the waiting reading, otherwise it is
    /// dropped with a toast that says nothing was changed. Either way the question's
    /// sheet closes; nothing else happens when nothing waits.
    void answerRemoval(bool remove);

    /// The language-model client; none gives the shared one. Not owned.
    void setParser(OrynNLParser* parser) { m_parser = parser; }

    /// The intent a run hands the agent for `name` and `type`.
    static AIEditIntent intentFor(const QString& name, const AIEditType& type);
    /// A name for an intent, a toast and an undo step: `summary` (a reading's
    /// summary, a plan's title, the typed text) as plain text on one line of at most
    /// kMaxSummaryLength characters; the same of `text` when the summary is blank.
    static QString summaryName(const QString& summary, const QString& text);

Q_SIGNALS:
    void removalQuestionChanged();
    /// A run ended: `strip` is the run of the analysis strip it started with,
    /// `result` what its toast showed.
    void finished(quint64 strip, const oryn::AIEditResult& result);

private:
    struct PendingRemoval;
    /// Applies a checked reading of `text`, asking first when it removes too much.
    void applyReading(const ParsedNLCommand& reading, const AIEditType& type, quint64 strip);
    void ask(std::unique_ptr<PendingRemoval> pending);
    /// `strip` names the analysis strip's run of this text (see BackgroundProgress).
    void askLanguageModel(const QString& text, quint64 strip);
    void runAgent(const AIEditIntent& intent, quint64 strip);
    OrynNLParser& parser() const;
    /// Ends a run: hides its strip, shows its toast and says it finished.
    void finish(quint64 strip, const AIEditResult& result);

    AICommandRouter& m_router;
    OrynNLParser* m_parser = nullptr;
    std::unique_ptr<PendingRemoval> m_pending;
};

} // namespace oryn
