/*
 * Converts the per-project runtime configuration and its nested takeover gate to and from JSON.
 * The two tables differ in strictness: the gate's keys are all required, while each key of the
 * outer configuration may be left out.
 */
#include "Core/Models/LocalVision/LocalVisionRuntimeConfig.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<LocalVisionTakeoverGate>)
{
    using L = LocalVisionTakeoverGate;
    // All or nothing: a gate holding just `stabilityWindow` fails, and the configuration around it
    // fails with it. Leaving out `takeoverGate` altogether is fine and gives 50 sessions, 0.9, 1.0
    // and a window of 3.
    return std::tuple{field("minimumLabeledSessions", &L::minimumLabeledSessions),
                      field("topKAgreementThreshold", &L::topKAgreementThreshold),
                      field("editDeltaRatioThreshold", &L::editDeltaRatioThreshold),
                      field("stabilityWindow", &L::stabilityWindow)};
}

Json toJson(const LocalVisionTakeoverGate& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionTakeoverGate& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<LocalVisionRuntimeConfig>)
{
    using L = LocalVisionRuntimeConfig;
    // Use `fieldOrDefault` for new settings too, so that files written before them still load. A
    // file with just `"runtimeMode": "teacher_primary"` reads as that mode with a teacher weight
    // of 0.35 and a human weight of 0.65. The mode and milestone are stored as the strings in
    // their EnumTraits, so reordering the enumerators does not alter files.
    return std::tuple{fieldOrDefault("schemaVersion", &L::schemaVersion),
                      fieldOrDefault("runtimeMode", &L::runtimeMode),
                      fieldOrDefault("activeMilestone", &L::activeMilestone),
                      fieldOrDefault("teacherModelID", &L::teacherModelID),
                      fieldOrDefault("teacherModelVersion", &L::teacherModelVersion),
                      fieldOrDefault("teacherModelPath", &L::teacherModelPath),
                      fieldOrDefault("enforceAppleSiliconOnly", &L::enforceAppleSiliconOnly),
                      fieldOrDefault("teacherWeight", &L::teacherWeight),
                      fieldOrDefault("humanWeight", &L::humanWeight),
                      fieldOrDefault("takeoverGate", &L::takeoverGate),
                      fieldOrDefault("autoTrainEnabled", &L::autoTrainEnabled),
                      fieldOrDefault("autoTrainMinimumSamples", &L::autoTrainMinimumSamples),
                      fieldOrDefault("autoTrainEveryNSamples", &L::autoTrainEveryNSamples)};
}

Json toJson(const LocalVisionRuntimeConfig& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionRuntimeConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
