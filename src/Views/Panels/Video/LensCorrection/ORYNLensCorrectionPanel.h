#pragma once

#include "Core/Models/Video/LensCorrectionSettings.h"
#include "Views/Panels/Video/VideoLookRows.h"

#include <QList>
#include <QPointF>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundToggle;
class LensCorrectionEditor;
class PanelSwitch;
class PaintedView;
class SymbolView;
class SyncCoalescer;

/// The floating "Lens Correction" panel: the switch, a lens profile with its
/// Apply, distortion, chromatic shifts, vignette removal, shear, scale to fit and
/// a grid that shows where the distortion moves the picture. It stays open;
/// every change hands the whole settings to `onCommit` (a drag folds into one
/// undo step), which the viewer and the export then draw. Thin over its
/// LensCorrectionEditor.
class ORYNLensCorrectionPanel : public QWidget {
    Q_OBJECT
public:
    using Commit = std::function<void(const LensCorrectionSettings&)>;
    ORYNLensCorrectionPanel(LensCorrectionSettings settings, Commit onCommit, QWidget* parent = nullptr);
    ~ORYNLensCorrectionPanel() override;

    LensCorrectionEditor& editor() { return *m_editor; }
    QPushButton* applyButton() const { return m_apply; }
    void syncNow();
    /// Where the grid draws the normalised point (x, y) on a canvas of `size`.
    static QPointF gridPoint(double distortion, double x, double y, QSizeF size);

private:
    QWidget* buildHeader();
    void buildProfileGroup(QWidget* content, QVBoxLayout* stack);
    void buildDistortionGroup(QWidget* content, QVBoxLayout* stack);
    void buildShiftGroups(QWidget* content, QVBoxLayout* stack);
    void addSliderRow(QWidget* content, QVBoxLayout* into, const QString& label, double LensCorrectionSettings::*field,
                      double lower, double upper, const QString& unit);
    QWidget* buildDisabledPrompt();
    void sync();
    void edit(const std::function<void(LensCorrectionSettings&)>& change);
    void paintGrid(QPainter& painter, const QRectF& rect) const;

    LensCorrectionEditor* m_editor;
    SyncCoalescer* m_sync;
    SymbolView* m_symbol = nullptr;
    PanelSwitch* m_enabled = nullptr;
    QWidget* m_scroll = nullptr;
    QWidget* m_prompt = nullptr;
    BoundMenuPicker* m_profile = nullptr;
    QPushButton* m_apply = nullptr;
    BoundToggle* m_fit = nullptr;
    QList<VideoLookRows::SliderRow> m_rows;
    PaintedView* m_grid = nullptr;
};

} // namespace oryn
