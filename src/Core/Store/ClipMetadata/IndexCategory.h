/*
 * Names the index panel's tabs and ties each to a fixed text.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The tabs of the index panel.
enum class IndexCategory { clips, tags, roles, markers, captions, audio };

template <>
struct EnumTraits<IndexCategory> {
    // One entry per enumerator: a new tab needs its line here and a larger array size.
    static constexpr std::array<EnumCase<IndexCategory>, 6> cases{{
        {IndexCategory::clips, "clips"},
        {IndexCategory::tags, "tags"},
        {IndexCategory::roles, "roles"},
        {IndexCategory::markers, "markers"},
        {IndexCategory::captions, "captions"},
        {IndexCategory::audio, "audio"},
    }};
};

} // namespace oryn
