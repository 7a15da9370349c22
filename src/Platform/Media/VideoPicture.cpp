#include "Platform/Media/VideoPicture.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <array>
#include <cmath>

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
    // HDR light is tone-mapped on its way to an SDR encoder.
    if (frame->color_trc == AVCOL_TRC_SMPTE2084 || frame->color_trc == AVCOL_TRC_ARIB_STD_B67)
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

VideoPicture VideoPicture::withOverlay(const QImage& overlay, const QRect& part) const
{
    if (!m_frame)
        return {};
    const bool wide = overlay.format() == QImage::Format_RGBA64_Premultiplied;
    if (!wide && overlay.format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    // Where the overlay's top-left lies in the frame.
    QPoint origin;
    if (overlay.size() == size())
        origin = QPoint(0, 0);
    else if (overlay.size() == part.size())
        origin = part.topLeft();
    else
        return {};
    AVFrame* copy = av_frame_alloc();
    if (!copy)
        return {};
    copy->format = m_frame->format;
    copy->width = m_frame->width;
    copy->height = m_frame->height;
    copy->color_range = m_frame->color_range;
    copy->colorspace = m_frame->colorspace;
    copy->color_primaries = m_frame->color_primaries;
    copy->color_trc = m_frame->color_trc;
    copy->sample_aspect_ratio = m_frame->sample_aspect_ratio;
    if (av_frame_get_buffer(copy, 0) < 0 || av_frame_copy(copy, m_frame.get()) < 0) {
        av_frame_free(&copy);
        return {};
    }
    VideoPicture out;
    out.m_frame = std::shared_ptr<AVFrame>(copy, [](AVFrame* f) { av_frame_free(&f); });
    // Whole chroma blocks, inside the frame and the overlay.
    const QRect inside = part.intersected(QRect(origin, overlay.size()));
    if (inside.isEmpty())
        return out;
    const int x0 = std::max(0, inside.left() & ~1), y0 = std::max(0, inside.top() & ~1);
    const int x1 = std::min(copy->width & ~1, (inside.right() + 2) & ~1);
    const int y1 = std::min(copy->height & ~1, (inside.bottom() + 2) & ~1);
    // One pixel of the overlay at frame position (x, y) as premultiplied 16-bit
    // components (8-bit ones widened as the RGB path widens them); transparent
    // outside the overlay.
    const QRect bounds(origin, overlay.size());
    const auto pixelAt = [&](int x, int y, std::array<double, 4>& px) {
        if (!bounds.contains(x, y)) {
            px = {0, 0, 0, 0};
            return;
        }
        const int ox = x - origin.x(), oy = y - origin.y();
        if (wide) {
            const quint16* p = reinterpret_cast<const quint16*>(overlay.constScanLine(oy)) + 4 * ox;
            px = {double(p[0]), double(p[1]), double(p[2]), double(p[3])};
        } else {
            const QRgb p = reinterpret_cast<const QRgb*>(overlay.constScanLine(oy))[ox];
            px = {qRed(p) * 257.0, qGreen(p) * 257.0, qBlue(p) * 257.0, qAlpha(p) * 257.0};
        }
    };
    // BT.709 on video range: 0…1 luma on 16…235, ±0.5 chroma on 16…240 (as the RGB
    // conversion to the encoder's format).
    constexpr double kr = 0.2126, kb = 0.0722, kg = 1.0 - kr - kb;
    constexpr double ls = 219.0 / 65535.0, cs = 224.0 / 65535.0;
    const auto clamp8 = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    std::array<double, 4> px{};
    for (int y = y0; y < y1; y += 2) {
        uint8_t* lumaRows[2] = {copy->data[0] + qsizetype(y) * copy->linesize[0],
                                copy->data[0] + qsizetype(y + 1) * copy->linesize[0]};
        uint8_t* cb = copy->data[1] + qsizetype(y / 2) * copy->linesize[1];
        uint8_t* cr = copy->data[2] + qsizetype(y / 2) * copy->linesize[2];
        for (int x = x0; x < x1; x += 2) {
            double a4 = 0, r4 = 0, g4 = 0, b4 = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    pixelAt(x + dx, y + dy, px);
                    const double a = px[3] / 65535.0;
                    if (a <= 0)
                        continue;
                    const double luma = 16.0 * a + ls * (kr * px[0] + kg * px[1] + kb * px[2]);
                    uint8_t& yv = lumaRows[dy][x + dx];
                    yv = clamp8(yv * (1 - a) + luma);
                    a4 += a;
                    r4 += px[0];
                    g4 += px[1];
                    b4 += px[2];
                }
            if (a4 <= 0)
                continue;
            const double a = a4 / 4, r = r4 / 4, g = g4 / 4, b = b4 / 4;
            const double cbT = 128.0 * a + cs * (-kr / (2 * (1 - kb)) * r - kg / (2 * (1 - kb)) * g + 0.5 * b);
            const double crT = 128.0 * a + cs * (0.5 * r - kg / (2 * (1 - kr)) * g - kb / (2 * (1 - kr)) * b);
            cb[x / 2] = clamp8(cb[x / 2] * (1 - a) + cbT);
            cr[x / 2] = clamp8(cr[x / 2] * (1 - a) + crT);
        }
    }
    return out;
}

VideoPicture VideoPicture::withImage(QImage image) const
{
    if (!m_frame || image.size() != size())
        return *this;
    VideoPicture both = *this;
    both.m_image = std::move(image);
    return both;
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
