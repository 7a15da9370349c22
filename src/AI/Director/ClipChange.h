#pragma once

#include "AI/Director/ClipSnapshot.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>
#include <optional>

namespace oryn {

/// What happened to a clip between two snapshots; the raw value is the text shown.
enum class ClipChangeType { added, removed, moved, trimmed, retimed, relayered };

template <>
struct EnumTraits<ClipChangeType> {
    using C = ClipChangeType;
    static constexpr std::array<EnumCase<C>, 6> cases{{
        {C::added, "Added"},
        {C::removed, "Removed"},
        {C::moved, "Moved"},
        {C::trimmed, "Trimmed"},
        {C::retimed, "Retimed"},
        {C::relayered, "Relayered"},
    }};
};

/// One change of one clip, with a readable line and the clip before and after.
struct ClipChange {
    QString id;
    QString clipID;
    ClipChangeType changeType = ClipChangeType::added;
    QString details;
    /// Absent for an added clip.
    std::optional<ClipSnapshot> fromState;
    /// Absent for a removed clip.
    std::optional<ClipSnapshot> toState;
    bool operator==(const ClipChange&) const = default;
};

} // namespace oryn
