// The blurs and the mix the transitions draw with run in bands on the compute
// pool: their pictures are the very bytes of the plain one-line-at-a-time passes
// below, whatever the size and radius.
#include "Core/Engine/Picture/TransitionPixels.h"
#include "Core/Engine/Picture/TransitionKernels.h"
#include "Core/Engine/Picture/WorkingFrame.h"

#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn {
namespace {

// The reference: one box pass of `r` along `n` samples `stride` apart, four
// channels each, edges repeated, each mean rounded.
void boxLine(const quint16* in, quint16* out, int n, int stride, int r)
{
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
            acc += at(i + r + 1);
            acc -= at(i - r);
        }
    }
}

quint16* line(QImage& image, int y)
{
    return reinterpret_cast<quint16*>(image.scanLine(y));
}

// Three passes along every row, then (unless `rowsOnly`) three down every column.
QImage referenceBlur(const QImage& picture, int r, bool rowsOnly)
{
    QImage out = picture.copy();
    std::vector<quint16> buffer(size_t(out.width()) * 4);
    for (int y = 0; y < out.height(); ++y) {
        for (int pass = 0; pass < 3; ++pass) {
            boxLine(line(out, y), buffer.data(), out.width(), 4, r);
            std::copy(buffer.begin(), buffer.end(), line(out, y));
        }
    }
    if (rowsOnly)
        return out;
    const int h = out.height();
    std::vector<quint16> column(size_t(h) * 4), blurred(size_t(h) * 4);
    for (int x = 0; x < out.width(); ++x) {
        for (int y = 0; y < h; ++y)
            std::copy_n(line(out, y) + size_t(x) * 4, 4, column.begin() + y * 4);
        for (int pass = 0; pass < 3; ++pass) {
            boxLine(column.data(), blurred.data(), h, 4, r);
            column.swap(blurred);
        }
        for (int y = 0; y < h; ++y)
            std::copy_n(column.begin() + y * 4, 4, line(out, y) + size_t(x) * 4);
    }
    return out;
}

// Noise over the full 16-bit range, premultiplied-alike (no channel above alpha is
// needed by the passes, which treat the four channels alike).
QImage noise(QSize size, quint32 seed)
{
    QImage picture(size, WorkingFrame::kFormat);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        quint16* p = line(picture, y);
        for (int i = 0; i < size.width() * 4; ++i)
            p[i] = quint16(random.bounded(65536));
    }
    return picture;
}

struct BlurCase {
    QSize size;
    double radius;
};

TEST(TransitionPixels, BlursInBandsGiveTheBytesOfThePlainPasses)
{
    // Radii through the box sizes the transitions use, a band's edge (64 columns,
    // 32 rows) and radii as large as the picture allows.
    const BlurCase cases[] = {{{960, 540}, 10.8}, {{200, 97}, 3.0}, {{129, 65}, 1.6},  {{1, 1}, 4.0},
                              {{3, 100}, 30.0},   {{100, 3}, 30.0}, {{64, 32}, 500.0}, {{333, 71}, 48.0}};
    for (const BlurCase& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2 radius %3").arg(c.size.width()).arg(c.size.height()).arg(c.radius).toStdString());
        const QImage picture = noise(c.size, quint32(c.size.width() * 7 + c.size.height()));
        const int both =
            std::min(int(std::lround(c.radius / 1.5)), std::max(1, std::min(c.size.width(), c.size.height()) / 2));
        const int rows = std::min(int(std::lround(c.radius / 1.5)), std::max(1, c.size.width() / 2));
        EXPECT_EQ(TransitionPixels::blur(picture, c.radius), referenceBlur(picture, both, false));
        EXPECT_EQ(TransitionPixels::blurAlongX(picture, c.radius), referenceBlur(picture, rows, true));
    }
    // No radius, or none worth a pass, leaves the picture as it is.
    const QImage picture = noise({50, 40}, 5);
    EXPECT_EQ(TransitionPixels::blur(picture, 0.2), picture);
    EXPECT_EQ(TransitionPixels::blur(picture, std::nan("")), picture);
}

TEST(TransitionPixels, TheBlurredMixIsTheBlurOfTheMixByteForByte)
{
    struct Case {
        QSize size;
        double weight;
        double radius;
    };
    const Case cases[] = {{{960, 540}, 0.37, 10.8}, {{129, 65}, 0.5, 1.6},        {{333, 71}, 0.999, 48.0},
                          {{64, 32}, 0.001, 500.0}, {{50, 40}, 0.0, 6.0},         {{50, 40}, 1.0, 6.0},
                          {{50, 40}, 0.4, 0.2},     {{50, 40}, std::nan(""), 6.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 weight %3 radius %4")
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .arg(c.weight)
                         .arg(c.radius)
                         .toStdString());
        const QImage a = noise(c.size, 11);
        const QImage b = noise(c.size, 12);
        EXPECT_EQ(TransitionPixels::blurredMix(a, b, c.weight, c.radius),
                  TransitionPixels::blur(TransitionPixels::mix(a, b, c.weight), c.radius));
    }
}

TEST(TransitionPixels, AMixByOneWeightIsTheMaskedMixOfThatWeight)
{
    const QImage a = noise({301, 77}, 1);
    const QImage b = noise({301, 77}, 2);
    for (const double weight : {0.001, 0.25, 0.5, 0.7071, 0.999}) {
        SCOPED_TRACE(weight);
        const QImage masked = TransitionPixels::masked(
            a, b, [&](int, float* weights) { std::fill_n(weights, a.width(), float(weight)); });
        EXPECT_EQ(TransitionPixels::mix(a, b, weight), masked);
    }
    EXPECT_EQ(TransitionPixels::mix(a, b, 0), a);
    EXPECT_EQ(TransitionPixels::mix(a, b, 1), b);
}

// The cross blur blurs the mix of its pictures, which the blur's linearity makes
// the mix of their blurs but for the rounding of each pass: under one 8-bit code
// value (257 in 16 bits) anywhere, through the whole transition.
TEST(TransitionPixels, TheCrossBlurIsTheMixOfBothPicturesBlurredWithinACodeValue)
{
    const auto opaque = [](QImage picture) {
        for (int y = 0; y < picture.height(); ++y) {
            quint16* p = line(picture, y);
            for (int x = 0; x < picture.width(); ++x)
                p[x * 4 + 3] = 65535;
        }
        return picture;
    };
    const QImage a = opaque(noise({320, 180}, 3));
    const QImage b = opaque(noise({320, 180}, 4));
    for (const double p : {0.1, 0.3, 0.5, 0.8}) {
        SCOPED_TRACE(p);
        const double radius = 0.02 * a.height() * std::sin(M_PI * p);
        const QImage separate =
            TransitionPixels::mix(TransitionPixels::blur(a, radius), TransitionPixels::blur(b, radius), p);
        const QImage drawn = TransitionKernels::draw(QStringLiteral("cross_blur"), a, b, p);
        ASSERT_EQ(drawn.size(), separate.size());
        int largest = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* s = reinterpret_cast<const quint16*>(separate.constScanLine(y));
            const auto* d = reinterpret_cast<const quint16*>(drawn.constScanLine(y));
            for (int i = 0; i < a.width() * 4; ++i)
                largest = std::max(largest, std::abs(int(s[i]) - int(d[i])));
        }
        EXPECT_LE(largest, 257);
        EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32).size(), a.size());
    }
}

// The page curl as first written: the whole outgoing picture mirrored and mixed
// toward grey for the flap's back, each step a picture of its own.
QImage referencePageCurl(const QImage& a, const QImage& b, double p)
{
    const double w = a.width(), h = a.height();
    const double e = w * (1 - p);
    QImage out = b.copy();
    {
        QPainter painter(&out);
        painter.drawImage(QRectF(0, 0, e, h), a, QRectF(0, 0, e, h));
        QLinearGradient shade(QPointF(e, 0), QPointF(e + 0.04 * w, 0));
        shade.setColorAt(0, QColor(0, 0, 0, 110));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(QRectF(e, 0, 0.04 * w, h), shade);
    }
    const double peeled = w - e;
    if (peeled < 0.5)
        return out;
    const double lift = 0.08 * h * std::sin(M_PI * p);
    QPolygonF flap;
    flap << QPointF(e - 0.9 * peeled, -lift) << QPointF(e, 0) << QPointF(e, h) << QPointF(e - 0.9 * peeled, h + lift);
    QImage back = a.mirrored(true, false);
    back = TransitionPixels::mix(back, TransitionPixels::filled(a.size(), QColor(235, 235, 235)), 0.55);
    const QRectF from(0, 0, peeled, h);
    QPolygonF source;
    source << from.topLeft() << from.topRight() << from.bottomRight() << from.bottomLeft();
    QTransform t;
    if (!QTransform::quadToQuad(source, flap, t))
        return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(t);
    painter.drawImage(from, back, from);
    return out;
}

// The flap's back is made of the columns it shows only: the same bytes.
TEST(TransitionPixels, APageCurlFoldsBackOnlyTheColumnsItShows)
{
    const QImage a = noise({333, 187}, 6);
    const QImage b = noise({333, 187}, 7);
    for (const double p : {0.003, 0.2, 0.5, 0.75, 0.97}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(TransitionKernels::draw(QStringLiteral("page_curl"), a, b, p), referencePageCurl(a, b, p));
    }
}

// Pushes as first written: pixel by pixel, each from whichever picture covers it.
QImage referencePush(const QImage& a, const QImage& b, double p, int ux, int uy)
{
    const int w = a.width(), h = a.height();
    const int extent = ux != 0 ? w : h;
    const int off = extent - int((1.0f - float(p)) * float(extent));
    QImage out(a.size(), a.format());
    for (int y = 0; y < h; ++y) {
        auto* o = reinterpret_cast<quint16*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int sx = x - ux * off, sy = y - uy * off;
            const QImage* from = &a;
            if (sx < 0 || sx >= w || sy < 0 || sy >= h) {
                sx += ux * w;
                sy += uy * h;
                from = &b;
            }
            sx = std::clamp(sx, 0, w - 1);
            sy = std::clamp(sy, 0, h - 1);
            std::copy_n(reinterpret_cast<const quint16*>(from->constScanLine(sy)) + size_t(sx) * 4, 4,
                        o + size_t(x) * 4);
        }
    }
    return out;
}

// Pushes copy whole runs of rows: the same bytes, every way and progress.
TEST(TransitionPixels, PushesMoveBothPicturesByTheSamePixelsAsOneByOne)
{
    const QImage a = noise({161, 91}, 8);
    const QImage b = noise({161, 91}, 9);
    const struct {
        const char* type;
        int ux, uy;
    } pushes[] = {{"push_left", -1, 0}, {"push_right", 1, 0}, {"push_up", 0, -1}, {"push_down", 0, 1}};
    for (const auto& push : pushes) {
        for (const double p : {0.0, 0.013, 0.25, 0.5, 0.77, 1.0}) {
            SCOPED_TRACE(std::string(push.type) + " " + std::to_string(p));
            const QImage drawn = TransitionKernels::draw(QString::fromLatin1(push.type), a, b, p);
            if (p > 0 && p < 1)
                EXPECT_EQ(drawn, referencePush(a, b, p, push.ux, push.uy));
            else
                EXPECT_EQ(drawn, p == 0 ? a : b);
        }
    }
}

} // namespace
} // namespace oryn
