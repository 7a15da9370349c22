#include "Core/Models/CodableColor.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QColorSpace>
#include <QColorTransform>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

float unit(double v)
{
    return std::isfinite(v) ? float(std::clamp(v, 0.0, 1.0)) : 0.0f;
}

} // namespace

CodableColor CodableColor::of(const QColor& color)
{
    const QColor c = color.isValid() ? color.toRgb() : QColor(Qt::white);
    return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

CodableColor CodableColor::of(const QColor& color, const QColorSpace& space)
{
    const QColorSpace srgb(QColorSpace::SRgb);
    if (!space.isValid() || space == srgb || !color.isValid())
        return of(color);
    return of(space.transformationToColorSpace(srgb).map(color.toRgb()));
}

QColor CodableColor::toQColor() const
{
    return QColor::fromRgbF(unit(r), unit(g), unit(b), unit(a));
}

Json toJson(const CodableColor& c)
{
    return JsonObjectWriter().put("r", c.r).put("g", c.g).put("b", c.b).put("a", c.a).take();
}

JsonStatus fromJson(const Json& j, CodableColor& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    CodableColor c;
    JsonObjectReader r(j);
    r.required("r", c.r).required("g", c.g).required("b", c.b).required("a", c.a);
    if (!r.ok())
        return r.status();
    out = c;
    return {};
}

} // namespace oryn
