#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QSlider;
class QVBoxLayout;

namespace oryn {

class OutputMonitorModel;
class PaintedView;
class PanelSwitch;
class SyncCoalescer;

/// The floating "Output Monitor" panel: the output's screen, signal and rate, its
/// overlays and adjustments, and the switch that shows the picture full-screen on
/// that screen. Its model is the application's one.
class ORYNOutputMonitorPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNOutputMonitorPanel(OutputMonitorModel& model, QWidget* parent = nullptr);
    void syncNow();

private:
    // The panel's header, its sections top to bottom, and the status bar.
    void buildHeader(QVBoxLayout* column);
    void buildDeviceSection(QVBoxLayout* body, QWidget* content);
    void buildSignalSection(QVBoxLayout* body, QWidget* content);
    void buildOverlaySection(QVBoxLayout* body, QWidget* content);
    void buildAdjustments(QVBoxLayout* body, QWidget* content);
    void buildStatusBar(QVBoxLayout* column);

    OutputMonitorModel& m_model;
    PanelSwitch* m_output = nullptr;
    QComboBox* m_device = nullptr;
    QComboBox* m_signal = nullptr;
    QComboBox* m_rate = nullptr;
    QList<PanelSwitch*> m_switches;
    QSlider* m_delay = nullptr;
    QLabel* m_delayValue = nullptr;
    QSlider* m_brightness = nullptr;
    QLabel* m_brightnessValue = nullptr;
    PaintedView* m_dot = nullptr;
    QLabel* m_status = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
