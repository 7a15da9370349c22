#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSegmentedPicker;
class BoundSlider;
class BoundToggle;
class PanelSwitch;
class PaintedView;
class SymbolView;
class SyncCoalescer;
class WatermarkStore;
struct WatermarkSettings;

/// The floating "Review Watermark" panel: the type, text or logo, position,
/// opacity, size, colour and the timecode and date lines of the review
/// watermark, with a mock-up drawn in the panel. Every change is saved at once
/// and read back at the next launch; the mark reaches neither playback nor
/// export, and the panel says so.
class ORYNWatermarkPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNWatermarkPanel(WatermarkStore& store, QWidget* parent = nullptr);
    ~ORYNWatermarkPanel() override;

    QLineEdit* textField() const { return m_text; }
    QPushButton* logoButton() const { return m_logo; }
    /// Takes a picked logo file (what the file dialog hands over).
    void takeLogo(const QString& path);
    QString messageText() const;
    void syncNow();

private:
    QWidget* buildHeader();
    void buildMarkRows(QVBoxLayout* rows);
    void buildPlacementRows(QVBoxLayout* rows);
    void buildPreview(QVBoxLayout* rows);
    void edit(const std::function<void(WatermarkSettings&)>& change);
    void sync();
    void paintPreview(QPainter& painter, const QRectF& rect) const;

    WatermarkStore& m_store;
    SyncCoalescer* m_sync;
    SymbolView* m_symbol = nullptr;
    PanelSwitch* m_enabled = nullptr;
    QLabel* m_offText = nullptr;
    QScrollArea* m_area = nullptr;
    QWidget* m_body = nullptr;
    BoundSegmentedPicker* m_type = nullptr;
    QWidget* m_textRow = nullptr;
    QLineEdit* m_text = nullptr;
    QWidget* m_logoRow = nullptr;
    QPushButton* m_logo = nullptr;
    QLabel* m_logoName = nullptr;
    QLabel* m_message = nullptr;
    BoundMenuPicker* m_position = nullptr;
    QList<BoundSlider*> m_sliders;
    QLabel* m_opacityValue = nullptr;
    QLabel* m_sizeValue = nullptr;
    BoundSegmentedPicker* m_colour = nullptr;
    QList<BoundToggle*> m_toggles;
    PaintedView* m_preview = nullptr;
};

} // namespace oryn
