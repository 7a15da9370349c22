/*
 * Keeps two timed opacity runs, one for the key being shown and one for the key being replaced,
 * and samples them at the time the caller passes. update() starts a fade only when the visibility
 * or the key changes, and the const queries read the same two runs.
 */
#include "Media/Viewer/ViewerLayerFade.h"

#include "Core/Style/KitAnimation.h"

namespace oryn {

ViewerLayerFade::ViewerLayerFade(double seconds)
    : m_seconds(seconds)
{
}

void ViewerLayerFade::reset(bool shown, const QString& key)
{
    m_shown = shown;
    m_current = {key, KitMotion::atRest(shown ? 1 : 0), 0};
    m_leaving = {};
}

// Starts from the opacity reached at `now`, so a fade reversed at 0.4 turns back from 0.4 without
// a jump.
void ViewerLayerFade::retarget(Run& run, double to, double now)
{
    const double from = run.valueAt(now);
    run.motion = KitMotion(from, to, 0, KitAnimation::easeInOut(m_seconds));
    run.start = now;
}

void ViewerLayerFade::update(bool shown, const QString& key, double now)
{
    if (!shown) {
        // The key stays: the view keeps drawing what is leaving.
        if (m_shown)
            retarget(m_current, 0, now);
        m_shown = false;
        return;
    }
    if (key != m_current.key) {
        // A key that is already invisible has nothing to fade out; otherwise it takes the single
        // leaving slot, replacing a key still fading there.
        if (m_current.valueAt(now) > 0) {
            m_leaving = m_current;
            retarget(m_leaving, 0, now);
        }
        m_current = {key, KitMotion::atRest(0), now};
        retarget(m_current, 1, now);
    } else if (!m_shown) {
        retarget(m_current, 1, now);
    }
    m_shown = true;
}

QList<ViewerLayerFade::Layer> ViewerLayerFade::layersAt(double now) const
{
    QList<Layer> layers;
    for (const Run* run : {&m_leaving, &m_current}) {
        const double opacity = std::clamp(run->valueAt(now), 0.0, 1.0);
        if (opacity > 0)
            layers.append({run->key, opacity});
    }
    return layers;
}

double ViewerLayerFade::opacityAt(double now) const
{
    return std::clamp(m_current.valueAt(now), 0.0, 1.0);
}

bool ViewerLayerFade::isSettled(double now) const
{
    return m_current.settled(now) && m_leaving.settled(now);
}

} // namespace oryn
