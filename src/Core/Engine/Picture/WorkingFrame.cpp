#include "Core/Engine/Picture/WorkingFrame.h"

#include <QPainter>

namespace oryn::WorkingFrame {

QImage transparent(QSize size)
{
    QImage image(size, kFormat);
    image.fill(Qt::transparent);
    return image;
}

QImage fromPicture(const QImage& picture)
{
    return picture.format() == kFormat ? picture : picture.convertToFormat(kFormat);
}

QImage toOutput(const QImage& working)
{
    if (working.isNull())
        return {};
    // Transparent parts show black: composite over an opaque black frame first, in
    // 16 bits, then drop to 8 bits once.
    QImage opaque(working.size(), kFormat);
    opaque.fill(Qt::black);
    {
        QPainter painter(&opaque);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, working);
    }
    return opaque.convertToFormat(QImage::Format_RGB32);
}

} // namespace oryn::WorkingFrame
