/*
 * Declares the writer row that turns the JSON sent by the panel's recordMatch into a colour match
 * effect. The row is found by its name, and its parameters are read from the JSON by key.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNColorMatchPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The two mean lumas and the source saturation are plain numbers, while the adjustments and
    // the saturation scale are wrapped in ifPresent, so they may be absent from the input. In each
    // pair both names are the same, so a value keeps its key.
    registry.declare(Row{
        .name = u"colorMatch"_s,
        .showFlag = u"showColorMatchPanel"_s,
        .effectType = EffectTypeName::colorMatch,
        .parameters = of({number(u"sourceMeanLuma"_s, u"sourceMeanLuma"_s), number(u"refMeanLuma"_s, u"refMeanLuma"_s),
                          number(u"sourceSaturation"_s, u"sourceSaturation"_s),
                          ifPresent(u"liftAdjust"_s, number(u"liftAdjust"_s, u"liftAdjust"_s)),
                          ifPresent(u"gammaAdjust"_s, number(u"gammaAdjust"_s, u"gammaAdjust"_s)),
                          ifPresent(u"gainAdjust"_s, number(u"gainAdjust"_s, u"gainAdjust"_s)),
                          ifPresent(u"warmthAdjust"_s, number(u"warmthAdjust"_s, u"warmthAdjust"_s)),
                          ifPresent(u"saturationScale"_s, number(u"saturationScale"_s, u"saturationScale"_s))}),
        .undoName = says(u"Color Match"_s),
        .isAIGenerated = true,
        .message = says(u"Color match applied."_s),
        .close = Row::Close::afterCommit});
}
