// JSON form of the records of a package's `project.json`. Readers are strict:
// required keys present and non-null, optionals absent when missing or null,
// unknown keys ignored, and any failure fails the whole document. Ids are
// written upper-case and read in either case.

#include "Core/Engine/Project/AppProjectSnapshot.h"

#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/UuidText.h"

namespace oryn {

// Pairs each JSON key with the member that holds it. The type_identity argument carries no data
// and only selects the overload for this record. The return type is deduced from the body, so
// other source files reach the record through toJson and fromJson.
constexpr auto recordFields(std::type_identity<ModeLayoutOverrideSnapshot>)
{
    using R = ModeLayoutOverrideSnapshot;
    return std::tuple{
        field("mediaPanelWidth", &R::mediaPanelWidth), field("controlsPanelWidth", &R::controlsPanelWidth),
        field("timelinePanelHeight", &R::timelinePanelHeight), field("timelineWidthRatio", &R::timelineWidthRatio),
        field("timelineAnchorMode", &R::timelineAnchorMode)};
}

// Writing and reading share the table above, so a member added there is carried both ways, and one
// left out is lost on a round trip.
Json toJson(const ModeLayoutOverrideSnapshot& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, ModeLayoutOverrideSnapshot& out)
{
    return RecordJson::read(j, out);
}

// The key strings are the file format. A member can be renamed freely, but changing its string
// makes existing documents fail or lose the value.
constexpr auto recordFields(std::type_identity<TimelineClipSnapshot>)
{
    using R = TimelineClipSnapshot;
    // Optional and plain members are listed alike; the member's type decides whether its key may
    // be missing. A clip without laneID loads with laneID unset, while one without sourceEnd fails
    // instead of keeping the default 0.
    return std::tuple{fieldAs<UuidText>("id", &R::id),
                      field("mediaFileURL", &R::mediaFileURL),
                      field("mediaName", &R::mediaName),
                      field("timelineStartSeconds", &R::timelineStartSeconds),
                      field("sourceStart", &R::sourceStart),
                      field("sourceEnd", &R::sourceEnd),
                      field("laneID", &R::laneID),
                      field("transitionChoice", &R::transitionChoice),
                      fieldAs<UuidText>("parentClipID", &R::parentClipID),
                      field("connectionOffsetSeconds", &R::connectionOffsetSeconds)};
}

Json toJson(const TimelineClipSnapshot& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, TimelineClipSnapshot& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<TimelineVersionSnapshot>)
{
    using R = TimelineVersionSnapshot;
    // The nested clips follow the clip table above, so one bad clip in any version fails the whole
    // document. Nothing here matches selectedTimelineClipID against the list.
    return std::tuple{fieldAs<UuidText>("id", &R::id), field("name", &R::name),
                      field("createdAtISO8601", &R::createdAtISO8601), field("timelineClips", &R::timelineClips),
                      fieldAs<UuidText>("selectedTimelineClipID", &R::selectedTimelineClipID)};
}

Json toJson(const TimelineVersionSnapshot& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, TimelineVersionSnapshot& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<TranscriptTokenProjectSnapshot>)
{
    using R = TranscriptTokenProjectSnapshot;
    // No member is optional, so a token without isFiller is refused, not read as false.
    return std::tuple{fieldAs<UuidText>("id", &R::id),
                      fieldAs<UuidText>("clipID", &R::clipID),
                      field("text", &R::text),
                      field("startSeconds", &R::startSeconds),
                      field("endSeconds", &R::endSeconds),
                      field("confidence", &R::confidence),
                      field("isFiller", &R::isFiller)};
}

Json toJson(const TranscriptTokenProjectSnapshot& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, TranscriptTokenProjectSnapshot& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<TimelineTranscriptClipProjectSnapshot>)
{
    using R = TimelineTranscriptClipProjectSnapshot;
    // The token list is required too: a transcript with no tokens still needs the key, with an
    // empty array. Nothing here compares this clipID with the one each token carries.
    return std::tuple{fieldAs<UuidText>("clipID", &R::clipID), field("clipName", &R::clipName),
                      field("generatedAtISO8601", &R::generatedAtISO8601), field("tokens", &R::tokens)};
}

Json toJson(const TimelineTranscriptClipProjectSnapshot& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, TimelineTranscriptClipProjectSnapshot& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<AppProjectSnapshot>)
{
    using R = AppProjectSnapshot;
    // Top of the record tree. A saved version's clip is reached through timelineVersions and then
    // timelineClips, a token through transcriptClips and then tokens; projectSetup has its own
    // table in ProjectSetupSnapshot.cpp.
    return std::tuple{field("mediaFileURLs", &R::mediaFileURLs),
                      field("selectedMediaFileURL", &R::selectedMediaFileURL),
                      field("timelineClips", &R::timelineClips),
                      fieldAs<UuidText>("selectedTimelineClipID", &R::selectedTimelineClipID),
                      field("timelineVersions", &R::timelineVersions),
                      field("transcriptClips", &R::transcriptClips),
                      field("projectSetup", &R::projectSetup)};
}

Json toJson(const AppProjectSnapshot& value)
{
    return RecordJson::write(value);
}

// A failure in a nested record surfaces in this status, for example a token without text inside
// transcriptClips.
JsonStatus fromJson(const Json& j, AppProjectSnapshot& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
