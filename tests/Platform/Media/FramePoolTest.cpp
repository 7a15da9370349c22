#include "Platform/Media/FramePool.h"

#include <QColorSpace>
#include <QList>
#include <QSet>

#include <cstring>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// A kernel about to write into a picture another copy still shows (a decoded
// picture the decoder keeps for asking again) gets its own pixels from the pool:
// the same picture, the other copy untouched by what is written after.
TEST(FramePool, ASharedPictureWrittenInPlaceTakesPooledMemoryAndLeavesTheOtherCopy)
{
    const QSize size(97, 31);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGBA64_Premultiplied}) {
        const uchar* freed = nullptr;
        {
            QImage earlier = FramePool::take(size, format);
            ASSERT_FALSE(earlier.isNull());
            freed = earlier.constBits();
        }
        QImage shown(size, format);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                shown.setPixelColor(x, y, QColor(x * 2, y * 8, (x + y) % 256));
        shown.setColorSpace(QColorSpace::DisplayP3);
        shown.setText(QStringLiteral("transfer"), QStringLiteral("pq"));
        shown.setDotsPerMeterX(2835);
        const QImage reference = shown.copy();

        QImage written = shown;
        FramePool::detach(written);
        EXPECT_EQ(written.constBits(), freed) << "the pool's block of that size";
        EXPECT_EQ(written, reference);
        EXPECT_EQ(written.colorSpace(), reference.colorSpace());
        EXPECT_EQ(written.text(QStringLiteral("transfer")), QStringLiteral("pq"));
        EXPECT_EQ(written.dotsPerMeterX(), 2835);
        const uchar* own = written.constBits();
        written.bits()[0] ^= 0xff; // no further copy: the pixels are its own
        EXPECT_EQ(written.constBits(), own);
        EXPECT_EQ(shown, reference) << "the other copy is not written";

        // A picture that owns its pixels keeps them.
        FramePool::detach(written);
        EXPECT_EQ(written.constBits(), own);
    }
}

TEST(FramePool, PicturesWithLinesFarApartKeepTheirSlack)
{
    const QSize size(10, 4);
    QImage padded = FramePool::takeWithStride(size, QImage::Format_RGB32, 64, 200);
    ASSERT_FALSE(padded.isNull());
    EXPECT_EQ(padded.bytesPerLine(), 64);
    EXPECT_EQ(padded.size(), size);
    // The whole block, slack included, is the picture's to write.
    std::memset(padded.bits(), 0x5a, size_t(64 * 4 + 200));
    EXPECT_EQ(padded.pixel(9, 3), 0xff5a5a5a);
    EXPECT_TRUE(FramePool::takeWithStride(size, QImage::Format_RGB32, 36, 0).isNull()) << "shorter than a line";
    EXPECT_TRUE(FramePool::takeWithStride(size, QImage::Format_RGB32, 42, 0).isNull()) << "not whole words";
}

// A frame of four 2160p layers at 16 bits a channel holds some 265 MB of working
// pictures at once: the next frame gets the same pages back, already touched,
// rather than fresh memory from the system that faults in page by page.
TEST(FramePool, TheNextFrameOfFour2160pLayersGetsTheSamePixelsBack)
{
    const QSize uhd(3840, 2160);
    const std::size_t wide = std::size_t(uhd.width()) * uhd.height() * 8;
    QSet<const uchar*> first;
    {
        QList<QImage> layers;
        for (int i = 0; i < 4; ++i)
            layers.append(FramePool::take(uhd, QImage::Format_RGBA64_Premultiplied));
        for (const QImage& layer : layers) {
            ASSERT_FALSE(layer.isNull());
            first.insert(layer.constBits());
        }
    }
    EXPECT_GE(FramePool::keptBytes(), 4 * wide) << "all four are kept";
    {
        QList<QImage> layers;
        for (int i = 0; i < 4; ++i)
            layers.append(FramePool::take(uhd, QImage::Format_RGBA64_Premultiplied));
        for (const QImage& layer : layers)
            EXPECT_TRUE(first.contains(layer.constBits()));
    }
    // Pictures of another size make the pool give back what it keeps: what it
    // keeps and what is out never pass the most that was out at once by more
    // than a quarter.
    const std::size_t narrow = wide / 2;
    QList<QImage> other;
    for (int i = 0; i < 4; ++i) {
        other.append(FramePool::take(uhd, QImage::Format_RGB32));
        EXPECT_LE(FramePool::keptBytes() + std::size_t(i + 1) * narrow, 5 * wide + (std::size_t(1) << 20));
    }
}

// An export drawing frames side by side has more than the pool keeps out at once
// (here some 1.3 GB of 2160p working frames and decoded pictures): what one frame
// gives back still comes back to the next, of each size, rather than the pool
// keeping nothing while so much is out, or one size pushing the other out.
TEST(FramePool, FramesDrawnSideBySideGetTheirPixelsBackWhateverIsOut)
{
    const QSize uhd(3840, 2160);
    QList<QImage> held;
    for (int i = 0; i < 14; ++i)
        held.append(FramePool::take(uhd, QImage::Format_RGBA64_Premultiplied));
    const auto frame = [&] {
        QList<QImage> layers;
        for (int i = 0; i < 4; ++i) {
            layers.append(FramePool::take(uhd, QImage::Format_RGB32));
            layers.append(FramePool::take(uhd, QImage::Format_RGBA64_Premultiplied));
        }
        QSet<const uchar*> pixels;
        for (const QImage& layer : layers) {
            EXPECT_FALSE(layer.isNull());
            pixels.insert(layer.constBits());
        }
        return pixels;
    };
    const QSet<const uchar*> first = frame();
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(frame(), first) << "round " << round;
    EXPECT_LE(FramePool::keptBytes(), std::size_t(1) << 30);
}

} // namespace
} // namespace oryn
