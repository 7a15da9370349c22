/*
 * Ties each kind of review change to the raw string that stands for it. The kind named remove has
 * the raw value "delete", because delete is a reserved word in C++ and cannot be an enumerator.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// What one change to the shared review comments does.
enum class ReviewChangeKind { create, reply, edit, resolve, reopen, remove };

template <>
struct EnumTraits<ReviewChangeKind> {
    static constexpr std::array<EnumCase<ReviewChangeKind>, 6> cases{{
        {ReviewChangeKind::create, "create"},
        {ReviewChangeKind::reply, "reply"},
        {ReviewChangeKind::edit, "edit"},
        {ReviewChangeKind::resolve, "resolve"},
        {ReviewChangeKind::reopen, "reopen"},
        {ReviewChangeKind::remove, "delete"},
    }};
};

} // namespace oryn
