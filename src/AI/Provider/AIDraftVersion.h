#pragma once

#include "Core/Models/AI/AIEditPlan.h"
#include "Core/Models/AI/ORYNAIProviderKind.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

namespace oryn {

/// Where a draft stands in review; a new draft is proposed.
enum class AIDraftVersionState { proposed, comparing, applied, rejected };

template <>
struct EnumTraits<AIDraftVersionState> {
    static constexpr std::array<EnumCase<AIDraftVersionState>, 4> cases{{
        {AIDraftVersionState::proposed, "proposed"},
        {AIDraftVersionState::comparing, "comparing"},
        {AIDraftVersionState::applied, "applied"},
        {AIDraftVersionState::rejected, "rejected"},
    }};
};

/// Six measures, nominally 0 to 1 (higher is better), and what blocks the draft.
/// Every JSON member is required.
struct AIQualityScore {
    double overall = 0;
    double pacing = 0;
    double continuity = 0;
    double captionReadiness = 0;
    double audioReadiness = 0;
    double colorReadiness = 0;
    QList<QString> blockers;

    /// All measures 0 and the one blocker saying the draft was not evaluated.
    static AIQualityScore unevaluated();

    bool operator==(const AIQualityScore&) const = default;
};

/// A proposed version of a timeline: a plan with where it came from, when, its
/// score and its review state. Every JSON member is required.
struct AIDraftVersion {
    QString id;
    QString projectID;
    QString sourceTimelineID;
    QString title;
    QString summary;
    AIEditPlan plan;
    /// UTC, whole seconds: "2026-05-20T00:00:00Z".
    QString createdAtISO8601;
    ORYNAIProviderKind provider = ORYNAIProviderKind::inHouseLocal;
    AIQualityScore qualityScore;
    AIDraftVersionState state = AIDraftVersionState::proposed;

    bool operator==(const AIDraftVersion&) const = default;
};

size_t qHash(const AIQualityScore& value, size_t seed = 0);
size_t qHash(const AIDraftVersion& value, size_t seed = 0);

Json toJson(const AIQualityScore& value);
Json toJson(const AIDraftVersion& value);
JsonStatus fromJson(const Json& j, AIQualityScore& out);
JsonStatus fromJson(const Json& j, AIDraftVersion& out);

} // namespace oryn
