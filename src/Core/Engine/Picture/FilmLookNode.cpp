#include "Core/Engine/Picture/FilmLookNode.h"

#include "Core/Engine/Picture/BlendFormulas.h"
#include "Core/Engine/Picture/FilterKernels.h"
#include "Core/Engine/Picture/SeededNoise.h"
#include "Platform/Media/PictureBands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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
    for (int x = inner0; x < inner1; ++x) {
        const float* c = in + size_t(x) * stride;
        float acc = t[0] * c[0];
        for (int k = 1; k <= r; ++k)
            acc += t[k] * (c[size_t(k) * stride] + c[-ptrdiff_t(size_t(k) * stride)]);
        out[size_t(x) * stride] = acc;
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

// Grain of deviation 1 whose grains are `size` pixels across.
Plane grainField(int width, int height, const SeededNoise& noise, double size)
{
    Plane p{width, height, std::vector<float>(size_t(width) * size_t(height))};
    PictureBands::forEach(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x)
                p.values[size_t(y) * width + x] = noise.normal(x, y);
    });
    const double sigma = 0.5 * size;
    if (sigma < 0.3)
        return p;
    const std::vector<float> taps = gaussianTaps(std::min(sigma, 32.0));
    double energy = 0;
    for (float t : taps)
        energy += double(t) * t;
    blurPlane(p, taps);
    // A blur of white noise keeps Σw² of its variance in each direction.
    const float gain = float(1.0 / energy);
    for (float& v : p.values)
        v *= gain;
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

void tone(FilterPicture& p, const FilmLookSettings& s)
{
    const float bleach = float(std::clamp(finiteOr(s.bleachBypassAmount, 0), 0.0, 1.0));
    const float contrast = 1 + float(std::clamp(finiteOr(s.contrastBoost, 0), -1.0, 4.0));
    const float saturation = 1 + float(std::clamp(finiteOr(s.saturationShift, 0), -1.0, 4.0));
    PictureBands::forEach(p.height, [&](int y0, int y1) {
        for (float *c = p.at(0, y0), *end = p.at(0, y0) + size_t(y1 - y0) * size_t(p.width) * 4; c != end; c += 4) {
            if (bleach > 0) {
                const float l = FilterKernels::luma(c);
                for (int k = 0; k < 3; ++k)
                    c[k] += (BlendFormulas::channel(BlendFormula::overlay, c[k], l) - c[k]) * bleach;
            }
            for (int k = 0; k < 3; ++k)
                c[k] = 0.5f + (c[k] - 0.5f) * contrast;
            const float l = FilterKernels::luma(c);
            for (int k = 0; k < 3; ++k)
                c[k] = std::clamp(l + (c[k] - l) * saturation, 0.0f, 1.0f);
        }
    });
}

void halation(FilterPicture& p, const FilmLookSettings& s, double scale)
{
    constexpr float kThreshold = 0.75f;
    const float amount = float(std::clamp(finiteOr(s.halationAmount, 0), 0.0, 1.0));
    const double sigma = 0.5 * std::clamp(finiteOr(s.halationRadius, 60), 0.0, 1000.0) * scale;
    // Worked on a reduced picture: the glow is wide and soft, its detail is not seen.
    const int step = std::clamp(int(sigma / 4), 1, 16);
    Plane m{(p.width + step - 1) / step, (p.height + step - 1) / step, {}};
    m.values.assign(size_t(m.width) * size_t(m.height), 0.0f);
    const float share = 1.0f / float(step * step) / (1 - kThreshold);
    // Bands of whole cell rows, so each cell still sums its rows in order.
    PictureBands::forEach(m.height, [&](int cy0, int cy1) {
        for (int y = cy0 * step; y < std::min(cy1 * step, p.height); ++y) {
            float* cells = m.values.data() + size_t(y / step) * m.width;
            const float* c = p.at(0, y);
            for (int x0 = 0; x0 < p.width; x0 += step) {
                float sum = 0;
                for (int x = x0; x < std::min(x0 + step, p.width); ++x, c += 4)
                    sum += std::max(0.0f, FilterKernels::luma(c) - kThreshold);
                cells[x0 / step] += sum * share;
            }
        }
    });
    if (sigma / step >= 0.3)
        blurPlane(m, gaussianTaps(std::min(sigma / step, 64.0)));
    const std::array<float, 3> tint = tintOf(s.halationColor);
    // The reduced glow spread back over the picture: each column's two cells and
    // weight once.
    std::vector<int> column0(size_t(p.width)), column1(size_t(p.width));
    std::vector<float> columnWeight(size_t(p.width));
    for (int x = 0; x < p.width; ++x) {
        const double mx = std::clamp((x + 0.5) / step - 0.5, 0.0, double(m.width - 1));
        column0[size_t(x)] = int(mx);
        column1[size_t(x)] = std::min(int(mx) + 1, m.width - 1);
        columnWeight[size_t(x)] = float(mx - int(mx));
    }
    PictureBands::forEach(p.height, [&](int band0, int band1) {
        std::vector<float> row(size_t(m.width));
        for (int y = band0; y < band1; ++y) {
            const double my = std::clamp((y + 0.5) / step - 0.5, 0.0, double(m.height - 1));
            const int y0 = int(my), y1 = std::min(y0 + 1, m.height - 1);
            const float fy = float(my - y0);
            const float *a = m.values.data() + size_t(y0) * m.width, *b = m.values.data() + size_t(y1) * m.width;
            for (int i = 0; i < m.width; ++i)
                row[size_t(i)] = a[i] * (1 - fy) + b[i] * fy;
            float* c = p.at(0, y);
            for (int x = 0; x < p.width; ++x, c += 4) {
                const float fx = columnWeight[size_t(x)];
                const float glow =
                    amount * (row[size_t(column0[size_t(x)])] * (1 - fx) + row[size_t(column1[size_t(x)])] * fx);
                for (int k = 0; k < 3; ++k)
                    c[k] = std::clamp(c[k] + glow * tint[size_t(k)], 0.0f, 1.0f);
            }
        }
    });
}

void grain(FilterPicture& p, const FilmLookSettings& s, const NodeContext& context)
{
    const float deviation = float(std::clamp(finiteOr(s.grainAmount, 0), 0.0, 1.0) * kGrainDeviation);
    const double size = std::clamp(finiteOr(s.grainSize, 1.5), 0.0, 64.0) * scaleOf(context);
    const int fields = s.grainColorEnabled ? 3 : 1;
    std::vector<Plane> planes;
    for (int f = 0; f < fields; ++f)
        planes.push_back(
            grainField(p.width, p.height, SeededNoise(context.clipID, context.clipFrame, quint64(f + 1)), size));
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
    node.type = QString::fromLatin1(kType);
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
