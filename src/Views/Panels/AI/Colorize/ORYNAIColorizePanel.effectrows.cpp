/*
 * Declares the row that ties "colorize" to the aiColorize effect type and the panel's show flag.
 * Its parameter list names the values involved, and two lambdas build the undo name and the
 * message from the JSON object they are given.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNAIColorizePanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // Both lambdas below look up the key "style" by name, so a renamed key has to change in them
    // too. A style text of "vintage" gives the undo name "AI Colorize: vintage".
    registry.declare(
        Row{.name = u"colorize"_s,
            .showFlag = u"showAIColorizePanel"_s,
            .effectType = EffectTypeName::aiColorize,
            .parameters = of({text(u"style"_s, u"style"_s), count(u"hintCount"_s, u"hints"_s),
                              joined(u"hints"_s, u"hints"_s, u"id"_s, u","_s), plainList(u"colorHints"_s, u"hints"_s),
                              ifPresent(u"saturationStrength"_s, number(u"saturation"_s, u"saturationStrength"_s)),
                              ifPresent(u"contrastBoost"_s, number(u"contrast"_s, u"contrastBoost"_s))}),
            .undoName = [](const Json& a) -> QString { return u"AI Colorize: "_s + textIn(a, u"style"_s); },
            .isAIGenerated = true,
            .message = [](const Json& a) -> QString {
                return u"Colorization '"_s + textIn(a, u"style"_s) + u"' applied."_s;
            },
            .close = Row::Close::afterCommit});
}
