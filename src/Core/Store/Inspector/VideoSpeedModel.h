#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/VideoInspectorCallbacks.h"

#include <QObject>

#include <optional>

namespace oryn {

/// The video tab's SPEED section for one inspected clip: a constant rate and
/// direction, and the variable speed (segments, their velocities and ramps, the
/// interpolation quality).
///
/// Each change is sent at once; the rate slider and each segment's velocity slider
/// carry merge keys, so one drag is one undo step. Seeded from the clip and read
/// again when the clip changes elsewhere.
///
/// Main thread only.
class VideoSpeedModel : public QObject {
    Q_OBJECT
public:
    static constexpr double kMinimumRate = 1;
    static constexpr double kMaximumRate = 800;
    static constexpr double kMinimumVelocity = 0.0625;
    static constexpr double kMaximumVelocity = 32;

    VideoSpeedModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks, QObject* parent = nullptr);

    /// Percent; 100 is normal speed.
    double speedRate() const { return m_rate; }
    /// Limited to 1…800; a value that is not finite is ignored.
    void setSpeedRate(double percent);
    bool reversed() const { return m_reversed; }
    void setReversed(bool on);

    bool variableSpeedEnabled() const { return m_variable; }
    /// On with no segments seeds two at normal speed, at the clip's first and last frame.
    void setVariableSpeedEnabled(bool on);
    const QList<SpeedKeyframe>& speedKeyframes() const { return m_keyframes; }
    RetimerQuality retimerQuality() const { return m_quality; }
    void setRetimerQuality(RetimerQuality quality);
    /// Segment `index`'s velocity, limited to 1/16…32; an index no longer in the list does nothing.
    void setSegmentVelocity(qsizetype index, double velocity);
    void toggleSegmentEase(qsizetype index);
    /// Only inner segments can be removed.
    void removeSegment(qsizetype index);
    bool canRemoveSegment(qsizetype index) const;
    /// Adds a segment at the next free frame; false (and the status says why) when none is left.
    bool addSegment(double velocity);
    /// Why the last action did nothing, or empty.
    const QString& status() const { return m_status; }
    /// The clip's length in frames the section works with (100 without a clip).
    qint64 clipDuration() const;

    void clipChanged(const std::optional<Clip>& clip);

Q_SIGNALS:
    void changed();

private:
    void seed();
    void sendSpeed(const QString& mergeKey);
    void commitRetimer(const QString& mergeKey);

    std::optional<Clip> m_clip;
    VideoInspectorCallbacks m_callbacks;
    double m_rate = 100;
    bool m_reversed = false;
    bool m_variable = false;
    QList<SpeedKeyframe> m_keyframes;
    RetimerQuality m_quality = RetimerQuality::frameBlend;
    QString m_status;
};

} // namespace oryn
