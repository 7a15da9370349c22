/*
 * Stores a blend mode and an opacity on one clip and commits the result as a snapshot. The writer
 * checks its input, edits a copy of the current timeline and hands both states to the commit, so a
 * refused call leaves the document as it was. The row table at the end stays empty.
 */
#include "Views/Panels/Effects/LayerCompositor/LayerCompositorEffectWriter.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <algorithm>
#include <cmath>

namespace oryn::LayerCompositorEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const QString& clipID, const QString& mode, double opacity)
{
    using EffectWriterShared::say;
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    // This has to come before the clamp, since std::clamp passes NaN through unchanged.
    if (!std::isfinite(opacity))
        return say(context, EffectWriterParameters::notANumber(), WorkspaceActionTone::blocked);
    if (mode.isEmpty())
        return say(context, EffectWriterParameters::unreadable(), WorkspaceActionTone::blocked);
    Timeline after = *before;
    Clip* clip = PanelApply::findClip(after, clipID);
    if (clipID.isEmpty() || !clip)
        return say(context, PanelApply::clipGone(), WorkspaceActionTone::blocked);
    // An opacity of 1.4 is stored as 1.0 and -0.2 as 0.0. The transform and the appended entry
    // share this value, so they agree.
    const double clamped = std::clamp(opacity, 0.0, 1.0);
    clip->editDetails().transform.blendMode = mode;
    clip->editDetails().transform.opacity = clamped;
    PanelApply::append(*clip, EffectTypeName::blendMode,
                       {{u"mode"_s, CodableValue(mode)}, {u"opacity"_s, CodableValue(clamped)}},
                       PanelApply::effectID({}, clip->id));
    PanelApply::commitSnapshot(context, u"Blend Mode: "_s + mode, *before, after);
}

} // namespace oryn::LayerCompositorEffectWriter

// No row: the result sets the clip's transform beside its entry, so the writer above writes it whole.
ORYN_EFFECT_WRITER_ROWS(ORYNLayerCompositor)
{
    (void)registry;
}
