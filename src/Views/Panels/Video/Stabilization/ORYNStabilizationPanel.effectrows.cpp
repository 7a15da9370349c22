/*
 * Carries the stabilization panel's settings to the clip's effect. The row declared here describes
 * the edit, and write() turns the typed settings into JSON and applies them through that row,
 * which it finds by name.
 */
#include "Views/Panels/Video/Stabilization/StabilizationEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/StabilizationSettings.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNStabilizationPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The panel stays open after a write, and coalescing lets the run of writes from one drag
    // share an undo step.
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

namespace oryn::StabilizationEffectWriter {

using namespace Qt::Literals::StringLiterals;

// Settings for which toJson() gives no text are dropped silently: nothing is applied and the
// caller is not told.
void write(const PanelApplyContext& context, const StabilizationSettings& settings)
{
    if (const auto text = settings.toJson())
        // The writer row's name, not an effect type:
        EffectWriterRows::apply(context, u"stabilization"_s, Json::parse(text->toStdString()));
}

} // namespace oryn::StabilizationEffectWriter
