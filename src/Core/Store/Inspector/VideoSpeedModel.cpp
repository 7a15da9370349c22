#include "Core/Store/Inspector/VideoSpeedModel.h"

#include "Core/Store/Inspector/SpeedKeyframePlacement.h"

#include <algorithm>
#include <cmath>

namespace oryn {

VideoSpeedModel::VideoSpeedModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks, QObject* parent)
    : QObject(parent)
    , m_clip(std::move(clip))
    , m_callbacks(std::move(callbacks))
{
    seed();
}

void VideoSpeedModel::seed()
{
    const ClipDetails* d = m_clip ? &m_clip->details() : nullptr;
    const double speed = d && d->speed && std::isfinite(*d->speed) ? *d->speed : 1.0;
    m_rate = speed * 100;
    m_reversed = d && d->reversed.value_or(false);
    if (d && !d->speedKeyframes.isEmpty()) {
        m_variable = true;
        m_keyframes = d->speedKeyframes;
    }
    if (d && d->retimerQuality)
        m_quality = *d->retimerQuality;
}

qint64 VideoSpeedModel::clipDuration() const
{
    return m_clip ? m_clip->durationFrames : 100;
}

void VideoSpeedModel::sendSpeed(const QString& mergeKey)
{
    if (m_callbacks.onSpeedChange)
        m_callbacks.onSpeedChange(m_rate / 100, m_reversed, mergeKey);
}

void VideoSpeedModel::commitRetimer(const QString& mergeKey)
{
    if (m_callbacks.onSpeedKeyframesChange)
        m_callbacks.onSpeedKeyframesChange(m_variable ? m_keyframes : QList<SpeedKeyframe>{}, m_quality, mergeKey);
}

void VideoSpeedModel::setSpeedRate(double percent)
{
    if (!std::isfinite(percent))
        return;
    percent = std::clamp(percent, kMinimumRate, kMaximumRate);
    if (percent == m_rate)
        return;
    m_rate = percent;
    Q_EMIT changed();
    sendSpeed(QStringLiteral("speed.rate"));
}

void VideoSpeedModel::setReversed(bool on)
{
    if (on == m_reversed)
        return;
    m_reversed = on;
    Q_EMIT changed();
    sendSpeed({});
}

void VideoSpeedModel::setVariableSpeedEnabled(bool on)
{
    if (on == m_variable)
        return;
    m_variable = on;
    if (on && m_keyframes.isEmpty()) {
        m_keyframes = {SpeedKeyframe{newUuidString(), 0, 1.0, true},
                       SpeedKeyframe{newUuidString(), std::max<qint64>(clipDuration() - 1, 1), 1.0, true}};
    }
    Q_EMIT changed();
    commitRetimer({});
}

void VideoSpeedModel::setRetimerQuality(RetimerQuality quality)
{
    if (quality != m_quality) {
        m_quality = quality;
        Q_EMIT changed();
    }
    commitRetimer({});
}

void VideoSpeedModel::setSegmentVelocity(qsizetype index, double velocity)
{
    if (index < 0 || index >= m_keyframes.size() || !std::isfinite(velocity))
        return;
    velocity = std::clamp(velocity, kMinimumVelocity, kMaximumVelocity);
    if (velocity == m_keyframes[index].velocity)
        return;
    m_keyframes[index].velocity = velocity;
    Q_EMIT changed();
    commitRetimer(QStringLiteral("speed.segment/") + m_keyframes[index].id);
}

void VideoSpeedModel::toggleSegmentEase(qsizetype index)
{
    if (index < 0 || index >= m_keyframes.size())
        return;
    m_keyframes[index].ease = !m_keyframes[index].ease;
    Q_EMIT changed();
    commitRetimer({});
}

bool VideoSpeedModel::canRemoveSegment(qsizetype index) const
{
    return index >= 1 && index < m_keyframes.size() - 1;
}

void VideoSpeedModel::removeSegment(qsizetype index)
{
    if (!canRemoveSegment(index))
        return;
    m_keyframes.removeAt(index);
    Q_EMIT changed();
    commitRetimer({});
}

bool VideoSpeedModel::addSegment(double velocity)
{
    const auto placed = SpeedKeyframePlacement::withSpeedKeyframe(
        m_keyframes, m_clip ? std::optional(m_clip->durationFrames) : std::nullopt, velocity);
    if (!placed) {
        m_status = QStringLiteral("No free frame is left in this clip for another speed segment.");
        Q_EMIT changed();
        return false;
    }
    m_status.clear();
    m_keyframes = *placed;
    Q_EMIT changed();
    commitRetimer({});
    return true;
}

void VideoSpeedModel::clipChanged(const std::optional<Clip>& clip)
{
    if (!clip || !m_clip || clip->id != m_clip->id || *clip == *m_clip)
        return;
    const ClipDetails& before = m_clip->details();
    const ClipDetails& after = clip->details();
    const bool speedMoved = before.speed != after.speed || before.reversed != after.reversed
        || before.speedKeyframes != after.speedKeyframes || before.retimerQuality != after.retimerQuality;
    m_clip = clip;
    if (!speedMoved)
        return;
    // Changed in the document: show what the clip holds now. An empty ramp means off,
    // but the segments stay for switching it on again.
    const QList<SpeedKeyframe> kept = m_keyframes;
    m_variable = false;
    seed();
    if (!m_variable)
        m_keyframes = kept;
    Q_EMIT changed();
}

} // namespace oryn
