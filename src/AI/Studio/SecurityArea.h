/*
 * Names the areas a security check can belong to and ties each to its label through EnumTraits.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The part of the system a security check looks at.
enum class SecurityArea { aiModels, approvalGate, localStorage, backupIntegrity, dataLeakage, learningPipeline };

template <>
struct EnumTraits<SecurityArea> {
    // The size is written out: a seventh enumerator needs its own row here and the 6 raised.
    static constexpr std::array<EnumCase<SecurityArea>, 6> cases{{
        {SecurityArea::aiModels, "AI Models"},
        {SecurityArea::approvalGate, "Approval Gate"},
        {SecurityArea::localStorage, "Local Storage"},
        {SecurityArea::backupIntegrity, "Backup Integrity"},
        {SecurityArea::dataLeakage, "Data Leakage"},
        {SecurityArea::learningPipeline, "Learning Pipeline"},
    }};
};

} // namespace oryn
