#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace oryn {

/// A thin line between two zones that can be dragged across its length's
/// normal: the vertical-resize pointer over it, a hairline drawn in its middle,
/// and on a left-button drag the distance moved since the press (down or right
/// positive). The owner turns that distance into the zones' sizes.
class SplitHandle : public QWidget {
public:
    /// `onDrag(0)` when a drag begins, then the distance at each move.
    SplitHandle(Qt::Orientation line, const QColor& lineColor, std::function<void(int)> onDrag,
                QWidget* parent = nullptr);

    /// Pixels of grab area across the line.
    static constexpr int kThickness = 5;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::Orientation m_line;
    QColor m_lineColor;
    std::function<void(int)> m_onDrag;
    bool m_dragging = false;
    int m_pressAt = 0;
};

} // namespace oryn
