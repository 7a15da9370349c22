#pragma once

#include <QtGlobal>

namespace oryn {

/// One detected shot of a timeline, in timeline frames.
struct PerceptionShot {
    qint64 startFrame = 0;

    bool operator==(const PerceptionShot&) const = default;
};

} // namespace oryn
