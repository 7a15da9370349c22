/*
 * Registers the effect-writer row for the pitch shift effect: which JSON arguments become
 * parameters, the undo name, the message shown and that the panel closes after a commit. The
 * message text comes from pitchText(), which reads semitones and cents from the same arguments the
 * row maps.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace oryn::AudioPitchShiftPanelRows {
namespace {

using namespace EffectWriterParameters;
using namespace EffectWriterTexts;
using namespace Qt::Literals::StringLiterals;

QString pitchText(const Json& a)
{
    const double semitones = numberIn(a, u"semitones"_s);
    const double cents = numberIn(a, u"cents"_s);
    if (semitones == 0 && cents == 0)
        return u"Reset"_s;
    // With semitones 2 and cents -15 the buffer holds "+2.0 st / -15 ", as the plus flag prints
    // the sign of positive values too.
    char text[96];
    std::snprintf(text, sizeof text, "%+.1f st / %+.0f ", semitones, cents);
    // The cent sign is added as UTF-16 because fromLatin1() turns each byte into one character and
    // would garble a UTF-8 sign.
    return QString::fromLatin1(text) + u"¢"_s;
}

} // namespace
} // namespace oryn::AudioPitchShiftPanelRows

ORYN_EFFECT_WRITER_ROWS(ORYNAudioPitchShiftPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::AudioPitchShiftPanelRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(
        Row{.name = u"pitchShift"_s,
            .showFlag = u"showAudioPitchShiftPanel"_s,
            .effectType = EffectTypeName::pitchShift,
            .parameters = of({jsonText(u"settingsJSON"_s), number(u"semitones"_s, u"semitones"_s),
                              number(u"cents"_s, u"cents"_s), number(u"formantShift"_s, u"formantShift"_s)}),
            .undoName = says(u"Pitch Shift"_s),
            .message = [](const Json& a) -> QString { return u"Pitch shift applied ("_s + pitchText(a) + u")."_s; },
            .close = Row::Close::afterCommit});
}
