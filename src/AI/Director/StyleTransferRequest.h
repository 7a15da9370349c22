#pragma once

#include "AI/Director/StyleDNASnapshot.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// Where an edit-like-this-video request stands.
enum class StyleTransferStatus { pending, fetchingStyle, analyzingDNA, buildingPlan, producing, completed, failed };

template <>
struct EnumTraits<StyleTransferStatus> {
    using S = StyleTransferStatus;
    static constexpr std::array<EnumCase<S>, 7> cases{{
        {S::pending, "pending"},
        {S::fetchingStyle, "fetching_style"},
        {S::analyzingDNA, "analyzing_dna"},
        {S::buildingPlan, "building_plan"},
        {S::producing, "producing"},
        {S::completed, "completed"},
        {S::failed, "failed"},
    }};
};

/// One request from the pasted reference address to the finished production plan.
/// Identified by `id`.
struct StyleTransferRequest {
    QString id;
    QString sourceURL;
    QString targetProjectID;
    QDateTime requestedAt;
    StyleTransferStatus status = StyleTransferStatus::pending;
    std::optional<StyleDNASnapshot> styleDNA;
    std::optional<QString> productionPlanID;
    std::optional<QDateTime> completedAt;
    std::optional<QString> error;

    bool operator==(const StyleTransferRequest&) const = default;
};

/// The four optional keys are left out when absent; dates are seconds since
/// 2001-01-01 UTC.
Json toJson(const StyleTransferRequest& request);
/// The first five keys are required; the optional ones may be missing.
JsonStatus fromJson(const Json& j, StyleTransferRequest& out);

} // namespace oryn
