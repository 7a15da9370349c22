/*
 * Declares the effect-writer row for the timecode burn-in and the function that feeds it. The
 * panel's settings reach write(), which turns them into JSON and applies them by row name; the row
 * supplies the effect type, the parameter decoding, the undo name and the message.
 */
#include "Views/Panels/Captions/Timecode/TimecodeBurnInEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"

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

namespace oryn::TimecodeBurnInEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const TimecodeBurnInSettings& settings)
{
    // The name is the key to the row declared above, so both literals must stay equal. The JSON
    // has to be readable as TimecodeBurnInSettings, the type the row decodes.
    EffectWriterRows::apply(context, u"timecodeBurnIn"_s, toJson(settings));
}

} // namespace oryn::TimecodeBurnInEffectWriter
