#pragma once

namespace oryn {

/// A pan and zoom over a clip: zoom in percent (about the picture's centre), pan in
/// percent of the frame (x right, y up), from the start framing on the clip's first
/// frame to the end framing on its last, linearly.
struct KenBurns {
    double startScale = 100;
    double endScale = 100;
    double startX = 0;
    double startY = 0;
    double endX = 0;
    double endY = 0;
    bool operator==(const KenBurns&) const = default;
};

} // namespace oryn
