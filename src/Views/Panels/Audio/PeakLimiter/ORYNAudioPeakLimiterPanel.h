#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace oryn {

class AudioPeakLimiterStore;
class BoundMenuPicker;
class BoundSegmentedPicker;
class BoundSlider;
class BoundToggle;
class LimiterReadingsView;
class PanelSwitch;
class SyncCoalescer;

/// The floating "True Peak Limiter" panel over an `AudioPeakLimiterStore`: the
/// master limiter's input peak and gain reduction as the mix plays, their
/// six-second history, the count of peaks above the threshold, and the settings.
/// "Apply Limiter" writes them to the master as one undo step and hands over to
/// `onApply`, which closes the panel.
class ORYNAudioPeakLimiterPanel : public QWidget {
    Q_OBJECT
public:
    /// Takes ownership of `store`.
    ORYNAudioPeakLimiterPanel(AudioPeakLimiterStore* store, std::function<void()> onApply, QWidget* parent = nullptr);
    ~ORYNAudioPeakLimiterPanel() override;

    AudioPeakLimiterStore& limiterStore() { return *m_store; }
    void apply();
    void syncNow();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void buildReadings(QWidget* content, QVBoxLayout* stack);
    /// A labelled slider over `kSliders[index]`, kept for `sync()`.
    QWidget* limiterSlider(int index, QWidget* content);
    void buildLimitControls(QWidget* content, QVBoxLayout* stack);
    void buildReleaseControls(QWidget* content, QVBoxLayout* stack);
    void buildActions(QVBoxLayout* column);
    void sync();

    AudioPeakLimiterStore* m_store;
    std::function<void()> m_onApply;
    SyncCoalescer* m_sync;
    QTimer* m_meterClock;
    PanelSwitch* m_enabled = nullptr;
    LimiterReadingsView* m_readings = nullptr;
    QLabel* m_events = nullptr;
    BoundMenuPicker* m_mode = nullptr;
    QList<BoundSlider*> m_sliders;
    QList<QLabel*> m_values;
    QWidget* m_releaseRow = nullptr;
    BoundSegmentedPicker* m_release = nullptr;
    BoundSegmentedPicker* m_overSampling = nullptr;
    BoundToggle* m_link = nullptr;
};

} // namespace oryn
