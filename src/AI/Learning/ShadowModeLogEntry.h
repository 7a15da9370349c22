#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// The stages in which an in-house model is brought into service (apart from the
/// per-feature stages of the graduation contracts); stored by raw value.
enum class DeploymentStage { heuristicOnly, shadow, mix, graduated };

template <>
struct EnumTraits<DeploymentStage> {
    static constexpr std::array<EnumCase<DeploymentStage>, 4> cases{{
        {DeploymentStage::heuristicOnly, "heuristic_only"},
        {DeploymentStage::shadow, "shadow"},
        {DeploymentStage::mix, "mix"},
        {DeploymentStage::graduated, "graduated"},
    }};
};

/// One decision taken in shadow mode, the heuristics' and the model's side by
/// side: a record only. `timestamp` is ISO-8601 text in UTC; every key is required.
struct ShadowModeLogEntry {
    QString id;
    QString timestamp;
    QString intentType;
    QString heuristicDecision;
    QString modelDecision;
    bool agreed = false;
    double modelConfidence = 0;
    double heuristicConfidence = 0;
    double latencyMs = 0;

    bool operator==(const ShadowModeLogEntry&) const = default;

    static constexpr auto fields()
    {
        using R = ShadowModeLogEntry;
        return std::tuple{field("id", &R::id),
                          field("timestamp", &R::timestamp),
                          field("intentType", &R::intentType),
                          field("heuristicDecision", &R::heuristicDecision),
                          field("modelDecision", &R::modelDecision),
                          field("agreed", &R::agreed),
                          field("modelConfidence", &R::modelConfidence),
                          field("heuristicConfidence", &R::heuristicConfidence),
                          field("latencyMs", &R::latencyMs)};
    }
};

Json toJson(const ShadowModeLogEntry& entry);
JsonStatus fromJson(const Json& j, ShadowModeLogEntry& out);

} // namespace oryn
