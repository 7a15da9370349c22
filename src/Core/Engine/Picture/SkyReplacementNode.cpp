#include "Core/Engine/Picture/SkyReplacementNode.h"

#include "Core/Engine/Picture/FilterKernels.h"
#include "Platform/Vision/SkyDetector.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn::SkyReplacementNode {

namespace {

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

quint32 hash(quint32 x, quint32 y, quint32 seed)
{
    quint32 h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float lattice(int x, int y, quint32 seed)
{
    return float(hash(quint32(x), quint32(y), seed) & 0xffff) / 65535.0f;
}

// Smooth value noise, summed over octaves: 0…1.
float fractal(double x, double y, quint32 seed)
{
    float sum = 0, weight = 0, amplitude = 1;
    for (int octave = 0; octave < 5; ++octave) {
        const double fx = std::floor(x), fy = std::floor(y);
        const float tx = float(x - fx), ty = float(y - fy);
        const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const int ix = int(fx), iy = int(fy);
        const float a = lattice(ix, iy, seed + quint32(octave)), b = lattice(ix + 1, iy, seed + quint32(octave));
        const float c = lattice(ix, iy + 1, seed + quint32(octave)),
                    d = lattice(ix + 1, iy + 1, seed + quint32(octave));
        sum += amplitude * ((a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy);
        weight += amplitude;
        amplitude *= 0.5f;
        x *= 2;
        y *= 2;
    }
    return sum / weight;
}

bool cloudy(const QString& name)
{
    return name == QLatin1String("Overcast Drama") || name == QLatin1String("Storm Clouds")
        || name == QLatin1String("Partly Cloudy");
}

} // namespace

QImage drawSky(const SkyPreset& preset, QSize size, int horizon, qint64 frame)
{
    QImage sky(size, QImage::Format_RGB32);
    if (size.isEmpty())
        return sky;
    const QColor top = preset.previewColor;
    const float tr = top.redF(), tg = top.greenF(), tb = top.blueF();
    // The horizon: the same colour lifted halfway toward white.
    const float hr = tr + (1 - tr) * 0.5f, hg = tg + (1 - tg) * 0.5f, hb = tb + (1 - tb) * 0.5f;
    const bool night = preset.category == SkyPreset::SkyCategory::night;
    const bool clouds = cloudy(preset.name);
    const float cover = preset.category == SkyPreset::SkyCategory::storm ? 0.3f
        : preset.category == SkyPreset::SkyCategory::dramatic            ? 0.38f
                                                                         : 0.48f;
    const float cloudTone = preset.category == SkyPreset::SkyCategory::storm ? 0.45f : 0.95f;
    const double scale = 4.0 / std::max(size.width(), 1);
    const double drift = double(frame) * 0.002;
    const int span = std::max(horizon, 1);
    for (int y = 0; y < size.height(); ++y) {
        const float t = std::clamp(float(y) / float(span), 0.0f, 1.0f);
        auto* line = reinterpret_cast<QRgb*>(sky.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            float r = tr + (hr - tr) * t, g = tg + (hg - tg) * t, b = tb + (hb - tb) * t;
            if (clouds) {
                const float n = fractal(x * scale + drift, y * scale * 2.2, 7);
                const float amount = std::clamp((n - cover) / 0.25f, 0.0f, 1.0f) * 0.85f;
                r += (cloudTone - r) * amount;
                g += (cloudTone - g) * amount;
                b += (cloudTone - b) * amount;
            }
            if (night && (hash(quint32(x), quint32(y), 99) % 700) == 0) {
                const float star = 0.6f + 0.4f * lattice(x, y, 5);
                r = std::max(r, star), g = std::max(g, star), b = std::max(b, star);
            }
            line[x] = qRgb(int(std::lround(std::clamp(r, 0.0f, 1.0f) * 255)),
                           int(std::lround(std::clamp(g, 0.0f, 1.0f) * 255)),
                           int(std::lround(std::clamp(b, 0.0f, 1.0f) * 255)));
        }
    }
    return sky;
}

QImage replace(const QImage& picture, const QList<QImage>& masks, const SkyPreset& preset, double edgeBlend,
               double lightingMatch, qint64 frame)
{
    if (picture.isNull() || masks.isEmpty() || masks.front().isNull())
        return picture;
    const QSize reduced = masks.front().size();
    // The masks averaged, so a flicker of one frame does not show.
    FilterPicture mean(reduced.width(), reduced.height());
    int counted = 0;
    for (const QImage& m : masks) {
        if (m.size() != reduced)
            continue;
        const QImage g = m.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < reduced.height(); ++y) {
            const uchar* s = g.constScanLine(y);
            for (int x = 0; x < reduced.width(); ++x)
                mean.at(x, y)[0] += float(s[x]) / 255.0f;
        }
        ++counted;
    }
    bool any = false;
    for (size_t i = 0; i < mean.pixels.size(); i += 4) {
        mean.pixels[i] /= float(std::max(counted, 1));
        mean.pixels[i + 1] = mean.pixels[i + 2] = mean.pixels[i];
        mean.pixels[i + 3] = 1;
        any = any || mean.pixels[i] >= 0.5f;
    }
    if (!any)
        return picture;
    const int w = picture.width(), h = picture.height();
    QImage scaledMask = mean.toImage().scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FilterPicture m = FilterPicture::from(scaledMask);
    // Leaning the soft edge toward the sky side, so the old sky's last rows do
    // not show through at the horizon.
    for (size_t i = 0; i < m.pixels.size(); i += 4) {
        const float t = std::clamp((m.pixels[i] - 0.1f) / 0.5f, 0.0f, 1.0f);
        m.pixels[i] = t * t * (3 - 2 * t);
    }
    const double feather = std::clamp(finiteOr(edgeBlend, 0.5), 0.0, 1.0) * 0.02 * h;
    m = FilterKernels::gaussianBlur(m, feather);
    // The horizon: the lowest row that is mostly sky.
    int horizon = 0;
    for (int y = 0; y < h; ++y) {
        int skyCount = 0;
        for (int x = 0; x < w; ++x)
            skyCount += m.at(x, y)[0] >= 0.5f;
        if (skyCount * 2 >= w)
            horizon = y;
    }
    const QImage sky = drawSky(preset, picture.size(), horizon, frame);
    const float lm = float(std::clamp(finiteOr(lightingMatch, 0), 0.0, 1.0));
    FilterPicture in = FilterPicture::from(picture);
    const FilterPicture skyPicture = FilterPicture::from(sky);
    // The sky's mean colour, as a tint relative to its own brightness.
    double sr = 0, sg = 0, sb = 0;
    for (size_t i = 0; i < skyPicture.pixels.size(); i += 4)
        sr += skyPicture.pixels[i], sg += skyPicture.pixels[i + 1], sb += skyPicture.pixels[i + 2];
    const double n = std::max(1.0, double(skyPicture.pixels.size() / 4));
    const float skyMean[3] = {float(sr / n), float(sg / n), float(sb / n)};
    const float meanLuma = std::max(1e-3f, FilterKernels::luma(skyMean));
    FilterPicture out = in;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = m.at(x, y)[0];
            if (a < 1.0f / 255.0f)
                a = 0;
            if (a > 254.0f / 255.0f)
                a = 1;
            if (a == 0 && lm == 0)
                continue;
            float* px = out.at(x, y);
            const float* s = skyPicture.at(x, y);
            for (int c = 0; c < 3; ++c) {
                const float tinted = px[c] + (px[c] * skyMean[c] / meanLuma - px[c]) * 0.25f * lm;
                px[c] = std::clamp(s[c] * a + tinted * (1 - a), 0.0f, 1.0f);
            }
        }
    return out.toImageLike(picture);
}

EffectNode node()
{
    const auto text = [](const char* key, const char* label) {
        EffectParameterSchema s;
        s.key = QString::fromLatin1(key);
        s.label = QString::fromLatin1(label);
        s.kind = EffectParameterSchema::Kind::text;
        s.defaultValue = QString();
        return s;
    };
    const auto number = [](const char* key, const char* label, double fallback) {
        EffectParameterSchema s;
        s.key = QString::fromLatin1(key);
        s.label = QString::fromLatin1(label);
        s.defaultValue = fallback;
        s.keyframable = true;
        return s;
    };
    EffectNode node;
    node.type = QString::fromLatin1(kType);
    node.onDecodedPicture = true;
    node.firstOnly = true;
    node.neighbourFrames = 1;
    // "intensity" is the panel's edge blend, "blendOpacity" its lighting match.
    node.parameters = {text("preset", "Sky"), text("presetName", "Sky Name"), number("intensity", "Edge Blend", 0.5),
                       number("blendOpacity", "Light Match", 0.8)};
    auto schema = std::make_shared<EffectNode>(node);
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        const QImage picture = inputs.value(0);
        const CodableValue name = values.value(QStringLiteral("presetName"));
        const std::optional<SkyPreset> preset = name.asString() ? SkyPreset::named(*name.asString()) : std::nullopt;
        if (picture.isNull() || !preset)
            return picture;
        QList<QImage> masks{SkyDetector::find(picture).mask};
        for (int offset : {-1, 1})
            if (const QImage n = context.neighbour(offset); !n.isNull())
                masks.append(SkyDetector::find(n).mask);
        return replace(picture, masks, *preset, schema->number(values, QStringLiteral("intensity")),
                       schema->number(values, QStringLiteral("blendOpacity")), context.clipFrame);
    };
    return node;
}

} // namespace oryn::SkyReplacementNode
