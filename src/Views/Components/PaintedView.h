#pragma once

#include <QWidget>

#include <functional>

namespace oryn {

/// A widget that draws itself with `paint(painter, rect)` (antialiased).
class PaintedView : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;
    explicit PaintedView(Painter paint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_paint;
};

} // namespace oryn
