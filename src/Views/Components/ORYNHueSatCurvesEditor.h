#pragma once

#include "Core/Models/Color/HSLCurveAdjustment.h"
#include "Views/Components/SyncCoalescer.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;

namespace oryn {

class HueSatCurvesEditorState;

/// The hue/sat curves editor: one button per curve (with a dot when the curve
/// changes anything) and Reset, the shown curve on a square canvas over its input
/// strip, and the curve's axis labels. Edits write through the binding, once per
/// pointer movement, replacing only the shown curve; a drag is one edit gesture.
class ORYNHueSatCurvesEditor : public QWidget {
    Q_OBJECT
public:
    explicit ORYNHueSatCurvesEditor(Binding<HSLCurveAdjustment> adjustment, QWidget* parent = nullptr);
    ~ORYNHueSatCurvesEditor() override;

    /// The curve's accent colour (button, dot, line, fill and markers).
    static QColor accentColor(HSLCurveType type);

    const HueSatCurvesEditorState& state() const { return *m_state; }
    QToolButton* curveButton(HSLCurveType type) const { return m_buttons[static_cast<size_t>(type)]; }
    QToolButton* resetButton() const { return m_reset; }
    QWidget* canvas() const { return m_canvas; }
    QLabel* inputLabel() const { return m_input; }
    QLabel* outputLabel() const { return m_output; }
    /// Whether the curve's button shows its modified dot.
    bool showsModifiedDot(HSLCurveType type) const;
    void sync();

Q_SIGNALS:
    /// A drag ended; sent while its edit gesture is still held, so a host that
    /// waits before it commits can send the last change inside the same step.
    void dragFinished();

private:
    friend class HueSatCanvas;
    void selectCurve(HSLCurveType type);
    void resetCurve();

    Binding<HSLCurveAdjustment> m_adjustment;
    std::unique_ptr<HueSatCurvesEditorState> m_state;
    std::array<QToolButton*, 6> m_buttons{};
    QScrollArea* m_scroll = nullptr;
    QToolButton* m_reset = nullptr;
    QWidget* m_canvas = nullptr;
    QLabel* m_input = nullptr;
    QLabel* m_output = nullptr;
};

} // namespace oryn
