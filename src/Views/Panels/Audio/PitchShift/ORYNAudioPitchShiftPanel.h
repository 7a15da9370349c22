#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundSegmentedPicker;
class BoundSlider;
class BoundToggle;
class PanelSwitch;
class PitchShiftStore;
class SymbolView;
class SyncCoalescer;

/// The floating "Pitch & Formant" panel over a `PitchShiftStore`: the semitone
/// stepper, fine cents, the formant shift or its preservation, speed compensation,
/// the algorithm and quick presets. Every change is heard at once and is one undo
/// step on the clip (a slider drag is one step); the panel stays open until it is
/// closed.
class ORYNAudioPitchShiftPanel : public QWidget {
    Q_OBJECT
public:
    /// Takes ownership of `store`.
    explicit ORYNAudioPitchShiftPanel(PitchShiftStore* store, QWidget* parent = nullptr);
    ~ORYNAudioPitchShiftPanel() override;

    PitchShiftStore& pitchStore() { return *m_store; }
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildPitchSection(QWidget* content);
    QWidget* buildFormantSection(QWidget* content);
    QWidget* buildAlgorithmSection(QWidget* content);
    QWidget* buildPresetsSection(QWidget* content);
    void buildPrompt(QVBoxLayout* column);
    void sync();

    PitchShiftStore* m_store;
    SyncCoalescer* m_sync;
    SymbolView* m_icon = nullptr;
    QLabel* m_note = nullptr;
    PanelSwitch* m_enabled = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_prompt = nullptr;
    QLabel* m_notice = nullptr;
    QLabel* m_semitones = nullptr;
    BoundSlider* m_cents = nullptr;
    QLabel* m_centsValue = nullptr;
    BoundToggle* m_preserve = nullptr;
    QWidget* m_formantRow = nullptr;
    BoundSlider* m_formant = nullptr;
    QLabel* m_formantValue = nullptr;
    BoundToggle* m_compensate = nullptr;
    BoundSegmentedPicker* m_algorithm = nullptr;
};

} // namespace oryn
