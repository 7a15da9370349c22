/*
 * Turns the breaths and settings chosen in the panel into the parameters of one de-breath effect.
 * write() packs the typed values into a JSON object and applies it through the row named deBreath.
 * That row, declared here, uses breaths() to check the object and build the parameters, and also
 * supplies the undo name, the status message and the rule for closing the panel. The JSON keys are
 * the contract between the two halves, so a key renamed in one must be renamed in the other.
 */
#include "Views/Panels/Audio/DeBreath/DeBreathEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Engine/Audio/Repair/BreathDetectionResult.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/CountText.h"

#include <nlohmann/json.hpp>

namespace oryn::AudioDeBreathPanelRows {
namespace {

using namespace EffectWriterParameters;
using namespace EffectWriterTexts;
using namespace Qt::Literals::StringLiterals;
using Status = std::expected<void, QString>;

// Only the breaths the user left ticked are suppressed: their count, the
// attenuation and fade as given, and where each one lies.
Piece breaths()
{
    return [](const Json& argument, Parameters& out) -> Status {
        const Json* list = memberOf(argument, u"breaths"_s);
        if (!list || !list->is_array())
            return std::unexpected(unreadable());
        // The encoded bytes are not used here; the call serves to refuse a list that cannot be
        // encoded, with its own reason.
        if (const auto bytes = encoded(*list); !bytes)
            return std::unexpected(bytes.error());
        Json spans = Json::array();
        for (const Json& breath : *list) {
            // value() with a null default makes a missing key fail the integer test, so it is
            // refused like a fractional or text value. One malformed breath refuses the whole
            // list, even if it is unticked.
            if (!breath.is_object() || !breath.value("startFrame", Json()).is_number_integer()
                || !breath.value("durationFrames", Json()).is_number_integer())
                return std::unexpected(unreadable());
            // Only position and length are kept. Of three breaths with one unticked, two spans
            // remain, and startFrame 120 with durationFrames 9 becomes start 120, length 9.
            if (isEnabled(breath, "isEnabled"))
                spans.push_back(Json{{"start", breath["startFrame"]}, {"length", breath["durationFrames"]}});
        }
        const auto numbers =
            of({number(u"threshold"_s, u"attenuationDB"_s), number(u"windowMs"_s, u"fadeFrames"_s),
                number(u"attenuationDB"_s, u"attenuationDB"_s), number(u"fadeFrames"_s, u"fadeFrames"_s)})(argument);
        if (!numbers)
            return std::unexpected(numbers.error());
        out.insert(*numbers);
        out.insert(u"breathCount"_s, CodableValue(double(spans.size())));
        // The piece is called directly with the reduced spans as its argument, so the stored text
        // holds those and not the full list from the panel.
        return jsonText(u"breathsJSON"_s)(spans, out);
    };
}

} // namespace
} // namespace oryn::AudioDeBreathPanelRows

ORYN_EFFECT_WRITER_ROWS(ORYNAudioDeBreathPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::AudioDeBreathPanelRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"deBreath"_s,
                         .showFlag = u"showAudioDeBreathPanel"_s,
                         .effectType = EffectTypeName::audioDebreath,
                         .parameters = of({breaths()}),
                         .undoName = says(u"Audio De-Breath"_s),
                         .message = [](const Json& a) -> QString {
                             // Counts by the same isEnabled flag that breaths() filters on, so the
                             // message agrees with the stored breathCount.
                             const qsizetype n = enabledCount(a, u"breaths"_s, "isEnabled");
                             return CountText::of(n, u"breath") + u" suppressed."_s;
                         },
                         .close = Row::Close::afterCommit,
                         .staysOpen =
                             [](const Json& a) {
                                 // A missing or non-boolean roomToneFill counts as off, so the
                                 // panel then closes after the commit.
                                 const Json* fill = memberOf(a, u"roomToneFill"_s);
                                 return fill && fill->is_boolean() && fill->get<bool>();
                             }});
}

namespace oryn::DeBreathEffectWriter {

using namespace Qt::Literals::StringLiterals;

// Hand-written codec: the effect's parameters, keyed as its picture or sound treatment reads
// them (nested lists and the panel's options in one object); no record holds them together.
void write(const PanelApplyContext& context, const QList<BreathDetectionResult>& breaths, double attenuationDB,
           int fadeFrames, bool roomToneFill)
{
    Json list = Json::array();
    for (const BreathDetectionResult& breath : breaths) {
        list.push_back({{"id", breath.id.toStdString()},
                        {"startFrame", breath.startFrame},
                        {"durationFrames", breath.durationFrames},
                        {"confidence", breath.confidence},
                        {"isEnabled", breath.isEnabled}});
    }
    // The name must match the row declared above, and the keys are the ones its parameters,
    // message and staysOpen read.
    EffectWriterRows::apply(context, u"deBreath"_s,
                            Json{{"breaths", std::move(list)},
                                 {"attenuationDB", attenuationDB},
                                 {"fadeFrames", fadeFrames},
                                 {"roomToneFill", roomToneFill}});
}

} // namespace oryn::DeBreathEffectWriter
