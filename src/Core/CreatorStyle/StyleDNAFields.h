/*
 * Builds compile-time tuples that pair a JSON key with a pointer to the member holding its value.
 * They are templates over the record type, so records of different types share one list of keys; a
 * record's static fields() asks for the list with its own type. A record that lacks one of the
 * named members fails to compile once its list is instantiated. The nested parts have lists of
 * their own, and the outer list names them as single members.
 */
#pragma once

#include "Platform/Foundation/RecordField.h"

#include <tuple>

namespace oryn {

/// The fields of a channel's measured style, described once for every record that
/// holds them (the channel-reference reply and the learning corpus's copy): each
/// such record names these members, and `fields()` of it returns the description
/// instantiated for it.
namespace StyleDNAFields {

template <class D>
constexpr auto formatDistribution()
{
    // Taking &D::shortPct needs a complete class. Calling this from the body of the record's own
    // fields() meets that, since a member function body is compiled as if the class were already
    // finished.
    return std::tuple{field("shortPct", &D::shortPct), field("midPct", &D::midPct), field("longPct", &D::longPct)};
}

template <class T>
constexpr auto titlePatterns()
{
    // A tuple and not an array, because the pointer types may differ: in RemoteStyleDNA
    // avgWordCount is a qint64 among doubles.
    return std::tuple{field("questionPct", &T::questionPct), field("numberedPct", &T::numberedPct),
                      field("emotionalPct", &T::emotionalPct), field("avgWordCount", &T::avgWordCount),
                      field("allCapsPct", &T::allCapsPct)};
}

template <class R>
constexpr auto record()
{
    // Nothing here marks a key as optional. channelId and uploadCadenceDays go through the same
    // call as the others, and in RemoteStyleDNA differ only by their std::optional member type. A
    // member added to a record but not to this list still compiles and takes part in a defaulted
    // ==, yet has no key in the description.
    return std::tuple{field("schemaVersion", &R::schemaVersion),
                      field("channelId", &R::channelId),
                      field("channelName", &R::channelName),
                      field("channelHandle", &R::channelHandle),
                      field("niche", &R::niche),
                      field("subscriberCount", &R::subscriberCount),
                      field("videoCount", &R::videoCount),
                      field("analyzedVideoCount", &R::analyzedVideoCount),
                      field("analyzedAtISO", &R::analyzedAtISO),
                      field("hookTargetSeconds", &R::hookTargetSeconds),
                      field("introStyle", &R::introStyle),
                      field("chapterDensityTarget", &R::chapterDensityTarget),
                      field("captionDensity", &R::captionDensity),
                      field("avgVideoDurationSeconds", &R::avgVideoDurationSeconds),
                      field("formatDistribution", &R::formatDistribution),
                      field("uploadCadenceDays", &R::uploadCadenceDays),
                      field("titlePatterns", &R::titlePatterns),
                      field("thumbnailStyle", &R::thumbnailStyle),
                      field("avgViewsPerVideo", &R::avgViewsPerVideo),
                      field("engagementRate", &R::engagementRate),
                      field("growthTrajectory", &R::growthTrajectory),
                      field("nicheSaturation", &R::nicheSaturation),
                      field("pacingMultiplier", &R::pacingMultiplier),
                      field("avgCutLengthSeconds", &R::avgCutLengthSeconds),
                      field("colorWarmth", &R::colorWarmth),
                      field("saturationBoost", &R::saturationBoost),
                      field("contrastLevel", &R::contrastLevel),
                      field("musicPresence", &R::musicPresence),
                      field("brollFrequency", &R::brollFrequency),
                      field("subjectDensity", &R::subjectDensity),
                      field("titleCardFrequency", &R::titleCardFrequency),
                      field("silenceRatio", &R::silenceRatio),
                      field("loudnessTargetLUFS", &R::loudnessTargetLUFS),
                      field("perceptionConfidence", &R::perceptionConfidence)};
}

} // namespace StyleDNAFields

} // namespace oryn
