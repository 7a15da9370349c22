#pragma once

#include "AI/Director/ClipSnapshot.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QString>
#include <QUuid>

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

/// One change of one clip: the clip before and after, and a readable line made
/// from them when asked for (a diff of a long timeline holds tens of thousands of
/// changes, of which a reader shows a few).
struct ClipChange {
    QUuid id;
    QString clipID;
    ClipChangeType changeType = ClipChangeType::added;
    /// Absent for an added clip.
    std::optional<ClipSnapshot> fromState;
    /// Absent for a removed clip.
    std::optional<ClipSnapshot> toState;

    /// The readable line: "New clip on layer 1 at frame 40", "Removed from layer 0
    /// (was at frame 12)", "Moved forward by 30 frames", "Duration shortened by 6
    /// frames", "Speed changed from 100.0% to 50.0%", "Moved from layer 1 to layer 2".
    /// Empty when a state the kind needs is absent.
    QString details() const;

    bool operator==(const ClipChange&) const = default;
};

} // namespace oryn
