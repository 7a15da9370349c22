/*
 * Gives shots, scenes and the whole graph their hash and their JSON form. For each of the three, a
 * `recordFields` overload pairs JSON keys with members, and `toJson` and `fromJson` pass the value
 * to `RecordJson`, so writing and reading share one list. A graph is mostly made of other records,
 * so its conversion depends on the codecs of its parts.
 */
#include "Core/Models/AI/PerceptionGraph.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// Takes in all fifteen members that the defaulted `==` compares, so equal shots hash alike. A new
// member that `==` ignores must stay out of the hash, or lookups in a `QSet` or `QHash` would
// miss.
size_t qHash(const PerceptionShot& v, size_t seed)
{
    return hashFields(seed, v.id, v.startFrame, v.endFrame, v.confidence, v.tags, v.audioPresent, v.audioRMS,
                      v.luminanceBand, v.dominantWarmth, v.subjectDensity, v.motionLevel, v.lipSyncFlag,
                      v.lipSyncConfidence, v.shotType, v.tensionScore);
}

// Argument-dependent lookup finds this overload through the template argument of
// `std::type_identity`, without a shot being built. The return type is deduced, so the definition
// has to stand above the code that uses it.
constexpr auto recordFields(std::type_identity<PerceptionShot>)
{
    using P = PerceptionShot;
    // The strings are the stored format: renaming a member is harmless while its string stays, but
    // a changed string makes shots stored earlier fail to read.
    return std::tuple{field("id", &P::id),
                      field("startFrame", &P::startFrame),
                      field("endFrame", &P::endFrame),
                      field("confidence", &P::confidence),
                      field("tags", &P::tags),
                      field("audioPresent", &P::audioPresent),
                      field("audioRMS", &P::audioRMS),
                      field("luminanceBand", &P::luminanceBand),
                      field("dominantWarmth", &P::dominantWarmth),
                      field("subjectDensity", &P::subjectDensity),
                      field("motionLevel", &P::motionLevel),
                      field("lipSyncFlag", &P::lipSyncFlag),
                      field("lipSyncConfidence", &P::lipSyncConfidence),
                      field("shotType", &P::shotType),
                      field("tensionScore", &P::tensionScore)};
}

Json toJson(const PerceptionShot& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, PerceptionShot& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const PerceptionScene& v, size_t seed)
{
    return hashFields(seed, v.id, v.startFrame, v.endFrame, v.summary, v.mood);
}

constexpr auto recordFields(std::type_identity<PerceptionScene>)
{
    using P = PerceptionScene;
    // `mood` is optional text here, not a `SceneMood`, so a name outside that enumeration still
    // reads.
    return std::tuple{field("id", &P::id), field("startFrame", &P::startFrame), field("endFrame", &P::endFrame),
                      field("summary", &P::summary), field("mood", &P::mood)};
}

Json toJson(const PerceptionScene& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, PerceptionScene& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const PerceptionGraph& v, size_t seed)
{
    // `generatedAtISO8601` counts too, so two analyses with the same findings made a second apart
    // are different graphs.
    return hashFields(seed, v.projectID, v.timelineID, v.generatedAtISO8601, v.transcriptWords, v.speakers, v.shots,
                      v.scenes, v.subjects, v.beats, v.quality, v.subjectTracks, v.tensionCurve);
}

constexpr auto recordFields(std::type_identity<PerceptionGraph>)
{
    using P = PerceptionGraph;
    return std::tuple{field("projectID", &P::projectID),
                      field("timelineID", &P::timelineID),
                      field("generatedAtISO8601", &P::generatedAtISO8601),
                      field("transcriptWords", &P::transcriptWords),
                      field("speakers", &P::speakers),
                      field("shots", &P::shots),
                      field("scenes", &P::scenes),
                      field("subjects", &P::subjects),
                      field("beats", &P::beats),
                      field("quality", &P::quality),
                      field("subjectTracks", &P::subjectTracks),
                      field("tensionCurve", &P::tensionCurve)};
}

Json toJson(const PerceptionGraph& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, PerceptionGraph& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
