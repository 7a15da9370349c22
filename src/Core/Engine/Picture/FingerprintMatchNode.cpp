#include "Core/Engine/Picture/FingerprintMatchNode.h"

#include "Core/Engine/Analysis/ColorFingerprintAnalysis.h"
#include "Core/Engine/Analysis/HueCircle.h"
#include "Core/Engine/Picture/PerPixel.h"
#include "Core/Models/Timeline/Clip.h"

#include <QColor>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace oryn::FingerprintMatchNode {

namespace {

constexpr int kSampleFrames = 5;

EffectParameterSchema numberOf(const char* key, const char* label, double fallback, double high)
{
    EffectParameterSchema s;
    s.key = QString::fromLatin1(key);
    s.label = QString::fromLatin1(label);
    s.defaultValue = fallback;
    s.minimum = 0;
    s.maximum = high;
    return s;
}

// HSL of 0…1 channels; hue in degrees.
void toHsl(double r, double g, double b, double& h, double& s, double& l)
{
    const double hi = std::max({r, g, b});
    const double lo = std::min({r, g, b});
    l = (hi + lo) / 2.0;
    s = 0;
    h = 0;
    if (lo >= hi)
        return;
    const double d = hi - lo;
    s = d / (1.0 - std::abs(2.0 * l - 1.0));
    if (hi == r)
        h = 60.0 * ((g - b) / d + (g < b ? 6.0 : 0.0));
    else if (hi == g)
        h = 60.0 * ((b - r) / d + 2.0);
    else
        h = 60.0 * ((r - g) / d + 4.0);
}

void fromHsl(double h, double s, double l, double& r, double& g, double& b)
{
    const double c = (1.0 - std::abs(2.0 * l - 1.0)) * s;
    const double hp = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
    const double x = c * (1.0 - std::abs(std::fmod(hp, 2.0) - 1.0));
    double r1 = 0, g1 = 0, b1 = 0;
    if (hp < 1)
        r1 = c, g1 = x;
    else if (hp < 2)
        r1 = x, g1 = c;
    else if (hp < 3)
        g1 = c, b1 = x;
    else if (hp < 4)
        g1 = x, b1 = c;
    else if (hp < 5)
        r1 = x, b1 = c;
    else
        r1 = c, b1 = x;
    const double m = l - c / 2.0;
    r = r1 + m;
    g = g1 + m;
    b = b1 + m;
}

} // namespace

Means meansOf(const QList<QImage>& pictures)
{
    const ColorFingerprint f = ColorFingerprintAnalysis::measure(pictures, {});
    return {f.avgHue, f.avgSaturation, f.avgLuminance};
}

QImage apply(const QImage& picture, const Means& source, const Means& target)
{
    if (picture.isNull())
        return picture;
    const double shift = target.luminance - source.luminance;
    const double scale = source.saturation > 1e-3 ? std::clamp(target.saturation / source.saturation, 0.0, 4.0) : 1.0;
    const double turn = HueCircle::turn(source.hue, target.hue);
    if (std::abs(shift) < 1e-6 && std::abs(scale - 1.0) < 1e-6 && std::abs(turn) < 1e-6)
        return picture;
    return PerPixel::mapInBands(picture, [&](QRgb pixel) {
        double h, s, l;
        toHsl(qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0, h, s, l);
        double r, g, b;
        fromHsl(h + turn, std::clamp(s * scale, 0.0, 1.0), std::clamp(l + shift, 0.0, 1.0), r, g, b);
        return PerPixel::unitRgba(r, g, b, qAlpha(pixel));
    });
}

EffectNode node()
{
    EffectNode node;
    node.type = kType.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    EffectParameterSchema group;
    group.key = QStringLiteral("groupID");
    group.label = QStringLiteral("Group");
    group.kind = EffectParameterSchema::Kind::text;
    group.defaultValue = QString();
    node.parameters = {group, numberOf("targetHue", "Target Hue", 0, 360),
                       numberOf("targetSaturation", "Target Saturation", 0, 1),
                       numberOf("targetLuminance", "Target Lightness", 0.5, 1)};
    // The clip's own means, measured once on a few of its decoded pictures.
    node.analyse = [](const Clip& clip, const std::function<QImage(qint64)>& frameAt) -> QVariant {
        QList<QImage> pictures;
        const qint64 frames = std::max<qint64>(1, clip.durationFrames);
        for (int i = 0; i < kSampleFrames; ++i) {
            const QImage picture = frameAt(frames * (2 * i + 1) / (2 * kSampleFrames));
            if (!picture.isNull())
                pictures.append(picture.scaled(ColorFingerprintAnalysis::kPictureSize, Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation));
        }
        if (pictures.isEmpty())
            return {};
        const Means m = meansOf(pictures);
        return QVariantList{m.hue, m.saturation, m.luminance};
    };
    auto schema = std::make_shared<EffectNode>(node);
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        const QVariantList measured = context.analyses.value(kType.name()).toList();
        if (measured.size() != 3)
            return inputs.value(0);
        const Means source{measured[0].toDouble(), measured[1].toDouble(), measured[2].toDouble()};
        const Means target{schema->number(values, QStringLiteral("targetHue")),
                           schema->number(values, QStringLiteral("targetSaturation")),
                           schema->number(values, QStringLiteral("targetLuminance"))};
        return apply(inputs.value(0), source, target);
    };
    return node;
}

} // namespace oryn::FingerprintMatchNode
