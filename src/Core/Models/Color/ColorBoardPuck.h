#pragma once

#include "Core/Models/CodableValue.h"

#include <QMap>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// The board's modes, in order; the raw value is the tab label and the key of the
/// mode's pucks: "Color", "Saturation", "Exposure".
enum class ColorBoardMode { color, saturation, exposure };
inline constexpr std::array<ColorBoardMode, 3> kAllColorBoardModes{ColorBoardMode::color, ColorBoardMode::saturation,
                                                                   ColorBoardMode::exposure};

/// The tonal ranges, in order: "Master", "Shadows", "Midtones", "Highlights".
enum class ColorBoardTonal { master, shadows, midtones, highlights };
inline constexpr std::array<ColorBoardTonal, 4> kAllColorBoardTonals{
    ColorBoardTonal::master, ColorBoardTonal::shadows, ColorBoardTonal::midtones, ColorBoardTonal::highlights};

QString colorBoardModeName(ColorBoardMode mode);
std::optional<ColorBoardMode> colorBoardModeFromName(const QString& name);
QString colorBoardTonalName(ColorBoardTonal tonal);
/// Exactly one of the four names, else nothing.
std::optional<ColorBoardTonal> colorBoardTonalFromName(const QString& name);

/// One puck: a tonal range's position on one mode's board, each coordinate a
/// fraction of the board from its top-left corner (y grows downward); (0.5, 0.5)
/// is neutral. `id` is the mode's name, "-", the tonal's name.
struct ColorBoardPuck {
    QString id;
    ColorBoardTonal tonal = ColorBoardTonal::master;
    double x = 0.5;
    double y = 0.5;
    bool isActive = false;

    static ColorBoardPuck neutral(ColorBoardMode mode, ColorBoardTonal tonal);

    bool operator==(const ColorBoardPuck&) const = default;
};

/// One mode's four pucks by tonal range.
using ColorBoardModePucks = QMap<ColorBoardTonal, ColorBoardPuck>;

/// The four neutral pucks of a mode.
ColorBoardModePucks neutralColorBoardPucks(ColorBoardMode mode);

/// Every mode's pucks as a "color_board" effect's parameters store them: each
/// mode from "pucksByMode" (name → list of pucks), else, for the mode "mode"
/// names, from "pucks"; what is missing is neutral. A puck that is off the board
/// or not a number is brought back onto it (centre for not a number) and one of no
/// known tonal range is left out; `repaired` says whether that happened.
QMap<ColorBoardMode, ColorBoardModePucks> colorBoardPucksOf(const QMap<QString, CodableValue>& parameters,
                                                            bool* repaired = nullptr);

/// A puck as stored: {"id", "tonal", "x", "y", "isActive"}.
CodableValue storedColorBoardPuck(const ColorBoardPuck& puck);

} // namespace oryn
