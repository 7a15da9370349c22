#include "Platform/Media/VideoPicture.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace oryn {

VideoPicture::VideoPicture(QImage image)
    : m_image(std::move(image))
{
}

bool VideoPicture::isEncoderReady(const AVFrame* frame)
{
    if (!frame || frame->format != AV_PIX_FMT_YUV420P || frame->width <= 0 || frame->height <= 0)
        return false;
    if (frame->color_range == AVCOL_RANGE_JPEG)
        return false;
    // Untagged pictures are read as BT.709 from HD up, as the RGB conversion does.
    return frame->colorspace == AVCOL_SPC_BT709 || (frame->colorspace == AVCOL_SPC_UNSPECIFIED && frame->height >= 720);
}

VideoPicture VideoPicture::fromDecodedFrame(const AVFrame* frame)
{
    VideoPicture picture;
    if (!isEncoderReady(frame))
        return picture;
    // Only the planes travel on: no timestamps, picture type or side data, which an
    // encoder would otherwise take as instructions (a decoded I picture forces a key frame).
    AVFrame* copy = av_frame_alloc();
    if (!copy)
        return picture;
    copy->format = frame->format;
    copy->width = frame->width;
    copy->height = frame->height;
    copy->color_range = AVCOL_RANGE_MPEG;
    copy->colorspace = AVCOL_SPC_BT709;
    copy->color_primaries = AVCOL_PRI_BT709;
    copy->color_trc = AVCOL_TRC_BT709;
    copy->sample_aspect_ratio = AVRational{1, 1};
    for (int i = 0; i < AV_NUM_DATA_POINTERS; ++i) {
        copy->data[i] = frame->data[i];
        copy->linesize[i] = frame->linesize[i];
        if (frame->buf[i]) {
            copy->buf[i] = av_buffer_ref(frame->buf[i]);
            if (!copy->buf[i]) {
                av_frame_free(&copy);
                return picture;
            }
        }
    }
    if (!copy->buf[0]) {
        // Pixels the decoder does not share by reference cannot outlive the call.
        av_frame_free(&copy);
        return picture;
    }
    picture.m_frame = std::shared_ptr<AVFrame>(copy, [](AVFrame* f) { av_frame_free(&f); });
    return picture;
}

bool VideoPicture::isNull() const
{
    return !m_frame && m_image.isNull();
}

QSize VideoPicture::size() const
{
    return m_frame ? QSize(m_frame->width, m_frame->height) : m_image.size();
}

} // namespace oryn
