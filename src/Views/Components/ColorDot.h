#pragma once

#include <QColor>
#include <QWidget>

namespace oryn {

/// A filled circle `diameter` across in one colour: a row's label, role or status mark.
class ColorDot : public QWidget {
public:
    ColorDot(const QColor& color, int diameter, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
};

} // namespace oryn
