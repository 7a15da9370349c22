/*
 * Declares the ids, colours, radii and lookup of the interface's design systems. An id leads to a
 * definition through `ORYNDesignSystems::system`, and the EnumTraits specialisation pairs the same
 * ids with text names. The structs are plain values with memberwise equality.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <array>

namespace oryn {

// A new id also needs an entry in the EnumTraits cases below, whose array size is fixed at 4, and
// one in `ORYNDesignSystems::all`.
enum class ORYNDesignSystemId { one, cinema, mineral, daylight };

template <>
struct EnumTraits<ORYNDesignSystemId> {
    // These strings are separate from the display names: `one` is "one" here but its definition is
    // called "VAV".
    static constexpr std::array<EnumCase<ORYNDesignSystemId>, 4> cases{{{ORYNDesignSystemId::one, "one"},
                                                                        {ORYNDesignSystemId::cinema, "cinema"},
                                                                        {ORYNDesignSystemId::mineral, "mineral"},
                                                                        {ORYNDesignSystemId::daylight, "daylight"}}};
};

inline size_t qHash(ORYNDesignSystemId id, size_t seed = 0)
{
    // The `::` is required: inside this namespace the overload being defined hides Qt's global
    // ones, and an int does not convert to the enum class.
    return ::qHash(static_cast<int>(id), seed);
}

/// The 17 colours of a design system. Only the settings view reads them; every other
/// view draws with the fixed ZODColor palette.
struct ORYNDesignSystemPalette {
    QColor bgDeep, bgPanel, bgLift, bgHi, border, borderSoft, textPrimary, textSecond, textTertiary, accent, aiPurple,
        aiMag, green, red, orange, teal, yellow;
    bool operator==(const ORYNDesignSystemPalette&) const = default;
};

struct ORYNDesignSystemDef {
    ORYNDesignSystemId id = ORYNDesignSystemId::one;
    QString name;
    QString description;
    ORYNDesignSystemPalette palette;
    // The default radii equal those of `one`, matching the default id.
    double radiusSm = 4;
    double radiusMd = 6;
    double radiusLg = 10;
    bool operator==(const ORYNDesignSystemDef&) const = default;
};

struct ORYNDesignSystems {
    static const ORYNDesignSystemDef& one();
    static const ORYNDesignSystemDef& cinema();
    static const ORYNDesignSystemDef& mineral();
    static const ORYNDesignSystemDef& daylight();
    static const QHash<ORYNDesignSystemId, ORYNDesignSystemDef>& all();
    /// The definition for `id`; "VAV" (`one`) when none is registered.
    static const ORYNDesignSystemDef& system(ORYNDesignSystemId id);
};

} // namespace oryn
