#include "Actions/Handlers/SubtitleStyleHandler.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Captions/SubtitleStyle.h"
#include "Core/Models/Captions/SubtitleStyleConfig.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <nlohmann/json.hpp>

namespace oryn::SubtitleStyleHandler {

namespace {

void restyle(Clip& clip, const QMap<QString, CodableValue>& parameters)
{
    PanelApply::upsertWhole(clip, SubtitleClips::kSubtitleStyleEffect, parameters,
                            PanelApply::effectID(QStringLiteral("subtitle_style_"), clip.id));
}

using EffectWriterShared::say;

} // namespace

std::optional<QMap<QString, CodableValue>> recordParameters(const Json& record)
{
    CodableValue value;
    if (!record.is_object() || !fromJson(record, value) || !value.asObject())
        return std::nullopt;
    return *value.asObject();
}

namespace {

/// Every subtitle clip of the current timeline restyled, as one undo step.
bool restyleAll(const PanelApplyContext& context, const std::optional<QMap<QString, CodableValue>>& parameters,
                const QString& undoName, const QString& message)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before || !parameters)
        return false;
    Timeline after = *before;
    qsizetype n = 0;
    for (ClipList* list : {&after.primaryStoryline, &after.connectedClips}) {
        // Read through const access so only the restyled clips are copied.
        for (qsizetype i = 0; i < list->size(); ++i) {
            if (SubtitleClips::isSubtitle(std::as_const(*list)[i])) {
                restyle((*list)[i], *parameters);
                ++n;
            }
        }
    }
    if (n == 0) {
        say(context, QStringLiteral("No subtitle clips to style."), WorkspaceActionTone::blocked);
        return false;
    }
    PanelApply::commitSnapshot(context, undoName, *before, after);
    say(context, message, WorkspaceActionTone::success);
    return true;
}

} // namespace

bool applyGlobal(const PanelApplyContext& context, const SubtitleStyle& style)
{
    return restyleAll(context, recordParameters(toJson(style)), QStringLiteral("Apply Subtitle Style (Global)"),
                      QStringLiteral("Subtitle style applied to all subtitle clips."));
}

bool applyConfigToAll(const PanelApplyContext& context, const SubtitleStyleConfig& config)
{
    return restyleAll(context, recordParameters(toJson(config)), QStringLiteral("Apply Subtitle Styles to All"),
                      QStringLiteral("Subtitle styles applied to all subtitle clips."));
}

bool applyToSelected(const PanelApplyContext& context, const SubtitleStyle& style)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (const auto refusal = PanelApply::refusalForClip(context, context.selectedClipID)) {
        say(context, *refusal, WorkspaceActionTone::blocked);
        return false;
    }
    const auto parameters = recordParameters(toJson(style));
    if (!parameters) {
        say(context, QStringLiteral("This style cannot be written: one of its values is not a number."),
            WorkspaceActionTone::blocked);
        return false;
    }
    Timeline after = *before;
    Clip* clip = PanelApply::findClip(after, context.selectedClipID);
    // Only a text clip draws a subtitle style (a styled title becomes a subtitle);
    // on a picture or sound clip it would change nothing.
    if (!ClipKind::isTitle(clip->type)) {
        say(context,
            QStringLiteral("Nothing was styled: the selected clip has no text. Select a subtitle or title clip."),
            WorkspaceActionTone::blocked);
        return false;
    }
    restyle(*clip, *parameters);
    PanelApply::commitSnapshot(context, QStringLiteral("Apply Subtitle Style"), *before, after);
    say(context, QStringLiteral("Subtitle style applied."), WorkspaceActionTone::success);
    return true;
}

bool applyFont(const PanelApplyContext& context, const QString& family)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before || context.selectedClipID.isEmpty())
        return false;
    Timeline after = *before;
    Clip* clip = PanelApply::findClip(after, context.selectedClipID);
    if (!clip)
        return false;
    bool set = false;
    for (Effect& effect : clip->editDetails().effects) {
        if (effect.type == SubtitleClips::kSubtitleStyleEffect || effect.type == EffectTypeName::titleMotion) {
            effect.parameters.insert(QStringLiteral("fontFamily"), CodableValue(family));
            set = true;
            break;
        }
    }
    if (!set)
        PanelApply::append(*clip, SubtitleClips::kSubtitleStyleEffect,
                           {{QStringLiteral("fontFamily"), CodableValue(family)}},
                           PanelApply::effectID(QStringLiteral("subtitle_style_"), clip->id));
    PanelApply::commitSnapshot(context, QStringLiteral("Set Font: ") + family, *before, after);
    say(context, QStringLiteral("Font '%1' applied.").arg(family), WorkspaceActionTone::success);
    return true;
}

} // namespace oryn::SubtitleStyleHandler
