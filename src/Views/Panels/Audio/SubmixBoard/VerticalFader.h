#pragma once

#include <QWidget>

namespace oryn {

/// A vertical fader: a 6-point track and an 18 × 24 thumb whose centre sits at the
/// value's height. Dragging the thumb (or clicking the track) moves the value with
/// the pointer, clamped to the range; each move is reported with `moved`, and a
/// drag ends with `released`. The arrow keys step 1 % of the range.
class VerticalFader : public QWidget {
    Q_OBJECT
public:
    VerticalFader(double lower, double upper, QWidget* parent = nullptr);

    double value() const { return m_value; }
    /// Shows `value` (clamped) without reporting it.
    void setValue(double value);
    /// The value at a height measured from the top edge.
    double valueAt(double y) const;

    QSize sizeHint() const override { return {24, 80}; }

Q_SIGNALS:
    void moved(double value);
    void released();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveTo(double value);

    double m_lower;
    double m_upper;
    double m_value;
    bool m_dragging = false;
};

} // namespace oryn
