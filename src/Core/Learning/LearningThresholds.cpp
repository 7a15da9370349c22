/*
 * Hashes LearningThresholds and converts it to and from JSON. A single table, recordFields, pairs
 * each JSON key with a member pointer, and RecordJson takes the type's layout from it for both
 * directions, so writing and reading cannot drift apart. The hash keeps its own list of the same
 * nineteen members, so a new field has to be added in both places.
 */
#include "Core/Learning/LearningThresholds.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// Goes with the defaulted operator==: each value hashed here is also compared there, so equal
// thresholds hash alike. A member left out here would still give a valid hash, only with more
// collisions.
size_t qHash(const LearningThresholds& t, size_t seed)
{
    return hashFields(seed, t.audioDenoiseFloorDB, t.loudnessTargetDB, t.silenceDBThreshold, t.speechDuckLevelDB,
                      t.pacingTargetMultiplier, t.cutsPerMinute, t.minClipLengthSecs, t.hookDurationSecs,
                      t.exposureBoostMax, t.saturationBoostMax, t.skinToneDampening, t.contrastUnderMotion,
                      t.colorWarmthBias, t.brollCoverageRatio, t.titleCardFrequency, t.musicPresenceTarget,
                      t.highlightMinConfidence, t.preferredTransition, t.captionStyle);
}

// The unnamed argument is a tag that selects this overload by type, so no LearningThresholds has
// to be built. The return type is deduced, so the body must be visible wherever the table is used.
constexpr auto recordFields(std::type_identity<LearningThresholds>)
{
    // The strings are the JSON keys and are independent of the C++ names: renaming a member leaves
    // documents readable, changing a string does not.
    return std::tuple{field("audioDenoiseFloorDB", &LearningThresholds::audioDenoiseFloorDB),
                      field("loudnessTargetDB", &LearningThresholds::loudnessTargetDB),
                      field("silenceDBThreshold", &LearningThresholds::silenceDBThreshold),
                      field("speechDuckLevelDB", &LearningThresholds::speechDuckLevelDB),
                      field("pacingTargetMultiplier", &LearningThresholds::pacingTargetMultiplier),
                      field("cutsPerMinute", &LearningThresholds::cutsPerMinute),
                      field("minClipLengthSecs", &LearningThresholds::minClipLengthSecs),
                      field("hookDurationSecs", &LearningThresholds::hookDurationSecs),
                      field("exposureBoostMax", &LearningThresholds::exposureBoostMax),
                      field("saturationBoostMax", &LearningThresholds::saturationBoostMax),
                      field("skinToneDampening", &LearningThresholds::skinToneDampening),
                      field("contrastUnderMotion", &LearningThresholds::contrastUnderMotion),
                      field("colorWarmthBias", &LearningThresholds::colorWarmthBias),
                      field("brollCoverageRatio", &LearningThresholds::brollCoverageRatio),
                      field("titleCardFrequency", &LearningThresholds::titleCardFrequency),
                      field("musicPresenceTarget", &LearningThresholds::musicPresenceTarget),
                      field("highlightMinConfidence", &LearningThresholds::highlightMinConfidence),
                      field("preferredTransition", &LearningThresholds::preferredTransition),
                      field("captionStyle", &LearningThresholds::captionStyle)};
}

Json toJson(const LearningThresholds& t)
{
    return RecordJson::write(t);
}

JsonStatus fromJson(const Json& j, LearningThresholds& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
