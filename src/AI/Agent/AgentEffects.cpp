/*
 * Builds effect records and writes them onto timeline clips. Both writers follow one pattern: take
 * the edit target, change a copy of it through an id index, then hand the before and after
 * timelines to the store as a single snapshot command. A feature that may run again tags its
 * effects with its source, and replaceFromSource uses that tag to tell which effects to take out.
 */
#include "AI/Agent/AgentEffects.h"

#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/Audio/Repair/RepairProcessors.h"
#include "Core/Engine/Timeline/TimelineClipIndex.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>

namespace oryn::AgentEffects {

Effect record(EffectType type, QMap<QString, CodableValue> parameters, const QString& id)
{
    Effect effect;
    effect.id = id.isEmpty() ? newUuidString() : id;
    effect.type = type;
    effect.enabled = true;
    effect.parameters = std::move(parameters);
    return effect;
}

Effect denoiseRecord(double aggressiveness, double floorDB)
{
    return record(EffectTypeName::audioDenoise,
                  {{QStringLiteral("aggressiveness"), CodableValue(aggressiveness)},
                   {QStringLiteral("floorDB"), CodableValue(floorDB)},
                   {QStringLiteral("preserveSpeech"), CodableValue(true)}});
}

bool isHeardDenoise(const Effect& record)
{
    return RepairProcessors::adaptiveReductionDB(record) >= 0.5;
}

bool sameSettings(const Effect& a, const Effect& b)
{
    if (a.type != b.type || a.enabled != b.enabled || a.parameters.keys() != b.parameters.keys())
        return false;
    for (auto it = a.parameters.cbegin(); it != a.parameters.cend(); ++it) {
        const CodableValue& other = b.parameters.value(it.key());
        const std::optional<double> x = CodableNumber::of(it.value());
        const std::optional<double> y = CodableNumber::of(other);
        // Numbers compare by tolerance and everything else exactly: 0.80 and 0.84 match, 0.80 and
        // 0.90 do not. The test is a negated <= so that a NaN counts as different; a plain > would
        // let it pass as equal.
        if (x && y ? !(std::abs(*x - *y) <= 0.05) : !(it.value() == other))
            return false;
    }
    return true;
}

QList<QString> addToClips(EditorStore& store, const Timeline& fallback,
                          const QList<std::pair<QString, Effect>>& effects, const QString& commandName,
                          bool isAIGenerated)
{
    const Timeline before = AgentTimelineQuery::editTarget(store, fallback);
    Timeline after = before;
    // Built on the copy, because the clips it returns are written through; `before` has to stay
    // untouched for the command.
    TimelineClipIndex index(after);
    QList<QString> found;
    // Unknown ids are passed over. An id listed twice gets both effects and is returned twice.
    for (const auto& [id, effect] : effects) {
        Clip* const clip = index.find(id);
        if (!clip)
            continue;
        clip->editDetails().effects.append(effect);
        found.append(id);
    }
    if (!found.isEmpty())
        store.execute(std::make_shared<const TimelineSnapshotCommand>(commandName, before, after, isAIGenerated));
    return found;
}

QString sourceParameter()
{
    return QStringLiteral("_source");
}

Effect fromSource(Effect effect, const QString& source)
{
    effect.parameters.insert(sourceParameter(), CodableValue(source));
    return effect;
}

QList<QString> replaceFromSource(EditorStore& store, const Timeline& fallback,
                                 const QList<std::pair<QString, QList<Effect>>>& effects, const QString& source,
                                 const QString& commandName, bool isAIGenerated)
{
    const Timeline before = AgentTimelineQuery::editTarget(store, fallback);
    const CodableValue tag(source);
    const QString key = sourceParameter();
    Timeline after = before;
    TimelineClipIndex index(after);
    QList<QString> found;
    for (const auto& [id, added] : effects) {
        Clip* const clip = index.find(id);
        if (!clip)
            continue;
        QList<Effect>& stack = clip->editDetails().effects;
        // The new effects take the place of the first one they replace.
        qsizetype at = -1;
        for (qsizetype i = 0; i < stack.size(); ++i)
            if (stack.at(i).parameters.value(key) == tag) {
                at = i;
                break;
            }
        // The index of the first match survives this removal, since nothing ahead of it is taken
        // out. With a stack of A, S1, B, S2 and one new effect N, `at` is 1, the removal leaves A,
        // B, and the result is A, N, B.
        stack.removeIf([&](const Effect& effect) { return effect.parameters.value(key) == tag; });
        if (at < 0)
            at = stack.size();
        for (const Effect& effect : added)
            stack.insert(at++, fromSource(effect, source));
        found.append(id);
    }
    // A clip counts as found even when its stack ends up the same, but no command runs if the
    // whole timeline equals what it was.
    if (!found.isEmpty() && !(after == before))
        store.execute(std::make_shared<const TimelineSnapshotCommand>(commandName, before, after, isAIGenerated));
    return found;
}

} // namespace oryn::AgentEffects
