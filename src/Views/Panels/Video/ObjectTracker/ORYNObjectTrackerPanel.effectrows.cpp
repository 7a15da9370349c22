#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNObjectTrackerPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"objectTracking"_s,
                         .showFlag = u"showObjectTrackerPanel"_s,
                         .effectType = EffectTypeName::objectTracking,
                         .parameters = of({jsonText(u"tracking_targets"_s)}),
                         .placement = Row::Placement::replaceType,
                         .undoName = says(u"Apply Object Tracking"_s),
                         .isAIGenerated = true,
                         .message = counted(u"Object tracking applied to "_s, u" target(s)."_s),
                         .marksClipAIGenerated = true});
}
