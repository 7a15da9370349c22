#include "Core/Engine/Picture/ClipVisionNodes.h"

#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn::ClipVisionNodes {

namespace {

using namespace Qt::Literals::StringLiterals;

using Object = CodableValue::Object;

EffectParameterSchema number(const char* key, const char* label, double fallback, double low, double high)
{
    EffectParameterSchema schema = EffectParameterSchema::numberParameter(key, label, fallback, low, high);
    schema.keyframable = true;
    return schema;
}

double finiteIn(const Object& object, const QString& key, double fallback)
{
    const double v = CodableNumber::in(object, key, fallback);
    return std::isfinite(v) ? v : fallback;
}

bool flagIn(const Object& object, const QString& key, bool fallback)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return fallback;
    if (const bool* b = it->asBool())
        return *b;
    if (const auto n = CodableNumber::finite(*it))
        return *n != 0;
    return fallback;
}

QString textIn(const Object& object, const QString& key)
{
    const auto it = object.constFind(key);
    const QString* s = it == object.constEnd() ? nullptr : it->asString();
    return s ? *s : QString();
}

float luma(float r, float g, float b)
{
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

// ---- Relight ----

struct Light {
    double x = 0.3, y = 0.25;
    double intensity = 1;
    double radius = 0.1;
    std::array<float, 3> tint{1, 1, 1};
    enum class Reach { gaussian, wide, directional } reach = Reach::gaussian;
};

std::array<float, 3> tintOf(QColor colour, double kelvin)
{
    const QColor warmth = temperatureColour(kelvin);
    std::array<float, 3> t{float(colour.redF() * warmth.redF()), float(colour.greenF() * warmth.greenF()),
                           float(colour.blueF() * warmth.blueF())};
    const float y = luma(t[0], t[1], t[2]);
    if (y <= 1e-4f)
        return {0, 0, 0};
    for (float& c : t)
        c /= y;
    return t;
}

QList<Light> lightsOf(const EffectValues& values)
{
    QList<Light> lights;
    const CodableValue stored = values.value(u"lightSources"_s);
    if (const CodableValue::Array* list = stored.asArray()) {
        for (const CodableValue& entry : *list) {
            const Object* o = entry.asObject();
            if (!o || !flagIn(*o, u"isEnabled"_s, true))
                continue;
            Light l;
            l.x = finiteIn(*o, u"positionX"_s, 0.5);
            l.y = finiteIn(*o, u"positionY"_s, 0.5);
            l.intensity = std::clamp(finiteIn(*o, u"intensity"_s, 0.6), 0.0, 4.0);
            l.radius = std::clamp(finiteIn(*o, u"radius"_s, 0.1), 0.0, 2.0);
            const QColor colour = QColor::fromRgbF(float(std::clamp(finiteIn(*o, u"red"_s, 1), 0.0, 1.0)),
                                                   float(std::clamp(finiteIn(*o, u"green"_s, 1), 0.0, 1.0)),
                                                   float(std::clamp(finiteIn(*o, u"blue"_s, 1), 0.0, 1.0)));
            l.tint = tintOf(colour, finiteIn(*o, u"temperature"_s, 6600));
            const QString kind = textIn(*o, u"type"_s);
            l.reach = kind == u"Area"_s    ? Light::Reach::wide
                : kind == u"Directional"_s ? Light::Reach::directional
                                           : Light::Reach::gaussian;
            lights.append(l);
        }
        return lights;
    }
    // "Key(0.80),Fill(0.50)": names and intensities only, lit from the key's place.
    const QString text = storedText(values, u"lights"_s);
    static const QRegularExpression entry(u"\\(([-0-9.]+)\\)"_s);
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        bool ok = false;
        const double intensity = it.next().captured(1).toDouble(&ok);
        if (!ok || !std::isfinite(intensity))
            continue;
        Light l;
        l.intensity = std::clamp(intensity, 0.0, 4.0);
        l.tint = tintOf(Qt::white, 5200);
        lights.append(l);
    }
    return lights;
}

QImage relightPicture(const QImage& input, const EffectValues& values)
{
    const QList<Light> lights = lightsOf(values);
    const double fill = CodableNumber::in(values, u"contrast"_s, 0.3);
    const double ambient = CodableNumber::in(values, u"ambientStrength"_s, 0.1);
    const float base = float(0.5 + 0.5 * std::clamp(fill, 0.0, 1.0) + std::clamp(ambient, 0.0, 1.0));
    QImage picture = input.convertToFormat(QImage::Format_RGB32);
    const int w = picture.width(), h = picture.height();
    if (w == 0 || h == 0)
        return input;
    const double aspect = double(w) / h;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const double v = (y + 0.5) / h;
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w;
            std::array<float, 3> gain{base, base, base};
            for (const Light& l : lights) {
                const double d = std::hypot((u - l.x) * aspect, v - l.y);
                double reach = 0;
                switch (l.reach) {
                case Light::Reach::gaussian:
                case Light::Reach::wide: {
                    const double sigma = (0.25 + l.radius) * (l.reach == Light::Reach::wide ? 2 : 1);
                    reach = std::exp(-d * d / (2 * sigma * sigma));
                    break;
                }
                case Light::Reach::directional: reach = std::max(0.0, 1 - d / (1 + l.radius)); break;
                }
                for (int c = 0; c < 3; ++c)
                    gain[size_t(c)] += float(l.intensity * reach) * l.tint[size_t(c)];
            }
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(int(std::lround(qRed(p) * gain[0])), 0, 255),
                           std::clamp(int(std::lround(qGreen(p) * gain[1])), 0, 255),
                           std::clamp(int(std::lround(qBlue(p) * gain[2])), 0, 255));
        }
    }
    return picture.convertToFormat(input.format());
}

// ---- Colorize ----

struct Look {
    const char* name;
    std::array<float, 3> shadows;
    std::array<float, 3> highlights;
    float saturation; ///< the look's own strength, times the effect's "saturation"
};

// clang-format off
constexpr std::array<Look, 8> kLooks{{
    {"Natural/Neutral",  {0.40f, 0.45f, 0.52f}, {0.66f, 0.56f, 0.46f}, 1.0f},
    {"Warm Golden Hour", {0.55f, 0.36f, 0.20f}, {1.00f, 0.80f, 0.50f}, 1.2f},
    {"Cinematic Cool",   {0.10f, 0.36f, 0.46f}, {0.95f, 0.72f, 0.52f}, 1.1f},
    {"Vivid/Saturated",  {0.20f, 0.30f, 0.75f}, {1.00f, 0.70f, 0.30f}, 1.6f},
    {"1920s Silent Era", {0.36f, 0.26f, 0.16f}, {0.90f, 0.80f, 0.62f}, 0.6f},
    {"1940s Wartime",    {0.30f, 0.33f, 0.30f}, {0.82f, 0.78f, 0.68f}, 0.5f},
    {"1950s Kodachrome", {0.25f, 0.20f, 0.42f}, {1.00f, 0.84f, 0.55f}, 1.3f},
    {"1970s Film",       {0.42f, 0.30f, 0.15f}, {0.95f, 0.84f, 0.60f}, 0.9f},
}};
// clang-format on

QStringList lookNames()
{
    QStringList names;
    for (const Look& look : kLooks)
        names.append(QString::fromLatin1(look.name));
    return names;
}

struct Hint {
    enum class Region { sky, water, road, foliage, skin, whole } region = Region::whole;
    std::array<float, 3> chroma{0, 0, 0};
    float strength = 0;
};

QList<Hint> hintsOf(const CodableValue& stored)
{
    QList<Hint> hints;
    const CodableValue::Array* list = stored.asArray();
    if (!list)
        return hints;
    for (const CodableValue& entry : *list) {
        const Object* o = entry.asObject();
        if (!o)
            continue;
        Hint h;
        const QString region = textIn(*o, u"region"_s);
        h.region = region == u"Sky"_s      ? Hint::Region::sky
            : region == u"Water"_s         ? Hint::Region::water
            : region == u"Road/Pavement"_s ? Hint::Region::road
            : region == u"Foliage"_s       ? Hint::Region::foliage
            : region == u"Skin"_s          ? Hint::Region::skin
                                           : Hint::Region::whole;
        const float r = float(std::clamp(finiteIn(*o, u"r"_s, 0.5), 0.0, 1.0));
        const float g = float(std::clamp(finiteIn(*o, u"g"_s, 0.5), 0.0, 1.0));
        const float b = float(std::clamp(finiteIn(*o, u"b"_s, 0.5), 0.0, 1.0));
        const float y = luma(r, g, b);
        h.chroma = {r - y, g - y, b - y};
        h.strength = float(std::clamp(finiteIn(*o, u"strength"_s, 0.7), 0.0, 1.0)
                           * std::clamp(finiteIn(*o, u"a"_s, 1), 0.0, 1.0));
        if (h.strength > 0)
            hints.append(h);
    }
    return hints;
}

// How much a pixel of luma `y` at (u, v) (fractions of the frame) belongs to the region.
float regionWeight(Hint::Region region, float y, float u, float v)
{
    switch (region) {
    case Hint::Region::sky: return (1 - ramp(0.35f, 0.65f, v)) * ramp(0.4f, 0.6f, y);
    case Hint::Region::water: return ramp(0.45f, 0.65f, v) * ramp(0.2f, 0.35f, y) * (1 - ramp(0.7f, 0.85f, y));
    case Hint::Region::road: return ramp(0.65f, 0.85f, v) * (1 - ramp(0.55f, 0.7f, y));
    case Hint::Region::foliage: return ramp(0.2f, 0.35f, v) * ramp(0.08f, 0.18f, y) * (1 - ramp(0.45f, 0.6f, y));
    case Hint::Region::skin:
        return (1 - ramp(0.2f, 0.35f, std::abs(u - 0.5f))) * ramp(0.4f, 0.5f, y) * (1 - ramp(0.8f, 0.9f, y));
    case Hint::Region::whole: return 1;
    }
    return 0;
}

QImage colorizePicture(const QImage& input, const EffectValues& values)
{
    const QString styleName = storedText(values, u"style"_s);
    const Look* look = &kLooks[0];
    for (const Look& l : kLooks)
        if (styleName == QLatin1String(l.name))
            look = &l;
    const float saturation = float(CodableNumber::in(values, u"saturation"_s, 0.8)) * look->saturation;
    const float contrast = float(CodableNumber::in(values, u"contrast"_s, 0.1));
    const QList<Hint> hints = hintsOf(values.value(u"colorHints"_s));
    std::array<float, 3> shadowChroma{}, highlightChroma{};
    const float ys = luma(look->shadows[0], look->shadows[1], look->shadows[2]);
    const float yh = luma(look->highlights[0], look->highlights[1], look->highlights[2]);
    for (size_t c = 0; c < 3; ++c) {
        shadowChroma[c] = look->shadows[c] - ys;
        highlightChroma[c] = look->highlights[c] - yh;
    }
    QImage picture = input.convertToFormat(QImage::Format_RGB32);
    const int w = picture.width(), h = picture.height();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const float v = (float(y) + 0.5f) / float(h);
        for (int x = 0; x < w; ++x) {
            const float u = (float(x) + 0.5f) / float(w);
            const QRgb p = line[x];
            const float r = float(qRed(p)) / 255, g = float(qGreen(p)) / 255, b = float(qBlue(p)) / 255;
            const float y0 = luma(r, g, b);
            const float lum = std::clamp(0.5f + (y0 - 0.5f) * (1 + contrast), 0.0f, 1.0f);
            std::array<float, 3> chroma{r - y0, g - y0, b - y0};
            for (size_t c = 0; c < 3; ++c)
                chroma[c] += saturation * (shadowChroma[c] + (highlightChroma[c] - shadowChroma[c]) * lum);
            for (const Hint& hint : hints) {
                const float k = hint.strength * regionWeight(hint.region, lum, u, v);
                for (size_t c = 0; c < 3; ++c)
                    chroma[c] += k * (hint.chroma[c] - chroma[c]);
            }
            const auto channel = [](float f) { return std::clamp(int(std::lround(f * 255)), 0, 255); };
            line[x] = qRgb(channel(lum + chroma[0]), channel(lum + chroma[1]), channel(lum + chroma[2]));
        }
    }
    return picture.convertToFormat(input.format());
}

} // namespace

QString storedText(const EffectValues& values, const QString& key)
{
    const CodableValue value = values.value(key);
    const QString* text = value.asString();
    return text ? *text : QString();
}

float ramp(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

QColor temperatureColour(double kelvin)
{
    const double t = std::clamp(std::isfinite(kelvin) ? kelvin : 6600.0, 1000.0, 40000.0) / 100.0;
    const double r = t <= 66 ? 255 : 329.698727446 * std::pow(t - 60, -0.1332047592);
    const double g =
        t <= 66 ? 99.4708025861 * std::log(t) - 161.1195681661 : 288.1221695283 * std::pow(t - 60, -0.0755148492);
    const double b = t >= 66 ? 255 : t <= 19 ? 0 : 138.5177312231 * std::log(t - 10) - 305.0447927307;
    const auto unit = [](double c) { return float(std::clamp(c, 0.0, 255.0) / 255.0); };
    return QColor::fromRgbF(unit(r), unit(g), unit(b));
}

EffectNode relight()
{
    EffectNode node;
    node.type = EffectTypeName::aiRelight.name();
    node.onDecodedPicture = true;
    node.parameters = {number("ambientStrength", "Ambient", 0.1, 0, 0.5), number("contrast", "Fill Ratio", 0.3, 0, 1),
                       EffectParameterSchema::textParameter("lightSources"),
                       EffectParameterSchema::textParameter("lights")};
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext&) {
        const QImage picture = inputs.value(0);
        return picture.isNull() ? picture : relightPicture(picture, values);
    };
    return node;
}

EffectNode colorize()
{
    EffectNode node;
    node.type = EffectTypeName::aiColorize.name();
    node.onDecodedPicture = true;
    EffectParameterSchema style;
    style.key = u"style"_s;
    style.label = u"Look"_s;
    style.kind = EffectParameterSchema::Kind::choice;
    style.choices = lookNames();
    style.defaultValue = CodableValue(style.choices.first());
    node.parameters = {style, number("saturation", "Saturation", 0.8, 0, 1),
                       number("contrast", "Contrast", 0.1, 0, 0.5), EffectParameterSchema::textParameter("colorHints")};
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext&) {
        const QImage picture = inputs.value(0);
        return picture.isNull() ? picture : colorizePicture(picture, values);
    };
    return node;
}

} // namespace oryn::ClipVisionNodes
