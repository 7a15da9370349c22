/*
 * Declares the effect-writer row "videoScaler" and gives the panel a typed way into it. write()
 * turns a ScalerConfig into JSON and applies it through that row, which carries the effect type,
 * the target and the undo name.
 */
#include "Views/Panels/Video/Scaler/VideoScalerEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/ScalerConfig.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNVideoScalerPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"videoScaler"_s,
                         .showFlag = u"showVideoScalerPanel"_s,
                         .effectType = EffectTypeName::spatialConform,
                         .target = Row::Target::inspectorClipAloud,
                         .parameters = of({plainObject(u"config"_s, {}, {})}),
                         .placement = Row::Placement::upsert,
                         .idPrefix = u"spatial_"_s,
                         .undoName = says(u"Video Scaler"_s),
                         .message = [](const Json& a) -> QString {
                             // The mode's own text goes between the parentheses: a conformMode of
                             // "x" reads "Spatial conform applied (x)."
                             return u"Spatial conform applied ("_s + textIn(a, u"conformMode"_s) + u")."_s;
                         }});
}

namespace oryn::VideoScalerEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const ScalerConfig& config)
{
    // The row is looked up by a string, so this name must equal the one declared above; the
    // compiler can't check it.
    EffectWriterRows::apply(context, u"videoScaler"_s, toJson(config));
}

} // namespace oryn::VideoScalerEffectWriter
