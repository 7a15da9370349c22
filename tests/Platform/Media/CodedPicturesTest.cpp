#include "Platform/Media/CodedPictures.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace oryn {
namespace {

// Planes of an odd size, each level its own, so a row or plane out of place shows.
struct OddPlanes {
    static constexpr int kWidth = 37, kHeight = 21, kChromaWidth = 19, kChromaHeight = 11;
    static constexpr int kLumaStride = 40, kChromaStride = 24;
    std::vector<std::uint8_t> luma = std::vector<std::uint8_t>(kLumaStride * kHeight, 0);
    std::vector<std::uint8_t> cb = std::vector<std::uint8_t>(kChromaStride * kChromaHeight, 0);
    std::vector<std::uint8_t> cr = std::vector<std::uint8_t>(kChromaStride * kChromaHeight, 0);

    OddPlanes()
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                luma[std::size_t(y * kLumaStride + x)] = std::uint8_t(16 + (x + 7 * y) % 200);
        for (int y = 0; y < kChromaHeight; ++y)
            for (int x = 0; x < kChromaWidth; ++x) {
                cb[std::size_t(y * kChromaStride + x)] = std::uint8_t(16 + (3 * x + y) % 224);
                cr[std::size_t(y * kChromaStride + x)] = std::uint8_t(240 - (x + 5 * y) % 224);
            }
    }

    CodedPictures::PlaneRows planes() const
    {
        return {kWidth, kHeight, luma.data(), kLumaStride, cb.data(), cr.data(), kChromaStride};
    }
};

// The encoder is handed the very levels filed, with the picture itself for one that
// takes RGB, once: what is taken is held no more.
TEST(CodedPictures, TheLevelsFiledGoToTheEncoderOnce)
{
    const OddPlanes p;
    QImage picture(OddPlanes::kWidth, OddPlanes::kHeight, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const int before = CodedPictures::held();
    CodedPictures::keep(picture, p.planes());
    EXPECT_EQ(CodedPictures::held(), before + 1);
    const VideoPicture coded = CodedPictures::take(picture);
    ASSERT_TRUE(coded.isDecodedFrame());
    EXPECT_EQ(coded.image(), picture);
    const AVFrame* f = coded.decodedFrame();
    ASSERT_EQ(f->width, OddPlanes::kWidth);
    ASSERT_EQ(f->height, OddPlanes::kHeight);
    EXPECT_EQ(f->format, AV_PIX_FMT_YUV420P);
    for (int y = 0; y < OddPlanes::kHeight; ++y)
        for (int x = 0; x < OddPlanes::kWidth; ++x)
            ASSERT_EQ(f->data[0][y * f->linesize[0] + x], p.luma[std::size_t(y * OddPlanes::kLumaStride + x)]);
    for (int y = 0; y < OddPlanes::kChromaHeight; ++y)
        for (int x = 0; x < OddPlanes::kChromaWidth; ++x) {
            ASSERT_EQ(f->data[1][y * f->linesize[1] + x], p.cb[std::size_t(y * OddPlanes::kChromaStride + x)]);
            ASSERT_EQ(f->data[2][y * f->linesize[2] + x], p.cr[std::size_t(y * OddPlanes::kChromaStride + x)]);
        }
    EXPECT_EQ(CodedPictures::held(), before);
    EXPECT_TRUE(CodedPictures::take(picture).isNull()) << "taken once";
}

// A picture written after its levels were filed is another picture: it finds none,
// and neither does one of another size or one never filed.
TEST(CodedPictures, APictureChangedSinceFindsNone)
{
    const OddPlanes p;
    QImage picture(OddPlanes::kWidth, OddPlanes::kHeight, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const int before = CodedPictures::held();
    CodedPictures::keep(picture, p.planes());
    picture.setPixel(3, 3, 0xff00ff00u);
    EXPECT_TRUE(CodedPictures::take(picture).isNull());
    QImage other(OddPlanes::kWidth + 2, OddPlanes::kHeight, QImage::Format_RGB32);
    other.fill(Qt::blue);
    CodedPictures::keep(other, p.planes());
    EXPECT_TRUE(CodedPictures::take(other).isNull()) << "planes of another size are not kept";
    QImage never(OddPlanes::kWidth, OddPlanes::kHeight, QImage::Format_RGB32);
    never.fill(Qt::blue);
    EXPECT_TRUE(CodedPictures::take(never).isNull());
    EXPECT_EQ(CodedPictures::held(), before + 1) << "what the changed picture left goes past the bound";
}

// The shelf holds a bounded number of bytes: filing past it lets the oldest go first.
TEST(CodedPictures, FilingPastTheBoundLetsTheOldestGo)
{
    const int width = 1920, height = 1080;
    std::vector<std::uint8_t> luma(std::size_t(width) * height, 100), chroma(std::size_t(width / 2) * height / 2, 128);
    const CodedPictures::PlaneRows planes{width, height, luma.data(), width, chroma.data(), chroma.data(), width / 2};
    const qint64 each = qint64(width) * height * 3 / 2;
    const int fit = int(CodedPictures::kMostBytes / each);
    const auto picture = [&] {
        QImage made(width, height, QImage::Format_RGB32);
        made.fill(Qt::black);
        return made;
    };
    // (Only the first and the last are held: a picture's key is never given again.)
    const QImage first = picture();
    CodedPictures::keep(first, planes);
    for (int i = 0; i < fit + 3; ++i)
        CodedPictures::keep(picture(), planes);
    const QImage last = picture();
    CodedPictures::keep(last, planes);
    EXPECT_LE(CodedPictures::held(), fit);
    EXPECT_TRUE(CodedPictures::take(first).isNull()) << "the oldest went";
    EXPECT_FALSE(CodedPictures::take(last).isNull()) << "the newest stays";
}

} // namespace
} // namespace oryn
