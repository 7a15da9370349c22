#include "Core/Store/Inspector/ColorBoardMapping.h"

#include <algorithm>
#include <cmath>

namespace oryn::ColorBoardMapping {

namespace {

double normalised(double at, double length)
{
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(at))
        return 0;
    return std::clamp(2 * at / length - 1, -1.0, 1.0);
}

} // namespace

QPointF offsetAt(QPointF touch, QSizeF board)
{
    return {normalised(touch.x(), board.width()), normalised(touch.y(), board.height())};
}

QPointF puckCentre(QPointF offset, QSizeF board)
{
    const double w = board.width();
    const double h = board.height();
    return {w / 2 + w / 2 * offset.x(), h / 2 + h / 2 * offset.y()};
}

void apply(ColorBoardTab tab, const ColorBoardPucks& p, VideoGradeValues& v)
{
    using C = VideoGradeControl;
    switch (tab) {
    case ColorBoardTab::color:
        v[C::hue] = (p.global.x() + p.midtones.x()) * 60;
        v[C::temperature] = (p.shadows.x() - p.highlights.x()) * 60;
        v[C::tint] = p.global.y() * -60 * 0.5;
        return;
    case ColorBoardTab::saturation: v[C::saturation] = (p.global.y() + p.midtones.y()) * -60; return;
    case ColorBoardTab::exposure:
        v[C::exposure] = p.global.y() * -60;
        v[C::shadows] = p.shadows.y() * -60;
        v[C::brightness] = p.midtones.y() * -60;
        v[C::highlights] = p.highlights.y() * -60;
        return;
    }
}

} // namespace oryn::ColorBoardMapping
