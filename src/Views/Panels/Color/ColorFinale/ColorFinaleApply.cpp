/*
 * Adds the model's global values to a copy of the current timeline, then commits the old and new
 * copies together as one step. Refusals return a text for the panel to show and leave before the
 * commit, so the store isn't given a partial change. An empty optional means the grade was
 * committed.
 */
#include "Views/Panels/Color/ColorFinale/ColorFinaleApply.h"

#include "Actions/Apply/PanelApply.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Color/ColorFinaleModel.h"
#include "Core/Store/EditorStore.h"

namespace oryn::ColorFinaleApply {

using namespace Qt::Literals::StringLiterals;

std::optional<QString> apply(const PanelApplyContext& context, const ColorFinaleModel& model)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return u"Open a timeline first."_s;
    // Tested before any clip is looked up, so neutral values give this message even when no clip
    // is selected.
    if (model.globalsAreNeutral())
        return u"The global adjustments are neutral; nothing was applied."_s;
    Timeline after = *before;
    bool any = false;
    if (model.applyToAll) {
        for (ClipList* clips : {&after.primaryStoryline, &after.connectedClips}) {
            for (qsizetype i = 0; i < clips->size(); ++i) {
                const Clip& shown = std::as_const(*clips).at(i);
                if (ClipKind::isGap(shown.type) || ClipKind::isAudio(shown.type))
                    continue;
                // The clip is graded as a copy and written back only if addGlobals() reports a
                // change, so gaps, audio and unchanged clips stay as they were.
                Clip graded = shown;
                if (model.addGlobals(graded)) {
                    (*clips)[i] = graded;
                    any = true;
                }
            }
        }
    } else {
        // findClip() is given the copy, so the grade below goes into `after` while `before` keeps
        // the state to undo to.
        Clip* clip = context.selectedClipID.isEmpty() ? nullptr : PanelApply::findClip(after, context.selectedClipID);
        if (!clip)
            return PanelApply::selectClipFirst();
        any = model.addGlobals(*clip);
    }
    // With several clips, one that changed is enough to commit; this refusal needs all of them to
    // be unchanged.
    if (!any)
        return u"The grades are already at their limits; nothing was applied."_s;
    PanelApply::commitSnapshot(context, u"Color Finale"_s, *before, after);
    return std::nullopt;
}

} // namespace oryn::ColorFinaleApply
