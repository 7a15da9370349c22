#pragma once

#include "Core/Models/Effects/ChromaKeySettings.h"
#include "Views/Panels/Video/VideoLookRows.h"

#include <QList>
#include <QWidget>

#include <functional>

class QPushButton;

namespace oryn {

class BoundSegmentedPicker;
class BoundToggle;
class PaintedView;
class PanelSwitch;
class SymbolView;
class SyncCoalescer;

/// The floating "Chroma Key" panel: the key colour (green, blue or a custom hue),
/// the tolerances, the matte's soften and shrink, spill suppression and the view
/// the viewer shows, with a schematic preview of that view. It opens on the
/// selected clip's key (`show`) and hands the whole settings to `onCommit` on
/// every change; the viewer and the export then key the clip with them.
class ORYNChromaKeyPanel : public QWidget {
    Q_OBJECT
public:
    using Commit = std::function<void(const ChromaKeySettings&)>;
    ORYNChromaKeyPanel(ChromaKeySettings settings, Commit onCommit, std::function<void()> onSampleColor = {},
                       QWidget* parent = nullptr);
    ~ORYNChromaKeyPanel() override;
    /// The card's own size, which the host gives it.
    QSize sizeHint() const override { return {320, 520}; }

    const ChromaKeySettings& settings() const { return m_settings; }
    /// Shows other settings (the clip's after an undo or a new selection); commits nothing.
    void show(const ChromaKeySettings& settings);
    void syncNow();
    QWidget* hueRow() const { return m_hueRow; }
    QPushButton* sampleButton() const { return m_sample; }
    /// A colour sampled from the viewer becomes the key: a custom key of its hue,
    /// committed. A grey has no hue and changes nothing.
    void takeSample(const QColor& colour);

    /// The preview of a view mode on a `size` canvas, as the panel draws it.
    static void paintPreview(QPainter& painter, const QRectF& rect, const ChromaKeySettings& settings);

private:
    VideoLookRows::SliderRow addSlider(QVBoxLayout* into, QWidget* content, const char* key,
                                       double ChromaKeySettings::*field, const QString& label = {}, int labelWidth = 60,
                                       int valueWidth = 36);
    void buildKeyColour(QWidget* content, QVBoxLayout* stack);
    void buildTolerances(QWidget* content, QVBoxLayout* stack);
    void buildSpill(QWidget* content, QVBoxLayout* stack);
    void buildView(QWidget* content, QVBoxLayout* stack);
    void edit(const std::function<void(ChromaKeySettings&)>& change);
    void sync();

    ChromaKeySettings m_settings;
    Commit m_onCommit;
    std::function<void()> m_onSample;
    SyncCoalescer* m_sync;
    SymbolView* m_symbol = nullptr;
    PanelSwitch* m_enabled = nullptr;
    BoundSegmentedPicker* m_keyColour = nullptr;
    QPushButton* m_sample = nullptr;
    QWidget* m_hueRow = nullptr;
    QList<VideoLookRows::SliderRow> m_rows;
    BoundToggle* m_despill = nullptr;
    BoundSegmentedPicker* m_view = nullptr;
    PaintedView* m_preview = nullptr;
};

} // namespace oryn
