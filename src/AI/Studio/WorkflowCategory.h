#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The kind of work a workflow template does; stored by its label.
enum class WorkflowCategory { colorGrade, audioMix, pacing, hook, shorts, delivery, custom };

template <>
struct EnumTraits<WorkflowCategory> {
    static constexpr std::array<EnumCase<WorkflowCategory>, 7> cases{{
        {WorkflowCategory::colorGrade, "Color Grade"},
        {WorkflowCategory::audioMix, "Audio Mix"},
        {WorkflowCategory::pacing, "Pacing & Rhythm"},
        {WorkflowCategory::hook, "Hook Assembly"},
        {WorkflowCategory::shorts, "Short-Form Conversion"},
        {WorkflowCategory::delivery, "Delivery Export"},
        {WorkflowCategory::custom, "Custom"},
    }};
};

} // namespace oryn
