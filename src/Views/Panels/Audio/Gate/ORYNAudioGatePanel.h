#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <utility>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class AudioGateStore;
class BoundSegmentedPicker;
class BoundSlider;
class BoundStepper;
class BoundToggle;
class SyncCoalescer;
struct GateSettings;

/// The floating "Audio Gate" panel over an `AudioGateStore`: gate, expander or
/// ducker, its threshold against the clip's measured levels, range, hysteresis,
/// timing and look-ahead. Every change is heard at once and is one undo step on
/// the clip (a slider drag is one step); "Apply to Clip" writes the record as it
/// stands and hands over to `onApply`, which closes the panel.
class ORYNAudioGatePanel : public QWidget {
    Q_OBJECT
public:
    /// Takes ownership of `store`.
    ORYNAudioGatePanel(AudioGateStore* store, std::function<void()> onApply, QWidget* parent = nullptr);
    ~ORYNAudioGatePanel() override;

    AudioGateStore& gateStore() { return *m_store; }
    void apply();
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildModeBar(QVBoxLayout* column);
    QWidget* buildAnalysisStrip(QWidget* content);
    QWidget* buildThresholdSection(QWidget* content);
    QWidget* buildTimingSection(QWidget* content);
    QWidget* buildExpanderSection(QWidget* content);
    void buildActionBar(QVBoxLayout* column);
    /// A slider over `kSliders[index]` and its value label, both kept for `sync()`.
    std::pair<BoundSlider*, QLabel*> addSlider(int index, QWidget* owner);
    BoundStepper* addStepper(double GateSettings::*field, const char* key, double hi, const char* suffix,
                             QWidget* owner);
    void sync();

    AudioGateStore* m_store;
    std::function<void()> m_onApply;
    SyncCoalescer* m_sync;
    BoundToggle* m_enabled = nullptr;
    BoundSegmentedPicker* m_mode = nullptr;
    QLabel* m_notice = nullptr;
    QList<QLabel*> m_tiles;
    QProgressBar* m_progress = nullptr;
    QLabel* m_analysisError = nullptr;
    QPushButton* m_useSuggested = nullptr;
    QList<BoundSlider*> m_sliders;
    QList<QLabel*> m_values;
    QList<BoundStepper*> m_steppers;
    QWidget* m_expander = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
