/*
 * Keys pictures by hue or by brightness: a matte from 1 (kept) to 0 (keyed out) is made per pixel
 * and multiplied into its alpha. For the chroma key, `chromaSettings` reads either stored form
 * into one `ChromaMatte`, `ChromaConstants` prepares it for the frame, and `keyChroma` runs the
 * rows in bands, in one pass or, when edge filters need the whole matte, in two. The rule exists
 * one, four and eight pixels wide, and a single row can use all three, so a change to one must be
 * made in the others. `keyLuma` has one scalar pass. The matte is taken from a colour before its
 * spill is removed.
 */
#include "Core/Engine/Picture/KeyerNodes.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/MatteFilters.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/FramePool.h"

#include <QRgba64>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
#include "Core/Engine/Picture/Rgba64Lanes.h"

#include <emmintrin.h>
#define ORYN_KEYER_SSE2 1
#else
#define ORYN_KEYER_SSE2 0
#endif

#if ORYN_KEYER_SSE2 && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Eight pixels at a time where the processor has AVX2 (no fused multiply-adds: the
// target brings none, so each lane rounds as the four-lane code does).
#define ORYN_KEYER_AVX2 1
#else
#define ORYN_KEYER_AVX2 0
#endif

namespace oryn::KeyerNodes {

namespace {

// Each parameter once: its key, the label and range of the control that edits it
// (the inspector's keyer section, the chroma key panel), its default and its unit.
// Those controls, the stored structs' defaults and the kernel all read these.
EffectParameterSchema number(const char* key, const char* label, double fallback, double low, double high,
                             const char* unit = "")
{
    EffectParameterSchema schema = EffectParameterSchema::numberParameter(key, label, fallback, low, high);
    schema.unit = QString::fromUtf8(unit);
    return schema;
}

EffectParameterSchema flag(const char* key, const char* label, bool fallback)
{
    EffectParameterSchema schema;
    schema.key = QString::fromLatin1(key);
    schema.label = QString::fromLatin1(label);
    schema.kind = EffectParameterSchema::Kind::flag;
    schema.defaultValue = fallback;
    return schema;
}

// Text parameters carry no choices here; `chromaSettings` decides what an absent or unknown text
// means.
constexpr auto text = &EffectParameterSchema::textParameter;

// The keys both keyer forms read; the inspector keyer's first.
QList<EffectParameterSchema> keyerParameters()
{
    // The key hue is typed in a number field that takes any whole degree.
    return {number("keyHue", "Key Color", 120, -3600, 3600, "\u00b0"),
            number("hueRange", "Range", 30, 5, 90),
            number("satThreshold", "Sat Threshold", 0.3, 0, 1),
            number("softness", "Softness", 0.1, 0, 0.5),
            number("spillSuppression", "Spill Suppress", 0.5, 0, 1),
            number("lumaMidpoint", "Midpoint", 0.5, 0, 1),
            number("lumaRange", "Range", 0.3, 0.01, 0.5),
            flag("invertMatte", "Invert Matte", false),
            flag("showMatte", "Show Matte", false)};
}

QList<EffectParameterSchema> panelParameters()
{
    // The panel's spill "Amount" is the keyer's spillSuppression, stated above.
    return {text("keyColor"),
            flag("enabled", "Enabled", true),
            number("hue", "Hue", 120, 0, 360, "\u00b0"),
            number("hueTolerance", "Hue Range", 40, 1, 180, "\u00b0"),
            number("saturationMin", "Sat Min", 0.25, 0, 1),
            number("lumaTolerance", "Luma", 0.7, 0, 1),
            number("edgeSoften", "Soften", 2, 0, 10, "px"),
            number("edgeShrink", "Shrink", 0, -10, 10, "px"),
            flag("despill", "Despill", true),
            text("viewMode")};
}

// The views other than `composite` are chosen only when the node context is for the viewer, so a
// render for anything else gets the composite.
enum class KeyView { composite, matte, source, spill };

/// One key's settings, whichever form they were stored in.
struct ChromaMatte {
    double hue = 120;
    double tolerance = 30; ///< degrees either side fully keyed
    double hueSoft = 18; ///< degrees over which the key fades out
    double satMin = 0.3;
    // The panel form sets no saturation softness, so this default holds for it.
    double satSoft = 0.05;
    // The inspector form has no setting for this, so its brightness floor is the default here.
    double valueMin = 0.1; ///< below this brightness nothing is keyed
    double spill = 0.5;
    bool invert = false;
    // The two edge amounts are set by the panel form alone. At 0, as the inspector form leaves
    // them, `keyChroma` can work in one pass.
    double shrinkPixels = 0; ///< > 0 erodes the kept part, < 0 dilates it
    double softenPixels = 0;
    KeyView view = KeyView::composite;
};

bool isOn(const EffectValues& v, const char* key)
{
    // The stored value is read directly, without the schema's default: an absent flag, or one that
    // is not a boolean, is off.
    const CodableValue value = v.value(QString::fromLatin1(key));
    return value.asBool() && *value.asBool();
}

double num(const EffectNode& node, const EffectValues& v, const char* key)
{
    return node.number(v, QString::fromLatin1(key));
}

// Gives no settings when the panel's key is switched off, which the kernel answers by passing the
// picture on unchanged.
std::optional<ChromaMatte> chromaSettings(const EffectNode& node, const EffectValues& v, const NodeContext& ctx)
{
    ChromaMatte m;
    const CodableValue storedColour = v.value(QStringLiteral("keyColor"));
    const QString* keyColor = storedColour.asString();
    // A text under `keyColor` is what tells the panel form from the inspector form. Any text
    // counts, even one that names no preset colour.
    if (!keyColor) {
        m.hue = num(node, v, "keyHue");
        m.tolerance = num(node, v, "hueRange");
        const double softness = num(node, v, "softness");
        // One softness drives both fades: 0.1 gives 18° of hue and, below, 0.05 of saturation. The
        // floors of 1° and 0.01 keep a narrow fade at softness 0, so edges don't turn into a hard
        // step.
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
    // The two named colours fix the hue, and any other text uses the number stored under `hue`.
    m.hue = *keyColor == u"green" ? 120.0 : *keyColor == u"blue" ? 240.0 : num(node, v, "hue");
    m.tolerance = num(node, v, "hueTolerance");
    // A quarter of the tolerance is added outside it as the fade: 40° fully keyed, then 10° fading
    // out.
    m.hueSoft = std::max(1.0, m.tolerance * 0.25);
    m.satMin = num(node, v, "saturationMin");
    // More tolerance lets darker pixels be keyed: 0.7 puts the floor at 0.15. At 1 the floor is 0,
    // where the brightness ramp becomes a step that every pixel passes.
    m.valueMin = (1.0 - num(node, v, "lumaTolerance")) * 0.5;
    m.spill = isOn(v, "despill") ? num(node, v, "spillSuppression") : 0.0;
    // The edge amounts are multiplied by the context's scale: at a scale of 0.5, a soften of 2 px
    // becomes 1.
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
    // A ramp without width is a step at `high`, and testing for it first avoids a division by
    // zero. Otherwise 0.25 between 0.2 and 0.3 gives 0.5.
    if (high <= low)
        return x >= high ? 1.0f : 0.0f;
    return std::clamp((x - low) / (high - low), 0.0f, 1.0f);
}

constexpr float kUnit = 1.0f / 65535.0f;

// Runs `rows(y0, y1)` over the picture in bands, side by side.
template <class Rows>
void inBands(int height, Rows&& rows)
{
    // A height of 150 makes the bands 0–64, 64–128 and 128–150. Bands can run at the same time, so
    // `rows` may write only to its own rows. A picture that fits in one band is done on the
    // calling thread.
    constexpr int kBand = 64;
    const int bands = (height + kBand - 1) / kBand;
    if (bands <= 1) {
        rows(0, height);
        return;
    }
    WorkPools::shareRuns(bands, [&](int b) { rows(b * kBand, std::min(height, (b + 1) * kBand)); });
}

/// A working picture's straight colour, 0…1 per channel, and its alpha. An opaque
/// pixel's colour is its stored value as it is.
struct Straight {
    float c[3];
    float a;
};

// Takes the alpha back out of a premultiplied colour: a red of 0.25 at alpha 0.5 becomes 0.5. A
// fully transparent pixel has no colour to recover and becomes black. The limit of 1 catches
// channels stored larger than their alpha.
Straight straightOf(const QRgba64& px)
{
    Straight s{{0, 0, 0}, float(px.alpha()) * kUnit};
    const float r = float(px.red()) * kUnit, g = float(px.green()) * kUnit, b = float(px.blue()) * kUnit;
    if (px.alpha() == 65535) {
        s.c[0] = std::min(1.0f, r);
        s.c[1] = std::min(1.0f, g);
        s.c[2] = std::min(1.0f, b);
    } else if (s.a > 0) {
        s.c[0] = std::min(1.0f, r / s.a);
        s.c[1] = std::min(1.0f, g / s.a);
        s.c[2] = std::min(1.0f, b / s.a);
    }
    return s;
}

quint16 toUnit16(float f)
{
    // Half up, as lround does for the non-negative values this sees.
    return quint16(std::clamp(f, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

/// One finished pixel from its straight colour, its own alpha and its matte, or
/// one of the viewer's views of it.
QRgba64 finished(const float c[3], float a, float matte, float spillShown, KeyView view)
{
    // These views are opaque grey pictures. The matte view includes the pixel's own alpha, so
    // parts that were already transparent show black as well.
    if (view == KeyView::matte || view == KeyView::spill) {
        const quint16 g = toUnit16(view == KeyView::matte ? a * matte : spillShown);
        return qRgba64(g, g, g, 65535);
    }
    // The matte lowers the alpha, and the colour is multiplied by the lowered alpha to stay
    // premultiplied.
    const float alpha = a * matte;
    return qRgba64(toUnit16(c[0] * alpha), toUnit16(c[1] * alpha), toUnit16(c[2] * alpha), toUnit16(alpha));
}

/// A chroma key's per-frame constants, worked out once from its settings.
struct ChromaConstants {
    float hue = 0;
    int keyChannel = 1; ///< red, green or blue: whichever the key hue is nearest
    float tolerance = 0, soft = 0;
    float satLow = 0, satHigh = 0;
    float valueLow = 0, valueHigh = 0;
    float spill = 0;
    bool invert = false;

    /// A ramp's reciprocal width, worked out once: 0 marks a step at `high`.
    static float inverseWidth(float low, float high) { return high > low ? 1.0f / (high - low) : 0.0f; }

    explicit ChromaConstants(const ChromaMatte& m)
    {
        // The hue is brought into 0…360 whatever was stored: −30 becomes 330. An infinite hue
        // makes `fmod` give NaN, which is replaced by 0.
        double h = std::fmod(m.hue, 360.0);
        if (!std::isfinite(h))
            h = 0;
        if (h < 0)
            h += 360.0;
        hue = float(h);
        // Red, green and blue lie 120° apart, so rounding finds the nearest one. A hue of 330
        // gives 2.75, rounds to 3 and wraps to 0, which is red.
        keyChannel = int(std::lround(h / 120.0)) % 3;
        tolerance = float(m.tolerance);
        soft = float(m.hueSoft);
        // The fade lies below the threshold, not around it. With a threshold of 0.3 and a softness
        // of 0.05, keying starts at 0.25 and is full from 0.3. The brightness fade runs from half
        // its floor up to the floor.
        satLow = float(m.satMin - m.satSoft);
        satHigh = float(m.satMin);
        valueLow = float(m.valueMin * 0.5);
        valueHigh = float(m.valueMin);
        spill = float(m.spill);
        invert = m.invert;
    }

    /// The matte of straight colour `c` (1 kept, 0 keyed out).
    float matte(const float c[3]) const
    {
        // For (0.2, 0.8, 0.3) the hue is 130°, the saturation 0.75 and the brightness 0.8. With a
        // key hue of 120°, a tolerance of 30° and the default thresholds all three parts are 1, so
        // the matte is 0 and the pixel is keyed out.
        const float mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
        const float chroma = mx - mn;
        // A grey has no hue to compare, so its key stays 0: it is kept, or removed when the matte
        // is inverted.
        float key = 0;
        if (chroma > 0) {
            float hh;
            if (mx == c[0]) {
                // (g − b) / chroma lies in −1…1: one turn added and taken off again.
                float turn = (c[1] - c[2]) / chroma + 6.0f;
                if (turn >= 6.0f)
                    turn -= 6.0f;
                hh = 60.0f * turn;
            } else if (mx == c[1]) {
                hh = 60.0f * ((c[2] - c[0]) / chroma + 2.0f);
            } else {
                hh = 60.0f * ((c[0] - c[1]) / chroma + 4.0f);
            }
            // Hues lie on a circle, so the shorter way round counts: 350° against 10° differs by
            // 340°, which becomes 20°.
            float dist = std::abs(hh - hue);
            if (dist > 180.0f)
                dist = 360.0f - dist;
            const float byHue = 1.0f - ramp(dist, tolerance, tolerance + soft);
            const float bySat = ramp(chroma / mx, satLow, satHigh);
            const float byValue = ramp(mx, valueLow, valueHigh);
            // The parts multiply, so a pixel is fully keyed only if hue, saturation and brightness
            // all agree, and any one of them at 0 keeps it.
            key = byHue * bySat * byValue;
        }
        return invert ? key : 1.0f - key;
    }

    /// Holds the key channel of `c` down towards the larger of the other two by
    /// the amount; gives what it took off.
    float despill(float c[3]) const
    {
        // For a green key, (0.2, 0.8, 0.3) has an excess of 0.5 over blue. A spill amount of 0.5
        // takes off 0.25 and leaves green at 0.55. A colour whose key channel is not the largest
        // is left alone.
        const float other = std::max(c[(keyChannel + 1) % 3], c[(keyChannel + 2) % 3]);
        const float excess = std::max(0.0f, c[keyChannel] - other);
        c[keyChannel] -= spill * excess;
        return spill * excess;
    }
};

#if ORYN_KEYER_SSE2
// Four pixels at a time in single-precision lanes: the same rule as
// `ChromaConstants::matte` and `despill`, ramps by their reciprocal widths.
struct PixelLanes {
    __m128 r, g, b, a;
};

// Picks lane by lane with plain bit operations, so each mask lane has to be all ones or all zeros,
// as the comparisons give it.
__m128 select(__m128 mask, __m128 yes, __m128 no)
{
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

__m128 rampLanes(__m128 x, float low, float high)
{
    const float inverse = ChromaConstants::inverseWidth(low, high);
    const __m128 one = _mm_set1_ps(1.0f);
    // The comparison mask ANDed with the bits of 1.0 gives exactly 1 or 0, the step that `ramp`
    // makes for a range without width.
    if (inverse == 0.0f)
        return _mm_and_ps(_mm_cmpge_ps(x, _mm_set1_ps(high)), one);
    const __m128 t = _mm_mul_ps(_mm_sub_ps(x, _mm_set1_ps(low)), _mm_set1_ps(inverse));
    return _mm_min_ps(one, _mm_max_ps(_mm_setzero_ps(), t));
}

/// Four working pixels from `px` as straight colour lanes (an opaque pixel's
/// colour as it is stored) and their alpha.
[[gnu::always_inline]] inline PixelLanes straightLanes(const QRgba64* px)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i p01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    const __m128i p23 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 2));
    // Until the transpose each of these four registers holds one whole pixel, despite its name.
    // Afterwards each holds one channel of all four.
    __m128 r = _mm_cvtepi32_ps(_mm_unpacklo_epi16(p01, zero));
    __m128 g = _mm_cvtepi32_ps(_mm_unpackhi_epi16(p01, zero));
    __m128 b = _mm_cvtepi32_ps(_mm_unpacklo_epi16(p23, zero));
    __m128 a = _mm_cvtepi32_ps(_mm_unpackhi_epi16(p23, zero));
    _MM_TRANSPOSE4_PS(r, g, b, a);
    const __m128 unit = _mm_set1_ps(kUnit), one = _mm_set1_ps(1.0f);
    const __m128 opaque = _mm_cmpeq_ps(a, _mm_set1_ps(65535.0f));
    const __m128 covered = _mm_cmpgt_ps(a, _mm_setzero_ps());
    PixelLanes l;
    l.a = _mm_mul_ps(a, unit);
    __m128 scale = unit;
    // Four opaque pixels need no division at all. In a mixed group the opaque lanes still scale by
    // 1, and lanes without alpha get a scale of 0, so they come out black as in `straightOf`.
    if (_mm_movemask_ps(opaque) != 0xF) {
        const __m128 inverse = _mm_div_ps(one, _mm_max_ps(l.a, _mm_set1_ps(1e-30f)));
        scale = _mm_mul_ps(unit, select(opaque, one, _mm_and_ps(covered, inverse)));
    }
    l.r = _mm_min_ps(one, _mm_mul_ps(r, scale));
    l.g = _mm_min_ps(one, _mm_mul_ps(g, scale));
    l.b = _mm_min_ps(one, _mm_mul_ps(b, scale));
    return l;
}

[[gnu::always_inline]] inline __m128 matteLanes(const PixelLanes& l, const ChromaConstants& k)
{
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), tiny = _mm_set1_ps(1e-30f);
    const __m128 mx = _mm_max_ps(l.r, _mm_max_ps(l.g, l.b));
    const __m128 mn = _mm_min_ps(l.r, _mm_min_ps(l.g, l.b));
    const __m128 chroma = _mm_sub_ps(mx, mn);
    const __m128 coloured = _mm_cmpgt_ps(chroma, zero);
    // One division for both: 1 / (chroma · max) times max, and times chroma.
    const __m128 both = _mm_div_ps(one, _mm_max_ps(_mm_mul_ps(chroma, mx), tiny));
    const __m128 perChroma = _mm_mul_ps(both, mx);
    __m128 fromRed = _mm_mul_ps(_mm_sub_ps(l.g, l.b), perChroma);
    // A hue just below red comes out negative and is moved up by a full turn of six: −0.5 becomes
    // 5.5, which is 330°.
    fromRed = _mm_add_ps(fromRed, _mm_and_ps(_mm_cmplt_ps(fromRed, zero), _mm_set1_ps(6.0f)));
    const __m128 fromGreen = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(l.b, l.r), perChroma), _mm_set1_ps(2.0f));
    const __m128 fromBlue = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(l.r, l.g), perChroma), _mm_set1_ps(4.0f));
    // Red is tested first, then green, so channels that tie for the largest choose the same branch
    // as in the scalar rule.
    const __m128 turn = select(_mm_cmpeq_ps(mx, l.r), fromRed, select(_mm_cmpeq_ps(mx, l.g), fromGreen, fromBlue));
    const __m128 sign = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    // The AND clears the sign bit, which gives the absolute value.
    __m128 dist = _mm_and_ps(_mm_sub_ps(_mm_mul_ps(turn, _mm_set1_ps(60.0f)), _mm_set1_ps(k.hue)), sign);
    dist = select(_mm_cmpgt_ps(dist, _mm_set1_ps(180.0f)), _mm_sub_ps(_mm_set1_ps(360.0f), dist), dist);
    const __m128 byHue = _mm_sub_ps(one, rampLanes(dist, k.tolerance, k.tolerance + k.soft));
    // Chroma squared over chroma times max is chroma over max, the saturation. With 0.6 and 0.8
    // this is 0.36 / 0.48 = 0.75.
    const __m128 bySat = rampLanes(_mm_mul_ps(_mm_mul_ps(chroma, chroma), both), k.satLow, k.satHigh);
    const __m128 byValue = rampLanes(mx, k.valueLow, k.valueHigh);
    const __m128 key = _mm_and_ps(coloured, _mm_mul_ps(_mm_mul_ps(byHue, bySat), byValue));
    return k.invert ? key : _mm_sub_ps(one, key);
}

void despillLanes(PixelLanes& l, const ChromaConstants& k)
{
    // The key channel is the same for the whole frame, so one pick serves all four lanes. The
    // amount removed isn't returned, because the lane code draws only composites and the spill
    // view is drawn pixel by pixel.
    __m128* channels[3] = {&l.r, &l.g, &l.b};
    __m128& keyed = *channels[k.keyChannel];
    const __m128 other = _mm_max_ps(*channels[(k.keyChannel + 1) % 3], *channels[(k.keyChannel + 2) % 3]);
    const __m128 excess = _mm_max_ps(_mm_setzero_ps(), _mm_sub_ps(keyed, other));
    keyed = _mm_sub_ps(keyed, _mm_mul_ps(_mm_set1_ps(k.spill), excess));
}

/// Premultiplied 16-bit pixels of the lanes' colour at `alpha`, stored at `px`.
void storeLanes(QRgba64* px, const PixelLanes& l, __m128 alpha)
{
    Rgba64Lanes::store(px, _mm_mul_ps(l.r, alpha), _mm_mul_ps(l.g, alpha), _mm_mul_ps(l.b, alpha), alpha);
}
#endif

#if ORYN_KEYER_AVX2
// The four-lane rules above in eight lanes, operation for operation, so that each
// pixel comes out with the same bits whichever width keyed it.
#define ORYN_KEYER_WIDE __attribute__((target("avx2")))

// The functions that work on these lanes are compiled for AVX2 even when the rest of the file
// isn't. They may run only after `hasWideLanes` has said yes, or an older processor would stop at
// an illegal instruction.
struct WideLanes {
    __m256 r, g, b, a;
};

ORYN_KEYER_WIDE inline __m256 selectWide(__m256 mask, __m256 yes, __m256 no)
{
    return _mm256_or_ps(_mm256_and_ps(mask, yes), _mm256_andnot_ps(mask, no));
}

ORYN_KEYER_WIDE inline __m256 rampWide(__m256 x, float low, float high)
{
    const float inverse = ChromaConstants::inverseWidth(low, high);
    const __m256 one = _mm256_set1_ps(1.0f);
    if (inverse == 0.0f)
        return _mm256_and_ps(_mm256_cmp_ps(x, _mm256_set1_ps(high), _CMP_GE_OS), one);
    const __m256 t = _mm256_mul_ps(_mm256_sub_ps(x, _mm256_set1_ps(low)), _mm256_set1_ps(inverse));
    return _mm256_min_ps(one, _mm256_max_ps(_mm256_setzero_ps(), t));
}

/// Four rows of four floats in each 128-bit half, turned about as _MM_TRANSPOSE4_PS does.
ORYN_KEYER_WIDE inline void transposeHalves(__m256& r0, __m256& r1, __m256& r2, __m256& r3)
{
    // The AVX unpack instructions work within each 128-bit half, so this is two separate 4×4
    // transposes. The callers have to place their pixels in the halves to suit.
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpacklo_ps(r2, r3);
    const __m256 t2 = _mm256_unpackhi_ps(r0, r1), t3 = _mm256_unpackhi_ps(r2, r3);
    r0 = _mm256_castpd_ps(_mm256_unpacklo_pd(_mm256_castps_pd(t0), _mm256_castps_pd(t1)));
    r1 = _mm256_castpd_ps(_mm256_unpackhi_pd(_mm256_castps_pd(t0), _mm256_castps_pd(t1)));
    r2 = _mm256_castpd_ps(_mm256_unpacklo_pd(_mm256_castps_pd(t2), _mm256_castps_pd(t3)));
    r3 = _mm256_castpd_ps(_mm256_unpackhi_pd(_mm256_castps_pd(t2), _mm256_castps_pd(t3)));
}

ORYN_KEYER_WIDE inline WideLanes straightWide(const QRgba64* px)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i p0123 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px));
    const __m256i p4567 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + 4));
    // Pixels 0, 1 | 4, 5 and 2, 3 | 6, 7: each half then holds what the four-lane
    // code loads for its four pixels.
    const __m256i first = _mm256_permute2x128_si256(p0123, p4567, 0x20);
    const __m256i second = _mm256_permute2x128_si256(p0123, p4567, 0x31);
    __m256 r = _mm256_cvtepi32_ps(_mm256_unpacklo_epi16(first, zero));
    __m256 g = _mm256_cvtepi32_ps(_mm256_unpackhi_epi16(first, zero));
    __m256 b = _mm256_cvtepi32_ps(_mm256_unpacklo_epi16(second, zero));
    __m256 a = _mm256_cvtepi32_ps(_mm256_unpackhi_epi16(second, zero));
    transposeHalves(r, g, b, a);
    const __m256 unit = _mm256_set1_ps(kUnit), one = _mm256_set1_ps(1.0f);
    const __m256 opaque = _mm256_cmp_ps(a, _mm256_set1_ps(65535.0f), _CMP_EQ_OQ);
    const __m256 covered = _mm256_cmp_ps(a, _mm256_setzero_ps(), _CMP_GT_OS);
    WideLanes l;
    l.a = _mm256_mul_ps(a, unit);
    __m256 scale = unit;
    // All eight mask bits have to be set to skip the division; one translucent pixel sends the
    // group through the per-lane scale.
    if (_mm256_movemask_ps(opaque) != 0xFF) {
        const __m256 inverse = _mm256_div_ps(one, _mm256_max_ps(l.a, _mm256_set1_ps(1e-30f)));
        scale = _mm256_mul_ps(unit, selectWide(opaque, one, _mm256_and_ps(covered, inverse)));
    }
    l.r = _mm256_min_ps(one, _mm256_mul_ps(r, scale));
    l.g = _mm256_min_ps(one, _mm256_mul_ps(g, scale));
    l.b = _mm256_min_ps(one, _mm256_mul_ps(b, scale));
    return l;
}

ORYN_KEYER_WIDE inline __m256 matteWide(const WideLanes& l, const ChromaConstants& k)
{
    // The order of multiplications has to stay that of `matteLanes`, since regrouping them could
    // change the last bits and make the result depend on where a pixel falls in its row.
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), tiny = _mm256_set1_ps(1e-30f);
    const __m256 mx = _mm256_max_ps(l.r, _mm256_max_ps(l.g, l.b));
    const __m256 mn = _mm256_min_ps(l.r, _mm256_min_ps(l.g, l.b));
    const __m256 chroma = _mm256_sub_ps(mx, mn);
    const __m256 coloured = _mm256_cmp_ps(chroma, zero, _CMP_GT_OS);
    const __m256 both = _mm256_div_ps(one, _mm256_max_ps(_mm256_mul_ps(chroma, mx), tiny));
    const __m256 perChroma = _mm256_mul_ps(both, mx);
    __m256 fromRed = _mm256_mul_ps(_mm256_sub_ps(l.g, l.b), perChroma);
    fromRed = _mm256_add_ps(fromRed, _mm256_and_ps(_mm256_cmp_ps(fromRed, zero, _CMP_LT_OS), _mm256_set1_ps(6.0f)));
    const __m256 fromGreen = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(l.b, l.r), perChroma), _mm256_set1_ps(2.0f));
    const __m256 fromBlue = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(l.r, l.g), perChroma), _mm256_set1_ps(4.0f));
    const __m256 turn = selectWide(_mm256_cmp_ps(mx, l.r, _CMP_EQ_OQ), fromRed,
                                   selectWide(_mm256_cmp_ps(mx, l.g, _CMP_EQ_OQ), fromGreen, fromBlue));
    const __m256 sign = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    __m256 dist = _mm256_and_ps(_mm256_sub_ps(_mm256_mul_ps(turn, _mm256_set1_ps(60.0f)), _mm256_set1_ps(k.hue)), sign);
    dist = selectWide(_mm256_cmp_ps(dist, _mm256_set1_ps(180.0f), _CMP_GT_OS),
                      _mm256_sub_ps(_mm256_set1_ps(360.0f), dist), dist);
    const __m256 byHue = _mm256_sub_ps(one, rampWide(dist, k.tolerance, k.tolerance + k.soft));
    const __m256 bySat = rampWide(_mm256_mul_ps(_mm256_mul_ps(chroma, chroma), both), k.satLow, k.satHigh);
    const __m256 byValue = rampWide(mx, k.valueLow, k.valueHigh);
    const __m256 key = _mm256_and_ps(coloured, _mm256_mul_ps(_mm256_mul_ps(byHue, bySat), byValue));
    return k.invert ? key : _mm256_sub_ps(one, key);
}

ORYN_KEYER_WIDE inline void despillWide(WideLanes& l, const ChromaConstants& k)
{
    __m256* channels[3] = {&l.r, &l.g, &l.b};
    __m256& keyed = *channels[k.keyChannel];
    const __m256 other = _mm256_max_ps(*channels[(k.keyChannel + 1) % 3], *channels[(k.keyChannel + 2) % 3]);
    const __m256 excess = _mm256_max_ps(_mm256_setzero_ps(), _mm256_sub_ps(keyed, other));
    keyed = _mm256_sub_ps(keyed, _mm256_mul_ps(_mm256_set1_ps(k.spill), excess));
}

/// A lane held to 0…1 and scaled to 16-bit codes, half up, as Rgba64Lanes::store does.
ORYN_KEYER_WIDE inline __m256 codesWide(__m256 v)
{
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    // The half is added here, and the truncating conversion in `narrowWide` completes the
    // rounding, so the two belong together.
    return _mm256_add_ps(_mm256_mul_ps(_mm256_min_ps(one, _mm256_max_ps(zero, v)), _mm256_set1_ps(65535.0f)),
                         _mm256_set1_ps(0.5f));
}

/// Two rows of codes (0…65535 in 32 bits) packed to 16 bits: shifted into the signed
/// range, packed, shifted back.
ORYN_KEYER_WIDE inline __m256i narrowWide(__m256 first, __m256 second)
{
    // The pack instruction saturates to signed 16 bits, so unshifted codes above 32767 would all
    // be cut to that value. Shifted, 65535 becomes 32767 and fits, and flipping the top bit makes
    // it 65535 again.
    const __m256i shift = _mm256_set1_epi32(32768);
    const __m256i packed = _mm256_packs_epi32(_mm256_sub_epi32(_mm256_cvttps_epi32(first), shift),
                                              _mm256_sub_epi32(_mm256_cvttps_epi32(second), shift));
    return _mm256_xor_si256(packed, _mm256_set1_epi16(short(0x8000)));
}

/// Rgba64Lanes::store for eight pixels.
ORYN_KEYER_WIDE inline void storeWide(QRgba64* px, const WideLanes& l, __m256 alpha)
{
    __m256 r = codesWide(_mm256_mul_ps(l.r, alpha));
    __m256 g = codesWide(_mm256_mul_ps(l.g, alpha));
    __m256 b = codesWide(_mm256_mul_ps(l.b, alpha));
    __m256 a = codesWide(alpha);
    // A transpose undoes itself, so the same helper turns channels back into whole pixels, two to
    // each register.
    transposeHalves(r, g, b, a);
    // Pixels 0, 1 | 4, 5 and 2, 3 | 6, 7, put back in order.
    const __m256i p0145 = narrowWide(r, g), p2367 = narrowWide(b, a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px), _mm256_permute2x128_si256(p0145, p2367, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + 4), _mm256_permute2x128_si256(p0145, p2367, 0x31));
}

/// `keyRow`'s pixels eight at a time, up to the last whole eight; gives where it stopped.
ORYN_KEYER_WIDE int keyRowWide(const QRgba64* src, QRgba64* dst, int w, const ChromaConstants& k, const float* given)
{
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        WideLanes l = straightWide(src + x);
        // The matte has to be made before the spill is taken out, because `despillWide` changes
        // the very channel the key is measured on. The load is unaligned, since a row of the matte
        // can start at any float.
        const __m256 matte = given ? _mm256_loadu_ps(given + x) : matteWide(l, k);
        despillWide(l, k);
        storeWide(dst + x, l, _mm256_mul_ps(l.a, matte));
    }
    // For a row of 21 this returns 16, and `keyRow` goes on from there.
    return x;
}

bool hasWideLanes()
{
    // The processor is asked once. Initialising a local static is thread-safe, which matters
    // because bands can reach this together.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

/// One row keyed and finished as a composite: its matte made here, or read from
/// `given` (after the edge filters).
void keyRow(const QRgba64* src, QRgba64* dst, int w, const ChromaConstants& k, const float* given)
{
    // `x` carries on from one loop to the next, so each pixel is written once. With AVX2 a row of
    // 13 takes one step of eight, one of four and a single pixel; without the lane code the last
    // loop does the whole row.
    int x = 0;
#if ORYN_KEYER_AVX2
    if (hasWideLanes())
        x = keyRowWide(src, dst, w, k, given);
#endif
#if ORYN_KEYER_SSE2
    for (; x + 4 <= w; x += 4) {
        PixelLanes l = straightLanes(src + x);
        const __m128 matte = given ? _mm_loadu_ps(given + x) : matteLanes(l, k);
        despillLanes(l, k);
        storeLanes(dst + x, l, _mm_mul_ps(l.a, matte));
    }
#endif
    for (; x < w; ++x) {
        Straight s = straightOf(src[x]);
        const float matte = given ? given[x] : k.matte(s.c);
        const float spilled = k.despill(s.c);
        dst[x] = finished(s.c, s.a, matte, spilled, KeyView::composite);
    }
}

/// One row's matte alone.
void matteRow(const QRgba64* src, float* matte, int w, const ChromaConstants& k)
{
    // Here the matte is made in fours and singly. `keyRow` later reads it back as `given` in
    // whatever widths it uses.
    int x = 0;
#if ORYN_KEYER_SSE2
    for (; x + 4 <= w; x += 4)
        _mm_storeu_ps(matte + x, matteLanes(straightLanes(src + x), k));
#endif
    for (; x < w; ++x)
        matte[x] = k.matte(straightOf(src[x]).c);
}

QImage keyChroma(const QImage& input, const ChromaMatte& m)
{
    const QImage in = WorkingFrame::fromPicture(input);
    // The source view shows the picture before keying, so it returns before an output picture is
    // taken.
    if (m.view == KeyView::source)
        return in;
    const int w = in.width(), h = in.height();
    const ChromaConstants k(m);
    QImage out = FramePool::take(in.size(), WorkingFrame::kFormat);
    // If no output picture can be had, the frame is passed on unkeyed.
    if (out.isNull())
        return in;
    // The writable pointer is taken once, before the bands start, so no band makes the picture
    // detach. The input is read through `constScanLine` for the same reason.
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    // Without an edge filter each pixel is finished where its matte is made: one
    // pass, nothing kept per pixel between them.
    if (!MatteFilters::changes(m.shrinkPixels) && !MatteFilters::changes(m.softenPixels)) {
        inBands(h, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const auto* src = reinterpret_cast<const QRgba64*>(in.constScanLine(y));
                auto* dst = reinterpret_cast<QRgba64*>(bits + stride * y);
                if (m.view == KeyView::composite) {
                    keyRow(src, dst, w, k, nullptr);
                    continue;
                }
                // The viewer's grey views need the removed spill or the bare matte, which `keyRow`
                // doesn't give, so they are drawn one pixel at a time.
                for (int x = 0; x < w; ++x) {
                    Straight s = straightOf(src[x]);
                    const float matte = k.matte(s.c);
                    const float spilled = k.despill(s.c);
                    dst[x] = finished(s.c, s.a, matte, spilled, m.view);
                }
            }
        });
        return out;
    }
    // The edge filters need the whole matte first; the colours are made again
    // from the picture afterwards.
    std::vector<float> matte(size_t(w) * size_t(h));
    inBands(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* src = reinterpret_cast<const QRgba64*>(in.constScanLine(y));
            matteRow(src, matte.data() + size_t(y) * size_t(w), w, k);
        }
    });
    // The edge is moved first and softened after. In the other order the shrink would work on the
    // blurred edge instead of the one the key made.
    MatteFilters::shrink(matte, w, h, m.shrinkPixels);
    MatteFilters::blur(matte, w, h, m.softenPixels);
    // The spill is removed in this second pass from colours read afresh from the input, so the
    // matte above saw them unaltered.
    inBands(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* src = reinterpret_cast<const QRgba64*>(in.constScanLine(y));
            const float* row = matte.data() + size_t(y) * size_t(w);
            auto* dst = reinterpret_cast<QRgba64*>(bits + stride * y);
            if (m.view == KeyView::composite) {
                keyRow(src, dst, w, k, row);
                continue;
            }
            for (int x = 0; x < w; ++x) {
                Straight s = straightOf(src[x]);
                const float spilled = k.despill(s.c);
                dst[x] = finished(s.c, s.a, row[x], spilled, m.view);
            }
        }
    });
    return out;
}

QImage keyLuma(const QImage& input, double midpoint, double range, double softness, bool invert, bool showMatte)
{
    const QImage in = WorkingFrame::fromPicture(input);
    const int w = in.width(), h = in.height();
    QImage out = FramePool::take(in.size(), WorkingFrame::kFormat);
    if (out.isNull())
        return in;
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    // With a midpoint of 0.5, a range of 0.3 and a softness of 0.1, brightness within 0.3 of the
    // midpoint is fully keyed, a distance of 0.35 is half keyed, and from 0.4 on nothing is.
    // Softness 0 makes a hard step at the range.
    const float mid = float(midpoint), low = float(range), high = float(range + softness);
    const KeyView view = showMatte ? KeyView::matte : KeyView::composite;
    inBands(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* src = reinterpret_cast<const QRgba64*>(in.constScanLine(y));
            auto* dst = reinterpret_cast<QRgba64*>(bits + stride * y);
            for (int x = 0; x < w; ++x) {
                const Straight s = straightOf(src[x]);
                // The luma comes from the straight colour, so a half-transparent white is still
                // keyed as white and not as grey.
                const float luma = 0.2126f * s.c[0] + 0.7152f * s.c[1] + 0.0722f * s.c[2];
                const float key = 1.0f - ramp(std::abs(luma - mid), low, high);
                // The luma key has no spill to show, so 0 is passed for it.
                dst[x] = finished(s.c, s.a, invert ? key : 1.0f - key, 0, view);
            }
        }
    });
    return out;
}

} // namespace

EffectNode chromaKey()
{
    // The kernel needs the parameter list when it runs, so it shares ownership of this separate
    // schema object and stays usable after the node is copied or gone.
    auto schema = std::make_shared<EffectNode>();
    schema->type = EffectTypeName::chromaKey.name();
    schema->parameters = keyerParameters() + panelParameters();
    // The copy is taken once the type and parameters are filled in, so the node and its kernel
    // read the same list. The kernel is set on the copy alone, which keeps the schema from holding
    // a reference to itself.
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
    schema->type = EffectTypeName::lumaKey.name();
    schema->parameters = keyerParameters();
    EffectNode node = *schema;
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& v, const NodeContext& context) {
        const QImage picture = inputs.value(0);
        if (picture.isNull())
            return picture;
        // The softness is used here directly as a width in luma, whereas the chroma key scales the
        // same parameter into degrees and saturation.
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
