/*
 * Turns the Color Board's JSON argument into the parameters of a color board effect. The row at
 * the end joins two parameter pieces, one for the current pucks and one for the pucks of each
 * mode, with the mode's text. Both pieces report unreadable input as an error instead of writing a
 * partial value. The row also names a check that recognises a board which changes nothing.
 */
#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

#include <array>

namespace oryn::ColorBoardPanelRows {
namespace {

using namespace EffectWriterParameters;
using namespace Qt::Literals::StringLiterals;
using Status = std::expected<void, QString>;

// The board's pucks in tonal order (master, shadows, midtones, highlights), so the
// same board always writes the same list whatever order the panel kept them in.
Piece boardPucks()
{
    // Collects the pucks range by range, then compares counts: an entry that is no object or has
    // an unknown tonal is never collected, so four pucks with one misnamed give 3 against 4 and
    // the argument is refused. Pucks sharing a tonal are all kept in their given order, and an
    // empty list passes.
    return [](const Json& argument, Parameters& out) -> Status {
        static const std::array<const char*, 4> tonal{"Master", "Shadows", "Midtones", "Highlights"};
        const Json* pucks = memberOf(argument, QStringLiteral("pucks"));
        if (!pucks || !pucks->is_structured())
            return std::unexpected(unreadable());
        Json ordered = Json::array();
        for (const char* range : tonal) {
            for (const Json& puck : *pucks) {
                if (puck.is_object() && puck.value("tonal", Json()) == range)
                    ordered.push_back(puck);
            }
        }
        if (ordered.size() != pucks->size())
            return std::unexpected(unreadable());
        return plainList(QStringLiteral("pucks"))(ordered, out);
    };
}

// Every mode's four pucks, {"Color": [...], "Saturation": [...], "Exposure": [...]},
// so the board keeps the modes that are not shown.
Piece boardModes()
{
    // The member is optional: without it the piece succeeds and writes nothing, and an absent mode
    // is skipped. A mode that is present but is not a list fails the whole piece. out is written
    // only after all modes were read, so a failure leaves it unchanged.
    return [](const Json& argument, Parameters& out) -> Status {
        const Json* modes = memberOf(argument, u"pucksByMode"_s);
        if (!modes)
            return {};
        if (!modes->is_object())
            return std::unexpected(unreadable());
        CodableValue::Object stored;
        for (const char* mode : {"Color", "Saturation", "Exposure"}) {
            const auto it = modes->find(mode);
            if (it == modes->end())
                continue;
            if (!it->is_array())
                return std::unexpected(unreadable());
            // Called for its error alone; the encoded bytes are not used.
            if (const auto bytes = encoded(*it); !bytes)
                return std::unexpected(bytes.error());
            std::optional<CodableValue> list = PanelApply::plainValueList(*it);
            if (!list)
                return std::unexpected(unreadable());
            stored.insert(QString::fromLatin1(mode), std::move(*list));
        }
        out.insert(u"pucksByMode"_s, CodableValue(std::move(stored)));
        return {};
    };
}

// Whether every puck the result holds sits at the centre, where the board
// changes no pixel.
bool atCentre(const Json& pucks)
{
    if (!pucks.is_array())
        return true;
    // A missing x or y counts as 0.5. The comparison is exact, so a puck at 0.501 already makes
    // the board count as changed.
    for (const Json& puck : pucks) {
        if (!puck.is_object() || puck.value("x", 0.5) != 0.5 || puck.value("y", 0.5) != 0.5)
            return false;
    }
    return true;
}

// Returns the reason why the board has no effect, or an empty string when some puck is off centre.
// Modes not on display count too: centred Color pucks with one Exposure puck at y 0.4 are not
// neutral.
QString neutralBoard(const Json& argument)
{
    if (const Json* pucks = memberOf(argument, u"pucks"_s); pucks && !atCentre(*pucks))
        return {};
    if (const Json* modes = memberOf(argument, u"pucksByMode"_s); modes && modes->is_object()) {
        for (const Json& list : *modes)
            if (!atCentre(list))
                return {};
    }
    return u"the board is at neutral, every puck at its centre"_s;
}

} // namespace
} // namespace oryn::ColorBoardPanelRows

ORYN_EFFECT_WRITER_ROWS(ORYNColorBoardPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::ColorBoardPanelRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{
        .name = u"colorBoard"_s,
        .showFlag = u"showColorBoardPanel"_s,
        .effectType = EffectTypeName::colorBoard,
        // Every mode's pucks stay on the clip, so the board opens where it was left.
        .parameters = of({boardPucks(), text(u"mode"_s, u"mode"_s), boardModes()}),
        .placement = Row::Placement::upsert,
        .idPrefix = u"color_board_"_s,
        .undoName = says(u"Color Board"_s),
        .message = [](const Json& a) -> QString { return u"Color Board applied ("_s + textIn(a, u"mode"_s) + u")."_s; },
        .close = Row::Close::keepOpen,
        .neutral = neutralBoard});
}
