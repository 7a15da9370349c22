#include "Core/Models/LocalVision/LocalVisionTeacherOutputs.h"

#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"

namespace oryn {

using LocalVisionRecordCodec::requireObject;

Json toJson(const LocalVisionTeacherRankingItem& value)
{
    return JsonObjectWriter()
        .put("media_file_url", value.mediaFileURL)
        .put("media_name", value.mediaName)
        .put("score", value.score)
        .take();
}

JsonStatus fromJson(const Json& j, LocalVisionTeacherRankingItem& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("media_file_url", out.mediaFileURL)
        .required("media_name", out.mediaName)
        .required("score", out.score);
    return reader.status();
}

Json toJson(const LocalVisionTeacherTrimSuggestion& value)
{
    return JsonObjectWriter()
        .put("media_file_url", value.mediaFileURL)
        .put("source_start", value.sourceStart)
        .put("source_end", value.sourceEnd)
        .put("confidence", value.confidence)
        .take();
}

JsonStatus fromJson(const Json& j, LocalVisionTeacherTrimSuggestion& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("media_file_url", out.mediaFileURL)
        .required("source_start", out.sourceStart)
        .required("source_end", out.sourceEnd)
        .required("confidence", out.confidence);
    return reader.status();
}

Json toJson(const LocalVisionTeacherDraftClip& value)
{
    return JsonObjectWriter()
        .put("media_file_url", value.mediaFileURL)
        .put("media_name", value.mediaName)
        .put("source_start", value.sourceStart)
        .put("source_end", value.sourceEnd)
        .put("lane_hint", value.laneHint)
        .put("confidence", value.confidence)
        .take();
}

JsonStatus fromJson(const Json& j, LocalVisionTeacherDraftClip& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("media_file_url", out.mediaFileURL)
        .required("media_name", out.mediaName)
        .required("source_start", out.sourceStart)
        .required("source_end", out.sourceEnd)
        .required("lane_hint", out.laneHint)
        .required("confidence", out.confidence);
    return reader.status();
}

Json toJson(const LocalVisionTeacherOutputs& value)
{
    return JsonObjectWriter()
        .put("rankings", value.rankings)
        .put("trim_suggestions", value.trimSuggestions)
        .put("full_draft", value.fullDraft)
        .take();
}

JsonStatus fromJson(const Json& j, LocalVisionTeacherOutputs& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("rankings", out.rankings)
        .optional("trim_suggestions", out.trimSuggestions)
        .optional("full_draft", out.fullDraft);
    return reader.status();
}

Json toJson(const LocalVisionTeacherRunMetadata& value)
{
    return JsonObjectWriter()
        .put("teacher_model_id", value.teacherModelID)
        .put("teacher_model_version", value.teacherModelVersion)
        .put("teacher_runtime", value.teacherRuntime)
        .put("teacher_latency_ms", value.latencyMS)
        .put("teacher_confidence_summary", value.confidenceSummary)
        .put("teacher_used_as_primary", value.usedAsPrimary)
        .put("teacher_fallback_reason", value.fallbackReason)
        .take();
}

JsonStatus fromJson(const Json& j, LocalVisionTeacherRunMetadata& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("teacher_model_id", out.teacherModelID)
        .required("teacher_model_version", out.teacherModelVersion)
        .required("teacher_runtime", out.teacherRuntime)
        .required("teacher_latency_ms", out.latencyMS)
        .required("teacher_confidence_summary", out.confidenceSummary)
        .required("teacher_used_as_primary", out.usedAsPrimary)
        .optional("teacher_fallback_reason", out.fallbackReason);
    return reader.status();
}

} // namespace oryn
