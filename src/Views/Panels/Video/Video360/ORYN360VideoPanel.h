#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace oryn {

class BoundSegmentedPicker;
class BoundSlider;
class BoundToggle;
class SyncCoalescer;
struct Video360Settings;
class Video360Store;

/// The floating "360° / VR Editor" panel: virtual camera, stereo packing, output
/// projection and nadir patch, with Reset and Apply. A thin view over its own
/// Video360Store; nothing of it reaches a clip.
class ORYN360VideoPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYN360VideoPanel(QWidget* parent = nullptr);
    ~ORYN360VideoPanel() override;

    Video360Store& videoStore() { return *m_store; }
    void syncNow();

private:
    QWidget* buildCameraSection(QWidget* content);
    void buildModePickers(QWidget* content, QVBoxLayout* body);
    QWidget* buildNadirSection(QWidget* content);
    QWidget* buildFooter();
    QWidget* addSliderRow(QWidget* owner, QVBoxLayout* into, const QString& label, double Video360Settings::*member,
                          double low, double high, const char* format, double scale);
    void sync();

    Video360Store* m_store;
    SyncCoalescer* m_sync;
    struct SliderRow {
        BoundSlider* slider;
        QLabel* readout;
        const char* format;
        double scale;
    };
    QList<SliderRow> m_rows;
    BoundSegmentedPicker* m_stereo = nullptr;
    BoundSegmentedPicker* m_format = nullptr;
    BoundToggle* m_nadir = nullptr;
    QWidget* m_opacityRow = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
