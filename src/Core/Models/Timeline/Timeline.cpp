#include "Core/Models/Timeline/Timeline.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"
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

constexpr auto recordFields(std::type_identity<Timeline>)
{
    using T = Timeline;
    return std::tuple{field("id", &T::id),
                      field("name", &T::name),
                      field("frameRate", &T::frameRate),
                      field("durationFrames", &T::durationFrames),
                      field("primaryStoryline", &T::primaryStoryline),
                      field("connectedClips", &T::connectedClips),
                      field("markers", &T::markers),
                      fieldTolerant("syncGroups", &T::syncGroups),
                      fieldTolerant("protectedRanges", &T::protectedRanges),
                      fieldTolerant("transcript", &T::transcript),
                      fieldTolerant("auditionGroups", &T::auditionGroups),
                      fieldTolerant("multicamGroups", &T::multicamGroups),
                      fieldTolerant("bpm", &T::bpm),
                      fieldTolerant("captionLanes", &T::captionLanes)};
}

Json toJson(const Timeline& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, Timeline& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
