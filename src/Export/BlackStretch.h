#pragma once

#include <QtGlobal>

namespace oryn {

/// A run of black pictures in a programme: timeline frames [startFrame, endFrame).
struct BlackStretch {
    qint64 startFrame = 0;
    qint64 endFrame = 0;

    qint64 frames() const { return endFrame - startFrame; }
    bool operator==(const BlackStretch&) const = default;
};

} // namespace oryn
