/*
 * Declares how a record from the retiming panel is turned into an effect, and provides the write()
 * that sends it. write() converts the settings to JSON and passes them to the row named
 * videoRetime. The row's callbacks read speed and reversed from the JSON they are given to form
 * the undo name, the message and the clip speed. The row name and the JSON keys therefore have to
 * match on both sides.
 */
#include "Views/Panels/Video/Retiming/VideoRetimingEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Animation/ClipRetimingSettings.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

namespace oryn::VideoRetimingPanelRows {
namespace {

using namespace EffectWriterParameters;

// Fixed notation keeps trailing zeros, so a speed of 1.5 reads "1.50" in the undo name and the
// message.
QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace
} // namespace oryn::VideoRetimingPanelRows

ORYN_EFFECT_WRITER_ROWS(ORYNVideoRetimingPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::VideoRetimingPanelRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(
        Row{.name = u"videoRetime"_s,
            .showFlag = u"showVideoRetimingPanel"_s,
            .effectType = EffectTypeName::videoRetime,
            .parameters =
                of({jsonText(u"settingsJSON"_s), number(u"speed"_s, u"speed"_s), flag(u"reversed"_s, u"reversed"_s)}),
            .undoName = [](const Json& a) -> QString {
                return u"Retime: "_s + twoDecimals(numberIn(a, u"speed"_s)) + u"×"_s;
            },
            .message = [](const Json& a) -> QString {
                return u"Retime "_s + twoDecimals(numberIn(a, u"speed"_s)) + u"× applied."_s;
            },
            // The panel commits on every change and stays open.
            .close = Row::Close::keepOpen,
            .coalesces = true,
            .clipSpeed =
                [](const Json& a) {
                    // A missing or non-boolean value becomes nullopt, which keeps "no direction
                    // given" distinct from an explicit false.
                    const Json* reversed = memberOf(a, u"reversed"_s);
                    // The "Freeze Frame" preset (speed 0) holds the first frame.
                    return Row::ClipSpeed{
                        numberIn(a, u"speed"_s),
                        reversed && reversed->is_boolean() ? std::optional(reversed->get<bool>()) : std::nullopt, true};
                }});
}

namespace oryn::VideoRetimingEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const ClipRetimingSettings& settings)
{
    EffectWriterRows::apply(context, u"videoRetime"_s, toJson(settings));
}

} // namespace oryn::VideoRetimingEffectWriter
