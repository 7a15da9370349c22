#include "AI/Agent/AgentEffects.h"

#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>

namespace oryn::AgentEffects {

Effect record(const QString& type, QMap<QString, CodableValue> parameters, const QString& id)
{
    Effect effect;
    effect.id = id.isEmpty() ? newUuidString() : id;
    effect.type = type;
    effect.enabled = true;
    effect.parameters = std::move(parameters);
    return effect;
}

QList<QString> addToClips(EditorStore& store, const Timeline& fallback,
                          const QList<std::pair<QString, Effect>>& effects, const QString& commandName,
                          bool isAIGenerated)
{
    const Timeline before = AgentTimelineQuery::editTarget(store, fallback);
    // Where each id first appears: storyline first, then connected clips (negative index).
    QHash<QString, qsizetype> where;
    for (qsizetype i = before.connectedClips.size() - 1; i >= 0; --i)
        where.insert(before.connectedClips.at(i).id, -1 - i);
    for (qsizetype i = before.primaryStoryline.size() - 1; i >= 0; --i)
        where.insert(before.primaryStoryline.at(i).id, i);
    Timeline after = before;
    QList<QString> found;
    for (const auto& [id, effect] : effects) {
        const auto it = where.constFind(id);
        if (it == where.cend())
            continue;
        Clip& clip = *it >= 0 ? after.primaryStoryline[*it] : after.connectedClips[-1 - *it];
        clip.editDetails().effects.append(effect);
        found.append(id);
    }
    if (!found.isEmpty())
        store.execute(std::make_shared<const TimelineSnapshotCommand>(commandName, before, after, isAIGenerated));
    return found;
}

} // namespace oryn::AgentEffects
