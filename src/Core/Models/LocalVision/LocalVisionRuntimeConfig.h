#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// Which provider leads the draft.
enum class LocalVisionRuntimeMode {
    shadow,
    teacherPrimary,
    inHousePrimary,
};

template <>
struct EnumTraits<LocalVisionRuntimeMode> {
    static constexpr std::array<EnumCase<LocalVisionRuntimeMode>, 3> cases{{
        {LocalVisionRuntimeMode::shadow, "shadow"},
        {LocalVisionRuntimeMode::teacherPrimary, "teacher_primary"},
        {LocalVisionRuntimeMode::inHousePrimary, "in_house_primary"},
    }};
};

/// How far the teacher's outputs reach: ranking, trims or a full draft.
enum class LocalVisionMilestone {
    m1Ranking,
    m2Trims,
    m3FullDraft,
};

template <>
struct EnumTraits<LocalVisionMilestone> {
    static constexpr std::array<EnumCase<LocalVisionMilestone>, 3> cases{{
        {LocalVisionMilestone::m1Ranking, "m1_ranking"},
        {LocalVisionMilestone::m2Trims, "m2_trims"},
        {LocalVisionMilestone::m3FullDraft, "m3_full_draft"},
    }};
};

/// When the in-house engine may take the lead; all four keys are required when read.
struct LocalVisionTakeoverGate {
    qint64 minimumLabeledSessions = 50;
    double topKAgreementThreshold = 0.9;
    double editDeltaRatioThreshold = 1.0;
    qint64 stabilityWindow = 3;
    bool operator==(const LocalVisionTakeoverGate&) const = default;
};

/// The per-project runtime configuration, "vision_runtime.json". A missing or null
/// key takes its default; a present value of the wrong type discards the file.
struct LocalVisionRuntimeConfig {
    QString schemaVersion = QStringLiteral("vision-runtime-v1");
    LocalVisionRuntimeMode runtimeMode = LocalVisionRuntimeMode::shadow;
    LocalVisionMilestone activeMilestone = LocalVisionMilestone::m1Ranking;
    QString teacherModelID = QStringLiteral("oss_vision_teacher");
    QString teacherModelVersion = QStringLiteral("v1");
    QString teacherModelPath;
    bool enforceAppleSiliconOnly = true;
    double teacherWeight = 0.35;
    double humanWeight = 0.65;
    LocalVisionTakeoverGate takeoverGate;
    bool autoTrainEnabled = true;
    qint64 autoTrainMinimumSamples = 50;
    qint64 autoTrainEveryNSamples = 5;
    bool operator==(const LocalVisionRuntimeConfig&) const = default;
};

Json toJson(const LocalVisionTakeoverGate& value);
JsonStatus fromJson(const Json& j, LocalVisionTakeoverGate& out);
Json toJson(const LocalVisionRuntimeConfig& value);
JsonStatus fromJson(const Json& j, LocalVisionRuntimeConfig& out);

} // namespace oryn
