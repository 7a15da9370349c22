#pragma once

#include "Media/Viewer/ViewerOSCGeometry.h"
#include "Media/Viewer/ViewerOptions.h"

#include <optional>

namespace oryn {

/// One pointer gesture on the on-screen controls of the current mode.
///
/// A press picks the owner (a transform handle, the box, the ring, a crop edge
/// or a corner) and keeps a snapshot of the transform as given then. Every move
/// past the mode's minimum distance (2 points for transform, 1 for crop and
/// distort) computes a new transform from the snapshot and the whole movement
/// since the press — never from the previous move — so rounding never builds
/// up. A release ends the gesture and yields nothing. A press that grabs
/// nothing leaves the session idle.
class ViewerOSCSession {
public:
    struct Inputs {
        ViewerOSCMode mode = ViewerOSCMode::none;
        QSizeF canvas;
        double projectWidth = 1920;
        double projectHeight = 1080;
    };

    /// Starts a gesture at `p` on `current`; false when nothing is under the pointer.
    bool press(const Inputs& inputs, const Transform& current, QPointF p);
    /// The new transform for the pointer at `p`, or none (idle, or not yet moved far enough).
    std::optional<Transform> move(QPointF p);
    void release();

    bool isActive() const { return m_snapshot.has_value(); }
    osc::DragRole transformRole() const { return m_role; }
    osc::CropSide cropSide() const { return m_side; }
    std::optional<osc::CornerID> corner() const { return m_corner; }

private:
    Inputs m_inputs;
    QRectF m_frame;
    std::optional<Transform> m_snapshot;
    QPointF m_start;
    bool m_moving = false;
    osc::DragRole m_role = osc::DragRole::none;
    osc::CropSide m_side = osc::CropSide::none;
    std::optional<osc::CornerID> m_corner;
};

} // namespace oryn
