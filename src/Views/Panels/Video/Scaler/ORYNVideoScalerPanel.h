#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class BoundSegmentedPicker;
class BoundSlider;
class SyncCoalescer;
class VideoScalerStore;
struct ScalerConfig;
enum class SpatialConformMode;

/// The floating "Video Scaler" panel: the conform mode, target size, offset,
/// rotation, scale, padding and crops of the scaler's configuration, the subject
/// reframe, and "Apply Scaling", which hands the configuration to the editor. A
/// thin view over VideoScalerStore: it keeps nothing of its own, so reopening it
/// shows the store's values.
class ORYNVideoScalerPanel : public QWidget {
    Q_OBJECT
public:
    using ApplyHandler = std::function<void(const ScalerConfig&)>;

    /// A store without a parent is owned by the panel.
    ORYNVideoScalerPanel(VideoScalerStore* store, ApplyHandler onApplyScale, QWidget* parent = nullptr);
    ~ORYNVideoScalerPanel() override;

    VideoScalerStore& scalerStore() { return *m_store; }
    /// Whole numbers in the user's locale set the size; other text changes nothing.
    void setWidthText(const QString& text);
    void setHeightText(const QString& text);
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildConformSection(QWidget* content);
    QPushButton* addModeButton(SpatialConformMode mode, QWidget* conform);
    QWidget* buildTargetSection(QWidget* content);
    QWidget* buildSizeRow(QWidget* target);
    void buildSliderSections(QWidget* content, QVBoxLayout* rows);
    void buildPaddingSection(QWidget* content);
    QWidget* addSliderRow(size_t row, QWidget* owner);
    QWidget* buildApplyBar();
    void sync();

    VideoScalerStore* m_store;
    ApplyHandler m_onApplyScale;
    SyncCoalescer* m_sync;
    QLabel* m_aspect = nullptr;
    QList<QPushButton*> m_modeButtons;
    QPushButton* m_runReframe = nullptr;
    QProgressBar* m_progress = nullptr;
    QList<QPushButton*> m_presetChips;
    QScrollArea* m_presetStrip = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QCheckBox* m_lock = nullptr;
    QWidget* m_scaleRow = nullptr;
    QList<BoundSlider*> m_sliders;
    QList<QLabel*> m_values;
    QWidget* m_padding = nullptr;
    BoundSegmentedPicker* m_paddingPicker = nullptr;
    QWidget* m_crop = nullptr;
};

} // namespace oryn
