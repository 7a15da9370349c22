#pragma once

#include <QHashFunctions>
#include <QString>

namespace oryn {

/// The timeline that was being edited when a compound clip was entered: where
/// leaving that compound level returns to.
struct CompoundCrumb {
    QString timelineId;
    /// The timeline's name at the moment it was left.
    QString displayName;

    bool operator==(const CompoundCrumb&) const = default;
};

inline size_t qHash(const CompoundCrumb& crumb, size_t seed = 0)
{
    return qHashMulti(seed, crumb.timelineId, crumb.displayName);
}

} // namespace oryn
