#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSegmentedPicker;
class BoundSlider;
class BoundToggle;
class SpatialVideoStore;
class SyncCoalescer;
struct SpatialVideoConfig;

/// The floating "Spatial Video" panel: output format, stereo source, depth and
/// calibration settings and the export bit rate, with "Estimate Depth" (for the
/// 2D-to-3D source) and "Export Spatial Video". A thin view over its own
/// SpatialVideoStore; it reports nothing to the editor.
class ORYNSpatialVideoPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNSpatialVideoPanel(QWidget* parent = nullptr);
    ~ORYNSpatialVideoPanel() override;

    SpatialVideoStore& spatialStore() { return *m_store; }
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildFormatCard(QWidget* content, QVBoxLayout* cards);
    void buildSourceCard(QWidget* content, QVBoxLayout* cards);
    void buildDepthCard(QWidget* content, QVBoxLayout* cards);
    void buildStereoCard(QWidget* content, QVBoxLayout* cards);
    void buildExportCard(QWidget* content, QVBoxLayout* cards);
    void addValueRow(QVBoxLayout* items, QWidget* content, const QString& label, double SpatialVideoConfig::*member,
                     double low, double high, const QColor& color, const char* format, int labelWidth,
                     int readoutWidth);
    QWidget* buildActionBar();
    void sync();

    SpatialVideoStore* m_store;
    SyncCoalescer* m_sync;
    QPushButton* m_estimate = nullptr;
    QList<QPushButton*> m_formatRows;
    QList<QLabel*> m_formatChecks;
    BoundSegmentedPicker* m_source = nullptr;
    QLabel* m_depthNote = nullptr;
    struct ValueRow {
        BoundSlider* slider;
        QLabel* readout;
        const char* format;
    };
    QList<ValueRow> m_values;
    QList<BoundToggle*> m_switches;
    BoundMenuPicker* m_bitrate = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
