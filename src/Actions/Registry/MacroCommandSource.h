#pragma once

#include <QObject>
#include <QString>

#include <expected>
#include <functional>

namespace oryn {

struct MacroStep;

/// The editor's commands as the macro recorder meets them: it hears every
/// command slot and typed command that ran (for recording) and runs a step of a
/// playing macro through the editor's command handling. The editor session owns
/// one; its command wiring feeds and fills it. Main thread only.
class MacroCommandSource : public QObject {
    Q_OBJECT
public:
    /// Runs one step; the error says why it could not run.
    using StepRunner = std::function<std::expected<void, QString>(const MacroStep& step)>;

    using QObject::QObject;

    void setRunner(StepRunner runner) { m_runner = std::move(runner); }
    /// The step through the runner; without one the editor's commands are not
    /// reachable and the step is refused. Commands the step runs are not heard.
    std::expected<void, QString> run(const MacroStep& step);

    /// Reports a command that ran: a slot's name as both action and text, or
    /// "aiCommand" with the typed text. Silent while a step runs.
    void noteCommand(const QString& actionName, const QString& description);

Q_SIGNALS:
    void commandRan(const QString& actionName, const QString& description);

private:
    StepRunner m_runner;
    bool m_runningStep = false;
};

} // namespace oryn
