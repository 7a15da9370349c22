#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// How much care an approval asks for; derived from its kind, never stored.
enum class ApprovalSeverity { routine, notable, high };

template <>
struct EnumTraits<ApprovalSeverity> {
    static constexpr std::array<EnumCase<ApprovalSeverity>, 3> cases{{
        {ApprovalSeverity::routine, "routine"},
        {ApprovalSeverity::notable, "notable"},
        {ApprovalSeverity::high, "high"},
    }};
};

/// What a sensitive action waiting for sign-off would do; stored by its raw value.
enum class ApprovalKind {
    publish,
    brandMemoryUpdate,
    learningNoteSave,
    xmlHandoffExport,
    restore,
    modelUpdate,
    premiumCloudCall,
    socialAccountChange,
    pricingIdentityChange,
};

template <>
struct EnumTraits<ApprovalKind> {
    using K = ApprovalKind;
    static constexpr std::array<EnumCase<K>, 9> cases{{
        {K::publish, "publish"},
        {K::brandMemoryUpdate, "brandMemoryUpdate"},
        {K::learningNoteSave, "learningNoteSave"},
        {K::xmlHandoffExport, "xmlHandoffExport"},
        {K::restore, "restore"},
        {K::modelUpdate, "modelUpdate"},
        {K::premiumCloudCall, "premiumCloudCall"},
        {K::socialAccountChange, "socialAccountChange"},
        {K::pricingIdentityChange, "pricingIdentityChange"},
    }};
};

namespace ApprovalKinds {

QString displayLabel(ApprovalKind kind);
/// The symbol name of the kind's icon.
QString icon(ApprovalKind kind);
ApprovalSeverity severity(ApprovalKind kind);

} // namespace ApprovalKinds

} // namespace oryn
