#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>

namespace oryn {

/// Indicator of a colour wheel for a drag offset (y grows downward).
struct ColorWheelIndicator {
    QPointF position; ///< relative to the disc centre, on or inside the circle of radius L
    double satNorm = 0; ///< min(d / L, 1)
    double hue = 0; ///< 0 to the right, growing clockwise on screen

    static ColorWheelIndicator forOffset(QSizeF offset, double radius);
    /// The glow ring colour: clear up to 5 % of L, else the indicator hue at 0.85 brightness, 75 % opacity.
    QColor glowColor() const;
};

/// Drawing rules of the two scope views.
struct ScopeGeometry {
    struct Target {
        const char* label;
        double x;
        double y;
    };
    static const std::array<Target, 6>& vectorscopeTargets();
    /// Rectangle of one vectorscope point (x right, y up, ±0.5 at the edges) in a canvas.
    static QRectF vectorscopePointRect(QPointF point, QSizeF canvas);
    /// The parade's fallback levels (r, g, b) for its 20 groups.
    static const std::array<std::array<double, 3>, 20>& paradeFallback();
    /// The 20 groups drawn: sampled every 12th value when each list holds exactly 256, else the fallback.
    static std::array<std::array<double, 3>, 20> paradeLevels(const QList<double>& r, const QList<double>& g,
                                                              const QList<double>& b);
};

/// One generated-level step of the audio monitor.
struct AudioMeterRules {
    static double decayWhileStopped(double level) { return std::max(level * 0.85, 0.02); }
    static double flattenStep(double level) { return std::max(level * 0.7, 0.02); }
    /// The falling timer stops once every bar is below 0.04.
    static bool flattenDone(const QList<double>& levels);
    static double barHeight(double level) { return std::max(level * 36.0, 2.0); }
    static QColor barColor(double level);
};

} // namespace oryn
