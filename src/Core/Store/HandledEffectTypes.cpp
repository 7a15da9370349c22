#include "Core/Store/HandledEffectTypes.h"

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/Timeline/Timeline.h"

namespace oryn::HandledEffectTypes {

bool isHandled(EffectType type)
{
    if (type.isKnown())
        return true;
    const EffectNodeRegistry& nodes = EffectNodeRegistry::shared();
    return nodes.find(type, EffectNode::Role::effect) || nodes.find(type, EffectNode::Role::generator)
        || AudioEffectRegistry::shared().contains(type);
}

bool holds(const Timeline& timeline, EffectType type)
{
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            for (const Effect& effect : clip.details().effects)
                if (effect.type == type)
                    return true;
    return false;
}

namespace {

// A type nothing handles on `clip` that `before` does not hold. A type the
// document already holds (read from disk, then copied or moved) is the
// document's own, not brought in.
std::optional<Unhandled> newUnhandled(const Clip& clip, const Timeline& before)
{
    for (const Effect& effect : clip.details().effects)
        if (!effect.type.isEmpty() && !isHandled(effect.type) && !holds(before, effect.type))
            return Unhandled{effect.type, clip.name};
    return std::nullopt;
}

// The clips of `now` whose details are not those `was` holds at the same place,
// counted from the front or from the back (an insert or removal shifts the rest).
std::optional<Unhandled> changedUnhandled(const ClipList& was, const ClipList& now, const Timeline& before)
{
    const auto [head, tail] = was.sharedEnds(now);
    const qsizetype offset = was.size() - now.size();
    const auto sharedAt = [&](const Clip& clip, qsizetype j) {
        return j >= 0 && j < was.size() && clip.sharesDetails(was.at(j));
    };
    for (qsizetype i = head; i < now.size() - tail; ++i) {
        const Clip& clip = now.at(i);
        if (sharedAt(clip, i + offset) || (offset != 0 && sharedAt(clip, i)))
            continue;
        if (auto found = newUnhandled(clip, before))
            return found;
    }
    return std::nullopt;
}

} // namespace

std::optional<Unhandled> broughtIn(const Timeline& before, const Timeline& after)
{
    const std::pair<const ClipList*, const ClipList*> lists[] = {{&before.primaryStoryline, &after.primaryStoryline},
                                                                 {&before.connectedClips, &after.connectedClips}};
    for (const auto& [was, now] : lists) {
        if (auto found = changedUnhandled(*was, *now, before))
            return found;
    }
    return std::nullopt;
}

QString refusal(const QString& editName, const Unhandled& found)
{
    const QString edit = editName.trimmed().isEmpty() ? QStringLiteral("The edit") : editName;
    return QStringLiteral("%1 was refused: \u201c%2\u201d is not an effect the editor draws or plays, so nothing was "
                          "changed.")
        .arg(edit, found.type.name());
}

} // namespace oryn::HandledEffectTypes
