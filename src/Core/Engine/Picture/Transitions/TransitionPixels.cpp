/*
 * Blends, blurs, shifts and composites frames for the transitions, mostly by direct work on rows
 * of four 16-bit channels a pixel. working() and filled() bring pictures into the working format;
 * the row loops take that layout for granted, and where two frames are read, the first gives the
 * size and the second must match it. mix() and maskedBy() both reduce to masked(), which does the
 * fixed-point blend. No state is kept between calls and the inputs are never written, though an
 * input may be returned as it is when there is nothing to do.
 */
#include "Core/Engine/Picture/Transitions/TransitionPixels.h"

#include "Core/Engine/Picture/WorkingFrame.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn::TransitionPixels {

namespace {

quint16* row(QImage& image, int y)
{
    return reinterpret_cast<quint16*>(image.scanLine(y));
}

const quint16* row(const QImage& image, int y)
{
    return reinterpret_cast<const quint16*>(image.constScanLine(y));
}

// One box pass of `r` pixels along a line of `n` samples `stride` apart, four
// channels each; edges repeat.
void boxLine(const quint16* in, quint16* out, int n, int stride, int r)
{
    // A running sum gives each output in constant time whatever the radius. With r = 1 the samples
    // 0, 0, 90 become 0, 30, 60, the last one counting 90 twice because the edge repeats. `in` and
    // `out` must be different buffers, since the sum still reads samples behind the one being
    // written.
    if (n <= 0)
        return;
    const int window = 2 * r + 1;
    for (int c = 0; c < 4; ++c) {
        const auto at = [&](int i) {
            return quint32(in[size_t(std::clamp(i, 0, n - 1)) * size_t(stride) + size_t(c)]);
        };
        quint64 acc = 0;
        for (int i = -r; i <= r; ++i)
            acc += at(i);
        for (int i = 0; i < n; ++i) {
            out[size_t(i) * size_t(stride) + size_t(c)] = quint16((acc + quint64(window / 2)) / quint64(window));
            // Slides the window on by one: the sample entering on the right is added, the one
            // leaving on the left dropped.
            acc += at(i + r + 1);
            acc -= at(i - r);
        }
    }
}

// Rewrites the image in place, so callers pass their own copy.
void boxesAlongX(QImage& image, int r)
{
    std::vector<quint16> line(size_t(image.width()) * 4);
    for (int y = 0; y < image.height(); ++y) {
        quint16* p = row(image, y);
        for (int pass = 0; pass < 3; ++pass) {
            boxLine(p, line.data(), image.width(), 4, r);
            std::copy(line.begin(), line.end(), p);
        }
    }
}

void boxesAlongY(QImage& image, int r)
{
    const int h = image.height();
    std::vector<quint16> column(size_t(h) * 4), blurred(size_t(h) * 4);
    for (int x = 0; x < image.width(); ++x) {
        // Gathers the column into contiguous memory, so the passes run with a stride of 4 instead
        // of jumping a whole row per sample.
        for (int y = 0; y < h; ++y)
            std::copy_n(row(image, y) + size_t(x) * 4, 4, column.begin() + y * 4);
        for (int pass = 0; pass < 3; ++pass) {
            boxLine(column.data(), blurred.data(), h, 4, r);
            // After the swap `column` holds the newest result, both as input to the next pass and
            // for the copy back.
            column.swap(blurred);
        }
        for (int y = 0; y < h; ++y)
            std::copy_n(column.begin() + y * 4, 4, row(image, y) + size_t(x) * 4);
    }
}

// Three box passes of radius r spread like a Gaussian of sigma ≈ r / √(4/3)…
int boxRadius(double radius, int extent)
{
    // Zero tells the callers to return the picture unblurred; radii from 0.5 up to 0.75 also round
    // to zero below.
    if (!std::isfinite(radius) || radius < 0.5)
        return 0;
    // A radius of 12 gives boxes of 8 pixels a side, but never more than half the extent: at an
    // extent of 10 it stops at 5.
    return std::min(int(std::lround(radius / 1.5)), std::max(1, extent / 2));
}

} // namespace

QImage working(const QImage& picture, QSize size)
{
    // A missing picture becomes an opaque black frame, so the result still has the size asked for.
    if (picture.isNull())
        return filled(size, Qt::black);
    const QImage w = WorkingFrame::fromPicture(picture);
    return w.size() == size ? w : w.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage filled(QSize size, const QColor& colour)
{
    QImage out(size, WorkingFrame::kFormat);
    QColor c = colour;
    // Drops any transparency in the colour; the frame is always opaque.
    c.setAlpha(255);
    out.fill(c);
    return out;
}

QImage masked(const QImage& a, const QImage& b, const std::function<void(int y, float* weights)>& weightsOf)
{
    QImage out(a.size(), WorkingFrame::kFormat);
    std::vector<float> weights(size_t(a.width()));
    for (int y = 0; y < a.height(); ++y) {
        // Cleared for each row, so `weightsOf` need only write the pixels where `b` shows.
        std::fill(weights.begin(), weights.end(), 0.0f);
        weightsOf(y, weights.data());
        const quint16* pa = row(a, y);
        const quint16* pb = row(b, y);
        quint16* po = row(out, y);
        for (int x = 0; x < a.width(); ++x) {
            // A weight that is not finite counts as 0 and shows `a`.
            const float m = std::isfinite(weights[size_t(x)]) ? std::clamp(weights[size_t(x)], 0.0f, 1.0f) : 0.0f;
            const qint64 k = qint64(std::lround(m * 65536.0f));
            for (int c = 0; c < 4; ++c) {
                const size_t i = size_t(x) * 4 + size_t(c);
                const qint64 d = qint64(pb[i]) - qint64(pa[i]);
                // Weights are in 65536ths and the 32768 rounds. From 1000 to 3000 at weight 0.25,
                // k is 16384 and the result 1500. Weights 0 and 1 give exactly `a` and `b`, so a
                // finished mask leaves no rounding error.
                po[i] = quint16(qint64(pa[i]) + ((d * k + 32768) >> 16));
            }
        }
    }
    return out;
}

QImage maskedBy(const QImage& a, const QImage& b, const QImage& alphaMask)
{
    const QImage mask =
        alphaMask.format() == QImage::Format_Alpha8 ? alphaMask : alphaMask.convertToFormat(QImage::Format_Alpha8);
    return masked(a, b, [&](int y, float* weights) {
        const uchar* m = mask.constScanLine(y);
        // Writes mask.width() weights into a buffer of a.width(), so the mask must have the size
        // of the frames.
        for (int x = 0; x < mask.width(); ++x)
            weights[x] = float(m[x]) / 255.0f;
    });
}

QImage mix(const QImage& a, const QImage& b, double weightOfB)
{
    const double t = std::isfinite(weightOfB) ? std::clamp(weightOfB, 0.0, 1.0) : 0.0;
    // At either end the frame itself is returned, without a pass over the pixels.
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    return masked(a, b, [&](int, float* weights) { std::fill_n(weights, a.width(), float(t)); });
}

QImage sum(const QImage& a, double wa, const QImage& b, double wb)
{
    QImage out(a.size(), WorkingFrame::kFormat);
    const qint64 ka = qint64(std::lround(std::clamp(wa, 0.0, 1.0) * 65536));
    const qint64 kb = qint64(std::lround(std::clamp(wb, 0.0, 1.0) * 65536));
    for (int y = 0; y < a.height(); ++y) {
        const quint16* pa = row(a, y);
        const quint16* pb = row(b, y);
        quint16* po = row(out, y);
        // The weights are independent and may total more than 1, so the sum is capped: 40000 and
        // 50000 at full weight give 65535, not a wrapped value. Alpha is weighted like the
        // colours.
        for (int i = 0; i < a.width() * 4; ++i)
            po[i] = quint16(std::min<qint64>(65535, (qint64(pa[i]) * ka + qint64(pb[i]) * kb + 32768) >> 16));
    }
    return out;
}

QImage over(const QImage& base, const QImage& picture, const QTransform& transform, double opacity)
{
    QImage out = base.copy();
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 0.0);
    painter.setTransform(transform);
    painter.drawImage(QPointF(0, 0), picture);
    return out;
}

QImage blur(const QImage& picture, double radius)
{
    // The shorter side limits the radius, as the same boxes run along both axes.
    const int r = boxRadius(radius, std::min(picture.width(), picture.height()));
    if (r == 0)
        return picture;
    QImage out = picture.copy();
    boxesAlongX(out, r);
    boxesAlongY(out, r);
    return out;
}

QImage blurAlongX(const QImage& picture, double radius)
{
    const int r = boxRadius(radius, picture.width());
    if (r == 0)
        return picture;
    QImage out = picture.copy();
    boxesAlongX(out, r);
    return out;
}

QImage averaged(const QImage& picture, const QList<QTransform>& transforms)
{
    if (transforms.isEmpty())
        return picture;
    // 32 bits hold the sum of more than 65,000 layers at full value.
    std::vector<quint32> acc(size_t(picture.width()) * size_t(picture.height()) * 4, 0);
    for (const QTransform& t : transforms) {
        QImage layer = picture.copy(); // edges keep the picture under them
        {
            // The inner scope ends the painter before the layer's pixels are read.
            QPainter painter(&layer);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setTransform(t);
            painter.drawImage(QPointF(0, 0), picture);
        }
        for (int y = 0; y < picture.height(); ++y) {
            const quint16* p = row(std::as_const(layer), y);
            quint32* a = acc.data() + size_t(y) * size_t(picture.width()) * 4;
            for (int i = 0; i < picture.width() * 4; ++i)
                a[i] += p[i];
        }
    }
    QImage out(picture.size(), WorkingFrame::kFormat);
    const auto n = quint32(transforms.size());
    for (int y = 0; y < picture.height(); ++y) {
        quint16* p = row(out, y);
        const quint32* a = acc.data() + size_t(y) * size_t(picture.width()) * 4;
        // Adding n / 2 rounds to nearest: a sum of 101 over 3 layers gives 34.
        for (int i = 0; i < picture.width() * 4; ++i)
            p[i] = quint16((a[i] + n / 2) / n);
    }
    return out;
}

QImage channelsShifted(const QImage& picture, int red, int blue)
{
    QImage out = picture.copy();
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const quint16* in = row(picture, y);
        quint16* p = row(out, y);
        for (int x = 0; x < w; ++x) {
            // Positive shifts move a channel right: with red = 4, pixel 10 takes its red from
            // pixel 6, and the left edge repeats. Green and alpha stay as copied.
            p[size_t(x) * 4 + 0] = in[size_t(std::clamp(x - red, 0, w - 1)) * 4 + 0];
            p[size_t(x) * 4 + 2] = in[size_t(std::clamp(x - blue, 0, w - 1)) * 4 + 2];
        }
    }
    return out;
}

QImage slicesShifted(const QImage& picture, int bands, const std::function<int(int slice)>& offsetOf)
{
    QImage out = picture.copy();
    const int w = picture.width();
    bands = std::max(1, bands);
    for (int y = 0; y < picture.height(); ++y) {
        // With 10 bands on 1080 rows, row 108 starts slice 1. `offsetOf` is asked once per row, so
        // it must answer the same for a slice each time or the slice tears.
        const int shift = offsetOf(std::min(bands - 1, y * bands / std::max(1, picture.height())));
        if (shift == 0)
            continue;
        const quint16* in = row(picture, y);
        quint16* p = row(out, y);
        for (int x = 0; x < w; ++x)
            std::copy_n(in + size_t(std::clamp(x - shift, 0, w - 1)) * 4, 4, p + size_t(x) * 4);
    }
    return out;
}

QTransform aboutCentre(QSize size, double s, double degrees)
{
    const double cx = size.width() / 2.0, cy = size.height() / 2.0;
    QTransform t;
    // QTransform applies the last call first: a point is moved so the centre is the origin,
    // scaled, turned and moved back. At scale 2 on 100 × 50 the corner (0, 0) lands on (-50, -25).
    t.translate(cx, cy);
    t.rotate(std::isfinite(degrees) ? degrees : 0.0);
    t.scale(s, s);
    t.translate(-cx, -cy);
    return t;
}

} // namespace oryn::TransitionPixels
