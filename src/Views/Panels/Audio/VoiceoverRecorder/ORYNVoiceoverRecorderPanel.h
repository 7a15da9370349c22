#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundSegmentedPicker;
class BoundSlider;
class BoundToggle;
class SymbolView;
class SyncCoalescer;
class VUMeterView;
class VoiceoverRecordingEngine;

/// The floating "Voiceover" recorder over a `VoiceoverRecordingEngine`: the input
/// picker, meter and clock, the 3-2-1 switch, Record/Stop, the input gain, the track
/// role, and Insert or Discard for a finished take. Insert hands the take's file,
/// the playhead and the role to `onInsertClip`. Without a microphone Record is
/// disabled and the reason shows.
class ORYNVoiceoverRecorderPanel : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<qint64()> playheadFrame;
        std::function<void(const QString& path, qint64 startFrame, const QString& role, double seconds)> onInsertClip;
    };

    /// Takes ownership of `engine`.
    ORYNVoiceoverRecorderPanel(VoiceoverRecordingEngine* engine, Actions actions, QWidget* parent = nullptr);
    ~ORYNVoiceoverRecorderPanel() override;

    VoiceoverRecordingEngine& engine() { return *m_engine; }
    const QString& trackRole() const { return m_role; }
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildReadouts(QWidget* body, QVBoxLayout* stack);
    QHBoxLayout* buildTransport(QWidget* body);
    QHBoxLayout* buildRoleRow(QWidget* body);
    QWidget* buildTakeRow(QWidget* body);
    void sync();

    VoiceoverRecordingEngine* m_engine;
    Actions m_actions;
    SyncCoalescer* m_sync;
    QString m_role = QStringLiteral("narration");
    SymbolView* m_mic = nullptr;
    QComboBox* m_inputs = nullptr;
    VUMeterView* m_meter = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_countdown = nullptr;
    BoundToggle* m_countdownSwitch = nullptr;
    QPushButton* m_record = nullptr;
    QPushButton* m_stop = nullptr;
    BoundSlider* m_gain = nullptr;
    BoundSegmentedPicker* m_rolePicker = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_ready = nullptr;
    QLabel* m_readyText = nullptr;
    QPushButton* m_insert = nullptr;
};

} // namespace oryn
