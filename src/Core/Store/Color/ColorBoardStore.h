#pragma once

#include "Core/Models/Color/ColorBoardPuck.h"
#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QObject>

#include <optional>

namespace oryn {

struct Clip;

/// The colour board panel's state: the mode shown, all twelve pucks (four per
/// mode), the selected tonal range and the "Mix" option, with the two resets and
/// the readout. The board starts from the clip's stored "color_board" effect, so
/// every mode's pucks come back when the panel opens again. Main thread only;
/// every change emits `changed`, and nothing is emitted when nothing changed.
class ColorBoardStore : public QObject {
    Q_OBJECT
public:
    using Pucks = QMap<ColorBoardTonal, ColorBoardPuck>;

    explicit ColorBoardStore(QObject* parent = nullptr);

    /// The pucks the clip's first "color_board" effect stores: every mode from
    /// "pucksByMode", else the shown mode's from "pucks"; the rest neutral. Pucks
    /// off the board or not numbers are brought back to it.
    static QMap<ColorBoardMode, Pucks> storedPucks(const Clip& clip);
    /// The stored "mode" of the clip's board, if it names one.
    static std::optional<ColorBoardMode> storedMode(const Clip& clip);

    ColorBoardMode mode() const { return m_mode; }
    void setMode(ColorBoardMode mode);
    ColorBoardTonal selectedPuckTonal() const { return m_selected; }
    void setSelectedPuckTonal(ColorBoardTonal tonal);
    bool mixEnabled() const { return m_mix; }
    void setMixEnabled(bool on);

    const QMap<ColorBoardMode, Pucks>& pucks() const { return m_pucks; }
    /// Replaces every mode's pucks (a reload from the clip); modes missing from
    /// `pucks` become neutral.
    void setPucks(const QMap<ColorBoardMode, Pucks>& pucks);
    /// Moves the puck of `tonal` in the current mode, each coordinate clamped to 0…1.
    void movePuck(ColorBoardTonal tonal, double x, double y);
    std::optional<ColorBoardPuck> activePuck() const;

    /// The current mode's pucks back to the centre.
    void resetMode();
    /// All twelve pucks back to the centre.
    void resetAll();

    /// The selected puck's value: "H:%.0f° S:%.0f%%", "%+.0f%%" or "%+.2f EV".
    QString colorSummary() const;

    /// What the editor stores: {"pucks": [the shown mode's four], "mode": name,
    /// "pucksByMode": {name: [four pucks], …}}, pucks in tonal order.
    Json argument() const;

Q_SIGNALS:
    void changed();

private:
    ColorBoardMode m_mode = ColorBoardMode::color;
    ColorBoardTonal m_selected = ColorBoardTonal::master;
    bool m_mix = true;
    QMap<ColorBoardMode, Pucks> m_pucks;
};

} // namespace oryn
