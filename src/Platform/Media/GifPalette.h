#pragma once

#include <QImage>
#include <QList>

#include <cstdint>
#include <vector>

namespace oryn {

/// The colours an animated GIF shows a stretch of pictures with, and the mapping of
/// each picture onto them.
///
/// The palette is a median cut over every pixel of the stretch: colours are counted
/// at 6 bits a channel (each cell keeps the exact mean of the pixels that fell in
/// it), then the box with the largest squared error is split at the weighted median
/// of its widest channel until there are as many boxes as colours asked for; each
/// palette entry is the mean of the pixels in its box. A stretch with fewer distinct
/// colours than that gets exactly its own colours.
///
/// Mapping takes each pixel's nearest palette colour (squared RGB distance, looked
/// up once per 6-bit cell and remembered), optionally dithered: a Bayer 8 × 8 pattern,
/// or Floyd–Steinberg error diffusion.
///
/// Not thread-safe: one palette serves one encoding thread.
class GifPalette {
public:
    static constexpr int kMaxColours = 256;

    enum class Dither { none, ordered, floydSteinberg };

    /// The palette of the pictures (any format; alpha is ignored), with at most
    /// `colours` entries (1…256). No pictures give a palette of black alone.
    static GifPalette build(const QList<QImage>& pictures, int colours = kMaxColours);

    /// Opaque colours, in no particular order.
    const QList<QRgb>& colours() const { return m_colours; }

    /// Writes the palette index of every pixel of `picture` into `out`, one byte a
    /// pixel, rows `stride` bytes apart.
    void map(const QImage& picture, Dither dither, uint8_t* out, int stride) const;

    /// The palette index nearest to a colour.
    int nearest(int red, int green, int blue) const;

private:
    QList<QRgb> m_colours;
    /// Per 6-bit cell: the nearest index, or -1 while not looked up.
    mutable std::vector<int16_t> m_nearest;
};

} // namespace oryn
