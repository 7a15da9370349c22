#include "Core/Engine/Picture/ColorBoardNode.h"

#include "Core/Engine/Picture/ColourFaults.h"
#include "Core/Models/ColorBoardPuck.h"
#include "Platform/Media/ColorGradeKernel.h"
#include "Platform/Media/PictureBands.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn::ColorBoardNode {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr float kLumaR = 0.2126f;
constexpr float kLumaG = 0.7152f;
constexpr float kLumaB = 0.0722f;

quint32 toByte(float v)
{
    const float c = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
    return quint32(int(c * 255.0f + 0.5f)) & 0xffu;
}

// The zero-luma colour of a hue at full saturation (display-encoded).
std::array<float, 3> chromaOf(double hueDegrees)
{
    const QColor c = QColor::fromHsvF(float(std::fmod(std::fmod(hueDegrees, 360.0) + 360.0, 360.0) / 360.0), 1, 1);
    const float r = float(c.redF()), g = float(c.greenF()), b = float(c.blueF());
    const float y = kLumaR * r + kLumaG * g + kLumaB * b;
    return {r - y, g - y, b - y};
}

} // namespace

std::array<double, 3> tonalWeights(double y)
{
    const double c = std::clamp(y, 0.0, 1.0);
    return {(1 - c) * (1 - c), 2 * c * (1 - c), c * c};
}

ColorBoardCorrection correctionOf(const EffectValues& values)
{
    ColorBoardCorrection out;
    bool repaired = false;
    const auto pucks = colorBoardPucksOf(values, &repaired);
    for (auto mode = pucks.cbegin(); mode != pucks.cend(); ++mode) {
        for (const ColorBoardPuck& puck : mode.value()) {
            const auto t = size_t(puck.tonal);
            const double s = (puck.y - 0.5) * 2;
            switch (mode.key()) {
            case ColorBoardMode::color:
                out.hueDegrees[t] = puck.x * 360;
                out.push[t] = s;
                break;
            case ColorBoardMode::saturation: out.saturation[t] = s; break;
            case ColorBoardMode::exposure: out.exposure[t] = s; break;
            }
        }
    }
    if (repaired)
        ColourFaults::logOnce(u"Color board: a puck off the board, not a number or of no tonal range was brought "
                              u"back to the board to draw it."_s);
    return out;
}

void apply(QImage& picture, const ColorBoardCorrection& k)
{
    if (picture.isNull() || k.isNeutral())
        return;
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);

    // Everything a pixel needs depends on its 8-bit codes and its luma code only.
    std::array<std::array<float, 3>, 256> weights{};
    for (int i = 0; i < 256; ++i) {
        const auto w = tonalWeights(i / 255.0);
        weights[i] = {float(w[0]), float(w[1]), float(w[2])};
    }
    const bool rangedExposure = k.exposure[1] != 0 || k.exposure[2] != 0 || k.exposure[3] != 0;
    const bool exposure = rangedExposure || k.exposure[0] != 0;
    // Rows of encoded → encoded values after exposure: one row for the master
    // alone (the grade's own table), else one per luma code.
    std::vector<float> exposed(size_t(rangedExposure ? 256 : 1) * 256);
    for (int row = 0; row < (rangedExposure ? 256 : 1); ++row) {
        double ev = k.exposure[0];
        if (rangedExposure)
            for (int t = 0; t < 3; ++t)
                ev += double(weights[row][t]) * k.exposure[t + 1];
        const float gain = static_cast<float>(std::exp2(ev));
        for (int i = 0; i < 256; ++i) {
            const float v = static_cast<float>(i) / 255.0f;
            exposed[size_t(row) * 256 + i] =
                exposure ? ColorGradeKernel::linearToSrgb(ColorGradeKernel::srgbToLinear(v) * gain) : v;
        }
    }
    const bool saturation = std::any_of(k.saturation.cbegin(), k.saturation.cend(), [](double s) { return s != 0; });
    const bool colour = std::any_of(k.push.cbegin(), k.push.cend(), [](double s) { return s != 0; });
    std::array<std::array<float, 3>, 4> pushes{};
    for (int t = 0; t < 4; ++t) {
        const auto c = chromaOf(k.hueDegrees[t]);
        for (int i = 0; i < 3; ++i)
            pushes[t][i] = float(k.push[t] * kColorPush) * c[i];
    }
    const float masterSaturation = float(1 + k.saturation[0]);

    const int width = picture.width();
    uchar* bits = picture.bits();
    const qsizetype bpl = picture.bytesPerLine();
    PictureBands::forEach(picture.height(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + bpl * y);
            for (int x = 0; x < width; ++x) {
                const QRgb v = line[x];
                const quint32 r8 = (v >> 16) & 0xffu, g8 = (v >> 8) & 0xffu, b8 = v & 0xffu;
                const quint32 lumaCode = (2126 * r8 + 7152 * g8 + 722 * b8 + 5000) / 10000;
                const float* row = exposed.data() + (rangedExposure ? size_t(lumaCode) * 256 : 0);
                std::array<float, 3> c{row[r8], row[g8], row[b8]};
                const auto& w = weights[lumaCode];
                if (saturation) {
                    const float ranged = 1.0f + w[0] * float(k.saturation[1]) + w[1] * float(k.saturation[2])
                        + w[2] * float(k.saturation[3]);
                    const float factor = std::max(0.0f, masterSaturation * ranged);
                    const float luma = kLumaR * c[0] + kLumaG * c[1] + kLumaB * c[2];
                    for (float& value : c)
                        value = luma + (value - luma) * factor;
                }
                if (colour) {
                    for (int i = 0; i < 3; ++i)
                        c[i] += pushes[0][i] + w[0] * pushes[1][i] + w[1] * pushes[2][i] + w[2] * pushes[3][i];
                }
                line[x] = (v & 0xff000000u) | (toByte(c[0]) << 16) | (toByte(c[1]) << 8) | toByte(c[2]);
            }
        }
    });
}

EffectNode make()
{
    EffectNode node;
    node.type = u"color_board"_s;
    node.onDecodedPicture = true;
    node.firstOnly = true;
    for (const auto& [key, label] :
         {std::pair{u"pucks"_s, u"Pucks"_s}, {u"pucksByMode"_s, u"Pucks by Mode"_s}, {u"mode"_s, u"Mode"_s}}) {
        EffectParameterSchema schema;
        schema.key = key;
        schema.label = label;
        schema.kind = EffectParameterSchema::Kind::text;
        schema.defaultValue = QString();
        node.parameters.append(schema);
    }
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext&) {
        QImage picture = inputs.value(0);
        apply(picture, correctionOf(values));
        return picture;
    };
    return node;
}

} // namespace oryn::ColorBoardNode
