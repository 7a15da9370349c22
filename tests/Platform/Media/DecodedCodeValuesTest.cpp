// The code values filed beside a decoded picture are its planes byte for byte,
// packed from the decoder's padded rows (odd sizes round the chroma up), with the
// frame's matrix and range; frames in any other layout or transfer file none.
#include "Platform/Media/DecodedCodeValues.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <gtest/gtest.h>

#include <memory>

namespace oryn {
namespace {

using FramePtr = std::unique_ptr<AVFrame, void (*)(AVFrame*)>;

// A sample value that depends on plane and position, so that a misplaced copy shows: one column
// off changes it by 13, one row by 29, one plane by 71, all modulo 256. Plane 1 at (2, 3) gives 71
// + 26 + 87 = 184.
int levelAt(int plane, int x, int y)
{
    return (plane * 71 + x * 13 + y * 29) % 256;
}

FramePtr frameOf(AVPixelFormat format, int width, int height, AVColorSpace space, AVColorRange range,
                 AVColorTransferCharacteristic transfer = AVCOL_TRC_BT709)
{
    // av_frame_free takes the address of the pointer, so the deleter passes that of its own copy.
    // The frame and its buffers go when the FramePtr does.
    FramePtr frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    // Format and size must be set before av_frame_get_buffer, which works out the plane sizes from
    // them.
    frame->format = format;
    frame->width = width;
    frame->height = height;
    frame->colorspace = space;
    frame->color_range = range;
    frame->color_trc = transfer;
    // Rows aligned to 64 bytes, as decoders pad them: wider than the picture.
    EXPECT_GE(av_frame_get_buffer(frame.get(), 64), 0);
    return frame;
}

void fill420(AVFrame* frame)
{
    for (int plane = 0; plane < 3; ++plane) {
        // Chroma has half the luma's size, rounded up: a 67x35 picture has chroma planes of 34x18.
        const int w = plane ? (frame->width + 1) / 2 : frame->width;
        const int h = plane ? (frame->height + 1) / 2 : frame->height;
        for (int y = 0; y < h; ++y) {
            uint8_t* row = frame->data[plane] + y * frame->linesize[plane];
            // The padding past the picture holds what no plane should take.
            for (int x = w; x < frame->linesize[plane]; ++x)
                row[x] = 0xEE;
            for (int x = 0; x < w; ++x)
                row[x] = uint8_t(levelAt(plane, x, y));
        }
    }
}

TEST(DecodedCodeValues, PlanesArePackedFromTheDecodersRowsWithTheFramesTags)
{
    struct Case {
        AVPixelFormat format;
        int width, height;
        AVColorSpace space;
        AVColorRange range;
        YCbCrFrame::Matrix matrix;
        bool fullRange;
    };
    // The odd sizes make the chroma round up and leave padding in the rows. SMPTE170M and BT470BG
    // are both expected as bt601, and the YUVJ format counts as full range even though its range
    // tag is unspecified.
    const Case cases[] = {
        {AV_PIX_FMT_YUV420P, 64, 48, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, YCbCrFrame::Matrix::bt709, false},
        {AV_PIX_FMT_YUV420P, 67, 35, AVCOL_SPC_SMPTE170M, AVCOL_RANGE_MPEG, YCbCrFrame::Matrix::bt601, false},
        {AV_PIX_FMT_YUV420P, 1921, 9, AVCOL_SPC_BT709, AVCOL_RANGE_JPEG, YCbCrFrame::Matrix::bt709, true},
        {AV_PIX_FMT_YUVJ420P, 33, 17, AVCOL_SPC_BT470BG, AVCOL_RANGE_UNSPECIFIED, YCbCrFrame::Matrix::bt601, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << int(c.format));
        FramePtr frame = frameOf(c.format, c.width, c.height, c.space, c.range);
        ASSERT_GE(frame->linesize[1], (c.width + 1) / 2);
        fill420(frame.get());
        const auto planes = DecodedCodeValues::PackedPlanes::of(frame.get());
        ASSERT_TRUE(planes);
        ASSERT_FALSE(planes->isNull());
        EXPECT_EQ(planes->width, c.width);
        EXPECT_EQ(planes->height, c.height);
        EXPECT_EQ(planes->chromaWidth(), (c.width + 1) / 2);
        EXPECT_EQ(planes->chromaHeight(), (c.height + 1) / 2);
        EXPECT_EQ(planes->matrix, c.matrix);
        EXPECT_EQ(planes->fullRange, c.fullRange);
        // Packed rows follow each other with no gap, so a sample lies at y * w + x, with w the
        // plane's own width rather than the frame's linesize. Had the padding been copied too, the
        // rows after the first would be read from the wrong place.
        const quint8* const of[3] = {planes->luma, planes->cb, planes->cr};
        // Mismatches are counted and checked once per case, so a bad plane gives one failure
        // rather than thousands.
        int wrong = 0;
        for (int plane = 0; plane < 3; ++plane) {
            const int w = plane ? planes->chromaWidth() : planes->width;
            const int h = plane ? planes->chromaHeight() : planes->height;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    wrong += of[plane][y * w + x] != levelAt(plane, x, y);
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(DecodedCodeValues, OtherLayoutsAndTransfersFileNone)
{
    struct Case {
        const char* what;
        AVPixelFormat format;
        AVColorTransferCharacteristic transfer;
    };
    // Each case departs from an accepted frame in its pixel format or its transfer, not both;
    // size, matrix and range stay the same, so the refusal can be put down to that one change.
    const Case cases[] = {
        {"4:2:2", AV_PIX_FMT_YUV422P, AVCOL_TRC_BT709},      {"4:4:4", AV_PIX_FMT_YUV444P, AVCOL_TRC_BT709},
        {"10-bit", AV_PIX_FMT_YUV420P10LE, AVCOL_TRC_BT709}, {"semi-planar", AV_PIX_FMT_NV12, AVCOL_TRC_BT709},
        {"RGB", AV_PIX_FMT_RGB24, AVCOL_TRC_BT709},          {"PQ", AV_PIX_FMT_YUV420P, AVCOL_TRC_SMPTE2084},
        {"HLG", AV_PIX_FMT_YUV420P, AVCOL_TRC_ARIB_STD_B67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePtr frame = frameOf(c.format, 32, 16, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, c.transfer);
        EXPECT_FALSE(DecodedCodeValues::PackedPlanes::of(frame.get()));
    }
    EXPECT_FALSE(DecodedCodeValues::PackedPlanes::of(nullptr));
    // Format and size are filled in but av_frame_get_buffer is not called, so the plane pointers
    // are still null.
    FramePtr empty(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    empty->format = AV_PIX_FMT_YUV420P;
    empty->width = 32;
    empty->height = 16;
    EXPECT_FALSE(DecodedCodeValues::PackedPlanes::of(empty.get())) << "no buffers";
}

} // namespace
} // namespace oryn
