/*
 * Computes positions, sizes and colours for the colour wheel, the scopes and the audio meter,
 * without drawing anything. The functions keep no state apart from two constant tables, each built
 * on first use.
 */
#include "Core/Style/KitGeometry.h"

#include "Core/Style/KitTextRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

ColorWheelIndicator ColorWheelIndicator::forOffset(QSizeF offset, double radius)
{
    // The indicator stays 6 short of the rim. With a radius of 56 the limit is 50, so an offset of
    // (100, 0) is pulled back to (50, 0) along the same direction, at full saturation.
    const double limit = radius - 6;
    const double d = std::hypot(offset.width(), offset.height());
    ColorWheelIndicator out;
    out.position = d > limit && d > 0 ? QPointF(offset.width() * limit / d, offset.height() * limit / d)
                                      : QPointF(offset.width(), offset.height());
    out.satNorm = limit > 0 ? std::min(d / limit, 1.0) : 1.0;
    const double a = std::atan2(out.position.y(), out.position.x());
    // Adding 1 and dropping the whole part brings the angle into 0 to 1: straight up is -0.25 and
    // becomes 0.75.
    double h = a / (2 * std::numbers::pi) + 1.0;
    out.hue = h - std::floor(h);
    return out;
}

QColor ColorWheelIndicator::glowColor() const
{
    if (!(satNorm > 0.05))
        return Qt::transparent;
    QColor c = QColor::fromHsvF(static_cast<float>(hue), static_cast<float>(satNorm), 0.85f, 1.0f);
    c.setAlphaF(0.75f);
    return c;
}

const std::array<ScopeGeometry::Target, 6>& ScopeGeometry::vectorscopeTargets()
{
    static const std::array<Target, 6> targets{{{"R", 0.75, 0.5},
                                                {"Mg", 0.65, 0.25},
                                                {"B", 0.35, 0.2},
                                                {"Cy", 0.25, 0.5},
                                                {"G", 0.35, 0.75},
                                                {"Yl", 0.65, 0.8}}};
    return targets;
}

QRectF ScopeGeometry::vectorscopePointRect(QPointF point, QSizeF canvas)
{
    // The 0.8 is half the side, which centres the square on the point: (0, 0) on a 200 by 100
    // canvas starts at (99.2, 49.2).
    return QRectF(canvas.width() * (point.x() + 0.5) - 0.8, canvas.height() * (0.5 - point.y()) - 0.8, 1.6, 1.6);
}

const std::array<std::array<double, 3>, 20>& ScopeGeometry::paradeFallback()
{
    static const std::array<std::array<double, 3>, 20> levels = [] {
        std::array<std::array<double, 3>, 20> out{};
        for (int i = 0; i < 20; ++i) {
            const double t = i / 19.0 * std::numbers::pi;
            out[static_cast<size_t>(i)] = {0.55 + 0.34 * std::sin(3.7 * t + 0.5), 0.5 + 0.28 * std::sin(2.3 * t + 1.2),
                                           0.45 + 0.28 * std::sin(4.1 * t + 2.1)};
        }
        return out;
    }();
    return levels;
}

std::array<std::array<double, 3>, 20> ScopeGeometry::paradeLevels(const QList<double>& r, const QList<double>& g,
                                                                  const QList<double>& b)
{
    // The exact size also keeps the sampling in range, as the last index read is 12 * 19 = 228.
    if (r.size() != 256 || g.size() != 256 || b.size() != 256)
        return paradeFallback();
    std::array<std::array<double, 3>, 20> out{};
    for (int j = 0; j < 20; ++j)
        out[static_cast<size_t>(j)] = {r[12 * j], g[12 * j], b[12 * j]};
    return out;
}

bool AudioMeterRules::flattenDone(const QList<double>& levels)
{
    // The empty check must come first, since there is no maximum to dereference. flattenStep never
    // goes below 0.02, so repeated steps do get under 0.04.
    return levels.isEmpty() || *std::max_element(levels.begin(), levels.end()) < 0.04;
}

QColor AudioMeterRules::barColor(double level)
{
    // Both limits are exclusive: exactly 0.85 is still amber and exactly 0.65 still green.
    if (level > 0.85)
        return AIResultToastLook::platformRed();
    if (level > 0.65)
        return QColor::fromRgbF(1.0f, 0.75f, 0.0f);
    return QColor::fromRgbF(0.2f, 0.8f, 0.4f);
}

} // namespace oryn
