#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNAdvancedColorPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"advancedColor"_s,
                         .showFlag = u"showAdvancedColorPanel"_s,
                         .effectType = EffectTypeName::advancedColorGrade,
                         .parameters = of({sortedJsonText(u"secondaries"_s, u"secondaries"_s),
                                           sortedJsonText(u"lutStack"_s, u"lutStack"_s)}),
                         .placement = Row::Placement::replaceType,
                         .undoName = says(u"Advanced Color"_s),
                         .close = Row::Close::keepOpen});
}
