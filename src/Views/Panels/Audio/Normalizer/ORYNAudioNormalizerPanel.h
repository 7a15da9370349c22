#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class AudioNormalizerStore;
class EditorStore;
class SyncCoalescer;
struct ClipLoudnessResult;

/// The floating "Audio Normalizer" panel: measures every media file of the project
/// against a delivery target (off the GUI thread, with progress and cancel), lists
/// loudness, range, true peak, status and gain per file, and hands the ticked rows
/// to `onApplyNormalization`.
class ORYNAudioNormalizerPanel : public QWidget {
    Q_OBJECT
public:
    using ApplyHandler = std::function<void(const QList<ClipLoudnessResult>&)>;

    ORYNAudioNormalizerPanel(EditorStore& store, ApplyHandler onApplyNormalization, QWidget* parent = nullptr);
    ~ORYNAudioNormalizerPanel() override;

    AudioNormalizerStore& normStore() { return *m_norm; }
    void analyzeAll();
    void apply();
    void syncNow();

private:
    void sync();
    void rebuildRows();

    EditorStore& m_store;
    AudioNormalizerStore* m_norm;
    ApplyHandler m_onApply;
    SyncCoalescer* m_sync;
    QPushButton* m_analyze = nullptr;
    QComboBox* m_target = nullptr;
    QSlider* m_custom = nullptr;
    QLabel* m_customValue = nullptr;
    QComboBox* m_mode = nullptr;
    QDoubleSpinBox* m_truePeak = nullptr;
    QStackedWidget* m_content = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progress = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_selectedCount = nullptr;
    QPushButton* m_apply = nullptr;
    QList<QWidget*> m_rowWidgets;
    QList<QString> m_rowIds;
};

} // namespace oryn
