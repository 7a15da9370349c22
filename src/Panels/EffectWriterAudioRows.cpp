/*
 * Builds the table that says how the audio panels, and a few others such as HDR and lens
 * correction, turn their JSON argument into an effect on a clip. A row's parameters are made of
 * pieces, functions that take the argument and either add values to a Parameters set or return an
 * error text. Where a row tests its argument against a settings type, that piece is listed ahead
 * of the one that stores the data. Undo names, messages and staysOpen read the panel's argument,
 * not the stored parameters, so they use the panel's member names.
 */
#include "Core/Engine/Audio/Dynamics/CompressorSettings.h"
#include "Core/Engine/Audio/Dynamics/EQBand.h"
#include "Core/Engine/Audio/Dynamics/GateSettings.h"
#include "Core/Models/EffectTypeName.h"
#include "Core/Models/NoiseReductionSettings.h"
#include "Core/Models/TimecodeBurnInSettings.h"
#include "Panels/EffectWriterParameters.h"
#include "Panels/EffectWriterTables.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace oryn::EffectWriterTables {
namespace {

using namespace EffectWriterParameters;
using namespace EffectWriterTexts;
using namespace Qt::Literals::StringLiterals;
using Row = EffectWriterRow;
using Status = std::expected<void, QString>;

// An element counts as switched on unless the key holds a literal false. A missing key or a value
// that is not a boolean leaves it on, so a list that never mentions the key is taken whole.
bool isEnabled(const Json& element, const char* key)
{
    const auto it = element.find(key);
    return it == element.end() || !it->is_boolean() || it->get<bool>();
}

// Gives 0 when the member is missing or is not a list, and passes over elements that are not
// objects. Four bands of which one has isEnabled set to false give 3.
qsizetype enabledCount(const Json& list, const QString& member, const char* key)
{
    const Json* elements = memberOf(list, member);
    qsizetype n = 0;
    if (elements && elements->is_array()) {
        for (const Json& element : *elements)
            n += element.is_object() && isEnabled(element, key) ? 1 : 0;
    }
    return n;
}

// Only the breaths the user left ticked are suppressed: their count, the
// attenuation and fade as given, and where each one lies.
Piece breaths()
{
    return [](const Json& argument, Parameters& out) -> Status {
        const Json* list = memberOf(argument, u"breaths"_s);
        if (!list || !list->is_array())
            return std::unexpected(unreadable());
        // Only the error matters here; the encoded bytes are dropped. The whole list is tested,
        // including members that are not copied into the spans below.
        if (const auto bytes = encoded(*list); !bytes)
            return std::unexpected(bytes.error());
        Json spans = Json::array();
        for (const Json& breath : *list) {
            // Unticked breaths must be well formed too, because this check comes before the
            // isEnabled test. Both values have to be JSON integers, so 12 passes while 12.0
            // refuses the whole list. The null default lets a missing key fail the same test
            // without an exception.
            if (!breath.is_object() || !breath.value("startFrame", Json()).is_number_integer()
                || !breath.value("durationFrames", Json()).is_number_integer())
                return std::unexpected(unreadable());
            // The nested braces make a JSON object, since both inner pairs begin with a string. A
            // breath at frame 100 lasting 20 frames becomes {"start": 100, "length": 20}.
            if (isEnabled(breath, "isEnabled"))
                spans.push_back(Json{{"start", breath["startFrame"]}, {"length", breath["durationFrames"]}});
        }
        // The numbers are read into a set of their own and merged only once all of them succeeded,
        // so a failing one leaves out untouched.
        const auto numbers =
            of({number(u"threshold"_s, u"attenuationDB"_s), number(u"windowMs"_s, u"fadeFrames"_s),
                number(u"attenuationDB"_s, u"attenuationDB"_s), number(u"fadeFrames"_s, u"fadeFrames"_s)})(argument);
        if (!numbers)
            return std::unexpected(numbers.error());
        out.insert(*numbers);
        // The count is that of the ticked spans, not of the list received: three breaths with one
        // unticked store 2.
        out.insert(u"breathCount"_s, CodableValue(double(spans.size())));
        // The filtered spans, not the panel's argument, are passed on as the value to store.
        return jsonText(u"breathsJSON"_s)(spans, out);
    };
}

// Shows both parts with their sign, so 2 semitones and -15 cents read "+2.0 st / -15 ¢". Exactly
// zero in both reads "Reset" instead.
QString pitchText(const Json& a)
{
    const double semitones = numberIn(a, u"semitones"_s);
    const double cents = numberIn(a, u"cents"_s);
    if (semitones == 0 && cents == 0)
        return u"Reset"_s;
    char text[96];
    // snprintf cuts off whatever does not fit and still ends the text with a zero byte, so an
    // extreme number cannot overrun the buffer.
    std::snprintf(text, sizeof text, "%+.1f st / %+.0f ", semitones, cents);
    // The cent sign is added as a UTF-16 literal because the buffer is read as Latin-1, which
    // would split a multi-byte sign into several characters.
    return QString::fromLatin1(text) + u"¢"_s;
}

// Purely a check: each element is decoded into an EQBand that is then discarded, and the eq row
// stores the bands through the plainList piece beside it. The argument itself must be the list.
Piece eachDecodes()
{
    return decodes({}, [](const Json& list) -> JsonStatus {
        if (!list.is_array())
            return std::unexpected(jsonError(u"expected a list"_s));
        for (std::size_t i = 0; i < list.size(); ++i) {
            EQBand band;
            // The error is wrapped with the element's index, counted from 0, so a fault in the
            // third band is reported at index 2.
            if (JsonStatus read = fromJson(list[i], band); !read)
                return std::unexpected(read.error().within(qsizetype(i)));
        }
        return {};
    });
}

} // namespace

// Builds a new list on each call. In pieces such as number() the first name is the key stored on
// the effect and the second the member read from the argument, so renaming the first changes what
// is stored while renaming the second breaks the link to the panel.
QList<EffectWriterRow> audioRows()
{
    return {
        Row{.name = u"eq"_s,
            .showFlag = u"showEQPanel"_s,
            .effectType = EffectTypeName::parametricEq,
            .parameters = of({eachDecodes(), plainList(u"bands"_s)}),
            .placement = Row::Placement::upsert,
            .idPrefix = u"eq_"_s,
            .undoName = says(u"EQ"_s),
            .message = [](const Json& a) -> QString {
                return u"EQ applied ("_s + QString::number(enabledCount(a, {}, "isEnabled")) + u" bands active)."_s;
            }},
        Row{.name = u"compressor"_s,
            .showFlag = u"showCompressorPanel"_s,
            .effectType = EffectTypeName::compressor,
            .parameters = of({decodesAs<CompressorSettings>(), plain()}),
            .idPrefix = u"compressor_"_s,
            .undoName = says(u"Compressor / Dynamics"_s),
            .message = [](const Json& a) -> QString {
                return u"Dynamics applied (ratio "_s + wholeNumber(numberIn(a, u"ratio"_s)) + u":1)."_s;
            }},
        Row{.name = u"noiseReduction"_s,
            .showFlag = u"showNoiseReductionPanel"_s,
            .effectType = EffectTypeName::noiseReduction,
            .parameters = of({decodesAs<NoiseReductionSettings>(), plain()}),
            .idPrefix = u"noise_reduction_"_s,
            .undoName = says(u"Noise Reduction"_s),
            .message = [](const Json& a) -> QString {
                return u"Noise Reduction applied ("_s + wholeNumber(numberIn(a, u"reduction"_s)) + u" dB)."_s;
            }},
        Row{.name = u"timecodeBurnIn"_s,
            .showFlag = u"showTimecodePanel"_s,
            .effectType = EffectTypeName::timecodeBurnIn,
            .parameters = of({decodesAs<TimecodeBurnInSettings>(), plain()}),
            .idPrefix = u"timecode_burnin_"_s,
            .undoName = says(u"Timecode Burn-In"_s),
            .message = says(u"Timecode burn-in applied."_s)},
        Row{.name = u"hdr"_s,
            .showFlag = u"showHDRPanel"_s,
            .effectType = EffectTypeName::hdr,
            .parameters = of({plain()}),
            .idPrefix = u"hdr_"_s,
            .undoName = says(u"HDR"_s),
            .message = says(u"HDR settings applied."_s),
            .close = Row::Close::keepOpen},
        Row{.name = u"lensCorrection"_s,
            .showFlag = u"showLensCorrectionPanel"_s,
            .effectType = EffectTypeName::lensCorrection,
            .parameters = of({plain()}),
            .idPrefix = u"lens_correction_"_s,
            .undoName = says(u"Lens Correction"_s),
            .message = says(u"Lens Correction applied."_s),
            .close = Row::Close::keepOpen,
            .coalesces = true},
        Row{.name = u"audioGate"_s,
            .showFlag = u"showAudioGatePanel"_s,
            .effectType = EffectTypeName::audioGate,
            .parameters = of({decodesAs<GateSettings>(), jsonText(u"settingsJSON"_s),
                              number(u"thresholdDB"_s, u"thresholdDB"_s), number(u"rangeDB"_s, u"rangeDB"_s)}),
            .undoName = says(u"Audio Gate"_s),
            .message = says(u"Audio gate applied."_s),
            .close = Row::Close::afterCommit},
        Row{.name = u"deBreath"_s,
            .showFlag = u"showAudioDeBreathPanel"_s,
            .effectType = EffectTypeName::audioDebreath,
            .parameters = of({breaths()}),
            .undoName = says(u"Audio De-Breath"_s),
            .message = [](const Json& a) -> QString {
                // Uses the same isEnabled rule as breaths(), so the number shown agrees with the
                // stored breathCount.
                const qsizetype n = enabledCount(a, u"breaths"_s, "isEnabled");
                return QString::number(n) + u" breath"_s + plural(n) + u" suppressed."_s;
            },
            .close = Row::Close::afterCommit,
            .staysOpen =
                [](const Json& a) {
                    // Only a boolean true counts as a request for room tone; a missing member, a
                    // null or the number 1 does not.
                    const Json* fill = memberOf(a, u"roomToneFill"_s);
                    return fill && fill->is_boolean() && fill->get<bool>();
                }},
        Row{.name = u"pitchShift"_s,
            .showFlag = u"showAudioPitchShiftPanel"_s,
            .effectType = EffectTypeName::pitchShift,
            .parameters = of({jsonText(u"settingsJSON"_s), number(u"semitones"_s, u"semitones"_s),
                              number(u"cents"_s, u"cents"_s), number(u"formantShift"_s, u"formantShift"_s)}),
            .undoName = says(u"Pitch Shift"_s),
            .message = [](const Json& a) -> QString { return u"Pitch shift applied ("_s + pitchText(a) + u")."_s; },
            .close = Row::Close::afterCommit},
        Row{.name = u"audioSyncOffset"_s,
            .showFlag = u"showAudioSyncOffsetPanel"_s,
            .effectType = EffectTypeName::audioSyncOffset,
            .parameters =
                of({number(u"offsetMs"_s, u"offsetMs"_s), jsonText(u"channelDelaysJSON"_s, u"channelDelays"_s)}),
            .undoName = [](const Json& a) -> QString {
                // Rounded to whole milliseconds for the undo name alone: an offset of -40 reads
                // "Audio Sync Offset -40ms", while the parameters take the number separately.
                return u"Audio Sync Offset "_s + QString::number(numberIn(a, u"offsetMs"_s), 'f', 0) + u"ms"_s;
            },
            .message = says(u"Audio sync offset applied."_s),
            .close = Row::Close::afterCommit},
    };
}

} // namespace oryn::EffectWriterTables
