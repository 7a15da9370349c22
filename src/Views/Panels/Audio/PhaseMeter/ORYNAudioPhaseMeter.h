#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace oryn {

class AudioMeterTap;
class EditorStore;
class PhaseMeterStore;
class Scheduler;
class SyncCoalescer;

/// The floating "Phase Meter" panel: a goniometer of the sample pairs being played
/// and the correlation, status, mid and side levels. It starts when shown and
/// stops when it leaves the screen; "Pause" and "Resume" in between.
class ORYNAudioPhaseMeter : public QWidget {
    Q_OBJECT
public:
    ORYNAudioPhaseMeter(EditorStore& store, AudioMeterTap& tap, Scheduler& scheduler, QWidget* parent = nullptr);
    ~ORYNAudioPhaseMeter() override;

    PhaseMeterStore& meterStore() { return *m_meter; }
    void syncNow();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void sync();

    EditorStore& m_store;
    PhaseMeterStore* m_meter;
    SyncCoalescer* m_sync;
    QPushButton* m_pause = nullptr;
    QWidget* m_goniometer = nullptr;
    QLabel* m_correlation = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_mid = nullptr;
    QLabel* m_side = nullptr;
};

} // namespace oryn
