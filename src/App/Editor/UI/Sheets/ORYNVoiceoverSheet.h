#pragma once

#include "App/Editor/UI/Sheets/ORYNSheetSurface.h"
#include "Platform/Foundation/Scheduler.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oryn {

class ProjectSheetHandlers;
class SymbolView;

/// Records a voice-over take through the machine's microphone, on the recorder's
/// voice-over recording engine. The user sets a maximum length, a three-second
/// countdown runs, then the take is recorded until the maximum or "Stop
/// Recording"; the recorder writes it and places its clip at the playhead. The meter and the seconds shown are measured
/// on the sound that arrives. Without a microphone the sheet says so and records nothing. A take of a tenth of a second
/// or less is dropped; a take running when the sheet goes away ends without a clip.
class ORYNVoiceoverSheet : public ORYNSheetSurface {
    Q_OBJECT
public:
    enum class Phase { idle, countdown, recording };

    /// `recorder` must outlive the sheet's use of it (held weakly);
    /// `onCancel` closes the sheet.
    ORYNVoiceoverSheet(ProjectSheetHandlers& recorder, Scheduler& clock, std::function<void()> onCancel,
                       QWidget* parent = nullptr);
    ~ORYNVoiceoverSheet() override;

    /// The maximum length the text spells: a whole-text C number above 0.
    static std::optional<double> parsedDuration(const QString& text);

    Phase phase() const { return m_phase; }
    int countdownValue() const { return m_countdown; }
    QLineEdit* durationField() const { return m_duration; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* cancelButton() const { return m_cancel; }
    /// The line that says why nothing could be recorded; hidden otherwise.
    QLabel* problemLabel() const { return m_problem; }

protected:
    void showEvent(QShowEvent*) override;

private:
    // The sheet's pages, one per phase, made once by the constructor.
    QWidget* makeIdlePage();
    QWidget* makeCountdownPage();
    QWidget* makeRecordingPage();
    void startCountdown();
    void countdownTick();
    void startRecording();
    void recordTick();
    void stopRecording();
    void setPhase(Phase phase);
    void cancelTimer();

    QPointer<ProjectSheetHandlers> m_recorder;
    Scheduler& m_clock;
    Phase m_phase = Phase::idle;
    int m_countdown = 3;
    double m_limit = 10.0;
    Scheduler::TaskId m_timer = 0;
    SymbolView* m_mic = nullptr;
    QList<QWidget*> m_pages;
    QWidget* m_buttonRow = nullptr;
    QLineEdit* m_duration = nullptr;
    QLabel* m_problem = nullptr;
    QLabel* m_countdownLabel = nullptr;
    QLabel* m_seconds = nullptr;
    QWidget* m_meter = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace oryn
