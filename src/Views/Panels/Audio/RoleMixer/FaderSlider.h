#pragma once

#include "Core/Store/EditGestureHold.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace oryn {

/// A vertical level fader over 0 … 2 with unity at the middle of its travel. A drag
/// is relative to where it began (a press never jumps the thumb): up by half the
/// travel adds 1. Every move reports through `onChange`; the end of a drag reports
/// once more and then `onEnd`; the drag holds the stores' edit gesture meanwhile, so
/// it is one undo step however slowly it moves.
class FaderSlider : public QWidget {
    Q_OBJECT
public:
    FaderSlider(double value, const QColor& color, std::function<void(double)> onChange,
                std::function<void()> onEnd = {}, QWidget* parent = nullptr);

    double value() const { return m_value; }
    /// The value the store holds now (not reported).
    void setValue(double value);
    void setColor(const QColor& color);
    /// The whole fader drawn at `opacity` (a dimmed strip draws it at 0.4).
    void setDrawnOpacity(double opacity);
    bool isDragging() const { return m_dragging; }
    double dragStartValue() const { return m_dragStart; }

    QSize sizeHint() const override { return {38, 60}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    double m_value;
    QColor m_color;
    double m_opacity = 1.0;
    std::function<void(double)> m_onChange;
    std::function<void()> m_onEnd;
    bool m_pressed = false;
    bool m_dragging = false;
    double m_dragStart = 1.0;
    double m_pressY = 0;
    /// Holds the stores' edit gesture while a drag runs, so the drag is one undo step.
    EditGestureHold m_gesture;
};

} // namespace oryn
