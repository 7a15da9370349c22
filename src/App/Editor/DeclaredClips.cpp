/*
 * Builds timeline clips from a name, a node name, a start and a length: generators, effects
 * carried by an adjustment clip, and placeholders that carry no effect. Each clip gets a fresh id
 * and is only returned, so adding it to a timeline is up to the caller.
 */
#include "App/Editor/DeclaredClips.h"

#include "Actions/Handlers/ClipInsertHandlers.h"
#include "Core/Models/Animation/GeneratorClipTemplate.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Inspector/EffectsCatalogue.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn::DeclaredClips {

using namespace Qt::StringLiterals;

namespace {

Clip emptyClip(NLEClipType type, const QString& name, qint64 start, qint64 length)
{
    Clip clip;
    clip.id = newUuidString();
    clip.type = type;
    clip.name = name;
    clip.timelineStartFrame = start;
    clip.durationFrames = length;
    clip.sourceInFrame = 0;
    // The source range starts at 0 and is as long as the clip, matching playback at normal speed.
    clip.sourceOutFrame = length;
    return clip;
}

} // namespace

Clip generator(const QString& name, const QString& node, qint64 start, qint64 length)
{
    GeneratorClipTemplate drawn;
    drawn.id = node;
    drawn.name = name;
    Clip clip = ClipInsertHandlers::generatorClip(drawn, start, length);
    // The id is replaced so that two clips made from the same node remain distinct.
    clip.id = newUuidString();
    clip.selected = false;
    return clip;
}

Clip effect(const QString& name, const QString& node, qint64 start, qint64 length)
{
    Clip clip = emptyClip(NLEClipType::adjustment, name, start, length);
    Effect effect;
    effect.id = newUuidString();
    effect.enabled = true;
    // A node name that is not recognised falls back to the default EffectType value, so the clip
    // still gets one enabled effect.
    effect.type = EffectTypeName::named(node).value_or(EffectType());
    if (const auto tile = EffectsCatalogue::tileNamed(name)) {
        const auto action = EffectsCatalogue::tileAction(*tile);
        // The tile is found by display name and the type by node, so the two can disagree.
        // Parameters are copied only when both give the same type; otherwise the effect keeps its
        // initial ones.
        if (action && action->kind == EffectTileAction::Kind::effect && action->type == effect.type)
            effect.parameters = action->parameters;
    }
    clip.editDetails().effects.append(effect);
    return clip;
}

Clip placeholder(const QString& name, qint64 start, qint64 length)
{
    return emptyClip(NLEClipType::adjustment, placeholderName(name), start, length);
}

QString placeholderName(const QString& name)
{
    // "Glow" becomes "Glow (placeholder)", while the plain name "Placeholder" is kept to avoid
    // saying it twice.
    return name == u"Placeholder"_s ? name : name + u" (placeholder)"_s;
}

QString placeholderStatus(const QString& name)
{
    return u"Placed a placeholder for "_s + name + u": it draws and plays nothing."_s;
}

} // namespace oryn::DeclaredClips
