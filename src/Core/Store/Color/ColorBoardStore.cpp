/*
 * Holds the pucks of every colour board mode together with the shown mode and selected tonal
 * range, and turns them into readout text and JSON for the editor. The static readers take a
 * clip's stored board, and `setPucks` and `setMode` load what they return. Moves, resets and the
 * readout then work on the current mode, while `argument` writes out all modes. Setters compare
 * before they assign, so reloading equal values emits nothing.
 */
#include "Core/Store/Color/ColorBoardStore.h"

#include "Core/Engine/Timeline/DedicatedEffect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

using namespace Qt::Literals::StringLiterals;

// Gives null when the clip has no board effect, which both static readers allow for.
const Effect* boardOf(const Clip& clip)
{
    return DedicatedEffect::find(clip.details().effects, EffectTypeName::colorBoard);
}

Json puckJson(const ColorBoardPuck& p)
{
    return Json{{"id", p.id.toStdString()},
                {"tonal", colorBoardTonalName(p.tonal).toStdString()},
                {"x", p.x},
                {"y", p.y},
                {"isActive", p.isActive}};
}

} // namespace

ColorBoardStore::ColorBoardStore(QObject* parent)
    : QObject(parent)
{
    // Fills in every mode at once, so lookups by mode find an entry from the start; `setPucks` and
    // `resetAll` keep it that way.
    for (ColorBoardMode mode : kAllColorBoardModes)
        m_pucks.insert(mode, neutralColorBoardPucks(mode));
}

QMap<ColorBoardMode, ColorBoardStore::Pucks> ColorBoardStore::storedPucks(const Clip& clip)
{
    const Effect* board = boardOf(clip);
    return colorBoardPucksOf(board ? board->parameters : QMap<QString, CodableValue>{});
}

std::optional<ColorBoardMode> ColorBoardStore::storedMode(const Clip& clip)
{
    const Effect* board = boardOf(clip);
    // Without a board the iterator is a mere placeholder. The test below checks `board` first, so
    // the placeholder is never compared or dereferenced.
    const auto it = board ? board->parameters.constFind(u"mode"_s) : QMap<QString, CodableValue>::const_iterator();
    if (!board || it == board->parameters.cend() || !it->asString())
        return std::nullopt;
    return colorBoardModeFromName(*it->asString());
}

void ColorBoardStore::setMode(ColorBoardMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

void ColorBoardStore::setSelectedPuckTonal(ColorBoardTonal tonal)
{
    if (tonal == m_selected)
        return;
    m_selected = tonal;
    Q_EMIT changed();
}

void ColorBoardStore::setMixEnabled(bool on)
{
    if (on == m_mix)
        return;
    m_mix = on;
    Q_EMIT changed();
}

void ColorBoardStore::setPucks(const QMap<ColorBoardMode, Pucks>& pucks)
{
    QMap<ColorBoardMode, Pucks> next;
    // Rebuilding from the list of modes, instead of copying the argument, keeps one entry per mode
    // even when the caller passes a partial or empty map.
    for (ColorBoardMode mode : kAllColorBoardModes)
        next.insert(mode, pucks.value(mode, neutralColorBoardPucks(mode)));
    if (next == m_pucks)
        return;
    m_pucks = next;
    Q_EMIT changed();
}

void ColorBoardStore::movePuck(ColorBoardTonal tonal, double x, double y)
{
    auto mode = m_pucks.find(m_mode);
    if (mode == m_pucks.end() || !mode->contains(tonal))
        return;
    ColorBoardPuck& puck = (*mode)[tonal];
    // Each axis is handled on its own: x = 1.4 lands on 1.0, and a NaN x keeps the old x while a
    // valid y still moves the puck.
    const double nx = std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : puck.x;
    const double ny = std::isfinite(y) ? std::clamp(y, 0.0, 1.0) : puck.y;
    if (nx == puck.x && ny == puck.y)
        return;
    puck.x = nx;
    puck.y = ny;
    Q_EMIT changed();
}

std::optional<ColorBoardPuck> ColorBoardStore::activePuck() const
{
    const auto mode = m_pucks.constFind(m_mode);
    // The selection can name a range the mode's map lacks, as `setPucks` takes the inner maps as
    // they come; the result is then empty. Otherwise the caller gets a copy, and changing it does
    // not move the puck.
    if (mode == m_pucks.cend() || !mode->contains(m_selected))
        return std::nullopt;
    return mode->value(m_selected);
}

void ColorBoardStore::resetMode()
{
    const Pucks neutral = neutralColorBoardPucks(m_mode);
    if (m_pucks.value(m_mode) == neutral)
        return;
    m_pucks.insert(m_mode, neutral);
    Q_EMIT changed();
}

void ColorBoardStore::resetAll()
{
    QMap<ColorBoardMode, Pucks> neutral;
    for (ColorBoardMode mode : kAllColorBoardModes)
        neutral.insert(mode, neutralColorBoardPucks(mode));
    if (neutral == m_pucks)
        return;
    m_pucks = neutral;
    Q_EMIT changed();
}

QString ColorBoardStore::colorSummary() const
{
    const std::optional<ColorBoardPuck> puck = activePuck();
    if (!puck)
        return u"—"_s;
    // The centre of the board, y = 0.5, is zero, and the edges are -1 and +1. With x = 0.5 and y =
    // 0.75, s is 0.5, which reads "H:180° S:50%" in color, "+50%" in saturation and "+0.50 EV" in
    // exposure.
    const double s = (puck->y - 0.5) * 2;
    switch (m_mode) {
    case ColorBoardMode::color: return QString::asprintf("H:%.0f° S:%.0f%%", puck->x * 360, s * 100);
    case ColorBoardMode::saturation: return QString::asprintf("%+.0f%%", s * 100);
    case ColorBoardMode::exposure: return QString::asprintf("%+.2f EV", s);
    }
    return {};
}

Json ColorBoardStore::argument() const
{
    Json byMode = Json::object();
    for (ColorBoardMode mode : kAllColorBoardModes) {
        Json list = Json::array();
        // Walking the tonal list fixes the order in the array, and a range missing from the map is
        // written as a neutral puck.
        for (ColorBoardTonal t : kAllColorBoardTonals)
            list.push_back(puckJson(m_pucks.value(mode).value(t, ColorBoardPuck::neutral(mode, t))));
        byMode[colorBoardModeName(mode).toStdString()] = list;
    }
    const std::string shown = colorBoardModeName(m_mode).toStdString();
    // The shown mode's list appears twice, under "pucks" and inside "pucksByMode". The lookup by
    // `shown` finds its list because the loop above has filled in every mode.
    return Json{{"pucks", byMode[shown]}, {"mode", shown}, {"pucksByMode", byMode}};
}

} // namespace oryn
