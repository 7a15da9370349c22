#pragma once

#include "Platform/Foundation/Json.h"

namespace oryn {

/// Which snap targets the timeline's snapping uses; the defaults are those of a
/// new editor window. The master snapping switch is kept elsewhere.
struct SnapOptions {
    bool toClipEdges = true;
    bool toPlayhead = true;
    bool toMarkers = true;
    bool toBeatGrid = false;

    bool operator==(const SnapOptions&) const = default;
};

size_t qHash(const SnapOptions& options, size_t seed = 0);

Json toJson(const SnapOptions& options);
/// Every key is required.
JsonStatus fromJson(const Json& j, SnapOptions& out);

} // namespace oryn
