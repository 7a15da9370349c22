#include "App/Editor/AICommands/InHouseTimelineEdits.h"

#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>

namespace oryn::InHouseTimelineEdits {

bool mutateClip(Timeline& timeline, const QString& id, const std::function<void(Clip&)>& update)
{
    for (ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        const ClipList& read = *list;
        for (qsizetype i = 0; i < read.size(); ++i) {
            if (read.at(i).id == id) {
                update((*list)[i]);
                return true;
            }
        }
    }
    return false;
}

const Clip* clipWithID(const Timeline& timeline, const QString& id)
{
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (clip.id == id)
                return &clip;
    return nullptr;
}

Marker marker(qint64 frame, const QString& name, const QString& color, std::optional<QString> note,
              std::optional<MarkerKind> kind)
{
    Marker made;
    made.id = newUuidString();
    made.frame = frame;
    made.name = name;
    made.color = color;
    made.note = std::move(note);
    made.kind = kind;
    return made;
}

void sortMarkers(Timeline& timeline)
{
    std::stable_sort(timeline.markers.begin(), timeline.markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
}

bool markerNear(const Timeline& timeline, qint64 frame, qint64 distance, const QString& color)
{
    for (const Marker& m : timeline.markers)
        if ((color.isEmpty() || m.color == color) && std::abs(m.frame - frame) < distance)
            return true;
    return false;
}

void record(EditorStore& store, const QString& name, const Timeline& before, const Timeline& after, bool isAIGenerated)
{
    store.execute(std::make_shared<TimelineSnapshotCommand>(name, before, after, isAIGenerated));
}

Effect effect(const QString& type, QMap<QString, CodableValue> parameters)
{
    Effect made;
    made.id = newUuidString();
    made.type = type;
    made.enabled = true;
    made.parameters = std::move(parameters);
    return made;
}

} // namespace oryn::InHouseTimelineEdits
