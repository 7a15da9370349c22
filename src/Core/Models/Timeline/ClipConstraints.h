#pragma once

#include "Platform/Foundation/Json.h"

#include <optional>

namespace oryn {

/// A clip's editing constraints, enforced by the constraint solver. A clip
/// without this record behaves as if all three flags were false with no bounds.
struct ClipConstraints {
    bool locked = false;
    bool preserveSync = false;
    /// The clip's lock: the solver holds it at its previous timing.
    bool protectedRegion = false;
    std::optional<qint64> minDurationFrames;
    std::optional<qint64> maxDurationFrames;

    bool operator==(const ClipConstraints&) const = default;
};

size_t qHash(const ClipConstraints& constraints, size_t seed = 0);

Json toJson(const ClipConstraints& constraints);
/// Strict: the three flags are required; a bound of the wrong type fails the record.
JsonStatus fromJson(const Json& j, ClipConstraints& out);

} // namespace oryn
