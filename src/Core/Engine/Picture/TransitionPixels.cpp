#include "Core/Engine/Picture/TransitionPixels.h"

#include "Core/Engine/Picture/WorkingFrame.h"
#include "Platform/Foundation/WorkPools.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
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

// Four 16-bit samples (a pixel's channels, or four of a row), their box sums, and
// those as doubles for the division.
typedef quint16 Samples4 __attribute__((vector_size(8)));
typedef quint32 Sums4 __attribute__((vector_size(16)));
typedef qint32 Quotients4 __attribute__((vector_size(16)));
typedef double Means4 __attribute__((vector_size(32)));

Sums4 load4(const quint16* p)
{
    Samples4 s;
    std::memcpy(&s, p, sizeof s);
    return __builtin_convertvector(s, Sums4);
}

// The rounded mean of a box's sums, `(sum + window / 2) / window`, by a multiply
// with the window's inverse made a little larger: every sum of a box of 16-bit
// samples is below 2^31, so the product lies above the true quotient by less than
// 2^-28, while a quotient that is not whole lies at least 1/window below the next
// whole one: truncating it gives the exact quotient.
class BoxMean {
public:
    explicit BoxMean(int window)
        : m_half(quint32(window / 2))
        , m_inverse(1.0 / double(window) * (1.0 + 0x1p-45))
    {
    }
    void store(Sums4 sums, quint16* to) const
    {
        const Means4 means = __builtin_convertvector(Quotients4(sums + m_half), Means4) * m_inverse;
        const Samples4 out = __builtin_convertvector(__builtin_convertvector(means, Quotients4), Samples4);
        std::memcpy(to, &out, sizeof out);
    }

private:
    quint32 m_half;
    double m_inverse;
};

// One box pass of `r` pixels along a row of `n` pixels of four channels; edges repeat.
void boxRow(const quint16* in, quint16* out, int n, int r, const BoxMean& mean)
{
    if (n <= 0)
        return;
    Sums4 acc = {0, 0, 0, 0};
    for (int i = -r; i <= r; ++i)
        acc += load4(in + size_t(std::clamp(i, 0, n - 1)) * 4);
    for (int i = 0; i < n; ++i) {
        mean.store(acc, out + size_t(i) * 4);
        acc += load4(in + size_t(std::min(i + r + 1, n - 1)) * 4);
        acc -= load4(in + size_t(std::max(i - r, 0)) * 4);
    }
}

// One box pass of `r` rows down `width` samples (a multiple of four) of `h` rows
// (row y of the input at `in(y)`, of the output at `out(y)`); edges repeat. `acc`
// holds `width / 4` sums of four.
template <class In, class Out>
void boxColumns(In&& in, Out&& out, int h, int width, int r, const BoxMean& mean, Sums4* acc)
{
    const int groups = width / 4;
    std::fill_n(acc, groups, Sums4{0, 0, 0, 0});
    for (int i = -r; i <= r; ++i) {
        const quint16* p = in(std::clamp(i, 0, h - 1));
        for (int g = 0; g < groups; ++g)
            acc[g] += load4(p + size_t(g) * 4);
    }
    for (int y = 0; y < h; ++y) {
        const quint16* add = in(std::min(y + r + 1, h - 1));
        const quint16* drop = in(std::max(y - r, 0));
        quint16* o = out(y);
        for (int g = 0; g < groups; ++g) {
            mean.store(acc[g], o + size_t(g) * 4);
            acc[g] += load4(add + size_t(g) * 4);
            acc[g] -= load4(drop + size_t(g) * 4);
        }
    }
}

// Rows of a picture in bands, one per run of the compute pool.
constexpr int kBandRows = 32;
// Columns of a picture in bands for the passes down it (a band's samples of all
// rows stay in the cache between its three passes).
constexpr int kBandColumns = 64;

// A picture's rows for the bands that share it out: its pixels are reached
// before the bands start (QImage's non-const access is for one thread).
struct Rows {
    uchar* bits;
    qsizetype bytesPerLine;
    quint16* operator()(int y) const { return reinterpret_cast<quint16*>(bits + qsizetype(y) * bytesPerLine); }
};

// Samples for a band's passes, not cleared: every one is written before it is read.
std::unique_ptr<quint16[]> scratch(size_t samples)
{
    return std::make_unique_for_overwrite<quint16[]>(samples);
}

// `a` mixed with `b` by the fixed-point weight `k` of `b` (of 65536), `samples` long.
void mixRow(const quint16* pa, const quint16* pb, quint16* po, int samples, qint64 k)
{
    for (int i = 0; i < samples; ++i) {
        const qint64 d = qint64(pb[i]) - qint64(pa[i]);
        po[i] = quint16(qint64(pa[i]) + ((d * k + 32768) >> 16));
    }
}

// Three box passes of `r` along every row of `to`'s size, into `to`; row y of the
// input is `rowOf(y, spare)`, which may write it into `spare` (a row's samples).
template <class RowOf>
void boxesAlongX(RowOf&& rowOf, QImage& to, int r)
{
    const int w = to.width(), h = to.height();
    const BoxMean mean(2 * r + 1);
    const Rows out{to.bits(), to.bytesPerLine()};
    WorkPools::shareRuns((h + kBandRows - 1) / kBandRows, [&](int band) {
        const size_t samples = size_t(w) * 4;
        const auto one = scratch(samples), two = scratch(samples), spare = scratch(samples);
        for (int y = band * kBandRows; y < std::min(h, (band + 1) * kBandRows); ++y) {
            boxRow(rowOf(y, spare.get()), one.get(), w, r, mean);
            boxRow(one.get(), two.get(), w, r, mean);
            boxRow(two.get(), out(y), w, r, mean);
        }
    });
}

// Three box passes of `r` along every row of `from`, into `to` (the same size).
void boxesAlongX(const QImage& from, QImage& to, int r)
{
    boxesAlongX([&](int y, quint16*) { return row(from, y); }, to, r);
}

// Three box passes of `r` down every column of `image`, in place.
void boxesAlongY(QImage& image, int r)
{
    const int w = image.width(), h = image.height();
    const BoxMean mean(2 * r + 1);
    const Rows rows{image.bits(), image.bytesPerLine()};
    WorkPools::shareRuns((w + kBandColumns - 1) / kBandColumns, [&](int band) {
        const int x0 = band * kBandColumns;
        const int samples = std::min(kBandColumns, w - x0) * 4;
        const auto one = scratch(size_t(samples) * size_t(h)), two = scratch(size_t(samples) * size_t(h));
        std::vector<Sums4> acc(static_cast<size_t>(samples / 4));
        const auto inImage = [&](int y) -> const quint16* { return rows(y) + size_t(x0) * 4; };
        const auto outImage = [&](int y) { return rows(y) + size_t(x0) * 4; };
        const auto at = [samples](const std::unique_ptr<quint16[]>& buffer) {
            return [data = buffer.get(), samples](int y) { return data + size_t(y) * size_t(samples); };
        };
        boxColumns(inImage, at(one), h, samples, r, mean, acc.data());
        boxColumns(at(one), at(two), h, samples, r, mean, acc.data());
        boxColumns(at(two), outImage, h, samples, r, mean, acc.data());
    });
}

/// The widest box a pass takes: sums of 16-bit samples stay below 2^31.
constexpr int kLongestBoxRadius = 16383;

// Three box passes of radius r spread like a Gaussian of sigma ≈ r / √(4/3)…
int boxRadius(double radius, int extent)
{
    if (!std::isfinite(radius) || radius < 0.5)
        return 0;
    return std::min({int(std::lround(std::min(radius, 1e6) / 1.5)), std::max(1, extent / 2), kLongestBoxRadius});
}

// The weight of `b` in a mix, in 65536ths, as mix() and masked() round it.
qint64 mixWeight(double t)
{
    return qint64(std::lround(std::clamp(float(t), 0.0f, 1.0f) * 65536.0f));
}

} // namespace

QImage working(const QImage& picture, QSize size)
{
    if (picture.isNull())
        return filled(size, Qt::black);
    const QImage w = WorkingFrame::fromPicture(picture);
    return w.size() == size ? w : w.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage filled(QSize size, const QColor& colour)
{
    QImage out(size, WorkingFrame::kFormat);
    QColor c = colour;
    c.setAlpha(255);
    out.fill(c);
    return out;
}

QImage masked(const QImage& a, const QImage& b, const std::function<void(int y, float* weights)>& weightsOf)
{
    QImage out(a.size(), WorkingFrame::kFormat);
    std::vector<float> weights(size_t(a.width()));
    for (int y = 0; y < a.height(); ++y) {
        std::fill(weights.begin(), weights.end(), 0.0f);
        weightsOf(y, weights.data());
        const quint16* pa = row(a, y);
        const quint16* pb = row(b, y);
        quint16* po = row(out, y);
        for (int x = 0; x < a.width(); ++x) {
            const float m = std::isfinite(weights[size_t(x)]) ? std::clamp(weights[size_t(x)], 0.0f, 1.0f) : 0.0f;
            const qint64 k = qint64(std::lround(m * 65536.0f));
            for (int c = 0; c < 4; ++c) {
                const size_t i = size_t(x) * 4 + size_t(c);
                const qint64 d = qint64(pb[i]) - qint64(pa[i]);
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
        for (int x = 0; x < mask.width(); ++x)
            weights[x] = float(m[x]) / 255.0f;
    });
}

QImage mix(const QImage& a, const QImage& b, double weightOfB)
{
    const double t = std::isfinite(weightOfB) ? std::clamp(weightOfB, 0.0, 1.0) : 0.0;
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    // As masked() mixes with this weight everywhere, in bands of rows.
    const qint64 k = mixWeight(t);
    QImage out(a.size(), WorkingFrame::kFormat);
    const Rows rows{out.bits(), out.bytesPerLine()};
    const int h = a.height(), samples = a.width() * 4;
    WorkPools::shareRuns((h + kBandRows - 1) / kBandRows, [&](int band) {
        for (int y = band * kBandRows; y < std::min(h, (band + 1) * kBandRows); ++y)
            mixRow(row(a, y), row(b, y), rows(y), samples, k);
    });
    return out;
}

QImage blurredMix(const QImage& a, const QImage& b, double weightOfB, double radius)
{
    const double t = std::isfinite(weightOfB) ? std::clamp(weightOfB, 0.0, 1.0) : 0.0;
    const int r = boxRadius(radius, std::min(a.width(), a.height()));
    if (r == 0 || t <= 0 || t >= 1 || a.size() != b.size())
        return blur(mix(a, b, weightOfB), radius);
    const qint64 k = mixWeight(t);
    const int samples = a.width() * 4;
    QImage out(a.size(), WorkingFrame::kFormat);
    boxesAlongX(
        [&](int y, quint16* spare) {
            mixRow(row(a, y), row(b, y), spare, samples, k);
            return static_cast<const quint16*>(spare);
        },
        out, r);
    boxesAlongY(out, r);
    return out;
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
    const int r = boxRadius(radius, std::min(picture.width(), picture.height()));
    if (r == 0)
        return picture;
    QImage out(picture.size(), picture.format());
    boxesAlongX(picture, out, r);
    boxesAlongY(out, r);
    return out;
}

QImage blurAlongX(const QImage& picture, double radius)
{
    const int r = boxRadius(radius, picture.width());
    if (r == 0)
        return picture;
    QImage out(picture.size(), picture.format());
    boxesAlongX(picture, out, r);
    return out;
}

QImage averaged(const QImage& picture, const QList<QTransform>& transforms)
{
    if (transforms.isEmpty())
        return picture;
    std::vector<quint32> acc(size_t(picture.width()) * size_t(picture.height()) * 4, 0);
    for (const QTransform& t : transforms) {
        QImage layer = picture.copy(); // edges keep the picture under them
        {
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
    t.translate(cx, cy);
    t.rotate(std::isfinite(degrees) ? degrees : 0.0);
    t.scale(s, s);
    t.translate(-cx, -cy);
    return t;
}

} // namespace oryn::TransitionPixels
