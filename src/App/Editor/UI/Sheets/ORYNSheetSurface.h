#pragma once

#include <QColor>
#include <QWidget>

namespace oryn {

/// The card every small editor sheet sits on: a rounded surface in one of the
/// panel colours with a hairline edge, drawn by itself so it stays dark
/// whatever the platform style paints.
class ORYNSheetSurface : public QWidget {
    Q_OBJECT
public:
    explicit ORYNSheetSurface(const QColor& fill, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_fill;
};

} // namespace oryn
