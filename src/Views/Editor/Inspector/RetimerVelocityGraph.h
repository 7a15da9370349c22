#pragma once

#include "Core/Models/Timeline/SpeedKeyframe.h"

#include <QList>
#include <QWidget>

namespace oryn {

/// A read-only picture of a clip's variable speed: each keyframe's velocity over
/// the clip's length on a log scale (32× at the top, normal speed in the middle,
/// holds near the foot), joined by lines over a tinted area, with a dot per
/// keyframe coloured by pace.
class RetimerVelocityGraph : public QWidget {
    Q_OBJECT
public:
    explicit RetimerVelocityGraph(QWidget* parent = nullptr);
    void setKeyframes(const QList<SpeedKeyframe>& keyframes, qint64 clipDuration);
    const QList<SpeedKeyframe>& keyframes() const { return m_keyframes; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<SpeedKeyframe> m_keyframes;
    qint64 m_clipDuration = 0;
};

} // namespace oryn
