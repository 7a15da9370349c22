/*
 * Turns captions into caption clips that carry the burn style, and commits them as one undo step.
 * The building step works on a copy of the timeline and never touches the store, while the
 * applying step reads the current timeline, asks for the new one and commits the pair. When
 * nothing can be built, the timeline stays as it was and the user gets a reason.
 */
#include "Actions/Handlers/CaptionBurnHandler.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/SubtitleStyleHandler.h"
#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <nlohmann/json.hpp>

namespace oryn::CaptionBurnHandler {

std::optional<Timeline> burned(const Timeline& timeline, const BurnStyle& style, const QList<BurnCaption>& captions,
                               qsizetype* added)
{
    QList<CaptionCue> cues;
    for (const BurnCaption& c : captions)
        cues.append(CaptionCue{c.text, c.startSeconds, c.endSeconds, 0});
    QList<Clip> clips = CaptionClipLayout::clips(cues, timeline.frameRate, timeline.connectedClips);
    // Counts the clips the layout returned, not the captions passed in, and is written before the
    // early returns, so a caller gets a number even when no timeline comes back.
    if (added)
        *added = clips.size();
    if (clips.isEmpty())
        return std::nullopt;
    // The style is converted once, before the timeline is copied, and all the new clips share the
    // result.
    const auto parameters = SubtitleStyleHandler::recordParameters(toJson(style));
    if (!parameters)
        return std::nullopt;
    Timeline after = timeline;
    for (Clip& clip : clips) {
        // The effect id is derived from the clip's id, so this has to run before the clip is moved
        // into the timeline.
        PanelApply::append(clip, SubtitleClips::kCaptionBurnEffect, *parameters,
                           PanelApply::effectID(QStringLiteral("caption_burn_"), clip.id));
        after.connectedClips.append(std::move(clip));
    }
    return after;
}

bool apply(const PanelApplyContext& context, const BurnStyle& style, const QList<BurnCaption>& captions)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return false;
    qsizetype n = 0;
    const std::optional<Timeline> after = burned(*before, style, captions, &n);
    if (!after) {
        if (context.showStatus)
            context.showStatus(captions.isEmpty() ? QStringLiteral("Tick the captions to burn first.")
                                                  : QStringLiteral("No caption has times a timeline can hold."),
                               WorkspaceActionTone::blocked);
        return false;
    }
    // Both timelines are handed over, so the whole set of captions forms a single step.
    PanelApply::commitSnapshot(context, QStringLiteral("Caption Burn Config"), *before, *after);
    if (context.showStatus)
        context.showStatus(CountText::of(n, u"caption") + QStringLiteral(" configured for burn."),
                           WorkspaceActionTone::success);
    return true;
}

} // namespace oryn::CaptionBurnHandler
