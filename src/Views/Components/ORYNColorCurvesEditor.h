#pragma once

#include "Core/Models/Color/CurveAdjustment.h"
#include "Views/Components/SyncCoalescer.h"

#include <QWidget>

#include <array>
#include <memory>

class QToolButton;

namespace oryn {

class ColorCurvesEditorState;

/// The RGB curves editor: a channel row (Luma, R, G, B, Reset) over a square canvas
/// with the active channel's grid, curve and handles. Every edit writes the whole
/// adjustment through the binding at once, once per pointer movement; the host
/// decides when it reaches a clip. A press-to-release drag is one edit gesture.
class ORYNColorCurvesEditor : public QWidget {
    Q_OBJECT
public:
    explicit ORYNColorCurvesEditor(Binding<CurveAdjustment> adjustment, QWidget* parent = nullptr);
    ~ORYNColorCurvesEditor() override;

    /// The display colour of a channel's curve, handles and button.
    static QColor channelColor(CurveChannel channel);

    const ColorCurvesEditorState& state() const { return *m_state; }
    QToolButton* channelButton(CurveChannel channel) const { return m_channels[static_cast<size_t>(channel)]; }
    QToolButton* resetButton() const { return m_reset; }
    QWidget* canvas() const { return m_canvas; }
    /// Redraws from the binding (the host calls it when its value changed elsewhere).
    void sync();

Q_SIGNALS:
    /// A drag ended; sent while its edit gesture is still held, so a host that
    /// waits before it commits can send the last change inside the same step.
    void dragFinished();

private:
    friend class CurvesCanvas;
    void selectChannel(CurveChannel channel);
    void resetChannel();

    Binding<CurveAdjustment> m_adjustment;
    std::unique_ptr<ColorCurvesEditorState> m_state;
    std::array<QToolButton*, 4> m_channels{};
    QToolButton* m_reset = nullptr;
    QWidget* m_canvas = nullptr;
};

} // namespace oryn
