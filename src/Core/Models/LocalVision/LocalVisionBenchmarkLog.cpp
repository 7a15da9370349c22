#include "Core/Models/LocalVision/LocalVisionBenchmarkLog.h"

#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"

namespace oryn {

using LocalVisionRecordCodec::requireObject;

Json toJson(const LocalVisionBenchmarkRecord& value)
{
    return JsonObjectWriter()
        .put("recorded_at", value.recordedAtISO8601)
        .put("top_k_agreement", value.topKAgreement)
        .put("in_house_edit_delta", value.inHouseEditDelta)
        .put("teacher_edit_delta", value.teacherEditDelta)
        .put("in_house_better_or_equal", value.inHouseBetterOrEqual)
        .put("human_outcome_count", value.humanOutcomeCount)
        .take();
}

JsonStatus fromJson(const Json& j, LocalVisionBenchmarkRecord& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("recorded_at", out.recordedAtISO8601)
        .required("top_k_agreement", out.topKAgreement)
        .required("in_house_edit_delta", out.inHouseEditDelta)
        .required("teacher_edit_delta", out.teacherEditDelta)
        .required("in_house_better_or_equal", out.inHouseBetterOrEqual)
        .required("human_outcome_count", out.humanOutcomeCount);
    return reader.status();
}

Json toJson(const LocalVisionBenchmarkLog& value)
{
    return JsonObjectWriter().put("schemaVersion", value.schemaVersion).put("records", value.records).take();
}

JsonStatus fromJson(const Json& j, LocalVisionBenchmarkLog& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("schemaVersion", out.schemaVersion).required("records", out.records);
    return reader.status();
}

Json toJson(const LocalVisionTakeoverStatus& value)
{
    return JsonObjectWriter()
        .put("shouldTakeOver", value.shouldTakeOver)
        .put("reason", value.reason)
        .put("qualifiedSessions", value.qualifiedSessions)
        .put("consecutivePassCount", value.consecutivePassCount)
        .take();
}

JsonStatus fromJson(const Json& j, LocalVisionTakeoverStatus& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("shouldTakeOver", out.shouldTakeOver)
        .required("reason", out.reason)
        .required("qualifiedSessions", out.qualifiedSessions)
        .required("consecutivePassCount", out.consecutivePassCount);
    return reader.status();
}

} // namespace oryn
