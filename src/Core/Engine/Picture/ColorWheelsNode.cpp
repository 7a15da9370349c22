/*
 * Turns the stored hue, saturation and brightness of three wheels into lift, gamma and gain values
 * and draws them as one primary grade. The kernel built by make() calls primaryOf(), which asks
 * colourVector() for each wheel's colour, then passes the result through
 * VideoPrimaryGrade::checked() and applies what comes back.
 */
#include "Core/Engine/Picture/ColorWheelsNode.h"

#include "Core/Engine/Picture/ColourFaults.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/VideoPrimaryGrade.h"

#include <QColor>

#include <cmath>

namespace oryn::ColorWheelsNode {

namespace {

using namespace Qt::Literals::StringLiterals;

// The order is fixed: primaryOf() takes index 0 as lift, 1 as gamma and 2 as gain, make() pairs
// the same indices with its labels, and the names are the prefixes of the stored keys.
const std::array<QString, 3>& ranges()
{
    static const std::array<QString, 3> names{u"shadows"_s, u"midtones"_s, u"highlights"_s};
    return names;
}

EffectParameterSchema number(const QString& key, const QString& label, double low, double high)
{
    EffectParameterSchema schema;
    schema.key = key;
    schema.label = label;
    schema.defaultValue = 0.0;
    schema.minimum = low;
    schema.maximum = high;
    schema.keyframable = true;
    return schema;
}

} // namespace

std::array<double, 3> colourVector(double hueDegrees, double saturation)
{
    if (!std::isfinite(hueDegrees) || !std::isfinite(saturation) || saturation <= 0)
        return {0, 0, 0};
    // Wraps a hue of any size or sign into 0…1: −30 becomes 330 and then about 0.917. The outer
    // fmod turns the 360 that a hue of 0 reaches after the addition back into 0.
    const double h = std::fmod(std::fmod(hueDegrees, 360.0) + 360.0, 360.0) / 360.0;
    const QColor c = QColor::fromHsvF(float(h), 1, 1);
    const double r = c.redF(), g = c.greenF(), b = c.blueF();
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double s = std::min(saturation, 1.0);
    // Taking the luma off each channel makes the weighted sum zero: pure red has y = 0.2126 and at
    // saturation 1 gives (0.7874, −0.2126, −0.2126).
    return {(r - y) * s, (g - y) * s, (b - y) * s};
}

VideoPrimaryValues primaryOf(const EffectValues& values)
{
    // An absent key, a value of another type and a double that is not finite read as 0; a wheel
    // whose saturation and brightness are both 0 is neutral.
    const auto number = [&](const QString& key) {
        const auto it = values.constFind(key);
        if (it == values.cend())
            return 0.0;
        if (const double* d = it->asDouble())
            return std::isfinite(*d) ? *d : 0.0;
        if (const qint64* i = it->asInt())
            return double(*i);
        return 0.0;
    };
    VideoPrimaryValues out;
    for (int r = 0; r < 3; ++r) {
        const QString& range = ranges()[size_t(r)];
        const auto v = colourVector(number(range + u"_hue"_s), number(range + u"_sat"_s));
        const double brightness = number(range + u"_brightness"_s);
        for (int c = 0; c < 3; ++c) {
            if (r == 0)
                out.lift[c] = kLiftReach * v[c];
            else if (r == 1)
                out.gamma[c] = std::exp2(v[c]);
            else
                out.gain[c] = std::exp2(kGainReach * v[c]);
        }
        // Index 3 is the master value. Lift is neutral at 0, gamma and gain at 2^0 = 1; a
        // brightness of 0.5 gives those two about 1.414.
        if (r == 0)
            out.lift[3] = kLiftReach * brightness;
        else if (r == 1)
            out.gamma[3] = std::exp2(brightness);
        else
            out.gain[3] = std::exp2(brightness);
    }
    return out;
}

EffectNode make()
{
    EffectNode node;
    node.type = EffectTypeName::colorWheels.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    const std::array<QString, 3> labels{u"Shadows"_s, u"Midtones"_s, u"Highlights"_s};
    for (int r = 0; r < 3; ++r) {
        const QString& range = ranges()[size_t(r)];
        node.parameters.append(number(range + u"_hue"_s, labels[size_t(r)] + u" Hue"_s, 0, 360));
        node.parameters.append(number(range + u"_sat"_s, labels[size_t(r)] + u" Saturation"_s, 0, 1));
        node.parameters.append(number(range + u"_brightness"_s, labels[size_t(r)] + u" Brightness"_s, -1, 1));
    }
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext&) {
        QImage picture = inputs.value(0);
        bool adjusted = false;
        const VideoPrimaryValues primary = VideoPrimaryGrade::checked(primaryOf(values), &adjusted);
        // The text names no clip or value, so logOnce() writes it at most once per run.
        if (adjusted)
            ColourFaults::logOnce(u"Color wheels: values outside what the primary grade takes were brought into "
                                  u"range to draw them."_s);
        VideoPrimaryGrade::apply(picture, primary);
        return picture;
    };
    return node;
}

} // namespace oryn::ColorWheelsNode
