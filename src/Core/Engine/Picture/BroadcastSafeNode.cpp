#include "Core/Engine/Picture/BroadcastSafeNode.h"

#include "Core/Models/Export/BroadcastStandard.h"
#include "Platform/Foundation/WorkPools.h"

#include <QRgba64>

#include <algorithm>
#include <cmath>

namespace oryn::BroadcastSafeNode {

namespace {

constexpr double kKr = 0.2126;
constexpr double kKg = 0.7152;
constexpr double kKb = 0.0722;
constexpr double kKnee = 0.1; // the share of the range the knee spans
// How far inside the legal range the knee and the chroma limit aim. The way out
// adds nothing: the exporter draws at the movie's size, and its conversion to 8-bit
// 4:2:0 is exact and averages chroma over 2 x 2 pixels, so it cannot leave the
// range of the pixels it is given. The lossy encode does: H.264 rings around sharp
// edges, and where it rings depends on its decisions, which change with the number
// of threads it runs (so with the machine's cores) and with its CPU code paths. At
// the high quality (CRF 16 to 18, veryfast to slow, 1 to 6 threads, plain C to
// AVX-512) x264 puts luma up to 7 code values and chroma up to 14 past a limited
// plateau next to a hard edge. Chroma rings more: a 4:2:0 chroma edge is twice as
// steep, and the chroma limit has no knee, so whole areas sit on it. Luma's guard
// (white ends near code 225, black near 26, about 10 code values in) is as far as
// the knee may go while white still reads 95 % and NTSC black stays under 12 %;
// chroma's (Cb and Cr within 36...220, 20 code values in) still leaves a saturated
// yellow nearly all its colour. Lower qualities leave the odd block 15 to 25 code
// values off anywhere, which no guard here can cover.
constexpr double kLumaGuard = 0.04;
constexpr double kChromaGuard = 0.09;

struct Limits {
    double low = 0; ///< legal black (0, or the setup)
    double high = 1; ///< legal white
    bool composite = false;
    bool hard = false; ///< reduce white: a plain limit, no knee
    double strength = 1;
};

double knee(double y, const Limits& l)
{
    if (l.hard)
        return std::clamp(y, l.low, l.high);
    const double top = l.high - kKnee;
    const double topSpan = kKnee - kLumaGuard;
    if (y > top)
        y = top + topSpan * std::tanh((y - top) / topSpan);
    const double bottom = l.low + kKnee;
    const double bottomSpan = kKnee - kLumaGuard;
    if (y < bottom)
        y = bottom - bottomSpan * std::tanh((bottom - y) / bottomSpan);
    return y;
}

// The largest share of the chroma (r, g, b minus luma) the limits allow.
double chromaScale(double y, double dr, double db, const Limits& l)
{
    double scale = 1.0;
    if (l.composite) {
        // Composite amplitude of the colour difference, as an NTSC or PAL encoder
        // would modulate it, around the luma: within −20…120 IRE.
        const double u = 0.492 * (db);
        const double v = 0.877 * (dr);
        const double amplitude = std::sqrt(u * u + v * v);
        const double room = std::min(1.2 - kChromaGuard - y, y + 0.2 - kChromaGuard);
        if (amplitude > room && amplitude > 0)
            scale = std::max(0.0, room) / amplitude;
        return scale;
    }
    // The colour differences within the video range (Cb and Cr within 16…240 at
    // eight bits), less the guard.
    const double limit = 0.5 - (l.hard ? 0.0 : kChromaGuard);
    const double pb = std::abs(db) / (2.0 * (1.0 - kKb));
    const double pr = std::abs(dr) / (2.0 * (1.0 - kKr));
    if (pb > limit)
        scale = std::min(scale, limit / pb);
    if (pr > limit)
        scale = std::min(scale, limit / pr);
    return std::clamp(scale, 0.0, 1.0);
}

void limitPixel(double& r, double& g, double& b, const Limits& l)
{
    const double y = kKr * r + kKg * g + kKb * b;
    const double y2 = knee(y, l);
    double dr = r - y, dg = g - y, db = b - y;
    const double c = chromaScale(y2, dr, db, l);
    dr *= c;
    dg *= c;
    db *= c;
    const double s = l.strength;
    r = std::clamp(r + s * (y2 + dr - r), 0.0, 1.0);
    g = std::clamp(g + s * (y2 + dg - g), 0.0, 1.0);
    b = std::clamp(b + s * (y2 + db - b), 0.0, 1.0);
}

Limits limitsOf(const EffectNode& node, const EffectValues& values)
{
    Limits l;
    const CodableValue standard = values.value(QStringLiteral("standard"));
    const QString* raw = standard.asString();
    const BroadcastStandard st = raw
        ? enumFromRaw<BroadcastStandard>(QStringView(*raw)).value_or(BroadcastStandard::rec709)
        : BroadcastStandard::rec709;
    l.low = minLegalLuma(st) / 100.0;
    l.composite = st == BroadcastStandard::ntsc || st == BroadcastStandard::pal;
    l.strength = std::clamp(node.number(values, QStringLiteral("strength")), 0.0, 1.0);
    const CodableValue white = values.value(QStringLiteral("reduceWhite"));
    l.hard = white.asBool() && *white.asBool();
    if (l.hard)
        l.strength = 1.0;
    return l;
}

} // namespace

QImage limit(const QImage& picture, const EffectNode& node, const EffectValues& values)
{
    if (picture.isNull())
        return picture;
    const Limits l = limitsOf(node, values);
    if (l.strength <= 0)
        return picture;
    const bool deep = picture.format() == QImage::Format_RGBA64_Premultiplied;
    QImage out = deep
        ? picture.copy()
        : picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A picture already in this format comes back shared: it is made this image's
    // own here, once, before the bands below write into its lines from several threads
    // (each of them would otherwise copy it for itself and the others' rows be lost).
    out.detach();
    const int rows = out.height();
    const int width = out.width();
    const int bands = std::clamp(rows / 32, 1, WorkPools::computeThreads());
    WorkPools::shareRuns(bands, [&](int band) {
        const int from = rows * band / bands;
        const int to = rows * (band + 1) / bands;
        for (int y = from; y < to; ++y) {
            if (deep) {
                auto* line = reinterpret_cast<QRgba64*>(out.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    const double a = line[x].alpha() / 65535.0;
                    if (a <= 0)
                        continue;
                    double r = line[x].red() / 65535.0 / a, g = line[x].green() / 65535.0 / a,
                           b = line[x].blue() / 65535.0 / a;
                    limitPixel(r, g, b, l);
                    line[x] = QRgba64::fromRgba64(quint16(std::lround(r * a * 65535.0)),
                                                  quint16(std::lround(g * a * 65535.0)),
                                                  quint16(std::lround(b * a * 65535.0)), line[x].alpha());
                }
            } else {
                auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    double r = qRed(line[x]) / 255.0, g = qGreen(line[x]) / 255.0, b = qBlue(line[x]) / 255.0;
                    limitPixel(r, g, b, l);
                    line[x] = qRgba(int(std::lround(r * 255.0)), int(std::lround(g * 255.0)),
                                    int(std::lround(b * 255.0)), qAlpha(line[x]));
                }
            }
        }
    });
    return out;
}

EffectNode node()
{
    EffectNode node;
    node.type = kType.name();
    node.firstOnly = true;
    node.drawsLast = true;
    EffectParameterSchema standard;
    standard.key = QStringLiteral("standard");
    standard.label = QStringLiteral("Standard");
    standard.kind = EffectParameterSchema::Kind::choice;
    for (const auto& c : EnumTraits<BroadcastStandard>::cases)
        standard.choices.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    standard.defaultValue = rawValue(BroadcastStandard::rec709);
    EffectParameterSchema nits;
    nits.key = QStringLiteral("maxNits");
    nits.label = QStringLiteral("Max Nits");
    nits.defaultValue = 1000.0;
    nits.minimum = 100;
    nits.maximum = 10000;
    EffectParameterSchema strength;
    strength.key = QStringLiteral("strength");
    strength.label = QStringLiteral("Strength");
    strength.defaultValue = 1.0;
    strength.keyframable = true;
    EffectParameterSchema white;
    white.key = QStringLiteral("reduceWhite");
    white.label = QStringLiteral("Reduce White");
    white.kind = EffectParameterSchema::Kind::flag;
    white.defaultValue = false;
    node.parameters = {standard, nits, strength, white};
    auto schema = std::make_shared<EffectNode>(node);
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& values, const NodeContext&) {
        return limit(inputs.value(0), *schema, values);
    };
    return node;
}

} // namespace oryn::BroadcastSafeNode
