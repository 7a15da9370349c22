#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// Progress of one production stage; raw values are the case names.
enum class StageState { pending, running, complete, skipped, failed };

template <>
struct EnumTraits<StageState> {
    using S = StageState;
    static constexpr std::array<EnumCase<S>, 5> cases{{
        {S::pending, "pending"},
        {S::running, "running"},
        {S::complete, "complete"},
        {S::skipped, "skipped"},
        {S::failed, "failed"},
    }};
};

} // namespace oryn
