/*
 * Ties a press to one control and turns later pointer positions into transforms through the osc
 * functions. press() fixes the inputs, frame, grabbed part, snapshot and start point; move() works
 * from those, and release() drops the snapshot, whose presence marks the session active.
 */
#include "Media/Viewer/ViewerOSCSession.h"

#include <cmath>

namespace oryn {

bool ViewerOSCSession::press(const Inputs& inputs, const Transform& current, QPointF p)
{
    // Clears the last gesture first, so an early return of false below leaves the session idle.
    release();
    m_inputs = inputs;
    m_frame = osc::frameRect(inputs.canvas, inputs.projectWidth, inputs.projectHeight);
    if (m_frame.isEmpty())
        return false;
    switch (inputs.mode) {
    case ViewerOSCMode::none: return false;
    case ViewerOSCMode::transform:
        m_role = osc::transformHitTest(
            osc::TransformBox::of(m_frame, current, inputs.projectWidth, inputs.projectHeight), p);
        if (m_role == osc::DragRole::none)
            return false;
        break;
    case ViewerOSCMode::crop:
        m_side = osc::cropHitTest(osc::cropRect(m_frame, current), p);
        if (m_side == osc::CropSide::none)
            return false;
        break;
    case ViewerOSCMode::distort:
        m_corner = osc::distortHitTest(m_frame, inputs.canvas, current, p);
        if (!m_corner)
            return false;
        break;
    }
    // Set only once something was grabbed; move() relies on this when it dereferences m_corner in
    // distort mode.
    m_snapshot = current;
    m_start = p;
    return true;
}

std::optional<Transform> ViewerOSCSession::move(QPointF p)
{
    if (!m_snapshot)
        return std::nullopt;
    const QPointF delta = p - m_start;
    const double minimum = m_inputs.mode == ViewerOSCMode::transform ? 2.0 : 1.0;
    // The minimum counts only until it is first passed. After that, a pointer back near the start
    // still yields a transform, so a drag can return to where it began.
    if (!m_moving && std::hypot(delta.x(), delta.y()) < minimum)
        return std::nullopt;
    m_moving = true;
    switch (m_inputs.mode) {
    case ViewerOSCMode::transform:
        return osc::transformDrag(*m_snapshot, m_role, m_start, p, m_frame, m_inputs.projectWidth,
                                  m_inputs.projectHeight);
    case ViewerOSCMode::crop: return osc::cropDrag(*m_snapshot, m_side, delta, m_frame);
    case ViewerOSCMode::distort: return osc::distortDrag(*m_snapshot, *m_corner, delta);
    case ViewerOSCMode::none: break;
    }
    return std::nullopt;
}

void ViewerOSCSession::release()
{
    m_snapshot.reset();
    m_moving = false;
    m_role = osc::DragRole::none;
    m_side = osc::CropSide::none;
    m_corner.reset();
}

} // namespace oryn
