#pragma once

#include <QColor>
#include <QWidget>

namespace oryn {

/// A 1-point divider line in a given colour, horizontal (full width) or vertical
/// (a given height, centred in its row).
class PanelLine : public QWidget {
    Q_OBJECT
public:
    PanelLine(Qt::Orientation axis, QColor color, int length = 0, QWidget* parent = nullptr);
    static PanelLine* horizontal(const QColor& color, double opacity = 1.0, QWidget* parent = nullptr);
    static PanelLine* vertical(int height, double opacity = 1.0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Qt::Orientation m_axis;
    QColor m_color;
};

} // namespace oryn
