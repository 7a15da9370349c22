#include "Actions/Handlers/EffectStackHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Timeline/TransitionChoice.h"
#include "Core/Models/Effects/TransitionCatalogue.h"
#include "Core/Models/Timeline/FiniteValues.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/EffectPresetStore.h"
#include "Core/Store/HandledEffectTypes.h"
#include "Core/Store/Inspector/EffectsCatalogue.h"
#include "Platform/Foundation/Uuid.h"

#include <QSet>

#include <algorithm>

namespace oryn {
namespace {

using Target = PanelApply::Target;

PanelApply::EditOutcome edit(const PanelApplyContext& context, const QString& undoName,
                             std::function<void(Clip&)> change, const QString& message = {},
                             const QString& mergeKey = {})
{
    PanelApply::ClipEdit e;
    e.target = Target::selectionElseInspector;
    e.undoName = undoName;
    e.change = std::move(change);
    e.message = message;
    e.mergeKey = mergeKey;
    return PanelApply::editClips(context, e);
}

Effect effectOf(EffectType type, const QMap<QString, CodableValue>& parameters)
{
    Effect effect;
    effect.id = newUuidString();
    effect.type = type;
    effect.enabled = true;
    effect.parameters = parameters;
    return effect;
}

using EffectWriterShared::say;

} // namespace

const QStringList& EffectStackHandlers::transitionNames()
{
    static const QStringList names{QStringLiteral("Cross Dissolve"), QStringLiteral("Fade To Color"),
                                   QStringLiteral("Dip To Black"),   QStringLiteral("Wipe"),
                                   QStringLiteral("Push"),           QStringLiteral("Zoom Blur")};
    return names;
}

void EffectStackHandlers::savePreset(const PanelApplyContext& context, EffectPresetStore& presets,
                                     const QString& clipName)
{
    const std::optional<Timeline> timeline = context.store.currentTimeline();
    if (!timeline) {
        say(context, PanelApply::selectClipFirst(), WorkspaceActionTone::blocked);
        return;
    }
    const std::optional<QStringList> ids = PanelApply::target(context, Target::selectionElseInspector);
    if (!ids)
        return;
    const Clip* clip = PanelApply::findClip(*timeline, ids->first());
    if (!clip) {
        say(context, PanelApply::clipGone(), WorkspaceActionTone::blocked);
        return;
    }
    if (clip->details().effects.isEmpty()) {
        say(context, QStringLiteral("This clip has no effects to save as a preset."), WorkspaceActionTone::blocked);
        return;
    }
    const QString name = clipName.isEmpty() ? QStringLiteral("ORYN Preset %1").arg(presets.presets().size() + 1)
                                            : clipName + QStringLiteral(" Preset");
    presets.save(name, clip->details().effects);
    say(context, QStringLiteral("Preset saved."), WorkspaceActionTone::success);
}

void EffectStackHandlers::applyEffect(const PanelApplyContext& context, const EffectPresetStore& presets,
                                      const QString& name)
{
    if (const std::optional<EffectCatalogueEntry> tile = EffectsCatalogue::tileFromDragValue(name)) {
        addTile(context, *tile);
        return;
    }
    if (!applySavedPreset(context, presets, name))
        addEffect(context, name);
}

bool EffectStackHandlers::applySavedPreset(const PanelApplyContext& context, const EffectPresetStore& presets,
                                           const QString& name)
{
    const EffectPreset* preset = presets.named(name);
    if (!preset)
        return false;
    const QList<Effect> effects = preset->effects;
    edit(
        context, QStringLiteral("Apply Effects Preset"),
        [&](Clip& clip) {
            for (Effect copy : effects) {
                copy.id = newUuidString();
                clip.editDetails().effects.append(std::move(copy));
            }
        },
        QStringLiteral("Applied ") + name + QLatin1Char('.'));
    return true;
}

bool EffectStackHandlers::isTransitionName(const QString& name)
{
    if (transitionNames().contains(name))
        return true;
    const QList<EffectCatalogueEntry>& tiles = EffectsCatalogue::entries(QStringLiteral("Transitions"));
    return std::any_of(tiles.cbegin(), tiles.cend(), [&](const EffectCatalogueEntry& e) { return e.name == name; });
}

void EffectStackHandlers::addEffect(const PanelApplyContext& context, const QString& name)
{
    if (isTransitionName(name)) {
        setTransition(context, name);
        return;
    }
    if (const std::optional<EffectCatalogueEntry> tile = EffectsCatalogue::tileNamed(name)) {
        addTile(context, *tile);
        return;
    }
    // A type's own name (a stored preset's, a typed one) is added as that type
    // when something draws or plays it.
    const EffectType type = EffectType::fromStored(CodableValue(name));
    if (!HandledEffectTypes::isHandled(type)) {
        say(context, name + QStringLiteral(" is not an effect the editor draws or plays: nothing was added."),
            WorkspaceActionTone::blocked);
        return;
    }
    addDrawn(context, name, type, {});
}

void EffectStackHandlers::addTile(const PanelApplyContext& context, const EffectCatalogueEntry& entry)
{
    const std::optional<EffectTileAction> action = EffectsCatalogue::tileAction(entry);
    if (!action) {
        addEffect(context, entry.name);
        return;
    }
    switch (action->kind) {
    case EffectTileAction::Kind::transition: setTransition(context, entry.name); return;
    case EffectTileAction::Kind::refused: say(context, action->reason, WorkspaceActionTone::blocked); return;
    case EffectTileAction::Kind::effect: addDrawn(context, entry.name, action->type, action->parameters); return;
    }
}

void EffectStackHandlers::addDrawn(const PanelApplyContext& context, const QString& name, EffectType type,
                                   const QMap<QString, CodableValue>& parameters)
{
    // A node that draws only the first of its effects on a clip (the colour grade)
    // would draw nothing of a second one: say so rather than add it.
    const EffectNode* node = EffectNodeRegistry::shared().find(type, EffectNode::Role::effect);
    if (node && node->firstOnly) {
        const std::optional<Timeline> timeline = context.store.currentTimeline();
        const std::optional<QStringList> ids =
            timeline ? PanelApply::target(context, Target::selectionElseInspector) : std::nullopt;
        const Clip* clip = ids && !ids->isEmpty() ? PanelApply::findClip(*timeline, ids->first()) : nullptr;
        if (clip && EffectNodeRegistry::firstEnabled(clip->details().effects, type)) {
            say(context,
                name
                    + QStringLiteral(" was not added: the clip already has a %1, and only its first one is drawn. "
                                     "Remove or switch off that one first.")
                          .arg(EffectsCatalogue::rowTitle(type).toLower()),
                WorkspaceActionTone::blocked);
            return;
        }
    }
    const Effect effect = effectOf(type, parameters);
    edit(
        context, QStringLiteral("Add Effect"), [&](Clip& clip) { clip.editDetails().effects.append(effect); },
        QStringLiteral("Applied ") + name + QLatin1Char('.'));
}

void EffectStackHandlers::setTransition(const PanelApplyContext& context, const QString& name)
{
    // A transition is the clip's out transition, which the picture path draws at
    // its cut; an effect row of that name would draw nothing.
    const std::optional<Timeline> timeline = context.store.currentTimeline();
    const double rate = timeline && timeline->frameRate > 0 ? timeline->frameRate : 30.0;
    const TransitionChoice choice = TransitionChoice::of(name, 1);
    if (!choice.transition) {
        say(context, name + QStringLiteral(" is not a transition the editor draws; nothing added."),
            WorkspaceActionTone::blocked);
        return;
    }
    TransitionEffect transition = *choice.transition;
    const std::optional<TransitionEntry> entry = TransitionCatalogue::entry(transition.type);
    transition.durationFrames =
        std::max<qint64>(1, frames::fromSeconds(entry ? entry->defaultDuration : 0.5, rate).value_or(1));
    transition.alignment = QStringLiteral("centered");
    edit(
        context, QStringLiteral("Apply Transition: ") + name,
        [&](Clip& clip) { clip.editDetails().transitionOut = transition; },
        QStringLiteral("Added ") + name + QLatin1Char('.'));
}

void EffectStackHandlers::removeEffect(const PanelApplyContext& context, const QString& effectID)
{
    edit(
        context, QStringLiteral("Remove Effect"), [&](Clip& clip) { PanelApply::removeByID(clip, effectID); },
        QStringLiteral("Effect removed."));
}

void EffectStackHandlers::setEffectEnabled(const PanelApplyContext& context, const QString& effectID, bool enabled)
{
    edit(
        context, enabled ? QStringLiteral("Enable Effect") : QStringLiteral("Disable Effect"),
        [&](Clip& clip) { PanelApply::setEnabledByID(clip, effectID, enabled); },
        enabled ? QStringLiteral("Effect enabled.") : QStringLiteral("Effect disabled."));
}

void EffectStackHandlers::reorder(const PanelApplyContext& context, const QStringList& ids)
{
    edit(context, QStringLiteral("Reorder Effects"), [&](Clip& clip) {
        const QList<Effect> old = clip.details().effects;
        QList<bool> taken(old.size(), false);
        QList<Effect> ordered;
        ordered.reserve(old.size());
        QSet<QString> seen;
        for (const QString& id : ids) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            // Two effects sharing an id: the first is the one the id names.
            for (qsizetype i = 0; i < old.size(); ++i) {
                if (!taken[i] && old[i].id == id) {
                    taken[i] = true;
                    ordered.append(old[i]);
                    break;
                }
            }
        }
        for (qsizetype i = 0; i < old.size(); ++i) {
            if (!taken[i])
                ordered.append(old[i]);
        }
        clip.editDetails().effects = std::move(ordered);
    });
}

void EffectStackHandlers::setAllEnabled(const PanelApplyContext& context, bool enabled)
{
    edit(
        context, enabled ? QStringLiteral("Enable All Effects") : QStringLiteral("Disable All Effects"),
        [&](Clip& clip) {
            for (Effect& effect : clip.editDetails().effects)
                effect.enabled = enabled;
        },
        enabled ? QStringLiteral("All effects enabled.") : QStringLiteral("All effects disabled."));
}

void EffectStackHandlers::updateEffect(const PanelApplyContext& context, const Effect& effect, const QString& mergeKey)
{
    Clip probe;
    probe.editDetails().effects = {effect};
    if (FiniteValues::firstNonFiniteValue(probe))
        return;
    edit(
        context, QStringLiteral("Update Effect"), [&](Clip& clip) { PanelApply::replaceByID(clip, effect); }, {},
        mergeKey.isEmpty() ? QString() : QStringLiteral("updateEffect:") + effect.id + QLatin1Char(':') + mergeKey);
}

} // namespace oryn
