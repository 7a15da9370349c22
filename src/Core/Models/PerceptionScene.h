#pragma once

#include <QString>

namespace oryn {

/// One scene of a timeline, in timeline frames; the summary may be empty.
struct PerceptionScene {
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    QString summary;

    bool operator==(const PerceptionScene&) const = default;
};

} // namespace oryn
