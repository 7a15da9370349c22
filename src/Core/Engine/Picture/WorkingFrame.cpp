#include "Core/Engine/Picture/WorkingFrame.h"

#include "Platform/Foundation/WorkPools.h"

#include <QRgba64>

#include <algorithm>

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
    // Transparent parts show black. Over opaque black a premultiplied colour stays
    // what it is, so each pixel keeps its colour channels, becomes opaque and drops
    // to 8 bits once; bands of rows go to the compute threads.
    const QImage source = fromPicture(working);
    QImage out(source.size(), QImage::Format_RGB32);
    const int height = source.height();
    const int width = source.width();
    const int bands = std::clamp(height / 64, 1, WorkPools::computeThreads());
    WorkPools::shareRuns(bands, [&](int band) {
        const int from = height * band / bands;
        const int to = height * (band + 1) / bands;
        for (int y = from; y < to; ++y) {
            const auto* in = reinterpret_cast<const QRgba64*>(source.constScanLine(y));
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < width; ++x) {
                QRgba64 pixel = in[x];
                pixel.setAlpha(0xffff);
                line[x] = pixel.toArgb32();
            }
        }
    });
    return out;
}

} // namespace oryn::WorkingFrame
