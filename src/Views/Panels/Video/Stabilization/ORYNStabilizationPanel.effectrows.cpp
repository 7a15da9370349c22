#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNStabilizationPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"stabilization"_s,
                         .showFlag = u"showStabilizationPanel"_s,
                         .effectType = EffectTypeName::stabilization,
                         .parameters = of({plain()}),
                         .idPrefix = u"stabilization_"_s,
                         .undoName = says(u"Stabilization"_s),
                         .message = says(u"Stabilization settings applied."_s),
                         .close = Row::Close::keepOpen,
                         .coalesces = true});
}
