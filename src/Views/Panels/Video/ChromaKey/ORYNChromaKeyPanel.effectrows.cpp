/*
 * Declares how the settings committed by the Chroma Key panel become a chroma key effect on a
 * clip.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNChromaKeyPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The panel's factory passes this name together with the settings as JSON, so both strings
    // must change together. The show flag is likewise the one used by the descriptor and the
    // factory.
    registry.declare(Row{.name = u"chromaKey"_s,
                         .showFlag = u"showChromaKeyPanel"_s,
                         .effectType = EffectTypeName::chromaKey,
                         .parameters = of({plain()}),
                         .idPrefix = u"chroma_key_"_s,
                         .undoName = says(u"Chroma Key"_s),
                         .message = says(u"Chroma Key applied."_s),
                         .coalesces = true});
}
