/*
 * Declares the effect-writer row named rollingShutter and gives the panel a typed write() that
 * turns a RollingShutterConfig into JSON and applies it through that row.
 */
#include "Views/Panels/Video/RollingShutter/RollingShutterEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/RollingShutterConfig.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNRollingShutterPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The name here and the one passed in write() must stay the same string: only that text links
    // the two, and a mismatch still compiles.
    registry.declare(Row{.name = u"rollingShutter"_s,
                         .showFlag = u"showRollingShutterPanel"_s,
                         .effectType = EffectTypeName::rollingShutter,
                         .parameters = of({plain()}),
                         .placement = Row::Placement::replaceType,
                         .undoName = says(u"Rolling Shutter Correction"_s),
                         .message = says(u"Rolling shutter correction applied."_s)});
}

namespace oryn::RollingShutterEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const RollingShutterConfig& config)
{
    // The row declares a single plain parameter, and the whole config travels as one JSON value.
    EffectWriterRows::apply(context, u"rollingShutter"_s, config.toJson());
}

} // namespace oryn::RollingShutterEffectWriter
