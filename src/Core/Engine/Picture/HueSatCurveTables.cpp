#include "Core/Engine/Picture/HueSatCurveTables.h"

#include "Core/Engine/Picture/ColorCurveTables.h"
#include "Platform/Media/PictureBands.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

namespace {

using namespace Qt::Literals::StringLiterals;

enum Curve { hueVsHue, hueVsSat, hueVsLuma, lumaVsSat, satVsSat, orangeVsSat };

constexpr float kLumaR = 0.2126f;
constexpr float kLumaG = 0.7152f;
constexpr float kLumaB = 0.0722f;

quint32 toByte(float v)
{
    const float c = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
    return quint32(int(c * 255.0f + 0.5f)) & 0xffu;
}

} // namespace

bool HueSatCurveTables::isIdentity() const
{
    return std::all_of(tables.cbegin(), tables.cend(), [](const std::vector<float>& t) { return t.empty(); });
}

HueSatCurveTables HueSatCurveTables::fromObject(const CodableValue& curves)
{
    HueSatCurveTables out;
    const CodableValue::Object* object = curves.asObject();
    if (!object)
        return out;
    const std::array<QString, 6> names{u"H vs H"_s, u"H vs S"_s, u"H vs L"_s, u"L vs S"_s, u"S vs S"_s, u"O vs S"_s};
    for (int i = 0; i < 6; ++i) {
        const auto it = object->constFind(names[i]);
        if (it != object->cend())
            out.tables[i] = ColorCurveTables::tableOf(*it, names[i], ColorCurveTables::Neutral::half);
    }
    for (float y : out.tables[hueVsHue]) {
        // Rodrigues rotation about the unit grey axis, as the grade's hue turns.
        const float turn = (y - 0.5f) * 2.0f * std::numbers::pi_v<float>;
        const float cs = std::cos(turn), sn = std::sin(turn);
        const float k = 1.0f / 3.0f, r = std::sqrt(k);
        out.turns.push_back({cs + (1 - cs) * k, (1 - cs) * k - sn * r, (1 - cs) * k + sn * r});
    }
    return out;
}

std::array<float, 3> HueSatCurveTables::applyPixel(std::array<float, 3> c) const
{
    const auto at = [this](int curve, float x) { return ColorCurveTables::lookup(tables[curve], x); };
    const float high = std::max({c[0], c[1], c[2]});
    const float low = std::min({c[0], c[1], c[2]});
    const float range = high - low;
    float hue = 0;
    if (range > 0) {
        if (high == c[0])
            hue = (c[1] - c[2]) / range;
        else if (high == c[1])
            hue = 2.0f + (c[2] - c[0]) / range;
        else
            hue = 4.0f + (c[0] - c[1]) / range;
        hue /= 6.0f;
        if (hue < 0)
            hue += 1.0f;
    }
    const float saturation = high > 0 ? range / high : 0.0f;
    const float luma = kLumaR * c[0] + kLumaG * c[1] + kLumaB * c[2];

    float factor = 1.0f;
    if (!tables[hueVsSat].empty())
        factor *= 2.0f * at(hueVsSat, hue);
    if (!tables[lumaVsSat].empty())
        factor *= 2.0f * at(lumaVsSat, luma);
    if (!tables[satVsSat].empty())
        factor *= 2.0f * at(satVsSat, saturation);
    if (!tables[orangeVsSat].empty() && hue < 1.0f / 6.0f) {
        const float x = hue * 6.0f;
        const float s = std::sin(std::numbers::pi_v<float> * x);
        factor *= 1.0f + (2.0f * at(orangeVsSat, x) - 1.0f) * s * s;
    }
    if (factor != 1.0f)
        for (float& v : c)
            v = luma + (v - luma) * factor;
    if (!turns.empty()) {
        const auto level = size_t(std::lround(std::clamp(hue, 0.0f, 1.0f) * float(turns.size() - 1)));
        const auto& [a, b, d] = turns[level];
        const std::array<float, 3> in = c;
        c = {a * in[0] + b * in[1] + d * in[2], d * in[0] + a * in[1] + b * in[2], b * in[0] + d * in[1] + a * in[2]};
    }
    if (!tables[hueVsLuma].empty()) {
        const float shift = (at(hueVsLuma, hue) - 0.5f) * kLumaReach;
        for (float& v : c)
            v += shift;
    }
    return c;
}

void HueSatCurveTables::apply(QImage& picture) const
{
    if (picture.isNull() || isIdentity())
        return;
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = picture.width();
    uchar* bits = picture.bits();
    const qsizetype bpl = picture.bytesPerLine();
    PictureBands::forEach(picture.height(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + bpl * y);
            for (int x = 0; x < width; ++x) {
                const QRgb v = line[x];
                const auto c = applyPixel(
                    {float((v >> 16) & 0xffu) / 255.0f, float((v >> 8) & 0xffu) / 255.0f, float(v & 0xffu) / 255.0f});
                line[x] = (v & 0xff000000u) | (toByte(c[0]) << 16) | (toByte(c[1]) << 8) | toByte(c[2]);
            }
        }
    });
}

} // namespace oryn
