/*
 * Maps the benchmark log and the takeover verdict to and from JSON. Each type has one field table,
 * and its toJson and fromJson both go through RecordJson, so the keys written and the keys read
 * come from the same list. The record's table also serves the log, whose `records` list holds
 * those records.
 */
#include "Core/Models/LocalVision/LocalVisionBenchmarkLog.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// The argument carries no data; its type alone selects this table among the overloads.
constexpr auto recordFields(std::type_identity<LocalVisionBenchmarkRecord>)
{
    using L = LocalVisionBenchmarkRecord;
    // These strings are the file format: a member can be renamed freely, but a changed string no
    // longer matches the logs already on disk. The keys here are snake case, while the log and the
    // verdict below use camel case.
    return std::tuple{field("recorded_at", &L::recordedAtISO8601),
                      field("top_k_agreement", &L::topKAgreement),
                      field("in_house_edit_delta", &L::inHouseEditDelta),
                      field("teacher_edit_delta", &L::teacherEditDelta),
                      field("in_house_better_or_equal", &L::inHouseBetterOrEqual),
                      field("human_outcome_count", &L::humanOutcomeCount)};
}

Json toJson(const LocalVisionBenchmarkRecord& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionBenchmarkRecord& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<LocalVisionBenchmarkLog>)
{
    using L = LocalVisionBenchmarkLog;
    return std::tuple{field("schemaVersion", &L::schemaVersion), field("records", &L::records)};
}

Json toJson(const LocalVisionBenchmarkLog& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionBenchmarkLog& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<LocalVisionTakeoverStatus>)
{
    using L = LocalVisionTakeoverStatus;
    return std::tuple{field("shouldTakeOver", &L::shouldTakeOver), field("reason", &L::reason),
                      field("qualifiedSessions", &L::qualifiedSessions),
                      field("consecutivePassCount", &L::consecutivePassCount)};
}

Json toJson(const LocalVisionTakeoverStatus& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionTakeoverStatus& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
