#pragma once

#include "Core/Models/Animation/RetimeMode.h"
#include "Core/Models/Animation/SpeedPreset.h"
#include "Core/Models/Animation/SpeedRampPoint.h"

#include <QList>
#include <QObject>

#include <optional>

namespace oryn {

/// The speed ramp panel's state: the curve being edited (points on the clip's
/// normalised length), the retime mode, the constant speed and the options.
/// Made fresh when the panel opens; nothing is saved. Main thread only; every
/// change emits `changed`, nothing when nothing changed.
class SpeedRampStore : public QObject {
    Q_OBJECT
public:
    explicit SpeedRampStore(QObject* parent = nullptr);

    RetimeMode mode() const { return m_mode; }
    /// In stored order: presets in ascending position, added points at the end.
    const QList<SpeedRampPoint>& keyframes() const { return m_keyframes; }
    double constantSpeed() const { return m_constantSpeed; }
    bool preservePitch() const { return m_preservePitch; }
    bool frameBlending() const { return m_frameBlending; }
    bool opticalFlow() const { return m_opticalFlow; }

    void setMode(RetimeMode mode);
    void setConstantSpeed(double speed);
    void setPreservePitch(bool on);
    void setFrameBlending(bool on);
    void setOpticalFlow(bool on);
    /// A point's speed, within 0.05…8; a value that is not a number is ignored.
    void setPointSpeed(const QString& id, double speed);

    /// Replaces the points with the preset's and sets its mode.
    void applyPreset(SpeedPreset preset);
    /// Appends a point continuing the curve at `t` (taken before the position is
    /// held within 0.01…0.99).
    void addKeyframe(double t);
    /// Removes the point with `id`, unless two or fewer are left.
    void removeKeyframe(const QString& id);

    /// The speed at `t`: linear between the points (sorted, stable), 1.0 outside
    /// their span; the later of two points at one position wins there.
    double interpolatedSpeed(double t) const;
    /// The area under the curve between its first and last point; the constant
    /// speed with fewer than two points.
    double averageSpeed() const;

Q_SIGNALS:
    void changed();

private:
    QList<SpeedRampPoint> sorted() const;

    RetimeMode m_mode = RetimeMode::variableSpeed;
    QList<SpeedRampPoint> m_keyframes;
    double m_constantSpeed = 1.0;
    bool m_preservePitch = true;
    bool m_frameBlending = true;
    bool m_opticalFlow = false;
};

} // namespace oryn
