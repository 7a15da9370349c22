// Mixing two decoded frames in their code values rounds as the RGB mix does, on
// every sample of every plane (whole vector blocks and the ragged end of a line),
// leaves a frame mixed with itself exactly as it was, and refuses frames it cannot mix.
#include "Platform/Media/DecodedFrameMixer.h"
#include "Platform/Media/FrameDissolve.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace oryn::decodedframemixer {
namespace {

using FramePtr = std::unique_ptr<AVFrame, void (*)(AVFrame*)>;

// A BT.709 video-range 4:2:0 frame whose samples follow `value(plane, x, y)`.
VideoPicture frameOf(int width, int height, int (*value)(int plane, int x, int y))
{
    FramePtr frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    frame->color_range = AVCOL_RANGE_MPEG;
    frame->colorspace = AVCOL_SPC_BT709;
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane ? (width + 1) / 2 : width, h = plane ? (height + 1) / 2 : height;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = uint8_t(value(plane, x, y));
    }
    return VideoPicture::fromDecodedFrame(frame.get());
}

int sample(const VideoPicture& p, int plane, int x, int y)
{
    const AVFrame* f = p.decodedFrame();
    return f->data[plane][y * f->linesize[plane] + x];
}

// One plane of `p` as the red of an RGB32 picture, for the RGB dissolve to mix.
QImage asRed(const VideoPicture& p, int plane, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(sample(p, plane, x, y), 0, 0));
    return image;
}

TEST(DecodedFrameMixer, RoundsEverySampleAsTheRgbMixDoes)
{
    // Luma holds every pair of code values (a the column, b the row); 264 wide, so
    // each line has whole vector blocks and a ragged end, in chroma too.
    const int width = 264, height = 256;
    const VideoPicture a =
        frameOf(width, height, [](int plane, int x, int y) { return plane ? (x * 3 + y) % 256 : x % 256; });
    const VideoPicture b =
        frameOf(width, height, [](int plane, int x, int y) { return plane ? (y * 5 + x * 7) % 256 : y; });
    ASSERT_TRUE(a.isDecodedFrame());
    ASSERT_TRUE(b.isDecodedFrame());
    DecodedFrameMixer mixer;
    for (const float weight : {0.1f, 0.25f, 0.5f, 0.7f, 0.99f}) {
        const VideoPicture mixed = mixer.mix(a, b, weight);
        ASSERT_TRUE(mixed.isDecodedFrame()) << weight;
        ASSERT_EQ(mixed.size(), QSize(width, height));
        for (int plane = 0; plane < 3; ++plane) {
            const int w = plane ? width / 2 : width, h = plane ? height / 2 : height;
            const QImage expected =
                weightedSum({asRed(a, plane, w, h), asRed(b, plane, w, h)}, {1.0f - weight, weight});
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    wrong += sample(mixed, plane, x, y) != qRed(expected.pixel(x, y));
            EXPECT_EQ(wrong, 0) << "weight " << weight << ", plane " << plane;
        }
    }
}

TEST(DecodedFrameMixer, AFrameMixedWithItselfOrAtAnEndIsUnchanged)
{
    const VideoPicture a = frameOf(34, 4, [](int plane, int x, int y) { return (x * 29 + y * 3 + plane * 50) % 256; });
    const VideoPicture b = frameOf(34, 4, [](int, int x, int) { return x; });
    DecodedFrameMixer mixer;
    struct Case {
        const char* what;
        const VideoPicture& with;
        float weight;
        const VideoPicture& expected;
    };
    const Case cases[] = {
        {"itself, halfway", a, 0.5f, a},
        {"itself, a third of the way", a, 0.33f, a},
        {"another at weight 0", b, 0.0f, a},
        {"another at weight 1", b, 1.0f, b},
        {"another at a weight that is not a number", b, std::nanf(""), a},
    };
    for (const Case& c : cases) {
        const VideoPicture mixed = mixer.mix(a, c.with, c.weight);
        ASSERT_TRUE(mixed.isDecodedFrame()) << c.what;
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < (plane ? 17 : 34); ++x)
                ASSERT_EQ(sample(mixed, plane, x, 1), sample(c.expected, plane, x, 1)) << c.what << ", plane " << plane;
    }
}

TEST(DecodedFrameMixer, RefusesFramesItCannotMix)
{
    const VideoPicture a = frameOf(32, 4, [](int, int x, int) { return x; });
    const VideoPicture other = frameOf(16, 4, [](int, int x, int) { return x; });
    QImage image(32, 4, QImage::Format_RGB32);
    image.fill(Qt::gray);
    DecodedFrameMixer mixer;
    EXPECT_TRUE(mixer.mix(a, other, 0.5f).isNull()) << "another size";
    EXPECT_TRUE(mixer.mix(a, VideoPicture(image), 0.5f).isNull()) << "an image";
    EXPECT_TRUE(mixer.mix(a, VideoPicture(), 0.5f).isNull()) << "nothing";
}

} // namespace
} // namespace oryn::decodedframemixer
