#include "Core/Engine/Picture/KeyerNodes.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/MatteFilters.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Platform/Foundation/WorkPools.h"

#include <QRgba64>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn::KeyerNodes {

namespace {

EffectParameterSchema number(const char* key, double fallback, double low, double high)
{
    EffectParameterSchema schema;
    schema.key = QString::fromLatin1(key);
    schema.label = schema.key;
    schema.defaultValue = fallback;
    schema.minimum = low;
    schema.maximum = high;
    return schema;
}

EffectParameterSchema flag(const char* key, bool fallback)
{
    EffectParameterSchema schema;
    schema.key = QString::fromLatin1(key);
    schema.label = schema.key;
    schema.kind = EffectParameterSchema::Kind::flag;
    schema.defaultValue = fallback;
    return schema;
}

constexpr auto text = &EffectParameterSchema::textParameter;

// The keys both keyer forms read; the inspector keyer's first.
QList<EffectParameterSchema> keyerParameters()
{
    return {number("keyHue", 120, -3600, 3600),
            number("hueRange", 30, 0, 180),
            number("satThreshold", 0.3, 0, 1),
            number("softness", 0.1, 0, 1),
            number("spillSuppression", 0.5, 0, 1),
            number("lumaMidpoint", 0.5, 0, 1),
            number("lumaRange", 0.3, 0, 1),
            flag("invertMatte", false),
            flag("showMatte", false)};
}

QList<EffectParameterSchema> panelParameters()
{
    return {text("keyColor"),
            flag("enabled", true),
            number("hue", 120, 0, 360),
            number("hueTolerance", 40, 0, 180),
            number("saturationMin", 0.25, 0, 1),
            number("lumaTolerance", 0.7, 0, 1),
            number("edgeSoften", 2, 0, 10),
            number("edgeShrink", 0, -10, 10),
            flag("despill", true),
            text("viewMode")};
}

enum class KeyView { composite, matte, source, spill };

/// One key's settings, whichever form they were stored in.
struct ChromaMatte {
    double hue = 120;
    double tolerance = 30; ///< degrees either side fully keyed
    double hueSoft = 18; ///< degrees over which the key fades out
    double satMin = 0.3;
    double satSoft = 0.05;
    double valueMin = 0.1; ///< below this brightness nothing is keyed
    double spill = 0.5;
    bool invert = false;
    double shrinkPixels = 0; ///< > 0 erodes the kept part, < 0 dilates it
    double softenPixels = 0;
    KeyView view = KeyView::composite;
};

bool isOn(const EffectValues& v, const char* key)
{
    const CodableValue value = v.value(QString::fromLatin1(key));
    return value.asBool() && *value.asBool();
}

double num(const EffectNode& node, const EffectValues& v, const char* key)
{
    return node.number(v, QString::fromLatin1(key));
}

std::optional<ChromaMatte> chromaSettings(const EffectNode& node, const EffectValues& v, const NodeContext& ctx)
{
    ChromaMatte m;
    const CodableValue storedColour = v.value(QStringLiteral("keyColor"));
    const QString* keyColor = storedColour.asString();
    if (!keyColor) {
        m.hue = num(node, v, "keyHue");
        m.tolerance = num(node, v, "hueRange");
        const double softness = num(node, v, "softness");
        m.hueSoft = std::max(1.0, softness * 180.0);
        m.satMin = num(node, v, "satThreshold");
        m.satSoft = std::max(0.01, softness * 0.5);
        m.spill = num(node, v, "spillSuppression");
        m.invert = isOn(v, "invertMatte");
        if (ctx.forViewer && isOn(v, "showMatte"))
            m.view = KeyView::matte;
        return m;
    }
    if (!isOn(v, "enabled"))
        return std::nullopt;
    m.hue = *keyColor == u"green" ? 120.0 : *keyColor == u"blue" ? 240.0 : num(node, v, "hue");
    m.tolerance = num(node, v, "hueTolerance");
    m.hueSoft = std::max(1.0, m.tolerance * 0.25);
    m.satMin = num(node, v, "saturationMin");
    m.valueMin = (1.0 - num(node, v, "lumaTolerance")) * 0.5;
    m.spill = isOn(v, "despill") ? num(node, v, "spillSuppression") : 0.0;
    const double scale = ctx.scale();
    m.softenPixels = num(node, v, "edgeSoften") * scale;
    m.shrinkPixels = num(node, v, "edgeShrink") * scale;
    if (ctx.forViewer) {
        const CodableValue storedView = v.value(QStringLiteral("viewMode"));
        const QString* view = storedView.asString();
        if (view && *view == u"Alpha")
            m.view = KeyView::matte;
        else if (view && *view == u"Source")
            m.view = KeyView::source;
        else if (view && *view == u"Spill")
            m.view = KeyView::spill;
    }
    return m;
}

float ramp(float x, float low, float high)
{
    if (high <= low)
        return x >= high ? 1.0f : 0.0f;
    return std::clamp((x - low) / (high - low), 0.0f, 1.0f);
}

constexpr float kUnit = 1.0f / 65535.0f;

// Runs `rows(y0, y1)` over the picture in bands, side by side.
template <class Rows>
void inBands(int height, Rows&& rows)
{
    constexpr int kBand = 64;
    const int bands = (height + kBand - 1) / kBand;
    if (bands <= 1) {
        rows(0, height);
        return;
    }
    WorkPools::shareRuns(bands, [&](int b) { rows(b * kBand, std::min(height, (b + 1) * kBand)); });
}

/// The finished layer from its straight colours (`rgb`, three per pixel), its own
/// alpha and the matte, or one of the viewer's views.
QImage finish(const QImage& in, const std::vector<float>& rgb, const std::vector<float>& matte,
              const std::vector<float>& spillShown, KeyView view)
{
    const int w = in.width(), h = in.height();
    QImage out(in.size(), WorkingFrame::kFormat);
    inBands(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* src = reinterpret_cast<const QRgba64*>(in.constScanLine(y));
            auto* dst = reinterpret_cast<QRgba64*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                const float a = float(src[x].alpha()) * kUnit;
                const auto q = [](float f) { return quint16(std::lround(std::clamp(f, 0.0f, 1.0f) * 65535.0f)); };
                if (view == KeyView::matte || view == KeyView::spill) {
                    const quint16 g = q(view == KeyView::matte ? a * matte[i] : spillShown[i]);
                    dst[x] = qRgba64(g, g, g, 65535);
                    continue;
                }
                const float alpha = a * matte[i];
                dst[x] = qRgba64(q(rgb[3 * i] * alpha), q(rgb[3 * i + 1] * alpha), q(rgb[3 * i + 2] * alpha), q(alpha));
            }
        }
    });
    return out;
}

QImage keyChroma(const QImage& input, const ChromaMatte& m)
{
    const QImage in = WorkingFrame::fromPicture(input);
    if (m.view == KeyView::source)
        return in;
    const int w = in.width(), h = in.height();
    const size_t n = size_t(w) * size_t(h);
    std::vector<float> rgb(3 * n), matte(n), spillShown(m.view == KeyView::spill ? n : 0);
    double hue = std::fmod(m.hue, 360.0);
    if (hue < 0)
        hue += 360.0;
    // The channel the key colour lives in: red, green or blue, whichever is nearest.
    const int keyChannel = int(std::lround(hue / 120.0)) % 3;
    const float tolerance = float(m.tolerance), soft = float(m.hueSoft);
    const float satLow = float(m.satMin - m.satSoft), satHigh = float(m.satMin);
    const float valueLow = float(m.valueMin * 0.5), valueHigh = float(m.valueMin);
    const float spill = float(m.spill);
    inBands(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* src = reinterpret_cast<const QRgba64*>(in.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                const float a = float(src[x].alpha()) * kUnit;
                float c[3] = {0, 0, 0};
                if (a > 0) {
                    c[0] = std::min(1.0f, float(src[x].red()) * kUnit / a);
                    c[1] = std::min(1.0f, float(src[x].green()) * kUnit / a);
                    c[2] = std::min(1.0f, float(src[x].blue()) * kUnit / a);
                }
                const float mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
                const float chroma = mx - mn;
                float key = 0;
                if (chroma > 0) {
                    float hh;
                    if (mx == c[0])
                        hh = 60.0f * std::fmod((c[1] - c[2]) / chroma + 6.0f, 6.0f);
                    else if (mx == c[1])
                        hh = 60.0f * ((c[2] - c[0]) / chroma + 2.0f);
                    else
                        hh = 60.0f * ((c[0] - c[1]) / chroma + 4.0f);
                    float dist = std::abs(hh - float(hue));
                    if (dist > 180.0f)
                        dist = 360.0f - dist;
                    const float byHue = 1.0f - ramp(dist, tolerance, tolerance + soft);
                    const float bySat = ramp(chroma / mx, satLow, satHigh);
                    const float byValue = ramp(mx, valueLow, valueHigh);
                    key = byHue * bySat * byValue;
                }
                matte[i] = m.invert ? key : 1.0f - key;
                // Spill: the key channel held down towards the larger of the other two.
                const float other = std::max(c[(keyChannel + 1) % 3], c[(keyChannel + 2) % 3]);
                const float excess = std::max(0.0f, c[keyChannel] - other);
                c[keyChannel] -= spill * excess;
                if (!spillShown.empty())
                    spillShown[i] = spill * excess;
                rgb[3 * i] = c[0];
                rgb[3 * i + 1] = c[1];
                rgb[3 * i + 2] = c[2];
            }
        }
    });
    MatteFilters::shrink(matte, w, h, m.shrinkPixels);
    MatteFilters::blur(matte, w, h, m.softenPixels);
    return finish(in, rgb, matte, spillShown, m.view);
}

QImage keyLuma(const QImage& input, double midpoint, double range, double softness, bool invert, bool showMatte)
{
    const QImage in = WorkingFrame::fromPicture(input);
    const int w = in.width(), h = in.height();
    const size_t n = size_t(w) * size_t(h);
    std::vector<float> rgb(3 * n), matte(n);
    const float mid = float(midpoint), low = float(range), high = float(range + softness);
    inBands(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* src = reinterpret_cast<const QRgba64*>(in.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                const float a = float(src[x].alpha()) * kUnit;
                float c[3] = {0, 0, 0};
                if (a > 0)
                    for (int k = 0; k < 3; ++k)
                        c[k] = std::min(1.0f,
                                        float(k == 0       ? src[x].red()
                                                  : k == 1 ? src[x].green()
                                                           : src[x].blue())
                                            * kUnit / a);
                const float luma = 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
                const float key = 1.0f - ramp(std::abs(luma - mid), low, high);
                matte[i] = invert ? key : 1.0f - key;
                rgb[3 * i] = c[0];
                rgb[3 * i + 1] = c[1];
                rgb[3 * i + 2] = c[2];
            }
        }
    });
    return finish(in, rgb, matte, {}, showMatte ? KeyView::matte : KeyView::composite);
}

} // namespace

EffectNode chromaKey()
{
    auto schema = std::make_shared<EffectNode>();
    schema->type = QStringLiteral("chroma_key");
    schema->parameters = keyerParameters() + panelParameters();
    EffectNode node = *schema;
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        const QImage picture = inputs.value(0);
        if (picture.isNull())
            return picture;
        const std::optional<ChromaMatte> settings = chromaSettings(*schema, values, context);
        return settings ? keyChroma(picture, *settings) : picture;
    };
    return node;
}

EffectNode lumaKey()
{
    auto schema = std::make_shared<EffectNode>();
    schema->type = QStringLiteral("luma_key");
    schema->parameters = keyerParameters();
    EffectNode node = *schema;
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& v, const NodeContext& context) {
        const QImage picture = inputs.value(0);
        if (picture.isNull())
            return picture;
        return keyLuma(picture, num(*schema, v, "lumaMidpoint"), num(*schema, v, "lumaRange"),
                       num(*schema, v, "softness"), isOn(v, "invertMatte"), context.forViewer && isOn(v, "showMatte"));
    };
    return node;
}

void registerAll(EffectNodeRegistry& registry)
{
    registry.add(chromaKey());
    registry.add(lumaKey());
}

} // namespace oryn::KeyerNodes
