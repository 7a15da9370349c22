#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSlider;
class BoundToggle;
class EditorStore;
class NoisePrintStore;
class SymbolView;
class SyncCoalescer;

/// The floating "Noise Reduction" (noise print) panel: learns a noise print from
/// the quietest second of the selected clip's range and renders a denoised copy of
/// its media file. Thin over its NoisePrintStore; closing it stops what runs.
class ORYNNoisePrintPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNNoisePrintPanel(EditorStore& store, QWidget* parent = nullptr);
    ~ORYNNoisePrintPanel() override;

    NoisePrintStore& printStore() { return *m_print; }
    void learn();
    void apply();
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildPrintCard(QWidget* content, QVBoxLayout* cards);
    void buildModeCard(QWidget* content, QVBoxLayout* cards);
    void buildControlsCard(QWidget* content, QVBoxLayout* cards);
    void buildQualityCard(QWidget* content, QVBoxLayout* cards);
    void buildFooter(QVBoxLayout* column);
    void sync();

    EditorStore& m_store;
    NoisePrintStore* m_print;
    SyncCoalescer* m_sync;
    QWidget* m_spectrum = nullptr;
    QPushButton* m_learn = nullptr;
    QLabel* m_captured = nullptr;
    QList<QPushButton*> m_modes;
    QList<SymbolView*> m_checks;
    QList<BoundSlider*> m_sliders;
    QList<QLabel*> m_values;
    BoundToggle* m_single = nullptr;
    BoundMenuPicker* m_quality = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
