/*
 * Applies effects browser choices to clips and switches an asset's proxy use. A browser row is
 * looked up in the catalogue first as an entry and then as an action, and the action's kind picks
 * the route: open a panel, insert a generator, or build a single clip edit that PanelApply carries
 * out. Lookups and refusals come before the edit, so a refused row leaves the timeline alone.
 * Outcomes reach the user through the context's status callback, which may be unset where it is
 * called directly and is checked there.
 */
#include "Actions/Handlers/BrowserProxyHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Actions/Handlers/ClipInsertHandlers.h"
#include "Actions/Handlers/EffectStackHandlers.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/Effects/TransitionCatalogue.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"
#include "Core/Store/Compositing/GeneratorCatalog.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>

namespace oryn {

QString BrowserProxyHandlers::displayName(const QString& effectName)
{
    QString words = effectName;
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    // Lowering the whole name first drops any inner capitals, so "HDR_glow" ends as "Hdr Glow".
    words = words.toLower();
    // True at the beginning and after each space, so repeated underscores do no harm. A digit also
    // counts as a word's first character: "3d_look" becomes "3d Look".
    bool start = true;
    for (QChar& c : words) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return words;
}

void BrowserProxyHandlers::applyEffect(const PanelApplyContext& context, const EffectPresetStore& presets,
                                       const QString& effectName)
{
    bool added = false;
    PanelApplyContext inner = context;
    // The effect handler returns nothing, so its status message is the one sign of whether the
    // effect went in. A success tone sets the flag and is held back; other tones go straight to
    // the caller's callback. The callback lives on a copy of the context and refers to locals
    // here, so it must not outlive this call.
    inner.showStatus = [&](const QString& message, WorkspaceActionTone tone) {
        added = tone == WorkspaceActionTone::success;
        if (!added && context.showStatus)
            context.showStatus(message, tone);
    };
    EffectStackHandlers::applyEffect(inner, presets, effectName);
    if (added && context.showStatus)
        context.showStatus(QStringLiteral("Applied ") + displayName(effectName) + QLatin1Char('.'),
                           WorkspaceActionTone::success);
}

namespace {

using EffectWriterShared::say;

// Whether the clip already has an enabled effect of a type that draws only once.
bool drawsOnlyOnce(const Clip& clip, EffectType type)
{
    const EffectNode* node = EffectNodeRegistry::shared().find(type);
    // An effect type with no registered node, or whose node may draw repeatedly, never counts as a
    // duplicate.
    if (!node || !node->needs().firstOnly)
        return false;
    const QList<Effect>& effects = clip.details().effects;
    // Compares registry nodes rather than type values, so two types served by the same node count
    // as one effect. A disabled effect does not count, which lets a second one be added beside it.
    return std::any_of(effects.cbegin(), effects.cend(),
                       [&](const Effect& e) { return e.enabled && EffectNodeRegistry::shared().find(e.type) == node; });
}

} // namespace

void BrowserProxyHandlers::applyBrowserRow(const PanelApplyContext& context, const QString& id,
                                           const std::function<void(const QString& flag)>& openPanel)
{
    const std::optional<EffectEntry> row = EffectsBrowserCatalogue::entry(id);
    if (!row)
        return;
    const std::optional<EffectBrowserAction> action = EffectsBrowserCatalogue::action(id);
    if (!action) {
        say(context, row->name + QStringLiteral(" cannot be applied: nothing in this build draws it."),
            WorkspaceActionTone::blocked);
        return;
    }
    using Kind = EffectBrowserAction::Kind;
    // For this kind the action's type is the flag that names the panel, and its note is the
    // sentence to show. Without a callback the row is refused, since calling an empty
    // std::function throws.
    if (action->kind == Kind::panel) {
        if (!openPanel) {
            say(context, row->name + QStringLiteral(" is made in its own panel, which cannot be opened here."),
                WorkspaceActionTone::blocked);
            return;
        }
        openPanel(action->type);
        say(context, action->note, WorkspaceActionTone::success);
        return;
    }
    // The insert handler makes its own undo step and message, so this route returns before the
    // shared edit below. A type missing from the generator catalogue inserts nothing.
    if (action->kind == Kind::generator) {
        const QList<GeneratorClipTemplate>& generators = GeneratorCatalog::catalog();
        const auto it = std::find_if(generators.cbegin(), generators.cend(),
                                     [&](const GeneratorClipTemplate& g) { return g.id == action->type; });
        if (it != generators.cend())
            ClipInsertHandlers::insertGenerator(context, *it);
        return;
    }
    PanelApply::ClipEdit edit;
    edit.target = context.store.selectedClipIDs().isEmpty() ? PanelApply::Target::selectionElseInspector
                                                            : PanelApply::Target::everySelected;
    if (action->kind == Kind::transition) {
        const std::optional<Timeline> timeline = context.store.currentTimeline();
        // A missing timeline or a rate of zero falls back to 30 fps, and an uncatalogued
        // transition to half a second: 0.5 s at 30 fps gives 15 frames. The length is kept to at
        // least one frame.
        const double rate = timeline && timeline->frameRate > 0 ? timeline->frameRate : 30.0;
        const std::optional<TransitionEntry> transition = TransitionCatalogue::entry(action->type);
        const double seconds = transition ? transition->defaultDuration : 0.5;
        TransitionEffect out;
        out.type = action->type;
        out.durationFrames = std::max<qint64>(1, frames::fromSeconds(seconds, rate).value_or(1));
        edit.undoName = QStringLiteral("Apply Transition: ") + row->name;
        // Assigning replaces an out transition the clip already has. The transition is captured by
        // value, so the edit does not depend on this block's locals.
        edit.change = [out](Clip& clip) { clip.editDetails().transitionOut = out; };
    } else {
        if (const std::optional<Timeline> timeline = context.store.currentTimeline()) {
            const std::optional<QStringList> ids = PanelApply::target(context, edit.target, false);
            // Refuses only when every target already draws the effect; with a mixed selection the
            // edit goes ahead and skips those clips one by one. The empty check matters because
            // all_of is true for an empty list, which would report "already applied" with no
            // target at all.
            const bool allHaveIt =
                ids && !ids->isEmpty() && std::all_of(ids->cbegin(), ids->cend(), [&](const QString& clipID) {
                    const Clip* clip = PanelApply::findClip(*timeline, clipID);
                    return clip && drawsOnlyOnce(*clip, action->effectType);
                });
            if (allHaveIt) {
                say(context, row->name + QStringLiteral(" is already applied."), WorkspaceActionTone::blocked);
                return;
            }
        }
        edit.undoName = QStringLiteral("Add Effect: ") + row->name;
        const EffectBrowserAction added = *action;
        // The id is made inside the callback, so each edited clip gets an effect with its own id.
        edit.change = [added](Clip& clip) {
            if (drawsOnlyOnce(clip, added.effectType))
                return;
            Effect effect;
            effect.id = newUuidString();
            effect.type = added.effectType;
            effect.enabled = true;
            effect.parameters = added.parameters;
            clip.editDetails().effects.append(std::move(effect));
        };
    }
    edit.message = QStringLiteral("Applied ") + row->name + QLatin1Char('.');
    PanelApply::editClips(context, edit);
}

void BrowserProxyHandlers::setProxyUse(const PanelApplyContext& context, const QString& assetID,
                                       std::optional<bool> useProxy)
{
    const std::optional<Project>& project = context.store.project();
    // No open project counts as an unknown asset and gets the same refusal.
    const bool known = project
        && std::any_of(project->mediaAssets.cbegin(), project->mediaAssets.cend(),
                       [&](const MediaAsset& asset) { return asset.id == assetID; });
    if (!known) {
        if (context.showStatus)
            context.showStatus(QStringLiteral("That media is no longer in the project."), WorkspaceActionTone::blocked);
        return;
    }
    context.store.updateAssetUseProxy(assetID, useProxy);
    // Three states in an optional bool: no value is "auto", true is "proxy", false is "original".
    // Testing the optional itself first keeps "auto" apart from an explicit false.
    const QString mode = !useProxy ? QStringLiteral("auto")
        : *useProxy                ? QStringLiteral("proxy")
                                   : QStringLiteral("original");
    if (context.showStatus)
        context.showStatus(QStringLiteral("Proxy mode set to ") + mode + QLatin1Char('.'),
                           WorkspaceActionTone::success);
}

} // namespace oryn
