/*
 * Edits a curve of speed points and answers what speed it has at a position and what area lies
 * under it. Points stay in the order they were added; both calculations work on a sorted copy, so
 * no edit has to keep the list in order. The constant speed is separate from the curve and serves
 * the average only when there are too few points.
 */
#include "Core/Store/Motion/SpeedRampStore.h"

#include <algorithm>
#include <cmath>

namespace oryn {

SpeedRampStore::SpeedRampStore(QObject* parent)
    : QObject(parent)
    , m_keyframes(keyframesOf(SpeedPreset::normal))
{
}

void SpeedRampStore::setMode(RetimeMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

void SpeedRampStore::setConstantSpeed(double speed)
{
    if (!std::isfinite(speed) || speed == m_constantSpeed)
        return;
    m_constantSpeed = speed;
    Q_EMIT changed();
}

void SpeedRampStore::setPreservePitch(bool on)
{
    if (on == m_preservePitch)
        return;
    m_preservePitch = on;
    Q_EMIT changed();
}

void SpeedRampStore::setFrameBlending(bool on)
{
    if (on == m_frameBlending)
        return;
    m_frameBlending = on;
    Q_EMIT changed();
}

void SpeedRampStore::setOpticalFlow(bool on)
{
    if (on == m_opticalFlow)
        return;
    m_opticalFlow = on;
    Q_EMIT changed();
}

void SpeedRampStore::setPointSpeed(const QString& id, double speed)
{
    if (!std::isfinite(speed))
        return;
    // Clamped before the comparison, so asking for 12 on a point already at 8 emits nothing. The
    // finite test comes first because a clamp lets NaN through.
    speed = std::clamp(speed, 0.05, 8.0);
    for (SpeedRampPoint& p : m_keyframes) {
        if (p.id == id && p.speedFactor != speed) {
            p.speedFactor = speed;
            Q_EMIT changed();
            return;
        }
    }
}

void SpeedRampStore::applyPreset(SpeedPreset preset)
{
    m_keyframes = keyframesOf(preset);
    m_mode = modeOf(preset);
    Q_EMIT changed();
}

void SpeedRampStore::addKeyframe(double t)
{
    if (!std::isfinite(t))
        return;
    SpeedRampPoint p;
    // Read before the point joins the list, so the new point cannot influence its own speed. With
    // a curve ending at 1.0, `t` = 1 takes the end speed and is placed at 0.99.
    p.speedFactor = interpolatedSpeed(t);
    p.normalizedTime = std::max(std::min(t, 0.99), 0.01);
    m_keyframes.append(p);
    Q_EMIT changed();
}

void SpeedRampStore::removeKeyframe(const QString& id)
{
    // Two points are the least that still make a curve, so removal needs at least three.
    if (m_keyframes.size() < 3)
        return;
    if (m_keyframes.removeIf([&](const SpeedRampPoint& p) { return p.id == id; }) > 0)
        Q_EMIT changed();
}

QList<SpeedRampPoint> SpeedRampStore::sorted() const
{
    QList<SpeedRampPoint> points = m_keyframes;
    // Stability keeps points at one position in stored order, which `interpolatedSpeed` relies on
    // to prefer the later one.
    std::stable_sort(points.begin(), points.end(), [](const SpeedRampPoint& a, const SpeedRampPoint& b) {
        return a.normalizedTime < b.normalizedTime;
    });
    return points;
}

double SpeedRampStore::interpolatedSpeed(double t) const
{
    const QList<SpeedRampPoint> points = sorted();
    const SpeedRampPoint* lower = nullptr;
    // Searching from the back finds the last point at or before `t`; the forward search below
    // finds the first at or after it. Both pointers refer into the local copy.
    for (auto it = points.crbegin(); it != points.crend(); ++it) {
        if (it->normalizedTime <= t) {
            lower = &*it;
            break;
        }
    }
    const SpeedRampPoint* upper = nullptr;
    for (const SpeedRampPoint& p : points) {
        if (p.normalizedTime >= t) {
            upper = &p;
            break;
        }
    }
    if (!lower || !upper)
        return 1.0;
    // Covers `t` exactly on a point or on several sharing a position, and avoids dividing by zero
    // below. Otherwise, between (0, 1) and (0.5, 3), `t` = 0.25 gives 1 + 2 × 0.25 / 0.5 = 2.
    if (lower == upper || lower->normalizedTime == upper->normalizedTime)
        return lower->speedFactor;
    return lower->speedFactor
        + (upper->speedFactor - lower->speedFactor) * (t - lower->normalizedTime)
        / (upper->normalizedTime - lower->normalizedTime);
}

double SpeedRampStore::averageSpeed() const
{
    if (m_keyframes.size() < 2)
        return m_constantSpeed;
    // Adds one trapezoid per pair of neighbours: (0, 1), (0.5, 3), (1, 1) gives 1 + 1 = 2.
    const QList<SpeedRampPoint> points = sorted();
    double sum = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        sum += (points[i].normalizedTime - points[i - 1].normalizedTime)
            * (points[i - 1].speedFactor + points[i].speedFactor) * 0.5;
    return sum;
}

} // namespace oryn
