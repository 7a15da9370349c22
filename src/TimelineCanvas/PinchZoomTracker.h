#pragma once

namespace oryn {

/// Turns the cumulative magnification of one pinch into relative zoom steps:
/// each change yields the ratio to the previous change, so the steps of one
/// pinch multiply to its final magnification. A pinch reporting 1.1 then 1.21
/// yields 1.1 twice. No limit is applied; the editor clamps the zoom.
class PinchZoomTracker {
public:
    /// The ratio for a new cumulative magnification; a non-positive or non-finite
    /// value yields 1 (no step) and leaves the tracker as it was.
    double change(double magnification);
    /// The pinch ended: the next one starts from 1 again.
    void end() { m_lastScale = 1.0; }
    double lastScale() const { return m_lastScale; }

private:
    double m_lastScale = 1.0;
};

} // namespace oryn
