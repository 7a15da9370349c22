#include "Core/Engine/Picture/FilmLookNode.h"

#include "Core/Engine/Picture/BlendFormulas.h"
#include "Core/Engine/Picture/FilterKernels.h"
#include "Core/Engine/Picture/SeededNoise.h"
#include "Platform/Media/PictureBands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

// The per-pixel loops below are written to be vectorised (this file is built
// with -O3; see src/CMakeLists.txt), in one copy for AVX2 and one for any x86-64.
// Neither reassociates or fuses a multiply-add, so both give the same numbers.
#if defined(__GNUC__) && defined(__x86_64__)
#define ORYN_FILM_LOOK_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ORYN_FILM_LOOK_CLONES
#endif

namespace oryn::FilmLookNode {

namespace {

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

double scaleOf(const NodeContext& context)
{
    const double s = context.scale();
    return std::isfinite(s) && s > 0 ? s : 1.0;
}

// A plane of one float per pixel.
struct Plane {
    int width = 0, height = 0;
    std::vector<float> values;
};

std::vector<float> gaussianTaps(double sigma)
{
    const int r = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<float> taps(size_t(2 * r + 1));
    double sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += taps[size_t(i + r)] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
    for (float& t : taps)
        t = float(t / sum);
    return taps;
}

// One pass of the kernel along a line of `n` values `stride` apart, edges
// repeated; the inside, where every tap lands, without a check per tap.
void blurLine(const float* in, float* out, int n, size_t stride, const std::vector<float>& taps)
{
    const int r = int(taps.size() / 2);
    const float* t = taps.data() + r;
    const auto edge = [&](int x) {
        float acc = 0;
        for (int k = -r; k <= r; ++k)
            acc += t[k] * in[size_t(std::clamp(x + k, 0, n - 1)) * stride];
        out[size_t(x) * stride] = acc;
    };
    const int inner0 = std::min(r, n), inner1 = std::max(inner0, n - r);
    for (int x = 0; x < inner0; ++x)
        edge(x);
    if (stride == 1) {
        // Tap by tap over the inside, each pixel summed in the same order as below.
        for (int x = inner0; x < inner1; ++x)
            out[x] = t[0] * in[x];
        for (int k = 1; k <= r; ++k) {
            const float tk = t[k];
            for (int x = inner0; x < inner1; ++x)
                out[x] += tk * (in[x + k] + in[x - k]);
        }
    } else {
        for (int x = inner0; x < inner1; ++x) {
            const float* c = in + size_t(x) * stride;
            float acc = t[0] * c[0];
            for (int k = 1; k <= r; ++k)
                acc += t[k] * (c[size_t(k) * stride] + c[-ptrdiff_t(size_t(k) * stride)]);
            out[size_t(x) * stride] = acc;
        }
    }
    for (int x = inner1; x < n; ++x)
        edge(x);
}

void blurPlane(Plane& p, const std::vector<float>& taps)
{
    if (p.width <= 0 || p.height <= 0)
        return;
    std::vector<float> tmp(p.values.size());
    PictureBands::forEach(p.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            blurLine(p.values.data() + size_t(y) * p.width, tmp.data() + size_t(y) * p.width, p.width, 1, taps);
    });
    // Columns a row at a time, so the inner loop runs along memory.
    const int r = int(taps.size() / 2);
    const float* t = taps.data() + r;
    const size_t w = size_t(p.width);
    PictureBands::forEach(p.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            float* dst = p.values.data() + size_t(y) * w;
            const float* centre = tmp.data() + size_t(y) * w;
            for (size_t x = 0; x < w; ++x)
                dst[x] = t[0] * centre[x];
            for (int k = 1; k <= r; ++k) {
                const float* above = tmp.data() + size_t(std::max(y - k, 0)) * w;
                const float* below = tmp.data() + size_t(std::min(y + k, p.height - 1)) * w;
                const float tk = t[k];
                for (size_t x = 0; x < w; ++x)
                    dst[x] += tk * (above[x] + below[x]);
            }
        }
    });
}

// How the grain is made: white noise seeded per field, blurred by `taps` (none
// when the grains are smaller than a pixel) and brought back to deviation 1 by
// `gain`.
struct GrainShape {
    std::vector<float> taps;
    float gain = 1;
};

GrainShape grainShapeOf(double size)
{
    const double sigma = 0.5 * size;
    if (sigma < 0.3)
        return {};
    GrainShape shape{gaussianTaps(std::min(sigma, 32.0)), 1};
    double energy = 0;
    for (float t : shape.taps)
        energy += double(t) * t;
    // A blur of white noise keeps Σw² of its variance in each direction.
    shape.gain = float(1.0 / energy);
    return shape;
}

// One row of the noise before any blur.
ORYN_FILM_LOOK_CLONES void noiseRow(float* out, int width, int y, const SeededNoise& noise)
{
    for (int x = 0; x < width; ++x)
        out[x] = noise.normal(x, y);
}

// Grain of deviation 1 whose grains are `size` pixels across.
Plane grainField(int width, int height, const SeededNoise& noise, const GrainShape& shape)
{
    Plane p{width, height, std::vector<float>(size_t(width) * size_t(height))};
    PictureBands::forEach(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            noiseRow(p.values.data() + size_t(y) * width, width, y, noise);
    });
    if (shape.taps.empty())
        return p;
    blurPlane(p, shape.taps);
    PictureBands::forEach(height, [&](int y0, int y1) {
        for (float *v = p.values.data() + size_t(y0) * width, *end = p.values.data() + size_t(y1) * width; v != end;
             ++v)
            *v *= shape.gain;
    });
    return p;
}

std::array<float, 3> tintOf(const QString& colour)
{
    if (colour == QLatin1String("orange"))
        return {1.0f, 0.55f, 0.15f};
    if (colour == QLatin1String("white"))
        return {1.0f, 1.0f, 1.0f};
    return {1.0f, 0.25f, 0.1f};
}

struct FilmTone {
    float bleach = 0, contrast = 1, saturation = 1;
};

FilmTone toneOf(const FilmLookSettings& s)
{
    return {float(std::clamp(finiteOr(s.bleachBypassAmount, 0), 0.0, 1.0)),
            1 + float(std::clamp(finiteOr(s.contrastBoost, 0), -1.0, 4.0)),
            1 + float(std::clamp(finiteOr(s.saturationShift, 0), -1.0, 4.0))};
}

// Bleach bypass, contrast and saturation on one pixel's red, green and blue.
inline void tonePixel(float* c, const FilmTone& t)
{
    if (t.bleach > 0) {
        const float l = FilterKernels::luma(c);
        for (int k = 0; k < 3; ++k)
            c[k] += (BlendFormulas::channel(BlendFormula::overlay, c[k], l) - c[k]) * t.bleach;
    }
    for (int k = 0; k < 3; ++k)
        c[k] = 0.5f + (c[k] - 0.5f) * t.contrast;
    const float l = FilterKernels::luma(c);
    for (int k = 0; k < 3; ++k)
        c[k] = std::clamp(l + (c[k] - l) * t.saturation, 0.0f, 1.0f);
}

void tone(FilterPicture& p, const FilmLookSettings& s)
{
    const FilmTone t = toneOf(s);
    PictureBands::forEach(p.height, [&](int y0, int y1) {
        for (float *c = p.at(0, y0), *end = p.at(0, y0) + size_t(y1 - y0) * size_t(p.width) * 4; c != end; c += 4)
            tonePixel(c, t);
    });
}

constexpr float kHalationThreshold = 0.75f;

// The halation's glow, worked on a reduced picture (it is wide and soft; its
// detail is not seen): what lies above the threshold summed per cell of
// `step` × `step` pixels, blurred, and spread back over the picture between each
// column's two cells.
struct HalationGlow {
    float amount = 0;
    std::array<float, 3> tint{};
    int step = 1;
    float share = 0; ///< what one pixel's excess adds to its cell
    Plane cells;
    std::vector<int> column0, column1;
    std::vector<float> columnWeight;

    HalationGlow(const FilmLookSettings& s, double scale, int width, int height)
    {
        amount = float(std::clamp(finiteOr(s.halationAmount, 0), 0.0, 1.0));
        tint = tintOf(s.halationColor);
        sigma = 0.5 * std::clamp(finiteOr(s.halationRadius, 60), 0.0, 1000.0) * scale;
        step = std::clamp(int(sigma / 4), 1, 16);
        cells = Plane{(width + step - 1) / step, (height + step - 1) / step, {}};
        cells.values.assign(size_t(cells.width) * size_t(cells.height), 0.0f);
        share = 1.0f / float(step * step) / (1 - kHalationThreshold);
        column0.resize(size_t(width));
        column1.resize(size_t(width));
        columnWeight.resize(size_t(width));
        for (int x = 0; x < width; ++x) {
            const double mx = std::clamp((x + 0.5) / step - 0.5, 0.0, double(cells.width - 1));
            column0[size_t(x)] = int(mx);
            column1[size_t(x)] = std::min(int(mx) + 1, cells.width - 1);
            columnWeight[size_t(x)] = float(mx - int(mx));
        }
    }

    /// Adds one row's excess over the threshold (`excess[x]` for every pixel) to
    /// its cells, pixel by pixel in order.
    void addRow(int y, const float* excess, int width)
    {
        float* row = cells.values.data() + size_t(y / step) * cells.width;
        for (int x0 = 0; x0 < width; x0 += step) {
            float sum = 0;
            for (int x = x0; x < std::min(x0 + step, width); ++x)
                sum += excess[x];
            row[x0 / step] += sum * share;
        }
    }

    void blur()
    {
        if (sigma / step >= 0.3)
            blurPlane(cells, gaussianTaps(std::min(sigma / step, 64.0)));
    }

    /// The glow at each pixel of row `y` (amount included); `between` holds one
    /// value per cell column.
    void rowOf(int y, float* glow, int width, std::vector<float>& between) const
    {
        const double my = std::clamp((y + 0.5) / step - 0.5, 0.0, double(cells.height - 1));
        const int y0 = int(my), y1 = std::min(y0 + 1, cells.height - 1);
        const float fy = float(my - y0);
        const float *a = cells.values.data() + size_t(y0) * cells.width,
                    *b = cells.values.data() + size_t(y1) * cells.width;
        between.resize(size_t(cells.width));
        for (int i = 0; i < cells.width; ++i)
            between[size_t(i)] = a[i] * (1 - fy) + b[i] * fy;
        for (int x = 0; x < width; ++x) {
            const float fx = columnWeight[size_t(x)];
            glow[x] =
                amount * (between[size_t(column0[size_t(x)])] * (1 - fx) + between[size_t(column1[size_t(x)])] * fx);
        }
    }

private:
    double sigma = 0;
};

void halation(FilterPicture& p, const FilmLookSettings& s, double scale)
{
    HalationGlow g(s, scale, p.width, p.height);
    // Bands of whole cell rows, so each cell still sums its rows in order.
    PictureBands::forEach(g.cells.height, [&](int cy0, int cy1) {
        std::vector<float> excess(size_t(p.width));
        for (int y = cy0 * g.step; y < std::min(cy1 * g.step, p.height); ++y) {
            const float* c = p.at(0, y);
            for (int x = 0; x < p.width; ++x, c += 4)
                excess[size_t(x)] = std::max(0.0f, FilterKernels::luma(c) - kHalationThreshold);
            g.addRow(y, excess.data(), p.width);
        }
    });
    g.blur();
    PictureBands::forEach(p.height, [&](int band0, int band1) {
        std::vector<float> between, glow(size_t(p.width));
        for (int y = band0; y < band1; ++y) {
            g.rowOf(y, glow.data(), p.width, between);
            float* c = p.at(0, y);
            for (int x = 0; x < p.width; ++x, c += 4)
                for (int k = 0; k < 3; ++k)
                    c[k] = std::clamp(c[k] + glow[size_t(x)] * g.tint[size_t(k)], 0.0f, 1.0f);
        }
    });
}

float grainDeviationOf(const FilmLookSettings& s)
{
    return float(std::clamp(finiteOr(s.grainAmount, 0), 0.0, 1.0) * kGrainDeviation);
}

GrainShape grainShapeOf(const FilmLookSettings& s, const NodeContext& context)
{
    return grainShapeOf(std::clamp(finiteOr(s.grainSize, 1.5), 0.0, 64.0) * scaleOf(context));
}

SeededNoise grainNoise(const NodeContext& context, int field)
{
    return SeededNoise(context.clipID, context.clipFrame, quint64(field + 1));
}

void grain(FilterPicture& p, const FilmLookSettings& s, const NodeContext& context)
{
    const float deviation = grainDeviationOf(s);
    const GrainShape shape = grainShapeOf(s, context);
    const int fields = s.grainColorEnabled ? 3 : 1;
    std::vector<Plane> planes;
    for (int f = 0; f < fields; ++f)
        planes.push_back(grainField(p.width, p.height, grainNoise(context, f), shape));
    PictureBands::forEach(p.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < p.width; ++x) {
                float* c = p.at(x, y);
                const float l = std::clamp(FilterKernels::luma(c), 0.0f, 1.0f);
                const float weight = 4 * l * (1 - l); // 1 in the midtones, 0 at black and white
                const size_t at = size_t(y) * p.width + x;
                for (int k = 0; k < 3; ++k)
                    c[k] = std::clamp(c[k] + deviation * weight * planes[size_t(fields == 3 ? k : 0)].values[at], 0.0f,
                                      1.0f);
            }
    });
}

// The vignette as `FilterKernels::vignette` draws it, kept as each column's
// squared distance from the centre so a row costs a root per pixel.
struct FilmVignette {
    float amount = 0, inner = 0, outer = 0, cy = 0, halfDiagonal = 1;
    std::vector<float> dx2;

    FilmVignette(const FilmLookSettings& s, int width, int height)
    {
        amount = float(std::clamp(finiteOr(s.vignetteAmount, 0), 0.0, 1.0));
        const float r0 = float(std::clamp(finiteOr(s.vignetteRadius, 0.7), 0.0, 1.5));
        const float soft = float(std::clamp(finiteOr(s.vignetteSoftness, 0.5), 0.0, 1.0));
        inner = r0 * (1 - 0.5f * soft);
        outer = std::max(inner + 0.002f, r0 + 0.5f * soft);
        const float cx = 0.5f * float(width);
        cy = 0.5f * float(height);
        halfDiagonal = std::sqrt(cx * cx + cy * cy);
        dx2.resize(size_t(width));
        for (int x = 0; x < width; ++x) {
            const float dx = (float(x) + 0.5f - cx) / halfDiagonal;
            dx2[size_t(x)] = dx * dx;
        }
    }
    float dy2Of(int y) const
    {
        const float dy = (float(y) + 0.5f - cy) / halfDiagonal;
        return dy * dy;
    }
};

// What one row of the opaque path needs besides its pixels.
struct LookRowPlan {
    int width = 0;
    const FilmTone* tone = nullptr; ///< null: no tone
    const float* glow = nullptr; ///< per pixel, null: no halation
    std::array<float, 3> tint{};
    const FilmVignette* vignette = nullptr;
    float dy2 = 0;
    const float* grain[3] = {}; ///< per pixel and channel (one field for mono), null: no grain
    float deviation = 0;
};

constexpr float kByte = 1.0f / 255.0f;

// std::clamp(v, 0, 1) and std::max(0, v) on values, which the vectoriser takes.
inline float unitClamp(float v)
{
    return v < 0.0f ? 0.0f : (1.0f < v ? 1.0f : v);
}
inline float positive(float v)
{
    return 0.0f < v ? v : 0.0f;
}

// Row `in` as floats 0…1 in `r`, `g`, `b`, toned when the plan says so.
ORYN_FILM_LOOK_CLONES void unpackRow(const QRgb* in, int width, float* r, float* g, float* b, const FilmTone* tone)
{
    for (int x = 0; x < width; ++x) {
        const QRgb v = in[x];
        r[x] = float((v >> 16) & 0xffu) * kByte;
        g[x] = float((v >> 8) & 0xffu) * kByte;
        b[x] = float(v & 0xffu) * kByte;
    }
    if (tone)
        for (int x = 0; x < width; ++x) {
            float c[3] = {r[x], g[x], b[x]};
            tonePixel(c, *tone);
            r[x] = c[0];
            g[x] = c[1];
            b[x] = c[2];
        }
}

ORYN_FILM_LOOK_CLONES void excessRow(const float* r, const float* g, const float* b, int width, float* excess)
{
    for (int x = 0; x < width; ++x)
        excess[x] = positive(0.2126f * r[x] + 0.7152f * g[x] + 0.0722f * b[x] - kHalationThreshold);
}

// Grain of deviation 1 (`gr`, `gg`, `gb`: the same row for mono grain) added by
// `deviation`, strongest in the midtones.
inline void addGrain(float* __restrict r, float* __restrict g, float* __restrict b, const float* __restrict gr,
                     const float* __restrict gg, const float* __restrict gb, float deviation, int width)
{
    for (int x = 0; x < width; ++x) {
        const float l = unitClamp(0.2126f * r[x] + 0.7152f * g[x] + 0.0722f * b[x]);
        const float weight = 4 * l * (1 - l); // 1 in the midtones, 0 at black and white
        r[x] = unitClamp(r[x] + deviation * weight * gr[x]);
        g[x] = unitClamp(g[x] + deviation * weight * gg[x]);
        b[x] = unitClamp(b[x] + deviation * weight * gb[x]);
    }
}

// Halation, vignette and grain on one unpacked row, packed into `out`.
ORYN_FILM_LOOK_CLONES void finishRow(float* r, float* g, float* b, QRgb* out, const LookRowPlan& plan)
{
    const int width = plan.width;
    if (plan.glow) {
        const float t0 = plan.tint[0], t1 = plan.tint[1], t2 = plan.tint[2];
        for (int x = 0; x < width; ++x) {
            const float glow = plan.glow[x];
            r[x] = unitClamp(r[x] + glow * t0);
            g[x] = unitClamp(g[x] + glow * t1);
            b[x] = unitClamp(b[x] + glow * t2);
        }
    }
    if (const FilmVignette* v = plan.vignette) {
        const float* dx2 = v->dx2.data();
        const float dy2 = plan.dy2, inner = v->inner, span = v->outer - v->inner, a = v->amount;
        for (int x = 0; x < width; ++x) {
            const float t = unitClamp((std::sqrt(dx2[x] + dy2) - inner) / span);
            const float gain = 1 - a * t * t * (3 - 2 * t);
            r[x] *= gain;
            g[x] *= gain;
            b[x] *= gain;
        }
    }
    if (const float* gr = plan.grain[0])
        addGrain(r, g, b, gr, plan.grain[1] ? plan.grain[1] : gr, plan.grain[2] ? plan.grain[2] : gr, plan.deviation,
                 width);
    // As `FilterPicture::toImage`: NaN and below 0 give 0, 1 and above 255.
    const auto byte = [](float v) {
        const float u = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        return quint32(int(u * 255.0f + 0.5f));
    };
    for (int x = 0; x < width; ++x)
        out[x] = 0xff000000u | (byte(r[x]) << 16) | (byte(g[x]) << 8) | byte(b[x]);
}

// The vertical pass of the grain's blur for one row, from rows of the
// horizontally blurred noise (`rowAt(y)`, edges repeated), as `blurPlane` sums
// them, brought back to deviation 1.
template <class RowAt>
void grainRow(float* out, int width, int y, int height, const GrainShape& shape, const RowAt& rowAt)
{
    const int r = int(shape.taps.size() / 2);
    const float* t = shape.taps.data() + r;
    const float* centre = rowAt(y);
    for (int x = 0; x < width; ++x)
        out[x] = t[0] * centre[x];
    for (int k = 1; k <= r; ++k) {
        const float* above = rowAt(std::max(y - k, 0));
        const float* below = rowAt(std::min(y + k, height - 1));
        const float tk = t[k];
        for (int x = 0; x < width; ++x)
            out[x] += tk * (above[x] + below[x]);
    }
    const float gain = shape.gain;
    for (int x = 0; x < width; ++x)
        out[x] *= gain;
}

// The look on an opaque 8-bit picture, read and written as it is: each band of
// rows unpacked to floats, toned, lit, vignetted and grained, and packed again
// while it is in the cache, with the float path's arithmetic per pixel (both
// give the same bytes). The halation's cells are summed first, in a pass of
// their own.
QImage drawOpaque(const QImage& picture, const FilmLookSettings& s, const NodeContext& context, bool toned, bool halo,
                  bool vignette, bool grained)
{
    const int width = picture.width(), height = picture.height();
    const FilmTone tones = toneOf(s);
    const FilmTone* tonePlan = toned ? &tones : nullptr;
    const uchar* bits = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    const auto lineOf = [&](int y) { return reinterpret_cast<const QRgb*>(bits + y * stride); };
    std::optional<HalationGlow> glow;
    if (halo) {
        glow.emplace(s, scaleOf(context), width, height);
        PictureBands::forEach(glow->cells.height, [&](int cy0, int cy1) {
            std::vector<float> rgb(size_t(width) * 3), excess(rgb.size() / 3);
            float *r = rgb.data(), *g = r + width, *b = g + width;
            for (int y = cy0 * glow->step; y < std::min(cy1 * glow->step, height); ++y) {
                unpackRow(lineOf(y), width, r, g, b, tonePlan);
                excessRow(r, g, b, width, excess.data());
                glow->addRow(y, excess.data(), width);
            }
        });
        glow->blur();
    }
    std::optional<FilmVignette> shape;
    if (vignette)
        shape.emplace(s, width, height);
    const float deviation = grainDeviationOf(s);
    const GrainShape grainShape = grained ? grainShapeOf(s, context) : GrainShape{};
    const int fields = !grained ? 0 : s.grainColorEnabled ? 3 : 1;
    std::vector<SeededNoise> noise;
    for (int f = 0; f < fields; ++f)
        noise.push_back(grainNoise(context, f));
    const int reach = int(grainShape.taps.size() / 2);

    QImage out(picture.size(), QImage::Format_RGB32);
    uchar* outBits = out.bits(); // detached here, once: bands write their own rows
    const qsizetype outStride = out.bytesPerLine();
    PictureBands::forEach(height, [&](int band0, int band1) {
        const size_t w = size_t(width);
        std::vector<float> rgb(w * 3), glowRow(glow ? w : 0), between;
        float *r = rgb.data(), *g = r + w, *b = g + w;
        // The band's noise, blurred along its rows, with the rows the vertical
        // pass reaches above and below it.
        const int first = std::max(0, band0 - reach), last = std::min(height, band1 + reach);
        const size_t rows = size_t(last - first);
        std::vector<float> blurred(fields > 0 && reach > 0 ? rows * w * size_t(fields) : 0);
        std::vector<float> grainRows(w * size_t(fields)), raw(reach > 0 ? w : 0);
        for (int f = 0; f < fields && reach > 0; ++f)
            for (int y = first; y < last; ++y) {
                noiseRow(raw.data(), width, y, noise[size_t(f)]);
                blurLine(raw.data(), blurred.data() + (size_t(f) * rows + size_t(y - first)) * w, width, 1,
                         grainShape.taps);
            }
        LookRowPlan plan;
        plan.width = width;
        plan.glow = glow ? glowRow.data() : nullptr;
        plan.tint = glow ? glow->tint : std::array<float, 3>{};
        plan.vignette = shape ? &*shape : nullptr;
        plan.deviation = deviation;
        for (int f = 0; f < fields; ++f)
            plan.grain[f] = grainRows.data() + size_t(f) * w;
        for (int y = band0; y < band1; ++y) {
            unpackRow(lineOf(y), width, r, g, b, tonePlan);
            if (glow)
                glow->rowOf(y, glowRow.data(), width, between);
            if (shape)
                plan.dy2 = shape->dy2Of(y);
            for (int f = 0; f < fields; ++f) {
                float* into = grainRows.data() + size_t(f) * w;
                if (reach == 0) {
                    noiseRow(into, width, y, noise[size_t(f)]);
                    continue;
                }
                const float* field = blurred.data() + size_t(f) * rows * w;
                grainRow(into, width, y, height, grainShape, [&](int yy) { return field + size_t(yy - first) * w; });
            }
            finishRow(r, g, b, reinterpret_cast<QRgb*>(outBits + y * outStride), plan);
        }
    });
    return out;
}

} // namespace

FilmLookSettings settingsOf(const EffectNode& node, const EffectValues& values)
{
    FilmLookSettings s;
    const auto flag = [&](const char* key, bool fallback) {
        const CodableValue v = values.value(QString::fromLatin1(key));
        return v.asBool() ? *v.asBool() : fallback;
    };
    const auto text = [&](const char* key) {
        const CodableValue v = values.value(QString::fromLatin1(key));
        return v.asString() ? *v.asString() : QString();
    };
    const auto num = [&](const char* key) { return node.number(values, QString::fromLatin1(key)); };
    s.enabled = flag("enabled", s.enabled);
    s.grainAmount = num("grainAmount");
    s.grainSize = num("grainSize");
    s.grainColorEnabled = flag("grainColorEnabled", s.grainColorEnabled);
    s.halationAmount = num("halationAmount");
    s.halationRadius = num("halationRadius");
    if (const QString colour = text("halationColor"); !colour.isEmpty())
        s.halationColor = colour;
    s.vignetteAmount = num("vignetteAmount");
    s.vignetteRadius = num("vignetteRadius");
    s.vignetteSoftness = num("vignetteSoftness");
    s.bleachBypassAmount = num("bleachBypassAmount");
    s.contrastBoost = num("contrastBoost");
    s.saturationShift = num("saturationShift");
    s.filmBase = enumFromRaw<FilmLookSettings::FilmBase>(text("filmBase").toStdString()).value_or(s.filmBase);
    return s;
}

QImage draw(const QImage& picture, const FilmLookSettings& s, const NodeContext& context)
{
    if (!s.enabled || picture.isNull())
        return picture;
    const auto on = [](double v) { return std::isfinite(v) && v != 0; };
    const bool toned = on(s.bleachBypassAmount) || on(s.contrastBoost) || on(s.saturationShift);
    const bool halo = on(s.halationAmount) && s.halationAmount > 0;
    const bool vignette = on(s.vignetteAmount) && s.vignetteAmount > 0;
    const bool grained = on(s.grainAmount) && s.grainAmount > 0;
    if (!toned && !halo && !vignette && !grained)
        return picture;
    if (picture.format() == QImage::Format_RGB32)
        return drawOpaque(picture, s, context, toned, halo, vignette, grained);
    FilterPicture p = FilterPicture::from(picture);
    if (toned)
        tone(p, s);
    if (halo)
        halation(p, s, scaleOf(context));
    if (vignette)
        FilterKernels::vignette(p, s.vignetteAmount, s.vignetteRadius, s.vignetteSoftness);
    if (grained)
        grain(p, s, context);
    return p.toImageLike(picture);
}

EffectNode node()
{
    const auto number = [](const char* key, const char* label, double fallback, double low, double high) {
        EffectParameterSchema s;
        s.key = QString::fromLatin1(key);
        s.label = QString::fromLatin1(label);
        s.defaultValue = fallback;
        s.minimum = low;
        s.maximum = high;
        s.keyframable = true;
        return s;
    };
    const auto flag = [](const char* key, const char* label) {
        EffectParameterSchema s;
        s.key = QString::fromLatin1(key);
        s.label = QString::fromLatin1(label);
        s.kind = EffectParameterSchema::Kind::flag;
        s.defaultValue = false;
        return s;
    };
    const auto choice = [](const char* key, const char* label, QStringList choices) {
        EffectParameterSchema s;
        s.key = QString::fromLatin1(key);
        s.label = QString::fromLatin1(label);
        s.kind = EffectParameterSchema::Kind::choice;
        s.defaultValue = choices.value(0);
        s.choices = std::move(choices);
        return s;
    };
    QStringList stocks;
    for (const auto& c : EnumTraits<FilmLookSettings::FilmBase>::cases)
        stocks.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    EffectNode node;
    node.type = kType.name();
    node.onDecodedPicture = true;
    // The ranges are those of the panel's controls.
    node.parameters = {flag("enabled", "Enabled"),
                       number("grainAmount", "Grain Amount", 0.15, 0, 1),
                       number("grainSize", "Grain Size", 1.5, 0.5, 5),
                       flag("grainColorEnabled", "Color Grain"),
                       number("halationAmount", "Halation Amount", 0, 0, 1),
                       number("halationRadius", "Halation Radius", 60, 10, 200),
                       choice("halationColor", "Halation Color",
                              {QStringLiteral("red"), QStringLiteral("orange"), QStringLiteral("white")}),
                       number("vignetteAmount", "Vignette Amount", 0, 0, 1),
                       number("vignetteRadius", "Vignette Radius", 0.7, 0.3, 1),
                       number("vignetteSoftness", "Vignette Softness", 0.5, 0, 1),
                       number("bleachBypassAmount", "Bleach Bypass", 0, 0, 1),
                       number("contrastBoost", "Contrast+", 0, 0, 1),
                       number("saturationShift", "Saturation", 0, -1, 1),
                       choice("filmBase", "Film Stock", stocks)};
    auto schema = std::make_shared<EffectNode>(node);
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        return draw(inputs.value(0), settingsOf(*schema, values), context);
    };
    return node;
}

} // namespace oryn::FilmLookNode
