#include "Core/Engine/Picture/LensCorrectionNode.h"

#include "Core/Engine/Picture/FilterKernels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace oryn::LensCorrectionNode {

namespace {

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

struct Prepared {
    double distortion = 0, h = 0, v = 0, red = 0, blue = 0, vignette = 0;
};

Prepared prepared(const LensCorrectionSettings& s, double scale)
{
    return {std::clamp(finiteOr(s.distortionAmount, 0), -1.0, 1.0),
            std::clamp(finiteOr(s.horizontalShear, 0), -0.5, 0.5),
            std::clamp(finiteOr(s.verticalShear, 0), -0.5, 0.5),
            std::clamp(finiteOr(s.chromaticRedShift, 0), -50.0, 50.0) * scale,
            std::clamp(finiteOr(s.chromaticBlueShift, 0), -50.0, 50.0) * scale,
            std::clamp(finiteOr(s.vignetteRemove, 0), 0.0, 1.0)};
}

// The point before the shear: solves x = x' − h·y', y = y' − v·x' for (x', y') given.
QPointF unsheared(QPointF q, double h, double v)
{
    const double det = 1 - h * v; // |h|, |v| ≤ 0.5, so det ≥ 0.75
    return {(q.x() - h * q.y()) / det, (q.y() - v * q.x()) / det};
}

// Whether every border point of the drawn frame at zoom `fit` comes from inside
// the picture, shifts included (in normalised units).
bool covers(const Prepared& c, double fit, QSizeF pixels)
{
    const double marginX = (std::max(std::abs(c.red), std::abs(c.blue)) + 1) / std::max(pixels.width(), 1.0);
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0 - 0.5;
        for (const QPointF q : {QPointF(t, -0.5), QPointF(t, 0.5), QPointF(-0.5, t), QPointF(0.5, t)}) {
            const std::optional<QPointF> p = sourceOf(c.distortion, unsheared(q * fit, c.h, c.v));
            if (!p || std::abs(p->x()) > 0.5 - marginX || std::abs(p->y()) > 0.5 - 1 / std::max(pixels.height(), 1.0))
                return false;
        }
    }
    return true;
}

double scaleOf(const NodeContext& context)
{
    const double s = context.scale();
    return std::isfinite(s) && s > 0 ? s : 1.0;
}

} // namespace

LensCorrectionSettings settingsOf(const EffectNode& node, const EffectValues& values)
{
    LensCorrectionSettings s;
    const auto flag = [&](const char* key, bool fallback) {
        const CodableValue v = values.value(QString::fromLatin1(key));
        return v.asBool() ? *v.asBool() : fallback;
    };
    const auto num = [&](const char* key) { return node.number(values, QString::fromLatin1(key)); };
    s.enabled = flag("enabled", s.enabled);
    s.distortionAmount = num("distortionAmount");
    s.chromaticRedShift = num("chromaticRedShift");
    s.chromaticBlueShift = num("chromaticBlueShift");
    s.vignetteRemove = num("vignetteRemove");
    s.horizontalShear = num("horizontalShear");
    s.verticalShear = num("verticalShear");
    s.scaleToFit = flag("scaleToFit", s.scaleToFit);
    const CodableValue profile = values.value(QStringLiteral("lensProfile"));
    if (const QString* text = profile.asString())
        s.lensProfile = enumFromRaw<LensCorrectionSettings::LensProfile>(text->toStdString()).value_or(s.lensProfile);
    return s;
}

std::optional<QPointF> sourceOf(double distortion, QPointF q)
{
    const double a = 0.6 * finiteOr(distortion, 0);
    const double r = std::hypot(q.x(), q.y());
    if (a == 0 || r < 1e-12)
        return q;
    // Solve s·(1 + a·s²) = r by Newton's method from s = r; for a < 0 the curve
    // peaks at s = 1/√(−3a), beyond which no source point lands.
    const double limit = a < 0 ? 1 / std::sqrt(-3 * a) : std::numeric_limits<double>::infinity();
    if (a < 0 && r > limit * (1 + a * limit * limit))
        return std::nullopt;
    double s = std::min(r, limit);
    for (int i = 0; i < 30; ++i) {
        const double f = s * (1 + a * s * s) - r;
        const double d = 1 + 3 * a * s * s;
        if (std::abs(d) < 1e-12)
            break;
        const double next = std::clamp(s - f / d, 0.0, limit);
        if (std::abs(next - s) < 1e-12) {
            s = next;
            break;
        }
        s = next;
    }
    return q * (s / r);
}

double fitScale(const LensCorrectionSettings& settings, QSizeF pixels)
{
    const Prepared c = prepared(settings, 1.0);
    if (!settings.scaleToFit || covers(c, 1.0, pixels))
        return 1.0;
    double low = 0.25, high = 1.0;
    if (!covers(c, low, pixels))
        return low;
    for (int i = 0; i < 30; ++i) {
        const double mid = 0.5 * (low + high);
        (covers(c, mid, pixels) ? low : high) = mid;
    }
    return low;
}

QImage draw(const QImage& picture, const LensCorrectionSettings& s, const NodeContext& context)
{
    if (!s.enabled || picture.isNull())
        return picture;
    const Prepared c = prepared(s, scaleOf(context));
    const bool geometric = c.distortion != 0 || c.h != 0 || c.v != 0;
    if (!geometric && c.red == 0 && c.blue == 0 && c.vignette == 0)
        return picture;
    const FilterPicture in = FilterPicture::from(picture);
    const double w = in.width, h = in.height;
    if (!geometric && c.vignette == 0 && c.red == std::round(c.red) && c.blue == std::round(c.blue))
        return FilterKernels::channelShift(in, int(c.red), 0, int(c.blue), 0).toImageLike(picture);
    const double fit = fitScale(s, QSizeF(w, h));
    // The mapping is radial: the source's distance over the drawn one as a table of
    // the squared drawn distance (sheared points reach at most √2 · 1.5 / 0.75).
    constexpr int kSteps = 8192;
    constexpr double kMaxR2 = 8.0;
    std::vector<double> ratio(kSteps + 1);
    for (int i = 0; i <= kSteps; ++i) {
        const double r = std::sqrt(kMaxR2 * i / kSteps);
        const std::optional<QPointF> p = sourceOf(c.distortion, QPointF(r, 0));
        ratio[size_t(i)] = !p ? -1.0 : r > 0 ? p->x() / r : 1.0;
    }
    const auto sourceAt = [&](QPointF q) -> std::optional<QPointF> {
        const double t = std::min((q.x() * q.x() + q.y() * q.y()) / kMaxR2, 1.0) * kSteps;
        const int i = std::min(int(t), kSteps - 1);
        const double a = ratio[size_t(i)], b = ratio[size_t(i) + 1];
        if (a < 0 || b < 0)
            return std::nullopt;
        return q * (a + (b - a) * (t - i));
    };
    FilterPicture out(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            const QPointF q((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5);
            float* dst = out.at(x, y);
            const std::optional<QPointF> p = sourceAt(unsheared(q * fit, c.h, c.v));
            if (!p) {
                std::fill(dst, dst + 4, 0.0f);
                continue;
            }
            const double sx = (p->x() + 0.5) * w - 0.5, sy = (p->y() + 0.5) * h - 0.5;
            const auto mid = in.bilinearOrClear(sx, sy);
            dst[1] = mid[1];
            dst[3] = mid[3];
            dst[0] = c.red == 0 ? mid[0] : in.bilinearOrClear(sx - c.red, sy)[0];
            dst[2] = c.blue == 0 ? mid[2] : in.bilinearOrClear(sx - c.blue, sy)[2];
            if (c.vignette > 0) {
                const double r2 = 2 * (q.x() * q.x() + q.y() * q.y());
                const float gain = float(1 / (1 - 0.4 * c.vignette * std::min(r2, 1.0)));
                for (int k = 0; k < 3; ++k)
                    dst[k] = std::min(1.0f, dst[k] * gain);
            }
        }
    return out.toImageLike(picture);
}

EffectNode node()
{
    const auto number = [](const char* key, const char* label, double low, double high) {
        EffectParameterSchema s;
        s.key = QString::fromLatin1(key);
        s.label = QString::fromLatin1(label);
        s.defaultValue = 0.0;
        s.minimum = low;
        s.maximum = high;
        s.keyframable = true;
        return s;
    };
    const auto flag = [](const char* key, const char* label, bool fallback) {
        EffectParameterSchema s;
        s.key = QString::fromLatin1(key);
        s.label = QString::fromLatin1(label);
        s.kind = EffectParameterSchema::Kind::flag;
        s.defaultValue = fallback;
        return s;
    };
    EffectParameterSchema profile;
    profile.key = QStringLiteral("lensProfile");
    profile.label = QStringLiteral("Lens Profile");
    profile.kind = EffectParameterSchema::Kind::choice;
    for (const auto& c : EnumTraits<LensCorrectionSettings::LensProfile>::cases)
        profile.choices.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    profile.defaultValue = profile.choices.value(0);
    EffectNode node;
    node.type = QString::fromLatin1(kType);
    node.onDecodedPicture = true;
    node.parameters = {flag("enabled", "Enabled", false),
                       number("distortionAmount", "Barrel/Pin", -1, 1),
                       number("chromaticRedShift", "Red Channel", -5, 5),
                       number("chromaticBlueShift", "Blue Channel", -5, 5),
                       number("vignetteRemove", "Vignette Remove", 0, 1),
                       number("horizontalShear", "H Shear", -0.5, 0.5),
                       number("verticalShear", "V Shear", -0.5, 0.5),
                       flag("scaleToFit", "Scale to fit after correction", true),
                       profile};
    auto schema = std::make_shared<EffectNode>(node);
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        return draw(inputs.value(0), settingsOf(*schema, values), context);
    };
    return node;
}

} // namespace oryn::LensCorrectionNode
