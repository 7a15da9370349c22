#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/CountText.h"

#include <nlohmann/json.hpp>

namespace oryn::AIObjectRemoverPanelRows {
namespace {

using namespace EffectWriterParameters;
using namespace Qt::Literals::StringLiterals;

// The approved targets, given as their list or as {"targets": [...], "boxes": [...],
// "inpaintMethod": ..., "featherRadius": ...}: the count and descriptions, and what
// a renderer of the removal needs besides (where each region lies, how to fill it).
EffectWriterRow::Build removalTargets()
{
    const EffectWriterRow::Build build =
        of({count(u"targetCount"_s, u"targets"_s),
            joined(u"targetDescriptions"_s, u"targets"_s, u"regionDescription"_s, u", "_s),
            ifPresent(u"boxes"_s, plainList(u"targetBoxes"_s, u"boxes"_s)),
            ifPresent(u"inpaintMethod"_s, text(u"inpaintMethod"_s, u"inpaintMethod"_s)),
            ifPresent(u"featherRadius"_s, number(u"featherRadius"_s, u"featherRadius"_s))});
    return [build](const Json& argument) {
        if (argument.is_array())
            return build(Json{{"targets", argument}});
        return build(argument);
    };
}

} // namespace
} // namespace oryn::AIObjectRemoverPanelRows

ORYN_EFFECT_WRITER_ROWS(ORYNAIObjectRemoverPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::AIObjectRemoverPanelRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"objectRemover"_s,
                         .showFlag = u"showAIObjectRemoverPanel"_s,
                         .effectType = EffectTypeName::aiObjectRemoval,
                         .parameters = removalTargets(),
                         .placement = Row::Placement::append,
                         .undoName = says(u"AI Object Removal"_s),
                         .isAIGenerated = true,
                         .message = [](const Json& a) -> QString {
                             const qsizetype n = a.is_array() ? lengthOf(a) : lengthOf(a, u"targets"_s);
                             return u"Object removal applied to "_s + CountText::of(n, u"region") + u"."_s;
                         },
                         .close = Row::Close::afterCommit});
}
