#include "Core/Models/EffectTypeName.h"
#include "Core/Models/TimecodeBurnInSettings.h"
#include "Panels/EffectWriterParameters.h"
#include "Panels/EffectWriterRowTable.h"
#include "Panels/EffectWriterTexts.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNTimecodePanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"timecodeBurnIn"_s,
                         .showFlag = u"showTimecodePanel"_s,
                         .effectType = EffectTypeName::timecodeBurnIn,
                         .parameters = of({decodesAs<TimecodeBurnInSettings>(), plain()}),
                         .idPrefix = u"timecode_burnin_"_s,
                         .undoName = says(u"Timecode Burn-In"_s),
                         .message = says(u"Timecode burn-in applied."_s)});
}
