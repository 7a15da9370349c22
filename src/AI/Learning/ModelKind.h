#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The kinds of in-house model; stored by raw value.
enum class ModelKind { localLLM, perceptionEncoder, audioAnalyzer, motionAnalyzer };

template <>
struct EnumTraits<ModelKind> {
    static constexpr std::array<EnumCase<ModelKind>, 4> cases{{
        {ModelKind::localLLM, "localLLM"},
        {ModelKind::perceptionEncoder, "perceptionEncoder"},
        {ModelKind::audioAnalyzer, "audioAnalyzer"},
        {ModelKind::motionAnalyzer, "motionAnalyzer"},
    }};
};

} // namespace oryn
