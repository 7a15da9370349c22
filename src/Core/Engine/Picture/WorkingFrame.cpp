#include "Core/Engine/Picture/WorkingFrame.h"

#include "Core/Engine/Picture/FramePool.h"
#include "Platform/Foundation/WorkPools.h"

#include <QRgba64>

#include <algorithm>

namespace oryn::WorkingFrame {

namespace {

// Runs `rows(from, to)` over `height` rows in bands on the compute threads.
template <class Rows>
void inBands(int height, Rows&& rows)
{
    const int bands = std::clamp(height / 64, 1, WorkPools::computeThreads());
    if (bands <= 1) {
        rows(0, height);
        return;
    }
    WorkPools::shareRuns(bands, [&](int band) { rows(height * band / bands, height * (band + 1) / bands); });
}

} // namespace

QImage transparent(QSize size)
{
    QImage image = FramePool::take(size, kFormat);
    image.fill(Qt::transparent);
    return image;
}

QImage fromPicture(const QImage& picture)
{
    if (picture.format() == kFormat || picture.isNull())
        return picture;
    const bool opaque = picture.format() == QImage::Format_RGB32;
    if (!opaque && picture.format() != QImage::Format_ARGB32_Premultiplied)
        return picture.convertToFormat(kFormat);
    // A decoded 32-bit picture: each 8-bit value v widens to v × 257 (premultiplied
    // stays premultiplied), into pooled memory, bands side by side.
    QImage out = FramePool::take(picture.size(), kFormat);
    if (out.isNull())
        return picture.convertToFormat(kFormat);
    const int width = picture.width();
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    inBands(picture.height(), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            auto* line = reinterpret_cast<QRgba64*>(bits + stride * y);
            for (int x = 0; x < width; ++x) {
                QRgba64 pixel = QRgba64::fromArgb32(in[x]);
                if (opaque)
                    pixel.setAlpha(0xffff);
                line[x] = pixel;
            }
        }
    });
    return out;
}

QImage toOutput(const QImage& working)
{
    if (working.isNull())
        return {};
    // Transparent parts show black. Over opaque black a premultiplied colour stays
    // what it is, so each pixel keeps its colour channels, becomes opaque and drops
    // to 8 bits once; bands of rows go to the compute threads.
    const QImage source = fromPicture(working);
    QImage out = FramePool::take(source.size(), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const int width = source.width();
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    inBands(source.height(), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const auto* in = reinterpret_cast<const QRgba64*>(source.constScanLine(y));
            auto* line = reinterpret_cast<QRgb*>(bits + stride * y);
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
