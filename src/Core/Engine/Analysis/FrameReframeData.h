#pragma once

#include <QtGlobal>

namespace oryn {

/// Where the subject is in one sampled frame: its centre (0…1, origin top left) and
/// the zoom that makes it about 40 % of the frame high (at most 2). `frame` is a
/// timeline frame.
struct FrameReframeData {
    qint64 frame = 0;
    double normalizedX = 0.5;
    double normalizedY = 0.5;
    double scale = 1.0;

    bool operator==(const FrameReframeData&) const = default;
};

} // namespace oryn
