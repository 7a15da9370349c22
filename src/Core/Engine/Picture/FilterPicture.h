#pragma once

#include <QImage>

#include <algorithm>
#include <array>
#include <vector>

namespace oryn {

/// A picture as the filter kernels work on it: red, green, blue and alpha as
/// floats from 0 to 1 (straight alpha), row by row. Made from any QImage and
/// turned back into one of the picture's own kind, so a kernel that changes
/// nothing gives back the same 8-bit values.
struct FilterPicture {
    int width = 0;
    int height = 0;
    std::vector<float> pixels; ///< 4 floats a pixel

    FilterPicture() = default;
    FilterPicture(int w, int h)
        : width(std::max(w, 0))
        , height(std::max(h, 0))
        , pixels(size_t(width) * size_t(height) * 4, 0.0f)
    {
    }

    static FilterPicture from(const QImage& image);
    /// As 32-bit RGB (opaque) or ARGB (when `withAlpha`), values rounded.
    QImage toImage(bool withAlpha = false) const;
    /// In the format of `like` (its alpha kept when it has one).
    QImage toImageLike(const QImage& like) const;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    float* at(int x, int y) { return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    const float* at(int x, int y) const { return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    /// The pixel nearest to (x, y) inside the picture (edges repeat).
    const float* clamped(int x, int y) const { return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1)); }
    /// Bilinear sample at pixel-centre coordinates (0, 0 is the first pixel's
    /// centre); outside the picture the edges repeat.
    std::array<float, 4> bilinear(double x, double y) const;
    /// Bilinear sample that gives transparent black outside the picture.
    std::array<float, 4> bilinearOrClear(double x, double y) const;
};

} // namespace oryn
