/*
 * Declares how a "skyReplacement" request becomes an effect: which JSON paths feed which
 * parameters, and the undo and confirmation texts. The panel's factory sends its argument under
 * this row's name, so the keys it writes and the paths read here have to agree.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNSkyReplacementPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // For a preset named Dusk the undo entry reads "Sky Replacement: Dusk" and the message "Sky
    // 'Dusk' applied.", both taken from the request's JSON.
    registry.declare(Row{
        .name = u"skyReplacement"_s,
        .showFlag = u"showSkyReplacementPanel"_s,
        .effectType = EffectTypeName::skyReplacement,
        .parameters =
            of({text(u"preset"_s, u"preset.id"_s), text(u"presetName"_s, u"preset.name"_s),
                number(u"intensity"_s, u"intensity"_s), number(u"blendOpacity"_s, u"blendOpacity"_s),
                ifPresent(u"reflection"_s, number(u"reflection"_s, u"reflection"_s)), optionalFlag(u"depthFade"_s),
                ifPresent(u"saturation"_s, number(u"saturation"_s, u"saturation"_s)),
                ifPresent(u"hueShift"_s, number(u"hueShift"_s, u"hueShift"_s))}),
        .undoName = [](const Json& a) -> QString { return u"Sky Replacement: "_s + textIn(a, u"preset.name"_s); },
        .isAIGenerated = true,
        .message = [](const Json& a) -> QString { return u"Sky '"_s + textIn(a, u"preset.name"_s) + u"' applied."_s; },
        .close = Row::Close::afterCommit});
}
