/*
 * Checks the conversions into and out of the working format against Qt's own, pixel by pixel, and
 * then the pool that lends memory to pictures. The conversion test feeds generated pictures to
 * fromPicture() and 16-bit lines written by hand to toOutput(), at several widths. The pool test
 * follows one buffer's address through taking, sharing and releasing.
 */
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Platform/Media/FramePool.h"

#include <QRandomGenerator>
#include <QRgba64>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Every 8-bit value in every channel, in rows of widths that are and are not a
// whole number of groups of four.
QImage everyValue(int width, QImage::Format format)
{
    QImage image(width, 300, QImage::Format_ARGB32);
    // The fixed seed repeats the same noise on each run.
    QRandomGenerator noise(5);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const int v = (y * width + x) % 256;
            // Every third row is opaque and the others get random alpha, so both cases pass
            // through the conversion.
            image.setPixel(x, y,
                           qRgba(v, 255 - v, int(noise.bounded(256)), y % 3 == 0 ? 255 : int(noise.bounded(256))));
        }
    // The values are set without premultiplication and converted last; written straight into a
    // premultiplied image, a colour could exceed its alpha.
    return image.convertToFormat(format);
}

TEST(WorkingFrame, PicturesWidenAndNarrowAsQtConvertsThem)
{
    // 64 is sixteen groups of four, 61 leaves one pixel over, and 3 is less than a single group.
    for (const int width : {64, 61, 3}) {
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            const QImage picture = everyValue(width, format);
            const QImage working = WorkingFrame::fromPicture(picture);
            ASSERT_EQ(working.format(), WorkingFrame::kFormat);
            EXPECT_EQ(working, picture.convertToFormat(WorkingFrame::kFormat)) << width << " wide, format " << format;
        }
        // Every 16-bit value down to 8 bits, as QRgba64 rounds it, made opaque.
        QImage working(width, 65536 / width + 1, WorkingFrame::kFormat);
        for (int y = 0; y < working.height(); ++y) {
            auto* line = reinterpret_cast<QRgba64*>(working.scanLine(y));
            for (int x = 0; x < width; ++x) {
                // The image holds at least 65536 pixels at each width (3 × 21846 = 65538), so v
                // takes every 16-bit value.
                const auto v = quint16((y * width + x) % 65536);
                // Alpha is a third of red, so colours may exceed it: v = 30000 gives 30000, 35535,
                // 13392 (210000 wrapped) and alpha 10000. The output must ignore alpha rather than
                // divide by it.
                line[x] = qRgba64(v, quint16(65535 - v), quint16(v * 7), quint16(v / 3));
            }
        }
        const QImage out = WorkingFrame::toOutput(working);
        ASSERT_EQ(out.format(), QImage::Format_RGB32);
        for (int y = 0; y < working.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgba64*>(working.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                QRgba64 opaque = line[x];
                opaque.setAlpha(65535);
                ASSERT_EQ(out.pixel(x, y), opaque.toArgb32()) << x << ", " << y;
            }
        }
    }
}

TEST(FramePool, APicturesMemoryComesBackForTheNextOfItsSize)
{
    const QSize size(96, 54);
    const uchar* first = nullptr;
    {
        QImage picture = FramePool::take(size, WorkingFrame::kFormat);
        ASSERT_FALSE(picture.isNull());
        // constBits() does not detach, so it reports the pooled address itself.
        first = picture.constBits();
        QImage copy = picture; // shares; the memory goes back once both are gone
        picture = QImage();
        EXPECT_EQ(copy.constBits(), first);
    }
    const QImage again = FramePool::take(size, WorkingFrame::kFormat);
    EXPECT_EQ(again.constBits(), first);
    // Eight bytes per pixel with no padding: 96 × 8 = 768.
    EXPECT_EQ(again.bytesPerLine(), size.width() * 8);
    // A picture written after it was copied keeps the copy's pixels apart.
    QImage a = FramePool::take(size, QImage::Format_RGB32);
    a.fill(Qt::red);
    QImage b = a;
    b.fill(Qt::blue);
    EXPECT_EQ(a.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(b.pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_TRUE(FramePool::take(QSize(0, 10), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(FramePool::take(QSize(1 << 20, 1 << 12), WorkingFrame::kFormat).isNull()) << "no picture of 32 GiB";
}

} // namespace
} // namespace oryn
