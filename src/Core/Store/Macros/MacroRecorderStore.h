#pragma once

#include "Core/Models/Workspace/Macro.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/Scheduler.h"

#include <QObject>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class UserDefaults;

/// The macro recorder's store: the five built-in macros ahead of the user's own,
/// kept under "oryn.macros.v1" (a stored macro of a built-in's name replaces that
/// built-in); the recording in progress; the search; and one playback at a time.
///
/// A recording collects the commands reported to recordStep() with the time since
/// the step before (or since the start), capped at kMaxRecordedDelayMs. A playback
/// waits each step's delay (at least kMinStepDelayMs, at most
/// MacroStep::kMaxDelayMs) on the scheduler, runs it through the given runner and
/// stops at the first step that cannot run, saying "Step n could not run: …". A
/// finished playback counts one use. Main thread only.
class MacroRecorderStore : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxRecordedDelayMs = 10'000;
    static constexpr qint64 kMinStepDelayMs = 100;
    using StepRunner = std::function<std::expected<void, QString>(const MacroStep& step)>;

    MacroRecorderStore(UserDefaults& defaults, Scheduler& scheduler, QObject* parent = nullptr);
    /// Ends a running playback: no step runs after its panel is gone.
    ~MacroRecorderStore() override;

    const QList<Macro>& macros() const { return m_macros; }
    /// The macros whose name holds the search text (case-insensitive); all while
    /// the search is empty.
    QList<Macro> filteredMacros() const;
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);

    bool isRecording() const { return m_isRecording; }
    const QList<MacroStep>& recordedSteps() const { return m_recordedSteps; }
    const QString& recordingName() const { return m_recordingName; }
    void setRecordingName(const QString& name);
    /// Starts afresh: no steps, the name "Macro <count + 1>".
    void startRecording();
    /// Adds one step while recording; nothing otherwise.
    void recordStep(const QString& actionName, const QString& description);
    /// Ends the recording; with `save` and at least one step it becomes a new
    /// "Custom" macro at the end of the list, which is stored. Returns whether a
    /// macro was added.
    bool stopRecording(bool save);

    /// Removes the macro and stores the list. A playing macro plays on but counts
    /// no use.
    void deleteMacro(const QString& id);

    bool isPlaying() const { return m_isPlaying; }
    double playbackProgress() const { return m_progress; }
    const std::optional<QString>& selectedMacroID() const { return m_selectedMacroID; }
    /// Plays the macro's steps (copied now) through `run`. False, with a status,
    /// while another playback runs; false for an id no macro has.
    bool playMacro(const QString& id, StepRunner run);
    /// Ends the playback before its next step.
    void stopPlayback();
    /// What the last playback or save came to ("Step 2 could not run: …"); empty
    /// when all went well.
    const QString& status() const { return m_status; }

    /// The five built-ins, each with fresh ids and the current time.
    static QList<Macro> builtIns();

Q_SIGNALS:
    void changed();

private:
    void save();
    void scheduleStep();
    void finishPlayback(const QString& status);

    Scheduler& m_scheduler;
    std::unique_ptr<PersistedList<Macro>> m_saved;
    QList<Macro> m_macros;
    QString m_searchText;
    bool m_isRecording = false;
    QList<MacroStep> m_recordedSteps;
    QString m_recordingName;
    qint64 m_lastStepAt = 0;
    bool m_isPlaying = false;
    double m_progress = 0;
    std::optional<QString> m_selectedMacroID;
    QList<MacroStep> m_playing;
    qsizetype m_nextStep = 0;
    StepRunner m_runner;
    Scheduler::TaskId m_stepTask = 0;
    QString m_status;
};

} // namespace oryn
