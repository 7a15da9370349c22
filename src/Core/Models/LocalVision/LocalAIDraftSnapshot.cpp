#include "Core/Models/LocalVision/LocalAIDraftSnapshot.h"

#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

using namespace LocalVisionRecordCodec;

// Hand-written codec: kept beside its reader, which also takes each field's older camel-case key;
// a field description names one key per field, so it would write what only half its reader reads.
Json toJson(const LocalDraftGenerationProvenance& value)
{
    return JsonObjectWriter()
        .put("engine_id", value.engineID)
        .put("engine_version", value.engineVersion)
        .put("source_policy", value.sourcePolicy)
        .put("scoring_version", value.scoringVersion)
        .take();
}

// Hand-written codec: takes each field's older camel-case key where the current one is absent
// (files written before the keys were renamed); a field description names one key per field.
JsonStatus fromJson(const Json& j, LocalDraftGenerationProvenance& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    requireEither(reader, "engine_id", "engineID", out.engineID);
    requireEither(reader, "engine_version", "engineVersion", out.engineVersion);
    requireEither(reader, "source_policy", "sourcePolicy", out.sourcePolicy);
    readEither(reader, "scoring_version", "scoringVersion", out.scoringVersion, QStringLiteral("deterministic-v1"));
    return reader.status();
}

constexpr auto recordFields(std::type_identity<LocalAIDraftSummary>)
{
    using R = LocalAIDraftSummary;
    return std::tuple{field("note", &R::note), field("recommendationCount", &R::recommendationCount),
                      field("targetPacingSeconds", &R::targetPacingSeconds)};
}

Json toJson(const LocalAIDraftSummary& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalAIDraftSummary& out)
{
    return RecordJson::read(j, out);
}

// Hand-written codec: its clip and asset ids are written as upper-case UUID texts, as the local
// vision files are, and the shared codec has no UUID field to describe.
Json toJson(const LocalPacingSuggestion& value)
{
    JsonObjectWriter writer;
    writer.put("id", value.id).put("message", value.message).put("severity", value.severity);
    if (value.timelineClipID)
        writer.put("timelineClipID", uuidString(*value.timelineClipID));
    if (value.mediaAssetID)
        writer.put("mediaAssetID", uuidString(*value.mediaAssetID));
    writer.put("mediaNameHint", value.mediaNameHint);
    return writer.take();
}

// Hand-written codec: its clip and asset ids are UUID texts, upper or lower case, when present, as the
// local vision files write them, and the shared codec has no UUID field to describe.
JsonStatus fromJson(const Json& j, LocalPacingSuggestion& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("id", out.id).required("message", out.message).required("severity", out.severity);
    readOptionalUuid(reader, "timelineClipID", out.timelineClipID);
    readOptionalUuid(reader, "mediaAssetID", out.mediaAssetID);
    reader.optional("mediaNameHint", out.mediaNameHint);
    return reader.status();
}

// Hand-written codec: a clip's rationale is written under both of its names for the readers of
// either, and the older camel-case keys are read beside the new ones, which a field description cannot say.
Json toJson(const LocalAIDraftClip& value)
{
    return JsonObjectWriter()
        .put("id", uuidString(value.id))
        .put("media_file_url", value.mediaFileURL)
        .put("media_name", value.mediaName)
        .put("source_start", value.sourceStart)
        .put("source_end", value.sourceEnd)
        .put("lane_hint", value.laneHint)
        .put("explainability", value.rationale)
        .put("rationale", value.rationale)
        .put("draft_score", value.draftScore)
        .take();
}

// Hand-written codec: a clip's rationale is read from either of its names and each field from its
// older camel-case key too; a field description names one key per field.
JsonStatus fromJson(const Json& j, LocalAIDraftClip& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    readUuid(reader, "id", out.id);
    requireEither(reader, "media_file_url", "mediaFileURL", out.mediaFileURL);
    requireEither(reader, "media_name", "mediaName", out.mediaName);
    requireEither(reader, "source_start", "sourceStart", out.sourceStart);
    requireEither(reader, "source_end", "sourceEnd", out.sourceEnd);
    readEither(reader, "lane_hint", "laneHint", out.laneHint, QStringLiteral("videoLane1"));
    readEither(reader, "explainability", "rationale", out.rationale,
               QStringLiteral("Local in-house vision heuristic."));
    readEither(reader, "draft_score", "draftScore", out.draftScore, 0.0);
    return reader.status();
}

// Hand-written codec: kept beside its reader, which also takes each field's older camel-case key;
// a field description names one key per field, so it would write what only half its reader reads.
Json toJson(const LocalAIDraftSnapshot& value)
{
    return JsonObjectWriter()
        .put("schemaVersion", value.schemaVersion)
        .put("generatedAtISO8601", value.generatedAtISO8601)
        .put("basedOnAnalysisGeneratedAtISO8601", value.basedOnAnalysisGeneratedAtISO8601)
        .put("strategy", value.strategy)
        .put("generation_provenance", value.generationProvenance)
        .put("summary", value.summary)
        .put("pacingSuggestions", value.pacingSuggestions)
        .put("recommendedTimeline", value.recommendedTimeline)
        .put("teacher_outputs", value.teacherOutputs)
        .put("blend_strategy", value.blendStrategy)
        .take();
}

// Hand-written codec: the default provenance is built from the strategy read before it, and older
// camel-case keys are read beside the new ones, which a field description cannot say.
JsonStatus fromJson(const Json& j, LocalAIDraftSnapshot& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("schemaVersion", out.schemaVersion)
        .required("generatedAtISO8601", out.generatedAtISO8601)
        .required("basedOnAnalysisGeneratedAtISO8601", out.basedOnAnalysisGeneratedAtISO8601)
        .required("strategy", out.strategy);
    // The default provenance names the document's own strategy, so that is read first.
    readEither(reader, "generation_provenance", "generationProvenance", out.generationProvenance,
               LocalDraftGenerationProvenance{QStringLiteral("oryn_local_vision_engine"), out.strategy,
                                              QStringLiteral("local_only"), QStringLiteral("deterministic-v1")});
    reader.required("summary", out.summary)
        .required("pacingSuggestions", out.pacingSuggestions)
        .required("recommendedTimeline", out.recommendedTimeline)
        .optional("teacher_outputs", out.teacherOutputs)
        .orDefault("blend_strategy", out.blendStrategy, QStringLiteral("in_house_only"));
    return reader.status();
}

} // namespace oryn
