#pragma once

#include <QString>

namespace oryn {

/// One marker as the index panel lists it, all as display text.
struct IndexMarker {
    QString id;
    QString label;
    QString kind;
    QString timecode;
    QString note;

    bool operator==(const IndexMarker&) const = default;
};

} // namespace oryn
