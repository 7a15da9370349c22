/*
 * Checks the dedicated 4:2:0 halving against the general swscale-based scaler, and its portable
 * build against its default one. Pictures are drawn sample by sample from a pattern function,
 * halved by each route into new frames, and compared by the largest difference of any sample. The
 * general scaler takes the three planes in one call, while the dedicated one takes them one at a
 * time. Sizes that cannot be halved are tested last, on bare buffers.
 */
#include "Platform/Media/detail/HalfSizeYuvScaler.h"
#include "Platform/Media/detail/SliceScaler.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <QRandomGenerator>
#include <QSize>

#include <functional>
#include <vector>

namespace oryn {
namespace {

using media_detail::HalfSizeYuvScaler;
using media_detail::SliceScaler;

// av_frame_free wants the address of a pointer, which it sets to null; here that is the parameter,
// and the buffers the frame refers to are released with it.
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

// Format and size must be set before av_frame_get_buffer, which works out the planes from them.
// Alignment 0 lets FFmpeg choose, so a line can be longer than its samples and readers have to
// step by linesize. The samples are not initialised.
Frame frameOf(int width, int height)
{
    Frame frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    return frame;
}

// Sample value at (x, y) of plane `plane`.
using Pattern = std::function<int(int x, int y, int plane)>;

// Width and height should be even, since the chroma planes are drawn at half of each. The pattern
// is called in a fixed order, plane by plane and line by line, which lets a seeded random pattern
// give the same picture on every run. Line padding is not written.
Frame pictureOf(int width, int height, const Pattern& pattern)
{
    Frame frame = frameOf(width, height);
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane ? width / 2 : width, h = plane ? height / 2 : height;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = uint8_t(pattern(x, y, plane));
    }
    return frame;
}

// The picture halved by the general scaler, as a 4:2:0 export scaled it before.
Frame generalHalf(const AVFrame* source, bool accurate)
{
    Frame out = frameOf(source->width / 2, source->height / 2);
    SliceScaler::Setup setup;
    setup.sourceWidth = source->width;
    setup.sourceHeight = source->height;
    setup.sourceFormat = AV_PIX_FMT_YUV420P;
    setup.targetWidth = out->width;
    setup.targetHeight = out->height;
    setup.targetFormat = AV_PIX_FMT_YUV420P;
    setup.flags = accurate ? SWS_BICUBIC | SWS_ACCURATE_RND : SWS_BICUBIC;
    // The same matrix on both sides asks for no colour change, so that the comparison is about
    // scaling alone.
    setup.sourceColorspace = SWS_CS_ITU709;
    setup.targetColorspace = SWS_CS_ITU709;
    setup.sourcePadded = true;
    const uint8_t* const planes[4] = {source->data[0], source->data[1], source->data[2], nullptr};
    SliceScaler scaler;
    EXPECT_TRUE(scaler.scale(setup, planes, source->linesize, out->data, out->linesize));
    return out;
}

// Each plane gets a fresh scaler, so nothing carries over from luma to chroma. The shift halves
// the chroma size: a 1920x1080 picture passes planes of 1920x1080, 960x540 and 960x540.
Frame ownHalf(const AVFrame* source, bool portable)
{
    Frame out = frameOf(source->width / 2, source->height / 2);
    for (int plane = 0; plane < 3; ++plane) {
        HalfSizeYuvScaler scaler;
        const int shift = plane ? 1 : 0;
        const bool done = portable
            ? scaler.halvePortable(source->data[plane], source->linesize[plane], source->width >> shift,
                                   source->height >> shift, out->data[plane], out->linesize[plane])
            : scaler.halve(source->data[plane], source->linesize[plane], source->width >> shift,
                           source->height >> shift, out->data[plane], out->linesize[plane]);
        EXPECT_TRUE(done);
    }
    return out;
}

// The largest difference between two 4:2:0 pictures of one size, over every sample.
int largestDifference(const AVFrame* a, const AVFrame* b)
{
    // Only the samples are compared, not the line padding, whose content is undefined. Both
    // pictures must have the size of the first.
    int largest = 0;
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane ? a->width / 2 : a->width, h = plane ? a->height / 2 : a->height;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                largest = std::max(largest,
                                   std::abs(int(a->data[plane][y * a->linesize[plane] + x])
                                            - int(b->data[plane][y * b->linesize[plane] + x])));
    }
    return largest;
}

struct Content {
    const char* what;
    Pattern pattern;
};

std::vector<Content> contents()
{
    // The patterns are functions of position alone, so both scalers can be given identical input.
    // Steps of 3, 5, 7 and 9 put edges and bright samples on odd and even positions alike, the
    // ramps jump where they wrap past 255, and the flat planes hold 110, 140 and 190.
    return {
        {"noise",
         [](int x, int y, int plane) {
             return int((uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u ^ uint32_t(plane) * 977u) >> 13) & 255;
         }},
        {"hard edges at full swing", [](int x, int y, int) { return ((x / 3 + y / 5) & 1) ? 255 : 0; }},
        {"single bright samples", [](int x, int y, int) { return (x % 9 == 4 && y % 7 == 3) ? 255 : 16; }},
        {"ramps", [](int x, int y, int plane) { return (x * 3 + y * 2 + plane * 50) & 255; }},
        {"flat", [](int, int, int plane) { return plane == 0 ? 110 : 90 + plane * 50; }},
    };
}

// A 4:2:0 picture halved plane by plane gives the pixels the general scaler gave,
// within one code value (its fast vertical pass rounds each product down; the
// accurate one rounds as this does), edges included, at every size it takes.
TEST(HalfSizeYuvScaler, HalvesWithinOneCodeValueOfTheGeneralScaler)
{
    // The last size halves to lines of 500 luma and 250 chroma samples, neither a multiple of 8,
    // and 32x32 brings the chroma planes down to 16x16.
    const QSize sizes[] = {{3840, 2160}, {1920, 1080}, {1280, 720}, {64, 48}, {32, 32}, {1000, 564}};
    for (const QSize size : sizes) {
        for (const Content& content : contents()) {
            const Frame source = pictureOf(size.width(), size.height(), content.pattern);
            const Frame own = ownHalf(source.get(), false);
            for (const bool accurate : {false, true}) {
                const Frame general = generalHalf(source.get(), accurate);
                EXPECT_LE(largestDifference(own.get(), general.get()), 1)
                    << content.what << " at " << size.width() << "x" << size.height()
                    << (accurate ? " (accurate)" : " (fast)");
            }
        }
    }
}

TEST(HalfSizeYuvScaler, PortableAndVectorBuildsGiveTheSamePixels)
{
    QRandomGenerator random(104);
    // Both builds must agree exactly here, with no allowance of one code value. The halved lines
    // of 964 and 482 samples are not multiples of 8 either, which takes in the ends of lines as
    // well.
    const Frame source = pictureOf(1928, 1096, [&](int, int, int) { return int(random.bounded(256)); });
    EXPECT_EQ(largestDifference(ownHalf(source.get(), false).get(), ownHalf(source.get(), true).get()), 0);
}

TEST(HalfSizeYuvScaler, RefusesSizesItCannotHalve)
{
    std::vector<uint8_t> in(64 * 64), out(32 * 32);
    HalfSizeYuvScaler scaler;
    // One condition is broken at a time: an odd width, an odd height, a width that is even but too
    // small, and a null source. The final call repeats the valid size on the same object, so a
    // refusal must leave the scaler usable.
    EXPECT_FALSE(scaler.halve(in.data(), 64, 63, 64, out.data(), 32));
    EXPECT_FALSE(scaler.halve(in.data(), 64, 64, 63, out.data(), 32));
    EXPECT_FALSE(scaler.halve(in.data(), 64, 14, 64, out.data(), 32));
    EXPECT_FALSE(scaler.halve(nullptr, 64, 64, 64, out.data(), 32));
    EXPECT_TRUE(scaler.halve(in.data(), 64, 64, 64, out.data(), 32));
}

} // namespace
} // namespace oryn
