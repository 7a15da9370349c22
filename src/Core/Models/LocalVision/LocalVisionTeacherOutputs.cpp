/*
 * Converts the teacher's proposals and the record of each teacher run to and from JSON. Rankings,
 * trims and draft clips each have a field table, and the outputs table gathers lists of them into
 * one object. The run metadata stands apart and holds none of the proposals. Learning samples
 * embed the ranking items and the outputs, so a key changed here also changes the learning
 * dataset's format.
 */
#include "Core/Models/LocalVision/LocalVisionTeacherOutputs.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<LocalVisionTeacherRankingItem>)
{
    using L = LocalVisionTeacherRankingItem;
    return std::tuple{field("media_file_url", &L::mediaFileURL), field("media_name", &L::mediaName),
                      field("score", &L::score)};
}

Json toJson(const LocalVisionTeacherRankingItem& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionTeacherRankingItem& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<LocalVisionTeacherTrimSuggestion>)
{
    using L = LocalVisionTeacherTrimSuggestion;
    return std::tuple{field("media_file_url", &L::mediaFileURL), field("source_start", &L::sourceStart),
                      field("source_end", &L::sourceEnd), field("confidence", &L::confidence)};
}

Json toJson(const LocalVisionTeacherTrimSuggestion& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionTeacherTrimSuggestion& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<LocalVisionTeacherDraftClip>)
{
    using L = LocalVisionTeacherDraftClip;
    // Shares its first keys with the ranking item but has no `score`; the range is given by
    // `source_start` and `source_end`, as in a trim suggestion.
    return std::tuple{field("media_file_url", &L::mediaFileURL), field("media_name", &L::mediaName),
                      field("source_start", &L::sourceStart),    field("source_end", &L::sourceEnd),
                      field("lane_hint", &L::laneHint),          field("confidence", &L::confidence)};
}

Json toJson(const LocalVisionTeacherDraftClip& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionTeacherDraftClip& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<LocalVisionTeacherOutputs>)
{
    using L = LocalVisionTeacherOutputs;
    // `rankings` is required, while the other two are optional lists whose absence has a meaning
    // of its own. `{"rankings": []}` reads with both unset; adding `"trim_suggestions": []` gives
    // a list that is set but empty. Code that treats the two alike loses whether trims were asked
    // for.
    return std::tuple{field("rankings", &L::rankings), field("trim_suggestions", &L::trimSuggestions),
                      field("full_draft", &L::fullDraft)};
}

Json toJson(const LocalVisionTeacherOutputs& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionTeacherOutputs& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<LocalVisionTeacherRunMetadata>)
{
    using L = LocalVisionTeacherRunMetadata;
    // Some keys carry a `teacher_` prefix that the members lack: `latencyMS` is stored as
    // `teacher_latency_ms` and `usedAsPrimary` as `teacher_used_as_primary`. Search for the key,
    // not the member, when tracing a stored file. `fallbackReason` is the one optional entry, so a
    // run without a fallback can still be read.
    return std::tuple{field("teacher_model_id", &L::teacherModelID),
                      field("teacher_model_version", &L::teacherModelVersion),
                      field("teacher_runtime", &L::teacherRuntime),
                      field("teacher_latency_ms", &L::latencyMS),
                      field("teacher_confidence_summary", &L::confidenceSummary),
                      field("teacher_used_as_primary", &L::usedAsPrimary),
                      field("teacher_fallback_reason", &L::fallbackReason)};
}

Json toJson(const LocalVisionTeacherRunMetadata& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionTeacherRunMetadata& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
