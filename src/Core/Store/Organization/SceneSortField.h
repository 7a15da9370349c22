/*
 * Defines four scene orderings and, through EnumTraits, the fixed string paired with each.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How the scene organizer orders its list.
enum class SceneSortField { sceneNumber, duration, category, rating };

template <>
struct EnumTraits<SceneSortField> {
    // The size is spelled out: a fifth ordering needs a row here and a 5.
    static constexpr std::array<EnumCase<SceneSortField>, 4> cases{{
        {SceneSortField::sceneNumber, "sceneNumber"},
        {SceneSortField::duration, "duration"},
        {SceneSortField::category, "category"},
        {SceneSortField::rating, "rating"},
    }};
};

} // namespace oryn
