#include "Core/Models/LocalVision/LocalVisionLearningDataset.h"

#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"

namespace oryn {

using LocalVisionRecordCodec::requireObject;

Json toJson(const LocalVisionLearningSample& value)
{
    return JsonObjectWriter()
        .put("createdAtISO8601", value.createdAtISO8601)
        .put("analysis", value.analysis)
        .put("inHouseRankings", value.inHouseRankings)
        .put("teacherOutputs", value.teacherOutputs)
        .put("humanOutcomeTimeline", value.humanOutcomeTimeline)
        .put("inHouseEditDelta", value.inHouseEditDelta)
        .put("teacherEditDelta", value.teacherEditDelta)
        .take();
}

JsonStatus fromJson(const Json& j, LocalVisionLearningSample& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("createdAtISO8601", out.createdAtISO8601)
        .required("analysis", out.analysis)
        .required("inHouseRankings", out.inHouseRankings)
        .optional("teacherOutputs", out.teacherOutputs)
        .required("humanOutcomeTimeline", out.humanOutcomeTimeline)
        .required("inHouseEditDelta", out.inHouseEditDelta)
        .required("teacherEditDelta", out.teacherEditDelta);
    return reader.status();
}

Json toJson(const LocalVisionLearningDataset& value)
{
    return JsonObjectWriter().put("schemaVersion", value.schemaVersion).put("samples", value.samples).take();
}

JsonStatus fromJson(const Json& j, LocalVisionLearningDataset& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("schemaVersion", out.schemaVersion).required("samples", out.samples);
    return reader.status();
}

Json toJson(const LocalVisionTrainingSample& value)
{
    return JsonObjectWriter()
        .put("analysis", value.analysis)
        .put("preferredMediaFileURLs", value.preferredMediaFileURLs)
        .put("topK", value.topK)
        .take();
}

JsonStatus fromJson(const Json& j, LocalVisionTrainingSample& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("analysis", out.analysis)
        .required("preferredMediaFileURLs", out.preferredMediaFileURLs)
        .optional("topK", out.topK);
    return reader.status();
}

Json toJson(const LocalVisionTrainingDataset& value)
{
    return JsonObjectWriter().put("schemaVersion", value.schemaVersion).put("samples", value.samples).take();
}

JsonStatus fromJson(const Json& j, LocalVisionTrainingDataset& out)
{
    if (auto status = requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("schemaVersion", out.schemaVersion).required("samples", out.samples);
    return reader.status();
}

} // namespace oryn
