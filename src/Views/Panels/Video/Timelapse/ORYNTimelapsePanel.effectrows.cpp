#include "Views/Panels/Video/Timelapse/TimelapseEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/TimelapseSettings.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNTimelapsePanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"timelapse"_s,
                         .showFlag = u"showTimelapsePanel"_s,
                         .effectType = EffectTypeName::timelapse,
                         .parameters = of({plain()}),
                         .undoName = says(u"Timelapse"_s),
                         .message = says(u"Timelapse applied."_s),
                         .close = Row::Close::afterCommit,
                         .clipSpeed = [](const Json& a) {
                             // The reverse mode plays the clip backwards in the same step.
                             return Row::ClipSpeed{numberIn(a, u"speedMultiplier"_s),
                                                   std::optional(textIn(a, u"mode"_s) == u"Reverse Timelapse"_s)};
                         }});
}

namespace oryn::TimelapseEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const TimelapseSettings& settings)
{
    // The writer row's name, not an effect type:
    EffectWriterRows::apply(context, u"timelapse"_s, toJson(settings));
}

} // namespace oryn::TimelapseEffectWriter
