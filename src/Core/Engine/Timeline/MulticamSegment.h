#pragma once

#include <QString>

namespace oryn {

/// One stretch of a multicam group between two cuts and the angle live in it.
/// Derived on every redraw, never stored.
struct MulticamSegment {
    qint64 start = 0;
    qint64 end = 0;
    QString angleID;

    bool operator==(const MulticamSegment&) const = default;
};

} // namespace oryn
