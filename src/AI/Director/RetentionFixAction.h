#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The repair the retention optimizer proposes for a drop-off risk; the raw value is
/// the name shown. `addCut` and `boostAudio` are offered by no risk kind yet.
enum class RetentionFixAction {
    addCut,
    insertBRoll,
    addAmbient,
    insertCutaway,
    addTransition,
    tightenPacing,
    addMotionGraphic,
    boostAudio
};

template <>
struct EnumTraits<RetentionFixAction> {
    using A = RetentionFixAction;
    static constexpr std::array<EnumCase<A>, 8> cases{{
        {A::addCut, "Add Cut"},
        {A::insertBRoll, "Insert B-Roll"},
        {A::addAmbient, "Add Ambient Audio"},
        {A::insertCutaway, "Insert Cutaway"},
        {A::addTransition, "Add Transition"},
        {A::tightenPacing, "Tighten Pacing"},
        {A::addMotionGraphic, "Add Motion Graphic"},
        {A::boostAudio, "Boost Audio"},
    }};
};

} // namespace oryn
