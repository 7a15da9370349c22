/*
 * Declares one effect-writer row that ties the name "portraitBlur" to the panel's flag, its effect
 * type and three parameters: the config as JSON text, the blur radius and the style. The row is
 * marked as AI generated and set to close after the commit.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNAIPortraitBlurPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(
        Row{.name = u"portraitBlur"_s,
            .showFlag = u"showAIPortraitBlurPanel"_s,
            .effectType = EffectTypeName::aiPortraitBlur,
            .parameters =
                of({jsonText(u"configJSON"_s), number(u"blurRadius"_s, u"blurRadius"_s), text(u"style"_s, u"style"_s)}),
            .undoName = says(u"AI Portrait Blur"_s),
            .isAIGenerated = true,
            .message = [](const Json& a) -> QString {
                // The radius is read from the call's own arguments: a blurRadius of 24 gives
                // "Portrait blur applied (radius 24px)."
                return u"Portrait blur applied (radius "_s + wholeNumber(numberIn(a, u"blurRadius"_s)) + u"px)."_s;
            },
            .close = Row::Close::afterCommit});
}
