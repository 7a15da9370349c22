/*
 * Builds the mask panel and joins it to the document: one closure finds the media a subject mask
 * looks at, the other packs the masks and their mode as JSON for the "masks" effect row. Both call
 * `apply` anew each time, so they follow a selection that changes while the panel is open.
 */
#include "Views/Panels/Effects/EffectMask/ORYNEffectMaskPanel.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

ORYN_PANEL_FACTORY(ORYNEffectMaskPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showEffectMaskPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        // Held by reference in the closure below, so the store has to outlive the panel.
        EditorStore& store = c.store;
        // A subject mask looks at the selected clip's own media at 0.4 of its range.
        const auto subject = [apply, &store]() -> std::optional<MaskSubjectSource> {
            if (!apply)
                return std::nullopt;
            const std::optional<Timeline> timeline = store.currentTimeline();
            const Clip* clip = timeline ? PanelApply::findClip(*timeline, apply().selectedClipID) : nullptr;
            if (!clip || !clip->assetId)
                return std::nullopt;
            for (const MediaAsset& asset : store.mediaAssets())
                if (asset.id == *clip->assetId && !asset.filePath.isEmpty()) {
                    // A rate below 1 counts as 30, which keeps the division sound. Source in 60
                    // and duration 100 at 25 fps give (60 + 40) / 25 = 4 seconds.
                    const double fps = timeline->frameRate >= 1 ? timeline->frameRate : 30.0;
                    return MaskSubjectSource{asset.filePath,
                                             (double(clip->sourceInFrame) + 0.4 * double(clip->durationFrames)) / fps};
                }
            return std::nullopt;
        };
        return new ORYNEffectMaskPanel(
            [apply](const QList<MaskLayer>& masks, const QString& mode) {
                if (!apply)
                    return;
                Json list = Json::array();
                for (const MaskLayer& m : masks)
                    list.push_back(toJson(m));
                Json argument = Json::object();
                // The "masks" row looks up these two keys; an object without "masks" is refused
                // there as unreadable.
                argument["masks"] = std::move(list);
                argument["maskCompositeMode"] = mode.toStdString();
                EffectWriterRows::apply(apply(), QStringLiteral("masks"), argument);
            },
            subject);
    });
}
