/*
 * Supplies the fixed status colours, the panel background and the divider line for the export
 * sheets.
 */
#include "App/Editor/UI/Sheets/ExportSheetKit.h"

#include "Core/Style/ZODColor.h"

#include <QFrame>
#include <QPainter>

namespace oryn::exportsheet {

QColor systemRed()
{
    return QColor(255, 69, 58);
}

QColor systemGreen()
{
    return QColor(48, 209, 88);
}

QColor systemOrange()
{
    return QColor(255, 159, 10);
}

QColor systemBlue()
{
    return QColor(10, 132, 255);
}

QColor grey(double level)
{
    return ZODColor::literal(level, level, level);
}

void paintSheetSurface(QWidget& sheet)
{
    // Painting on a widget is allowed only during its paint event, so call this from the sheet's
    // paintEvent.
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::borderSubtle(), 1));
    p.setBrush(ZODColor::bgPanel());
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels: a sheet 200 wide is
    // outlined from 0.5 to 199.5, so the border is neither clipped nor smeared.
    p.drawRoundedRect(QRectF(sheet.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

QFrame* divider(const QColor& color, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, color);
    line->setPalette(pal);
    return line;
}

} // namespace oryn::exportsheet
