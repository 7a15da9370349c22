/*
 * Registers the row through which the compressor's parameters are written as an effect, tied to
 * the panel by its show flag. Parameters are declared to decode as `CompressorSettings`, the same
 * type the panel edits.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Engine/Audio/Dynamics/CompressorSettings.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNAudioCompressorPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"compressor"_s,
                         .showFlag = u"showCompressorPanel"_s,
                         .effectType = EffectTypeName::compressor,
                         .parameters = of({decodesAs<CompressorSettings>(), plain()}),
                         .idPrefix = u"compressor_"_s,
                         .undoName = says(u"Compressor / Dynamics"_s),
                         .message = [](const Json& a) -> QString {
                             // The ratio comes from the JSON arguments and ":1" is appended, so a
                             // ratio of 4 reads as 4:1 in the message.
                             return u"Dynamics applied (ratio "_s + wholeNumber(numberIn(a, u"ratio"_s)) + u":1)."_s;
                         }});
}
