/*
 * Carries the panel's settings into the verticalReframe effect of a clip. The row declared here
 * says which parameters are written and under which effect type; write() turns the settings into a
 * JSON object and applies it by the row's name, so that name has to be the same in both places.
 */
#include "Views/Panels/Video/VerticalReframe/VerticalReframeEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/ReframeSettings.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNVerticalReframePanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The panel factory reads settingsJSON back when the panel opens, so renaming that parameter
    // here alone would make the panel open on default settings. The message takes its wording from
    // aspect, the same key that is stored beside the JSON text.
    registry.declare(Row{
        .name = u"verticalReframe"_s,
        .showFlag = u"showVerticalReframePanel"_s,
        .effectType = EffectTypeName::verticalReframe,
        .parameters = of({jsonText(u"settingsJSON"_s), text(u"aspect"_s, u"aspect"_s),
                          number(u"horizontalBias"_s, u"horizontalBias"_s)}),
        .undoName = says(u"Vertical Reframe"_s),
        .message = [](const Json& a) -> QString { return u"Reframe '"_s + textIn(a, u"aspect"_s) + u"' applied."_s; },
        .close = Row::Close::keepOpen,
        .coalesces = true});
}

namespace oryn::VerticalReframeEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const ReframeSettings& settings)
{
    // toJson() may give no value; then nothing is applied and the effect stays as it was.
    if (const auto text = settings.toJson())
        EffectWriterRows::apply(context, u"verticalReframe"_s, Json::parse(text->toStdString()));
}

} // namespace oryn::VerticalReframeEffectWriter
