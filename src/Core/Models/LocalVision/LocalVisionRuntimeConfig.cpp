#include "Core/Models/LocalVision/LocalVisionRuntimeConfig.h"

#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"

namespace oryn {

Json toJson(const LocalVisionTakeoverGate& value)
{
    return JsonObjectWriter()
        .put("minimumLabeledSessions", value.minimumLabeledSessions)
        .put("topKAgreementThreshold", value.topKAgreementThreshold)
        .put("editDeltaRatioThreshold", value.editDeltaRatioThreshold)
        .put("stabilityWindow", value.stabilityWindow)
        .take();
}

JsonStatus fromJson(const Json& j, LocalVisionTakeoverGate& out)
{
    if (auto status = LocalVisionRecordCodec::requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("minimumLabeledSessions", out.minimumLabeledSessions)
        .required("topKAgreementThreshold", out.topKAgreementThreshold)
        .required("editDeltaRatioThreshold", out.editDeltaRatioThreshold)
        .required("stabilityWindow", out.stabilityWindow);
    return reader.status();
}

Json toJson(const LocalVisionRuntimeConfig& value)
{
    return JsonObjectWriter()
        .put("schemaVersion", value.schemaVersion)
        .put("runtimeMode", value.runtimeMode)
        .put("activeMilestone", value.activeMilestone)
        .put("teacherModelID", value.teacherModelID)
        .put("teacherModelVersion", value.teacherModelVersion)
        .put("teacherModelPath", value.teacherModelPath)
        .put("enforceAppleSiliconOnly", value.enforceAppleSiliconOnly)
        .put("teacherWeight", value.teacherWeight)
        .put("humanWeight", value.humanWeight)
        .put("takeoverGate", value.takeoverGate)
        .put("autoTrainEnabled", value.autoTrainEnabled)
        .put("autoTrainMinimumSamples", value.autoTrainMinimumSamples)
        .put("autoTrainEveryNSamples", value.autoTrainEveryNSamples)
        .take();
}

JsonStatus fromJson(const Json& j, LocalVisionRuntimeConfig& out)
{
    if (auto status = LocalVisionRecordCodec::requireObject(j); !status)
        return status;
    const LocalVisionRuntimeConfig d;
    JsonObjectReader reader(j);
    reader.orDefault("schemaVersion", out.schemaVersion, d.schemaVersion)
        .orDefault("runtimeMode", out.runtimeMode, d.runtimeMode)
        .orDefault("activeMilestone", out.activeMilestone, d.activeMilestone)
        .orDefault("teacherModelID", out.teacherModelID, d.teacherModelID)
        .orDefault("teacherModelVersion", out.teacherModelVersion, d.teacherModelVersion)
        .orDefault("teacherModelPath", out.teacherModelPath, d.teacherModelPath)
        .orDefault("enforceAppleSiliconOnly", out.enforceAppleSiliconOnly, d.enforceAppleSiliconOnly)
        .orDefault("teacherWeight", out.teacherWeight, d.teacherWeight)
        .orDefault("humanWeight", out.humanWeight, d.humanWeight)
        .orDefault("takeoverGate", out.takeoverGate, d.takeoverGate)
        .orDefault("autoTrainEnabled", out.autoTrainEnabled, d.autoTrainEnabled)
        .orDefault("autoTrainMinimumSamples", out.autoTrainMinimumSamples, d.autoTrainMinimumSamples)
        .orDefault("autoTrainEveryNSamples", out.autoTrainEveryNSamples, d.autoTrainEveryNSamples);
    return reader.status();
}

} // namespace oryn
