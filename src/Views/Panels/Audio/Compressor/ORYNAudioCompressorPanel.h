#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class BoundToggle;
class CompressorCurveView;
class CompressorStore;
class GainReductionBar;
class PanelSwitch;
class SymbolView;
class SyncCoalescer;

/// The floating "Compressor" panel over a `CompressorStore`: the transfer curve,
/// threshold, ratio, attack, release, make-up and knee, the output limiter and
/// the gate, and the clip's gain reduction while it plays. Every change is heard
/// at once and is one undo step on the clip (a slider drag is one step); the
/// panel stays open until it is closed.
class ORYNAudioCompressorPanel : public QWidget {
    Q_OBJECT
public:
    /// Takes ownership of `store`.
    explicit ORYNAudioCompressorPanel(CompressorStore* store, QWidget* parent = nullptr);
    ~ORYNAudioCompressorPanel() override;

    CompressorStore& compressorStore() { return *m_store; }
    /// Reads the gain reduction once (the panel does so 30 times a second while shown).
    void refreshMeter();
    void syncNow();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void addSliderRow(int index, QWidget* controls, QVBoxLayout* stack);
    QWidget* buildControls(QWidget* middle);
    void buildGainReductionMeter(QVBoxLayout* column);
    void sync();

    CompressorStore* m_store;
    SyncCoalescer* m_sync;
    QTimer* m_meterClock;
    SymbolView* m_icon = nullptr;
    PanelSwitch* m_enabled = nullptr;
    CompressorCurveView* m_curve = nullptr;
    QList<BoundSlider*> m_sliders;
    QList<QLabel*> m_values;
    QList<QWidget*> m_rows;
    BoundToggle* m_limiter = nullptr;
    BoundToggle* m_gate = nullptr;
    GainReductionBar* m_meter = nullptr;
    QLabel* m_meterValue = nullptr;
};

} // namespace oryn
