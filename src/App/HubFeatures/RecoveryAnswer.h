#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QtGlobal>

#include <algorithm>
#include <tuple>

namespace oryn {

/// The user's answer to a recovery offer, kept in the recovery folder beside the
/// copies it answered ("answered.json"): a copy written at or before the moment it
/// names is never offered again, so a Discard (or a deliberate "Discard Changes")
/// holds across launches, crashes included. Copies written later are new work and
/// are offered as ever.
struct RecoveryAnswer {
    /// Snapshot files modified at or before this moment are answered (ms since the
    /// epoch; 0 answers none).
    qint64 snapshotsUpTo = 0;
    /// The mixers' recovery copy is answered while it is not newer than this.
    qint64 mixersUpTo = 0;

    bool operator==(const RecoveryAnswer&) const = default;
    bool isEmpty() const { return snapshotsUpTo == 0 && mixersUpTo == 0; }
    /// Both answers: the later moment of each.
    RecoveryAnswer merged(const RecoveryAnswer& other) const
    {
        return {std::max(snapshotsUpTo, other.snapshotsUpTo), std::max(mixersUpTo, other.mixersUpTo)};
    }

    static constexpr auto fields()
    {
        using R = RecoveryAnswer;
        return std::tuple{field("snapshotsUpTo", &R::snapshotsUpTo), field("mixersUpTo", &R::mixersUpTo)};
    }
};

Json toJson(const RecoveryAnswer& answer);
JsonStatus fromJson(const Json& j, RecoveryAnswer& out);

} // namespace oryn
