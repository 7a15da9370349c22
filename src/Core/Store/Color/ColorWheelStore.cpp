/*
 * Converts the colour wheels between effect parameters stored on a clip, handle positions on a
 * canvas, and the JSON argument for the writer. The held wheels are in m_regions, ordered shadows,
 * midtones, highlights, and the index arguments follow that order. storedRegions() only reads a
 * clip; its result reaches the store through setRegions().
 */
#include "Core/Store/Color/ColorWheelStore.h"

#include "Core/Engine/Timeline/DedicatedEffect.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

using namespace Qt::Literals::StringLiterals;

ColorWheelStore::ColorWheelStore(QObject* parent)
    : QObject(parent)
    , m_regions(neutralRegions())
{
}

std::array<ColorWheelRegion, 3> ColorWheelStore::neutralRegions()
{
    // The ids double as parameter prefixes in storedRegions() and as keys in argument(), so
    // changing one would lose the values stored under the old name.
    return {ColorWheelRegion{u"shadows"_s, u"Shadows"_s}, ColorWheelRegion{u"midtones"_s, u"Midtones"_s},
            ColorWheelRegion{u"highlights"_s, u"Highlights"_s}};
}

std::array<ColorWheelRegion, 3> ColorWheelStore::storedRegions(const Clip& clip)
{
    std::array<ColorWheelRegion, 3> out = neutralRegions();
    const Effect* wheels = DedicatedEffect::find(clip.details().effects, EffectTypeName::colorWheels);
    if (!wheels)
        return out;
    for (ColorWheelRegion& r : out) {
        const auto number = [&](const QString& suffix) {
            const double v = CodableNumber::in(wheels->parameters, r.id + suffix);
            return std::isfinite(v) ? v : 0.0;
        };
        // Two fmod steps bring negative hues onto the circle as well: -30 stays -30, then becomes
        // 330; 725 becomes 5, then 365, then 5 again.
        r.hue = std::fmod(std::fmod(number(u"_hue"_s), 360.0) + 360.0, 360.0);
        r.saturation = std::clamp(number(u"_sat"_s), 0.0, 1.0);
        r.brightness = std::clamp(number(u"_brightness"_s), -1.0, 1.0);
    }
    return out;
}

void ColorWheelStore::setRegions(const std::array<ColorWheelRegion, 3>& regions)
{
    if (regions == m_regions)
        return;
    m_regions = regions;
    Q_EMIT changed();
}

void ColorWheelStore::setActiveRegion(std::optional<int> index)
{
    if (index == m_active)
        return;
    m_active = index;
    Q_EMIT changed();
}

void ColorWheelStore::updateFromPoint(int index, QPointF location, QSizeF canvas)
{
    // The negated test also rejects a NaN size; a zero size would make the radius 0 and the
    // division below meaningless.
    if (index < 0 || index > 2 || !(canvas.width() > 0 && canvas.height() > 0))
        return;
    const QPointF c(canvas.width() / 2, canvas.height() / 2);
    const double radius = std::min(c.x(), c.y());
    const double dx = location.x() - c.x(), dy = location.y() - c.y();
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    ColorWheelRegion next = m_regions[size_t(index)];
    next.saturation = std::min(std::hypot(dx, dy), radius) / radius;
    // Adding 360 before fmod moves atan2's range of -180 to 180 into 0 up to 360. Canvas y grows
    // downward, so on a 200 by 100 canvas the point (100, 75) gives hue 90 and saturation 25 / 50
    // = 0.5.
    next.hue = std::fmod(std::atan2(dy, dx) * 180 / std::numbers::pi + 360, 360);
    if (next == m_regions[size_t(index)])
        return;
    m_regions[size_t(index)] = next;
    Q_EMIT changed();
}

// Reverses updateFromPoint(): hue 90 and saturation 0.5 on a 200 by 100 canvas give (100, 75)
// again. A point dragged outside the wheel comes back on its rim, and an index out of range uses
// the nearest wheel.
QPointF ColorWheelStore::handlePosition(int index, QSizeF canvas) const
{
    const QPointF c(canvas.width() / 2, canvas.height() / 2);
    const ColorWheelRegion& r = m_regions[size_t(std::clamp(index, 0, 2))];
    const double radius = std::min(c.x(), c.y()) * r.saturation;
    const double a = r.hue * std::numbers::pi / 180;
    return {c.x() + radius * std::cos(a), c.y() + radius * std::sin(a)};
}

void ColorWheelStore::setBrightness(int index, double value)
{
    if (index < 0 || index > 2 || !std::isfinite(value))
        return;
    const double v = std::clamp(value, -1.0, 1.0);
    if (v == m_regions[size_t(index)].brightness)
        return;
    m_regions[size_t(index)].brightness = v;
    Q_EMIT changed();
}

void ColorWheelStore::resetAll()
{
    setRegions(neutralRegions());
}

Json ColorWheelStore::argument() const
{
    Json out = Json::object();
    for (const ColorWheelRegion& r : m_regions)
        out[r.id.toStdString()] = Json{{"id", r.id.toStdString()},
                                       {"label", r.label.toStdString()},
                                       {"hue", r.hue},
                                       {"saturation", r.saturation},
                                       {"brightness", r.brightness}};
    return out;
}

} // namespace oryn
