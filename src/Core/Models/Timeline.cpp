#include "Core/Models/Timeline.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

const Timeline& Timeline::empty()
{
    static const Timeline value = [] {
        Timeline t;
        t.id = newUuidString();
        t.name = QStringLiteral("Timeline 1");
        t.frameRate = 30.0;
        return t;
    }();
    return value;
}

size_t qHash(const Timeline& t, size_t seed)
{
    return hashFields(seed, t.id, t.name, t.frameRate, t.durationFrames, t.primaryStoryline, t.connectedClips,
                      t.markers, t.syncGroups, t.protectedRanges, t.transcript, t.auditionGroups, t.multicamGroups,
                      t.bpm, t.captionLanes);
}

Json toJson(const Timeline& t)
{
    return JsonObjectWriter()
        .put("id", t.id)
        .put("name", t.name)
        .put("frameRate", t.frameRate)
        .put("durationFrames", t.durationFrames)
        .put("primaryStoryline", t.primaryStoryline)
        .put("connectedClips", t.connectedClips)
        .put("markers", t.markers)
        .put("syncGroups", t.syncGroups)
        .put("protectedRanges", t.protectedRanges)
        .put("transcript", t.transcript)
        .put("auditionGroups", t.auditionGroups)
        .put("multicamGroups", t.multicamGroups)
        .put("bpm", t.bpm)
        .put("captionLanes", t.captionLanes)
        .take();
}

JsonStatus fromJson(const Json& j, Timeline& out)
{
    Timeline t;
    JsonObjectReader r(j);
    r.required("id", t.id)
        .required("name", t.name)
        .required("frameRate", t.frameRate)
        .required("durationFrames", t.durationFrames)
        .required("primaryStoryline", t.primaryStoryline)
        .required("connectedClips", t.connectedClips)
        .required("markers", t.markers);
    if (!r.ok())
        return r.status();
    constexpr auto none = std::nullopt;
    r.tolerant("syncGroups", t.syncGroups, QList<SyncGroup>());
    r.tolerant("protectedRanges", t.protectedRanges, QList<ProtectedRange>());
    r.tolerant("transcript", t.transcript, none);
    r.tolerant("auditionGroups", t.auditionGroups, QList<AuditionGroup>());
    r.tolerant("multicamGroups", t.multicamGroups, QList<MulticamClipGroup>());
    r.tolerant("bpm", t.bpm, none);
    r.tolerant("captionLanes", t.captionLanes, none);
    out = std::move(t);
    return {};
}

} // namespace oryn
