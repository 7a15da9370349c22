#pragma once

#include "AI/Director/ClipSnapshot.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <array>
#include <memory>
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
///
/// A change keeps no copy of either clip: it refers to them in the two clip lists
/// its diff compared, which all the diff's changes share and keep alive.
struct ClipChange {
    /// The clip lists of the older and the newer snapshot.
    struct Sides {
        QList<ClipSnapshot> older;
        QList<ClipSnapshot> newer;
    };

    QUuid id;
    ClipChangeType changeType = ClipChangeType::added;

    ClipChange() = default;
    /// The change of the clip at `older` in `sides->older` and at `newer` in
    /// `sides->newer`; -1 where a side has none. Indexes outside a list count as none.
    ClipChange(QUuid changeId, ClipChangeType type, std::shared_ptr<const Sides> sides, qsizetype older,
               qsizetype newer);
    /// The same for two clips of no diff.
    ClipChange(QUuid changeId, ClipChangeType type, std::optional<ClipSnapshot> from, std::optional<ClipSnapshot> to);

    /// The clip's id: that of the newer clip, or of the older one for a removed clip.
    QString clipID() const;
    /// The clip in the older snapshot; null for an added clip.
    const ClipSnapshot* fromState() const { return state(m_older, true); }
    /// The clip in the newer snapshot; null for a removed clip.
    const ClipSnapshot* toState() const { return state(m_newer, false); }

    /// The readable line: "New clip on layer 1 at frame 40", "Removed from layer 0
    /// (was at frame 12)", "Moved forward by 30 frames", "Duration shortened by 6
    /// frames", "Speed changed from 100.0% to 50.0%", "Moved from layer 1 to layer 2".
    /// Empty when a state the kind needs is absent.
    QString details() const;

    /// Equal ids and kinds, and equal clips on each side.
    bool operator==(const ClipChange& other) const;

private:
    const ClipSnapshot* state(qsizetype index, bool older) const;

    std::shared_ptr<const Sides> m_sides;
    qsizetype m_older = -1;
    qsizetype m_newer = -1;
};

} // namespace oryn
