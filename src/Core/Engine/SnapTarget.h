#pragma once

#include <QHashFunctions>
#include <QString>

namespace oryn {

/// A snap point the timeline canvas shows while dragging. The engine itself does
/// not use it.
struct SnapTarget {
    qint64 frame = 0;
    QString label;

    bool operator==(const SnapTarget&) const = default;
};

inline size_t qHash(const SnapTarget& target, size_t seed = 0)
{
    return qHashMulti(seed, target.frame, target.label);
}

} // namespace oryn
