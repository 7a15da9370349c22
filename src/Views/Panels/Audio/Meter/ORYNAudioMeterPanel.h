#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class AudioMeterStore;
class AudioMeterTap;
class Scheduler;
class SyncCoalescer;

/// The floating "Audio Meters" panel: eight channel bars with peak lines, the
/// short-term and integrated loudness and true peak of the audio being played,
/// the deviation from the target, and start/stop. It meters only while started,
/// and stops when it leaves the screen.
class ORYNAudioMeterPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAudioMeterPanel(AudioMeterTap& tap, Scheduler& scheduler, QWidget* parent = nullptr);
    ~ORYNAudioMeterPanel() override;

    AudioMeterStore& store() { return *m_store; }
    void syncNow();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void buildLoudnessRow(QVBoxLayout* column);
    void buildFooter(QVBoxLayout* column);
    void sync();

    AudioMeterStore* m_store;
    SyncCoalescer* m_sync;
    QComboBox* m_style = nullptr;
    QPushButton* m_peakHold = nullptr;
    QLabel* m_short = nullptr;
    QLabel* m_integrated = nullptr;
    QLabel* m_truePeak = nullptr;
    QLabel* m_deviation = nullptr;
    QWidget* m_meters = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_startStop = nullptr;
};

} // namespace oryn
