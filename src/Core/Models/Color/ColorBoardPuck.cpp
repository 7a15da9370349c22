/*
 * Converts colour board pucks between their typed form and the values an effect's parameters hold.
 * Reading starts from a neutral set for each mode and overlays the stored entries it recognises,
 * so the result has every mode with all its tonal ranges. The name functions supply both the map
 * keys and the stored spellings, and the reverse lookups are built on them, so renaming a mode or
 * range makes pucks stored earlier unrecognisable.
 */
#include "Core/Models/Color/ColorBoardPuck.h"

#include "Core/Models/CodableNumber.h"

#include <algorithm>

namespace oryn {

namespace {

using namespace Qt::Literals::StringLiterals;

// Gives null for an absent key. The pointer refers to the map's own storage, so it holds only
// while that map lives unchanged.
const CodableValue* member(const QMap<QString, CodableValue>& map, const QString& key)
{
    const auto it = map.constFind(key);
    return it == map.cend() ? nullptr : &*it;
}

// A missing or unusable value becomes 0.5 and an outlying one is clamped, so 1.3 gives 1.0 while
// 0.25 passes untouched. The flag is only ever raised here, which lets one flag serve all the
// pucks.
double coordinate(const CodableValue* value, bool& repaired)
{
    const std::optional<double> v = value ? CodableNumber::finite(*value) : std::nullopt;
    if (!v) {
        repaired = true;
        return 0.5;
    }
    const double c = std::clamp(*v, 0.0, 1.0);
    repaired = repaired || c != *v;
    return c;
}

} // namespace

QString colorBoardModeName(ColorBoardMode mode)
{
    switch (mode) {
    case ColorBoardMode::color: return u"Color"_s;
    case ColorBoardMode::saturation: return u"Saturation"_s;
    case ColorBoardMode::exposure: return u"Exposure"_s;
    }
    return {};
}

std::optional<ColorBoardMode> colorBoardModeFromName(const QString& name)
{
    for (ColorBoardMode m : kAllColorBoardModes)
        if (colorBoardModeName(m) == name)
            return m;
    return std::nullopt;
}

QString colorBoardTonalName(ColorBoardTonal tonal)
{
    switch (tonal) {
    case ColorBoardTonal::master: return u"Master"_s;
    case ColorBoardTonal::shadows: return u"Shadows"_s;
    case ColorBoardTonal::midtones: return u"Midtones"_s;
    case ColorBoardTonal::highlights: return u"Highlights"_s;
    }
    return {};
}

std::optional<ColorBoardTonal> colorBoardTonalFromName(const QString& name)
{
    for (ColorBoardTonal t : kAllColorBoardTonals)
        if (colorBoardTonalName(t) == name)
            return t;
    return std::nullopt;
}

ColorBoardPuck ColorBoardPuck::neutral(ColorBoardMode mode, ColorBoardTonal tonal)
{
    // For example "Color-Master".
    return {colorBoardModeName(mode) + u'-' + colorBoardTonalName(tonal), tonal, 0.5, 0.5, false};
}

ColorBoardModePucks neutralColorBoardPucks(ColorBoardMode mode)
{
    ColorBoardModePucks out;
    for (ColorBoardTonal t : kAllColorBoardTonals)
        out.insert(t, ColorBoardPuck::neutral(mode, t));
    return out;
}

QMap<ColorBoardMode, ColorBoardModePucks> colorBoardPucksOf(const QMap<QString, CodableValue>& parameters,
                                                            bool* repaired)
{
    bool fixed = false;
    const CodableValue* byModeValue = member(parameters, u"pucksByMode"_s);
    const CodableValue::Object* byMode = byModeValue ? byModeValue->asObject() : nullptr;
    const CodableValue* modeValue = member(parameters, u"mode"_s);
    const QString* shownMode = modeValue ? modeValue->asString() : nullptr;
    const CodableValue* shownValue = member(parameters, u"pucks"_s);
    const CodableValue::Array* shown = shownValue ? shownValue->asArray() : nullptr;

    QMap<ColorBoardMode, ColorBoardModePucks> out;
    for (ColorBoardMode mode : kAllColorBoardModes) {
        // Ranges the stored list does not mention keep these neutral pucks.
        ColorBoardModePucks pucks = neutralColorBoardPucks(mode);
        const CodableValue::Array* list = nullptr;
        if (byMode)
            if (const CodableValue* l = member(*byMode, colorBoardModeName(mode)))
                list = l->asArray();
        // The older position is also tried when the mode's own entry is not a list; an empty list
        // counts as found and leaves the mode neutral.
        if (!list && shownMode && *shownMode == colorBoardModeName(mode))
            list = shown;
        for (const CodableValue& element : list ? *list : CodableValue::Array{}) {
            const CodableValue::Object* puck = element.asObject();
            const CodableValue* tonalValue = puck ? member(*puck, u"tonal"_s) : nullptr;
            const QString* tonalName = tonalValue ? tonalValue->asString() : nullptr;
            const std::optional<ColorBoardTonal> tonal = tonalName ? colorBoardTonalFromName(*tonalName) : std::nullopt;
            if (!tonal) {
                fixed = true;
                continue;
            }
            // The entry already exists from the neutral set, so its id and tonal stay as built and
            // the stored id is not read. If a range appears twice, the later puck wins.
            ColorBoardPuck& p = pucks[*tonal];
            p.x = coordinate(member(*puck, u"x"_s), fixed);
            p.y = coordinate(member(*puck, u"y"_s), fixed);
            const CodableValue* active = member(*puck, u"isActive"_s);
            // A missing or non-boolean mark means inactive and does not count as a repair.
            p.isActive = active && active->asBool() && *active->asBool();
        }
        out.insert(mode, pucks);
    }
    // Overwrites the caller's flag, with false too, so it need not be initialised.
    if (repaired)
        *repaired = fixed;
    return out;
}

// The mode appears only inside the id, which reading ignores, so the caller has to file the puck
// under its mode's name.
CodableValue storedColorBoardPuck(const ColorBoardPuck& puck)
{
    return CodableValue(CodableValue::Object{{u"id"_s, CodableValue(puck.id)},
                                             {u"tonal"_s, CodableValue(colorBoardTonalName(puck.tonal))},
                                             {u"x"_s, CodableValue(puck.x)},
                                             {u"y"_s, CodableValue(puck.y)},
                                             {u"isActive"_s, CodableValue(puck.isActive)}});
}

} // namespace oryn
