/*
 * Produces the in-between picture of a transition and the geometry of straight wipes. draw()
 * brings both pictures to one size and working format, returns an endpoint untouched at progress 0
 * or 1, then offers the type to TransitionMotions; a null answer sends it on to look(), which
 * blends, blurs or recolours. The dependency runs both ways, since the motions call back into
 * wipeAngle() and wipeWeight() here. Nothing is kept between calls, so a given set of inputs gives
 * the same picture in whatever order frames are drawn.
 */
#include "Core/Engine/Picture/TransitionKernels.h"

#include "Core/Engine/Picture/TransitionMotions.h"
#include "Core/Engine/Picture/TransitionPixels.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace oryn::TransitionKernels {

namespace {

using namespace TransitionPixels;

// Types drawn by `TransitionMotions`, then those drawn here.
constexpr const char* kMotionTypes[] = {
    "wipe_right", "wipe_left",   "wipe_up",     "wipe_down",  "diagonal",    "band_wipe", "checker_wipe",
    "clock_wipe", "center_wipe", "radial_wipe", "iris_in",    "iris_out",    "star_iris", "push_left",
    "push_right", "push_up",     "push_down",   "slide_left", "slide_right", "slide_up",  "slide_down",
    "slide",      "reveal",      "swap",        "zoom_in",    "zoom_out",    "zoom",      "spin_zoom",
    "spin_in",    "spin_out",    "page_curl",   "flip",       "cube",        "puzzle",
};
// Each name needs its branch in look(); one listed without it would be reported as drawn but
// merely cut at the middle.
constexpr const char* kLookTypes[] = {
    "crossfade", "dissolve",   "flow",      "additive",   "fade_black", "fade_white", "dip_black", "dip_white",
    "dip_color", "cross_blur", "luminance", "zoom_blur",  "flash",      "blur",       "whip_pan",  "spin_blur",
    "glitch",    "film_burn",  "film_fade", "light_leak", "glow",       "prism",
};

double smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// 0 at both ends, 1 in the middle.
double bell(double p)
{
    return std::sin(std::numbers::pi * p);
}

// The colour stands alone at p = 0.5; at 0.25 the outgoing picture is half way to it.
QImage dip(const QImage& a, const QImage& b, double p, const QColor& colour)
{
    const QImage c = filled(a.size(), colour);
    return p < 0.5 ? mix(a, c, 2 * p) : mix(c, b, 2 * p - 1);
}

QImage lumaReveal(const QImage& a, const QImage& b, double p)
{
    constexpr double kSoft = 0.1;
    // Dark pixels change first. The threshold runs past 1 by the soft width so that white also
    // gets full weight at the end. At p = 0.5 it is 0.55: luma 0.45 has weight 1 and luma 0.55 has
    // weight 0.
    const double threshold = p * (1 + kSoft);
    return masked(a, b, [&](int y, float* weights) {
        const auto* pa = reinterpret_cast<const quint16*>(a.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const double luma = (0.2126 * pa[x * 4] + 0.7152 * pa[x * 4 + 1] + 0.0722 * pa[x * 4 + 2]) / 65535.0;
            weights[x] = float((threshold - luma) / kSoft);
        }
    });
}

// Both pictures blurred by a radius that peaks mid-way, mixed by `weight`. The blur
// is linear, so the mix is blurred instead of each picture: one blur, not two (the
// same picture but for the rounding of each pass, under a code value).
QImage blurred(const QImage& a, const QImage& b, double p, double weight)
{
    // At most 2 % of the height, so 21.6 pixels for a height of 1080, and the blur looks alike at
    // different picture sizes.
    const double radius = 0.02 * a.height() * bell(p);
    return blurredMix(a, b, weight, radius);
}

// Sample transforms for a smear. Turning is centred on the unrotated picture, while scaling only
// grows from 1: seven samples at 4 degrees cover -12 to 12, and six at 0.03 cover 1 to 1.15.
QList<QTransform> spread(QSize size, int samples, double scaleStep, double degreesStep)
{
    QList<QTransform> ts;
    for (int k = 0; k < samples; ++k) {
        const double f = double(k) - (samples - 1) / 2.0;
        ts.append(aboutCentre(size, 1 + scaleStep * std::max(0.0, f + (samples - 1) / 2.0), degreesStep * f));
    }
    return ts;
}

QImage withLight(const QImage& base, const QPointF& centre, double rx, double ry, const QColor& colour, double opacity)
{
    QImage out = base.copy();
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
    painter.translate(centre);
    // The circle of radius rx is squashed or stretched into an ellipse of height ry. Translating
    // first keeps the centre itself out of this scaling.
    painter.scale(1, ry / std::max(1.0, rx));
    QRadialGradient g(QPointF(0, 0), std::max(1.0, rx));
    g.setColorAt(0, colour);
    // The rim keeps the colour and loses only its alpha, so the light fades out without drifting
    // toward another hue.
    QColor edge = colour;
    edge.setAlpha(0);
    g.setColorAt(1, edge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(g);
    painter.drawEllipse(QPointF(0, 0), rx, rx);
    return out;
}

// Scrambles the bits with wrapping unsigned arithmetic and no stored seed, so a slice shifts
// identically each time its frame is rendered.
quint32 hash(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

QImage glitch(const QImage& a, const QImage& b, double p)
{
    const QImage base = p < 0.5 ? a : b;
    const double s = bell(p);
    // The slices hold still within a twelfth of the transition and then jump to new places.
    const int step = int(std::floor(12 * p));
    const double reach = 0.08 * a.width() * s;
    const QImage sliced = slicesShifted(base, 6, [&](int slice) {
        // The remainder 0 to 2000 maps to -1 to 1. A remainder of 1500 gives 0.5, which at a width
        // of 1920 and p = 0.5 shifts the slice by 77 pixels.
        const double r = double(hash(quint32(slice * 131 + step * 7919)) % 2001) / 1000.0 - 1.0;
        return int(std::lround(r * reach));
    });
    const int offset = int(std::lround(0.02 * a.width() * s));
    return channelsShifted(sliced, offset, -offset);
}

QImage look(const QString& type, const QImage& a, const QImage& b, double p, const MixOptions& options)
{
    const QSize size = a.size();
    if (type == u"crossfade" || type == u"dissolve")
        return mix(a, b, p);
    if (type == u"flow")
        return mix(a, b, smooth(p));
    // Both pictures are at full strength at the middle; at p = 0.25 the outgoing one is still full
    // and the incoming one at half.
    if (type == u"additive")
        return sum(a, std::min(1.0, 2 * (1 - p)), b, std::min(1.0, 2 * p));
    if (type == u"fade_black" || type == u"dip_black")
        return dip(a, b, p, Qt::black);
    if (type == u"fade_white" || type == u"dip_white")
        return dip(a, b, p, Qt::white);
    if (type == u"dip_color")
        return dip(a, b, p, options.colour.isValid() ? options.colour : QColor(Qt::black));
    if (type == u"cross_blur")
        return blurred(a, b, p, p);
    // The change of picture is confined to p between 0.4 and 0.6, where the blur is near its
    // strongest.
    if (type == u"blur")
        return blurred(a, b, p, smooth((p - 0.4) / 0.2));
    if (type == u"luminance")
        return lumaReveal(a, b, p);
    if (type == u"zoom_blur") {
        const QList<QTransform> ts = spread(size, 6, 0.03 * bell(p), 0);
        return mix(averaged(a, ts), averaged(b, ts), smooth((p - 0.3) / 0.4));
    }
    if (type == u"spin_blur") {
        const QList<QTransform> ts = spread(size, 7, 0, 4 * bell(p));
        return mix(averaged(a, ts), averaged(b, ts), smooth((p - 0.4) / 0.2));
    }
    if (type == u"whip_pan") {
        // Both pictures pan left fast, smeared along the pan.
        const double e = smooth(p);
        // One rounded offset serves both pictures, so they meet at the same pixel column with no
        // gap between them.
        const int off = int(std::lround(e * size.width()));
        QImage out = over(filled(size, Qt::black), a, QTransform::fromTranslate(-off, 0));
        out = over(out, b, QTransform::fromTranslate(size.width() - off, 0));
        return blurAlongX(out, 0.06 * size.width() * bell(p));
    }
    // White shows between p = 0.25 and 0.75 and covers the frame at 0.5; at 0.4 its weight is 0.6.
    if (type == u"flash")
        return mix(mix(a, b, smooth((p - 0.4) / 0.2)), filled(size, Qt::white),
                   std::max(0.0, 1 - 4 * std::abs(p - 0.5)));
    if (type == u"film_burn" || type == u"film_fade") {
        const QImage base = mix(a, b, p);
        // The tint is absent until p = 0.2, peaks at 0.6 in the middle and is gone again by 0.8.
        const double k = std::max(0.0, 0.6 - 2 * std::abs(p - 0.5));
        const QColor burn = QColor::fromRgbF(0.8f, 0.4f, 0.0f);
        if (type == u"film_fade")
            return mix(base, filled(size, burn), k);
        return sum(base, 1.0, filled(size, burn), k);
    }
    // The light's centre starts a tenth of the width left of the frame and ends as far beyond the
    // right.
    if (type == u"light_leak")
        return withLight(mix(a, b, p), QPointF((1.2 * p - 0.1) * size.width(), size.height() / 2.0), 0.4 * size.width(),
                         0.8 * size.height(), QColor(255, 214, 10), 0.6 * bell(p));
    if (type == u"glow") { // not an effect type: the glow transition
        const QImage base = mix(a, b, p);
        return sum(base, 1.0, blur(base, 0.03 * size.height()), 0.5 * bell(p));
    }
    if (type == u"prism") {
        const int offset = int(std::lround(0.015 * size.width() * bell(p)));
        return channelsShifted(mix(a, b, smooth(p)), offset, -offset);
    }
    if (type == u"glitch")
        return glitch(a, b, p);
    return p < 0.5 ? a : b;
}

} // namespace

QStringList types()
{
    QStringList out;
    for (const char* t : kMotionTypes)
        out.append(QString::fromLatin1(t));
    for (const char* t : kLookTypes)
        out.append(QString::fromLatin1(t));
    return out;
}

bool draws(const QString& type)
{
    return types().contains(type);
}

QImage draw(const QString& type, const QImage& from, const QImage& to, double progress, const MixOptions& options)
{
    // A null outgoing picture takes its size from the incoming one; with both null, the null
    // picture is returned.
    const QSize size = !from.isNull() ? from.size() : to.size();
    if (size.isEmpty())
        return from;
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    const QImage a = working(from, size);
    if (p <= 0)
        return a;
    const QImage b = working(to, size);
    if (p >= 1)
        return b;
    const QImage moved = TransitionMotions::draw(type, a, b, p);
    return moved.isNull() ? look(type, a, b, p, options) : moved;
}

double wipeAngle(const QString& type)
{
    if (type == u"wipe_right")
        return 0;
    if (type == u"wipe_down")
        return 90;
    if (type == u"wipe_left")
        return 180;
    if (type == u"wipe_up")
        return 270;
    if (type == u"diagonal")
        return 45;
    // Not a number marks a type that TransitionMotions::draw() must go on to match by name.
    return std::numeric_limits<double>::quiet_NaN();
}

namespace {

// The wipe's direction and where its edge lies along it at p.
struct WipeEdge {
    double dx = 1, dy = 0, edge = 0;
};

WipeEdge wipeEdge(double angle, double progress, QSizeF size)
{
    const double rad = (std::isfinite(angle) ? angle : 0.0) * std::numbers::pi / 180.0;
    WipeEdge e{std::cos(rad), std::sin(rad), 0};
    double low = 0, high = 0;
    bool first = true;
    // Projecting the corners onto the direction gives the range the edge must travel. For 45
    // degrees on a 100 by 100 frame it runs from 0 to 141.4, so the edge is at 70.7 at half
    // progress; for 180 degrees it runs from -100 to 0.
    for (const QPointF corner :
         {QPointF(0, 0), QPointF(size.width(), 0), QPointF(0, size.height()), QPointF(size.width(), size.height())}) {
        const double t = corner.x() * e.dx + corner.y() * e.dy;
        low = first ? t : std::min(low, t);
        high = first ? t : std::max(high, t);
        first = false;
    }
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    e.edge = low + p * (high - low);
    return e;
}

} // namespace

float wipeWeight(double angle, double progress, QSizeF size, double x, double y)
{
    const WipeEdge e = wipeEdge(angle, progress, size);
    // With the edge at 50 and angle 0, a centre at 49.5 gets weight 1, one at 50 gets 0.5 and one
    // at 50.5 gets 0.
    return float(std::clamp(e.edge - (x * e.dx + y * e.dy) + 0.5, 0.0, 1.0));
}

QPolygonF wipeRegion(double angle, double progress, QSizeF size)
{
    const WipeEdge e = wipeEdge(angle, progress, size);
    const QPolygonF frame{QPointF(0, 0), QPointF(size.width(), 0), QPointF(size.width(), size.height()),
                          QPointF(0, size.height())};
    // The frame clipped to the covered side of the edge.
    QPolygonF out;
    const auto side = [&](QPointF q) { return e.edge - (q.x() * e.dx + q.y() * e.dy); };
    for (qsizetype i = 0; i < frame.size(); ++i) {
        const QPointF a = frame[i], b = frame[(i + 1) % frame.size()];
        const double sa = side(a), sb = side(b);
        if (sa >= 0)
            out << a;
        // The side changes sign between these corners, so the divisor cannot be zero. Distances of
        // 30 and -70 put the new point 0.3 of the way along.
        if ((sa >= 0) != (sb >= 0))
            out << a + (b - a) * (sa / (sa - sb));
    }
    // At zero the edge still touches a corner or side of the frame, which would leave a degenerate
    // polygon; NaN progress also ends up empty here.
    return progress > 0 ? out : QPolygonF();
}

} // namespace oryn::TransitionKernels
