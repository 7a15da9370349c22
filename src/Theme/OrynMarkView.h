#pragma once

#include <QWidget>

namespace oryn {

/// The product mark: a play triangle crossed by a gradient bar, drawn on a 176-unit grid
/// scaled by min(width, height) / 176 from the top-left corner (not centred).
class OrynMarkView : public QWidget {
    Q_OBJECT
public:
    explicit OrynMarkView(QWidget* parent = nullptr);
    /// Draws the mark into `painter` for a canvas of `size`.
    static void paintMark(QPainter& painter, QSizeF size);
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace oryn
