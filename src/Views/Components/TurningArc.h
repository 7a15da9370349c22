#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace oryn {

/// The busy indicator of a panel at work: an arc that turns while it is shown,
/// over a faint full ring when `track` is given.
class TurningArc : public QWidget {
public:
    TurningArc(int diameter, double penWidth, int spanDegrees, QColor colour, QColor track, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_angle = 0;
    double m_penWidth;
    int m_span;
    QColor m_colour;
    QColor m_track;
};

} // namespace oryn
