/*
 * Draws the generated pictures from a size and, for the moving ones, a frame number. Noise,
 * caustics, cellular and clouds give a colour function to shaded(), which runs it over the pixels
 * in parallel bands; shapes and grid use QPainter; hdBars fills rectangles of video code values
 * converted by decoded(). The moving textures turn the frame into seconds first, so their speed
 * does not depend on the frame rate. Their patterns are measured against the picture height, which
 * keeps a small preview and a large export alike. Nothing is remembered from one frame to the
 * next.
 */
#include "Core/Engine/Picture/GeneratorTextures.h"

#include "Core/Engine/Picture/SeededNoise.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/WorkPools.h"

#include <QPainter>
#include <QPainterPath>
#include <QRgba64>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace oryn::GeneratorTextures {

namespace {

// Frame 48 at 24 fps gives 2 seconds. Negative frames count as 0 and huge ones stop at 2^40; a
// rate that is not finite or is below 1 counts as 30.
double secondsOf(qint64 frame, double frameRate)
{
    const double fps = std::isfinite(frameRate) && frameRate >= 1 ? frameRate : 30.0;
    return double(std::clamp<qint64>(frame, 0, qint64(1) << 40)) / fps;
}

// Clamps before scaling, so a shade that overshoots 0 to 1 saturates and cannot wrap around in 16
// bits; 0.5 becomes 32768.
quint16 level(float v)
{
    return quint16(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
}

// Fills a picture from `shade(x, y) -> {r, g, b}` (0…1), rows in bands side by side.
template <class Shade>
QImage shaded(QSize size, Shade&& shade)
{
    // The image is null when the size is empty or its memory cannot be had, and then there are no
    // rows to write.
    QImage image(size, WorkingFrame::kFormat);
    if (image.isNull())
        return image;
    const int h = image.height(), w = image.width();
    constexpr int kBand = 32;
    // Rounds up so a partial band at the bottom is drawn: 1080 rows make 34 bands, the last
    // starting at row 1056 with 24 rows.
    const int bands = (h + kBand - 1) / kBand;
    // Bands write separate rows and so need no lock, but shade may run on several threads at once
    // and must not change shared state. The image has a single owner here, so scanLine does not
    // detach into a copy. It is returned straight after, which relies on shareRuns waiting for the
    // bands.
    WorkPools::shareRuns(bands, [&](int band) {
        for (int y = band * kBand; y < std::min(h, (band + 1) * kBand); ++y) {
            auto* px = reinterpret_cast<QRgba64*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const std::array<float, 3> c = shade(x, y);
                px[x] = qRgba64(level(c[0]), level(c[1]), level(c[2]), 65535);
            }
        }
    });
    return image;
}

// Mixes a lattice point and a seed into repeatable bits. The arithmetic is unsigned, so negative
// coordinates and overflow wrap in a defined way. The shifts carry high bits down into the low
// ones, which lattice() keeps.
quint32 hash(qint32 x, qint32 y, quint32 seed)
{
    quint32 h = quint32(x) * 0x8da6b343u ^ quint32(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Uses the low 24 bits, as many as a float holds exactly, to give a value from 0 to 1 with both
// ends possible.
float lattice(qint32 x, qint32 y, quint32 seed)
{
    return float(hash(x, y, seed) & 0xffffff) / float(0xffffff);
}

// Eases t between 0 and 1 with no slope at either end, so neighbouring noise cells join without a
// crease; 0.25 becomes about 0.156.
float smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Value noise at (x, y) in lattice units.
float valueNoise(float x, float y, quint32 seed)
{
    // floor, unlike a plain cast, also rounds negative positions down: -0.25 lies in cell -1 at
    // offset 0.75, so the pattern runs on across zero.
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = qint32(fx), iy = qint32(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    // Bilinear blend of the four corners, multiplied out: with tx and ty both 1 the terms cancel
    // to d.
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

} // namespace

QImage noise(QSize size, qint64 frame, double pixelScale)
{
    // The frame is part of the seed, so the grain changes from frame to frame and drawing one
    // frame again repeats it.
    const SeededNoise grain(EffectTypeName::genNoise.name(), frame);
    // A grain is one project pixel: a smaller picture holds several in a pixel,
    // whose mean strays from grey as much less; a larger one draws each over more.
    const double s = std::isfinite(pixelScale) && pixelScale > 0 ? pixelScale : 1.0;
    // At scale 0.5 the grain's distance from grey is halved and a cell stays one pixel; at scale 2
    // the contrast is full and a cell covers 2 by 2 pixels.
    const float spread = float(std::min(s, 1.0));
    const double cell = std::max(s, 1.0);
    return shaded(size, [&](int x, int y) {
        const float v = 0.5f + (grain.uniform(int(std::floor(x / cell)), int(std::floor(y / cell))) - 0.5f) * spread;
        return std::array<float, 3>{v, v, v};
    });
}

QImage caustics(QSize size, qint64 frame, double frameRate)
{
    const float t = float(secondsOf(frame, frameRate));
    // The picture is 6 pattern units high at any size; the floor of 1 prevents a division by zero.
    const float scale = 6.0f / float(std::max(1, size.height()));
    return shaded(size, [&](int px, int py) {
        // Interfering waves folded into thin bright ridges.
        const float x = float(px) * scale, y = float(py) * scale;
        float v = 0;
        for (int i = 0; i < 4; ++i) {
            // The four waves run at angles of 0.7, 1.6, 2.5 and 3.4 radians, each with its own
            // speed, so the pattern changes shape as it moves.
            const float a = 0.7f + 0.9f * float(i);
            v += std::sin(x * std::cos(a) * (1.3f + 0.2f * float(i)) + y * std::sin(a) * 1.7f
                          + t * (0.6f + 0.25f * float(i)));
        }
        // Brightest where the folded sine crosses zero. The sixth power thins the ridge: halfway
        // up the sine, 0.5 falls to about 0.016.
        const float ridge = std::pow(1.0f - std::abs(std::sin(v * 1.5f)), 6.0f);
        return std::array<float, 3>{0.02f + 0.55f * ridge, 0.18f + 0.7f * ridge, 0.32f + 0.65f * ridge};
    });
}

QImage cellular(QSize size, qint64 frame, double frameRate)
{
    const float t = float(secondsOf(frame, frameRate));
    const float cells = 8.0f / float(std::max(1, size.height()));
    return shaded(size, [&](int px, int py) {
        const float x = float(px) * cells, y = float(py) * cells;
        const auto cx = qint32(std::floor(x)), cy = qint32(std::floor(y));
        // Both start above any distance possible within the 3 by 3 cells searched, so the first
        // point found replaces nearest.
        float nearest = 9.0f, second = 9.0f;
        for (int j = -1; j <= 1; ++j) {
            for (int i = -1; i <= 1; ++i) {
                const qint32 gx = cx + i, gy = cy + j;
                // A cell's point gets its phase from the hash and circles by at most 0.4 around
                // the centre, so it stays between 0.1 and 0.9 of its own cell.
                const float phase = lattice(gx, gy, 7u) * 6.2831853f;
                const float fx = float(gx) + 0.5f + 0.4f * std::sin(phase + t * 0.5f);
                const float fy = float(gy) + 0.5f + 0.4f * std::cos(phase * 1.3f + t * 0.4f);
                const float d = std::hypot(x - fx, y - fy);
                if (d < nearest) {
                    // The old nearest must move down to second before it is overwritten, or the
                    // edge width below would be wrong.
                    second = nearest;
                    nearest = d;
                } else if (d < second) {
                    second = d;
                }
            }
        }
        // On the border between two cells both distances are equal and the edge is 0, which draws
        // a dark line; from a difference of 0.25 on it is 1.
        const float edge = std::clamp((second - nearest) * 4.0f, 0.0f, 1.0f);
        const float v = std::clamp(nearest, 0.0f, 1.0f);
        return std::array<float, 3>{0.1f + 0.5f * v * edge, 0.12f + 0.35f * v * edge, 0.2f + 0.6f * edge};
    });
}

QImage clouds(QSize size, qint64 frame, double frameRate)
{
    const float t = float(secondsOf(frame, frameRate));
    const float base = 3.0f / float(std::max(1, size.height()));
    return shaded(size, [&](int px, int py) {
        // Time shifts the sampling point to the right, so the clouds drift left by a sixtieth of
        // the picture height per second.
        float x = float(px) * base + t * 0.05f, y = float(py) * base;
        float sum = 0, amplitude = 0.5f, norm = 0;
        for (int octave = 0; octave < 5; ++octave) {
            sum += amplitude * valueNoise(x, y, quint32(11 + octave));
            // Five octaves add up to a weight of 0.96875; dividing by it brings the sum back to 0
            // to 1.
            norm += amplitude;
            // A factor slightly off 2 keeps the lattice points of the octaves from lining up.
            x *= 2.03f;
            y *= 2.03f;
            amplitude *= 0.5f;
        }
        // Raises contrast around the middle: 0.5 stays, while sums below about 0.14 become full
        // sky and those above about 0.86 full cloud.
        const float v = smooth(std::clamp(sum / norm * 1.4f - 0.2f, 0.0f, 1.0f));
        return std::array<float, 3>{0.35f + 0.62f * v, 0.5f + 0.48f * v, 0.78f + 0.2f * v};
    });
}

QImage shapes(QSize size, qint64 frame, double frameRate)
{
    const double t = secondsOf(frame, frameRate);
    QImage image(size, WorkingFrame::kFormat);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    p.fillRect(whole, QColor(20, 22, 30));
    const double s = std::min(whole.width(), whole.height()) * 0.22;
    // Positions are fractions of the picture and speed is in degrees per second, negative for the
    // opposite turn.
    const struct {
        double x, y, speed;
        QColor colour;
        int sides; // 0 a circle
    } items[] = {{0.25, 0.5, 20, QColor(226, 169, 107), 0},
                 {0.5, 0.5, -30, QColor(107, 160, 224), 4},
                 {0.75, 0.5, 40, QColor(125, 201, 152), 3}};
    p.setPen(Qt::NoPen);
    for (const auto& item : items) {
        // Saving and restoring keeps one shape's move and turn from adding to the next one's.
        p.save();
        p.translate(whole.width() * item.x, whole.height() * item.y);
        p.rotate(std::fmod(item.speed * t, 360.0));
        p.setBrush(item.colour);
        if (item.sides == 0) {
            p.drawEllipse(QPointF(0, 0), s * 0.5, s * 0.5);
        } else {
            QPainterPath path;
            for (int k = 0; k < item.sides; ++k) {
                // Starting a quarter turn back puts the first corner at the top, since y grows
                // downward: the triangle points up and the square stands on a corner.
                const double a = 2 * std::numbers::pi * k / item.sides - std::numbers::pi / 2;
                const QPointF corner(std::cos(a) * s * 0.55, std::sin(a) * s * 0.55);
                k == 0 ? path.moveTo(corner) : path.lineTo(corner);
            }
            path.closeSubpath();
            p.drawPath(path);
        }
        p.restore();
    }
    return image;
}

// Needs a non-empty size: with a width of 0 the step would be 0 and the line loops would not
// advance.
QImage grid(QSize size, int cells)
{
    QImage image(size, WorkingFrame::kFormat);
    QPainter p(&image);
    // Lines as wide as the picture makes them, thinner than a pixel where it is small.
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    p.fillRect(whole, QColor(18, 18, 20));
    const int n = std::clamp(cells, 1, 200);
    // The width sets the step for both directions, which keeps the cells square: 1920 by 1080 with
    // 16 cells gives 120 pixels and 9 rows.
    const double step = whole.width() / n;
    p.setPen(QPen(QColor(120, 120, 130), whole.height() / 540.0));
    // Half a pixel of slack keeps the line at the right edge when the added steps overshoot it by
    // a rounding error.
    for (double x = 0; x <= whole.width() + 0.5; x += step)
        p.drawLine(QPointF(x, 0), QPointF(x, whole.height()));
    for (double y = 0; y <= whole.height() + 0.5; y += step)
        p.drawLine(QPointF(0, y), QPointF(whole.width(), y));
    // The centre cross goes on last and thicker, 3 pixels against 2 at a height of 1080, so the
    // grid does not cover it.
    p.setPen(QPen(QColor(200, 200, 210), whole.height() / 360.0));
    p.drawLine(QPointF(whole.center().x(), 0), QPointF(whole.center().x(), whole.height()));
    p.drawLine(QPointF(0, whole.center().y()), QPointF(whole.width(), whole.center().y()));
    return image;
}

namespace {

// An 8-bit video colour: luma runs from 16 for black to 235 for white, and chroma of 128 is
// neutral.
struct CodeValue {
    int y, cb, cr;
};

// BT.709 limited-range Y'CbCr to 16-bit R'G'B'.
QRgba64 decoded(CodeValue v)
{
    const double y = (v.y - 16) / 219.0, cb = (v.cb - 128) / 224.0, cr = (v.cr - 128) / 224.0;
    const double r = y + 1.5748 * cr;
    const double g = y - 0.1873 * cb - 0.4681 * cr;
    const double b = y + 1.8556 * cb;
    // Luma outside 16 to 235 leaves the range 0 to 1 and is clamped, so 12 comes out as 0.
    const auto q = [](double c) { return quint16(std::lround(std::clamp(c, 0.0, 1.0) * 65535.0)); };
    return qRgba64(q(r), q(g), q(b), 65535);
}

// Rounds an odd number up to the next even one: 135 becomes 136, and 136 stays.
int alignedEven(int v)
{
    return (v + 1) & ~1;
}

} // namespace

// Four rows from the top take 7/12, 1/12, 1/12 and the remaining 3/12 of the height: 630, 90, 90
// and 270 at 1080. Positions x and y advance as bars are laid, so the order of calls matters.
QImage hdBars(QSize size)
{
    QImage image(size, WorkingFrame::kFormat);
    if (image.isNull())
        return image;
    const int w = size.width(), h = size.height();
    const auto bar = [&](CodeValue c, int x, int y, int bw, int bh) {
        const QRgba64 px = decoded(c);
        // Clipping both edges to the picture lets rounded-up widths run past the border on small
        // sizes without writing outside a row.
        const int x0 = std::clamp(x, 0, w), x1 = std::clamp(x + bw, 0, w);
        const int y0 = std::clamp(y, 0, h), y1 = std::clamp(y + bh, 0, h);
        for (int row = y0; row < y1; ++row) {
            auto* line = reinterpret_cast<QRgba64*>(image.scanLine(row));
            std::fill(line + x0, line + x1, px);
        }
    };
    constexpr CodeValue rainbow[7] = {{180, 128, 128}, {168, 44, 136}, {145, 147, 44}, {133, 63, 52},
                                      {63, 193, 204},  {51, 109, 212}, {28, 212, 120}};
    constexpr CodeValue gray40{104, 128, 128}, gray15{49, 128, 128}, cyan{188, 154, 16}, yellow{219, 16, 138},
        blue{32, 240, 118}, red{63, 102, 240}, black0{16, 128, 128}, black2{20, 128, 128}, black4{25, 128, 128},
        neg2{12, 128, 128}, white{235, 128, 128}, iPixel{57, 156, 97}, qPixel{44, 171, 147};

    const int dw = alignedEven(w / 8);
    int rh = alignedEven(h * 7 / 12);
    int x = 0;
    bar(gray40, x, 0, dw, rh);
    x += dw;
    // At a width of 1920 the side panel is 240 and each of the seven bars is 206.
    const int rw = alignedEven(((w + 3) / 4) * 3 / 7);
    for (const CodeValue& c : rainbow) {
        bar(c, x, 0, rw, rh);
        x += rw;
    }
    // The last panel takes what is left, 238 at 1920, so rounding leaves no gap at the right.
    bar(gray40, x, 0, w - x, rh);
    int y = rh;
    rh = alignedEven(h / 12);
    bar(cyan, 0, y, dw, rh);
    x = dw;
    bar(iPixel, x, y, rw, rh);
    x += rw;
    const int wide = rw * 6;
    bar(rainbow[0], x, y, wide, rh);
    x += wide;
    // Where the seven bars end, 1682 at 1920; the bottom row lines up its right panel with it.
    const int rampEnd = x;
    bar(blue, x, y, w - x, rh);
    y += rh;
    bar(yellow, 0, y, dw, rh);
    x = dw;
    bar(qPixel, x, y, rw, rh);
    x += rw;
    // The ramp moves in 2-pixel steps, which fit exactly because rw is even. Luma climbs from 0 to
    // 254 at 1920, so the decoder's clamp leaves a flat stretch at both ends.
    for (int i = 0; i < wide; i += 2) {
        bar({i * 255 / std::max(1, wide), 128, 128}, x, y, 2, rh);
        x += 2;
    }
    bar(red, x, y, w - x, rh);
    y += rh;
    const int rest = h - y;
    bar(gray15, 0, y, dw, rest);
    x = dw;
    // Widths in parts of a colour bar: 310, 412, 172 and five of 68 at 1920. The narrow patches
    // set levels close to black between stretches of black itself.
    const std::pair<CodeValue, int> pluge[] = {{black0, alignedEven(rw * 3 / 2)}, {white, alignedEven(rw * 2)},
                                               {black0, alignedEven(rw * 5 / 6)}, {neg2, alignedEven(rw / 3)},
                                               {black0, alignedEven(rw / 3)},     {black2, alignedEven(rw / 3)},
                                               {black0, alignedEven(rw / 3)},     {black4, alignedEven(rw / 3)}};
    for (const auto& [c, bw] : pluge) {
        bar(c, x, y, bw, rest);
        x += bw;
    }
    // Black fills the stretch from the last patch to the end of the ramp above, 208 pixels at
    // 1920.
    bar(black0, x, y, rampEnd - x, rest);
    x = std::max(x, rampEnd);
    bar(gray15, x, y, w - x, rest);
    return image;
}

} // namespace oryn::GeneratorTextures
