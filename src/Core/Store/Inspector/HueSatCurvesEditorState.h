#pragma once

#include "Core/Models/Color/HSLCurveAdjustment.h"

#include <QPointF>
#include <QUuid>

#include <optional>

namespace oryn {

/// The hue/sat curves editor's pointer rules, kept out of the widget so they are
/// tested without one. It holds the curve shown and the dragged and hovered point;
/// the adjustment is the host's, and every edit replaces only the shown curve.
///
/// Canvas coordinates as for the colour curves (y down, side `side`). New points
/// are appended inside x 0.01…0.99; a curve's two ends in x order move only up
/// and down. A curve the adjustment holds no points for shows the flat pair and
/// the first edit stores it.
class HueSatCurvesEditorState {
public:
    static constexpr double kHitRadius = 10;
    static constexpr double kCanvasSize = 240;
    static constexpr double kRegionHeight = 210;

    HueSatCurvesEditorState();

    HSLCurveType activeCurve = HSLCurveType::hueVsSat;
    std::optional<QUuid> draggingID;
    std::optional<QUuid> hoveredID;

    QList<HSLCurvePoint> currentPoints(const HSLCurveAdjustment& adjustment) const;
    static QPointF position(const HSLCurvePoint& point, double side);
    /// The nearest point strictly closer than `radius`; the earlier stored one on a tie.
    std::optional<QUuid> nearestPoint(const HSLCurveAdjustment& adjustment, QPointF at, double side,
                                      double radius = kHitRadius) const;
    /// One step of a drag at `at`, the press included.
    void drag(HSLCurveAdjustment& adjustment, QPointF at, double side);
    void endDrag() { draggingID.reset(); }
    void hover(const HSLCurveAdjustment& adjustment, std::optional<QPointF> at, double side);
    /// The shown curve flat at 0.5 again, with new ids.
    void resetCurve(HSLCurveAdjustment& adjustment) const;

    /// The tooltip, axis labels and accent colour (sRGB 0…1) of each curve.
    struct Vocabulary {
        const char* fullName;
        const char* inputLabel;
        const char* outputLabel;
        bool hsb;
        double c0, c1, c2;
    };
    static const Vocabulary& vocabulary(HSLCurveType type);

private:
    void movePoint(HSLCurveAdjustment& adjustment, const QUuid& id, QPointF at, double side) const;
    QList<HSLCurvePoint> m_placeholder;
};

} // namespace oryn
