/*
 * Describes how applied title animation settings become an effect, and gives the panel a typed way
 * in. write() turns the settings into JSON and passes them on under the name titleAnimation, which
 * is the name of the row declared here.
 */
#include "Views/Panels/Titles/TitleAnimations/TitleAnimationsEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Titles/TitleAnimationSettings.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNTitleAnimationsPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The undo text is built from the applied JSON, so a presetID of "abc" reads "Title Animation:
    // abc". The row asks for the panel to close after the commit.
    registry.declare(Row{
        .name = u"titleAnimation"_s,
        .showFlag = u"showTitleAnimationsPanel"_s,
        .effectType = EffectTypeName::titleAnimation,
        .parameters =
            of({decodesAs<TitleAnimationSettings>(), jsonText(u"settingsJSON"_s), text(u"presetID"_s, u"presetID"_s),
                number(u"duration"_s, u"duration"_s), text(u"easing"_s, u"easing"_s)}),
        .undoName = [](const Json& a) -> QString { return u"Title Animation: "_s + textIn(a, u"presetID"_s); },
        .message = says(u"Title animation applied."_s),
        .close = Row::Close::afterCommit});
}

namespace oryn::TitleAnimationsEffectWriter {

using namespace Qt::Literals::StringLiterals;

// The string must stay equal to the row's name above, because it is the only link between this
// call and the row.
void write(const PanelApplyContext& context, const TitleAnimationSettings& settings)
{
    EffectWriterRows::apply(context, u"titleAnimation"_s, toJson(settings));
}

} // namespace oryn::TitleAnimationsEffectWriter
