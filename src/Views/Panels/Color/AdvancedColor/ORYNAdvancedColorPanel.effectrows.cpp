/*
 * Describes how an advanced colour grade is stored as a clip effect, and adds a LUT to a clip
 * through that same description. The declared row turns the secondaries and the LUT stack into
 * effect parameters. addLUT() looks the row up by name, so the grade it writes has the same
 * parameters as one built from the row directly.
 */
#include "Views/Panels/Color/AdvancedColor/AdvancedColorEffectWriter.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNAdvancedColorPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"advancedColor"_s,
                         .showFlag = u"showAdvancedColorPanel"_s,
                         .effectType = EffectTypeName::advancedColorGrade,
                         .parameters = of({sortedJsonText(u"secondaries"_s, u"secondaries"_s),
                                           sortedJsonText(u"lutStack"_s, u"lutStack"_s)}),
                         .placement = Row::Placement::replaceType,
                         .undoName = says(u"Advanced Color"_s),
                         .close = Row::Close::keepOpen});
}

namespace oryn::AdvancedColorEffectWriter {

using namespace Qt::Literals::StringLiterals;

void addLUT(const PanelApplyContext& context, const Json& lut, const Json& lutStack, const Json& secondaries)
{
    using namespace EffectWriterParameters;
    const EffectWriterRow* mirror = EffectWriterRows::find(u"advancedColor"_s);
    if (context.selectedClipID.isEmpty() || !mirror || !context.store.currentTimeline())
        return;
    const auto entry = of({text(u"lutName"_s, u"name"_s), number(u"intensity"_s, u"intensity"_s)})(lut);
    // The two keys must match the source names the row declares, since its parameter builder reads
    // this object.
    const auto stack = mirror->parameters(Json{{"secondaries", secondaries}, {"lutStack", lutStack}});
    // Both parameter sets are built before any clip is touched, so a failure in either leaves the
    // clip as it was. The entry's error is reported first.
    if (!entry || !stack)
        return EffectWriterShared::say(context, entry ? stack.error() : entry.error(), WorkspaceActionTone::blocked);
    PanelApply::ClipEdit edit;
    edit.undoName = u"Add LUT: "_s + EffectWriterTexts::textIn(lut, u"name"_s);
    // The change holds references to the locals above, so it is only valid while addLUT() is
    // running.
    edit.change = [&](Clip& clip) {
        PanelApply::append(clip, EffectTypeName::lutStackEntry, *entry, PanelApply::effectID({}, clip.id));
        PanelApply::replaceType(clip, {mirror->effectType}, *stack, PanelApply::effectID({}, clip.id));
    };
    PanelApply::editClips(context, edit);
}

} // namespace oryn::AdvancedColorEffectWriter
