#include "Actions/Handlers/EffectSwitchHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Timeline/FiniteValues.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditGestures.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {
namespace {

void replace(const PanelApplyContext& context, const QString& undoName, const QList<EffectType>& types,
             const std::optional<Effect>& effect, const QString& message = {}, const QString& mergeKey = {})
{
    if (effect && FiniteValues::firstNonFiniteParameter(effect->parameters, QString()))
        return;
    PanelApply::ClipEdit edit;
    edit.target = PanelApply::Target::inspectorClip;
    edit.undoName = undoName;
    edit.message = message;
    edit.mergeKey = mergeKey;
    edit.change = [&](Clip& clip) {
        clip.editDetails().effects.removeIf([&](const Effect& e) { return types.contains(e.type); });
        if (effect)
            clip.editDetails().effects.append(*effect);
    };
    PanelApply::editClips(context, edit);
}

Effect made(EffectType type, const QString& id, const PanelApply::Parameters& parameters)
{
    Effect effect;
    effect.id = id;
    effect.type = type;
    effect.enabled = true;
    effect.parameters = parameters;
    return effect;
}

QString titleCase(const QString& text)
{
    QString result = text.toLower();
    bool start = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return result;
}

} // namespace

void EffectSwitchHandlers::keyer(const PanelApplyContext& context, const std::optional<KeyerParams>& params)
{
    // Each new keyer effect has a new id, so the drag of one of its sliders (a held
    // gesture) folds into one step by the clip instead.
    const QString mergeKey =
        EditGestures::shared().isActive() ? QStringLiteral("keyer:") + context.selectedClipID : QString();
    replace(context, QStringLiteral("Keyer"), {EffectTypeName::chromaKey, EffectTypeName::lumaKey},
            params ? std::optional<Effect>(params->toEffect()) : std::nullopt, {}, mergeKey);
}

void EffectSwitchHandlers::broadcastSafe(const PanelApplyContext& context, bool on)
{
    const QString id = QStringLiteral("broadcast_safe_") + context.selectedClipID;
    replace(context, on ? QStringLiteral("Enable Broadcast Safe") : QStringLiteral("Disable Broadcast Safe"),
            {EffectTypeName::broadcastSafe},
            on ? std::optional<Effect>(
                made(EffectTypeName::broadcastSafe, id, {{QStringLiteral("reduceWhite"), CodableValue(false)}}))
               : std::nullopt,
            on ? QStringLiteral("Broadcast Safe enabled.") : QStringLiteral("Broadcast Safe disabled."));
}

void EffectSwitchHandlers::spatialConform(const PanelApplyContext& context, const QString& mode)
{
    const bool off = mode == QLatin1String("fit");
    replace(context, QStringLiteral("Spatial Conform: ") + titleCase(mode), {EffectTypeName::spatialConform},
            off ? std::nullopt
                : std::optional<Effect>(made(EffectTypeName::spatialConform,
                                             QStringLiteral("spatial_conform_") + context.selectedClipID,
                                             {{QStringLiteral("mode"), CodableValue(mode)}})));
}

void EffectSwitchHandlers::kenBurns(const PanelApplyContext& context, std::optional<double> startScale, double endScale,
                                    double startX, double startY, double endX, double endY)
{
    std::optional<Effect> move;
    if (startScale) {
        move = made(EffectTypeName::kenBurns, newUuidString(),
                    {{QStringLiteral("startScale"), CodableValue(*startScale)},
                     {QStringLiteral("endScale"), CodableValue(endScale)},
                     {QStringLiteral("startX"), CodableValue(startX)},
                     {QStringLiteral("startY"), CodableValue(startY)},
                     {QStringLiteral("endX"), CodableValue(endX)},
                     {QStringLiteral("endY"), CodableValue(endY)}});
    }
    replace(context, QStringLiteral("Ken Burns"), {EffectTypeName::kenBurns}, move);
}

} // namespace oryn
