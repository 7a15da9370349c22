#include "AI/Agent/AgentMarkerClips.h"

#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>

namespace oryn::AgentMarkerClips {

Clip overlayClip(NLEClipType type, const QString& name, qint64 start, qint64 duration, qint64 layer)
{
    Clip clip;
    clip.id = newUuidString();
    clip.type = type;
    clip.name = name;
    clip.timelineStartFrame = start;
    clip.durationFrames = duration;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = duration;
    clip.layerIndex = layer;
    clip.editDetails().relationshipType = ClipRelationshipType::connected;
    clip.editDetails().aiGenerated = true;
    return clip;
}

Clip markerClip(const QString& name, qint64 start, qint64 duration, qint64 layer,
                const std::optional<QString>& parentClipID, const QString& role)
{
    Clip clip = overlayClip(NLEClipType::title, name, start, duration, layer);
    clip.parentClipId = parentClipID;
    clip.connectionFrame = start;
    clip.editDetails().semanticRole = role;
    return clip;
}

qint64 durationOf(const Timeline& timeline, double seconds)
{
    return std::max<qint64>(1, qint64(AgentTimelineQuery::fps(timeline) * seconds));
}

qint64 standardDuration(const Timeline& timeline)
{
    return durationOf(timeline, 0.5);
}

void add(EditorStore& store, const Timeline& fallback, const QList<Clip>& clips, const QString& name)
{
    // One command for the run, as adding the clips one by one would end: each
    // joins the connected clips after those before it.
    store.beginTransaction();
    if (!clips.isEmpty()) {
        const Timeline before = AgentTimelineQuery::editTarget(store, fallback);
        Timeline after = before;
        after.connectedClips.reserve(after.connectedClips.size() + clips.size());
        for (const Clip& clip : clips)
            after.connectedClips.append(clip);
        after.durationFrames = TimelineEngine::timelineDurationFrames(after);
        store.execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Add Clip"), before, after, true));
    }
    store.commitTransaction(name, true);
}

bool isPlaceable(qint64 frame)
{
    constexpr qint64 kMaxFrame = qint64(1) << 40;
    return frame >= 0 && frame <= kMaxFrame;
}

AIEditResult addAndReport(EditorStore& store, const Timeline& fallback, const QList<Clip>& clips,
                          const AIEditIntent& intent, const QString& before, QStringView noun, const QString& after)
{
    QList<Clip> placed;
    QList<QString> ids;
    placed.reserve(clips.size());
    ids.reserve(clips.size());
    for (const Clip& clip : clips) {
        if (!isPlaceable(clip.timelineStartFrame))
            continue;
        placed.append(clip);
        ids.append(clip.id);
    }
    add(store, fallback, placed, intent.humanReadableName);
    return AgentResults::success(intent.humanReadableName, before + CountText::of(placed.size(), noun) + after, ids);
}

AIEditResult noData(const AIEditIntent& intent, const QString& message)
{
    return AgentResults::success(intent.humanReadableName, message);
}

} // namespace oryn::AgentMarkerClips
