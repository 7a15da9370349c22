/*
 * Converts between stored sRGB components and Qt colours, and reads and writes the components as
 * JSON through one field table.
 */
#include "Core/Models/CodableColor.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <QColorSpace>
#include <QColorTransform>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

float unit(double v)
{
    // The finite test must come first, since clamping lets a NaN through. It also makes an
    // infinity 0, not 1.
    return std::isfinite(v) ? float(std::clamp(v, 0.0, 1.0)) : 0.0f;
}

} // namespace

CodableColor CodableColor::of(const QColor& color)
{
    // An invalid colour becomes opaque white; toRgb() brings other models such as HSV to RGB
    // before the components are read.
    const QColor c = color.isValid() ? color.toRgb() : QColor(Qt::white);
    return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

CodableColor CodableColor::of(const QColor& color, const QColorSpace& space)
{
    const QColorSpace srgb(QColorSpace::SRgb);
    // An invalid colour also leaves here, so it ends as white without being converted.
    if (!space.isValid() || space == srgb || !color.isValid())
        return of(color);
    return of(space.transformationToColorSpace(srgb).map(color.toRgb()));
}

QColor CodableColor::toQColor() const
{
    return QColor::fromRgbF(unit(r), unit(g), unit(b), unit(a));
}

constexpr auto recordFields(std::type_identity<CodableColor>)
{
    return std::tuple{field("r", &CodableColor::r), field("g", &CodableColor::g), field("b", &CodableColor::b),
                      field("a", &CodableColor::a)};
}

Json toJson(const CodableColor& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, CodableColor& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
