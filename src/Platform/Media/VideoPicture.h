#pragma once

#include <QImage>
#include <QSize>

#include <memory>

struct AVFrame;

namespace oryn {

/// One picture on its way from the compositor to an encoder: an RGB image, or a
/// decoded frame kept as it came from the decoder.
///
/// A decoded frame is only ever 8-bit 4:2:0 video-range BT.709 — what the movie
/// encoder writes — so a picture that reaches the output untouched (a cut with
/// nothing drawn over it) is encoded without a round trip through RGB. Copies
/// share the pixels.
class VideoPicture {
public:
    VideoPicture() = default;
    explicit VideoPicture(QImage image);
    /// A new reference to `frame`'s pixels (not copied); only its picture is kept.
    static VideoPicture fromDecodedFrame(const AVFrame* frame);

    /// True when `frame` is 8-bit 4:2:0 video-range BT.709 (untagged HD counts as
    /// BT.709), the one kind of decoded frame a picture may carry.
    static bool isEncoderReady(const AVFrame* frame);

    bool isNull() const;
    QSize size() const;
    bool isDecodedFrame() const { return m_frame != nullptr; }

    /// A decoded frame that carries `image` too (the RGB it was drawn as), for an
    /// encoder or a reader that takes RGB; the picture itself when it is no decoded
    /// frame or `image` is of another size.
    VideoPicture withImage(QImage image) const;

    /// The RGB image; null for a decoded frame, unless one was given it (`withImage`).
    const QImage& image() const { return m_image; }
    /// The decoded frame; null for an image.
    const AVFrame* decodedFrame() const { return m_frame.get(); }

    /// A decoded frame with `overlay` drawn over it within `part`, blended in
    /// video-range BT.709 as the RGB path would blend and convert it; the frame's
    /// own pixels are not changed (the result has its own). `overlay` is
    /// premultiplied (RGBA64 or ARGB32) and either of the frame's size or of
    /// `part`'s, lying at its top-left (a caption's own small picture). Null when
    /// that fails or this is no decoded frame.
    VideoPicture withOverlay(const QImage& overlay, const QRect& part) const;

private:
    QImage m_image;
    std::shared_ptr<AVFrame> m_frame;
};

} // namespace oryn
