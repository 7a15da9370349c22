#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How an AI object removal fills the hole it leaves. Stored by the case name.
enum class ObjectFillMethod { inpaint, clone, blur };

template <>
struct EnumTraits<ObjectFillMethod> {
    static constexpr std::array<EnumCase<ObjectFillMethod>, 3> cases{{
        {ObjectFillMethod::inpaint, "inpaint"},
        {ObjectFillMethod::clone, "clone"},
        {ObjectFillMethod::blur, "blur"},
    }};
};

} // namespace oryn
