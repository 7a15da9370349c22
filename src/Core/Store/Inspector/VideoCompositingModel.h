#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/TransitionEffect.h"
#include "Core/Store/Inspector/VideoInspectorCallbacks.h"

#include <QObject>

#include <optional>

namespace oryn {

/// The video tab's broadcast-safe switch, out transition and keyframe buttons for
/// one inspected clip.
///
/// Broadcast safe sends the switch and the Reduce White choice together, so the
/// choice reaches the clip's effect. A transition control sends the whole
/// transition: a type from the menu or an alignment is a step of its own, the
/// duration slider carries a merge key so one drag is one step. Values are seeded
/// once from the clip and read again when the clip changes elsewhere.
///
/// Main thread only.
class VideoCompositingModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMinimumDuration = 2;
    static constexpr qint64 kMaximumDuration = 120;

    VideoCompositingModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks, QObject* parent = nullptr);

    bool broadcastSafe() const { return m_broadcastSafe; }
    bool reduceWhite() const { return m_reduceWhite; }
    void setBroadcastSafe(bool on);
    void setReduceWhite(bool on);

    /// The 51 transition types of the menu, key then name, in menu order.
    static const QList<std::pair<QString, QString>>& transitionTypes();
    /// The clip's transition at its out point.
    std::optional<TransitionEffect> currentTransition() const;
    qint64 transitionDurationFrames() const { return m_duration; }
    const QString& transitionAlignment() const { return m_alignment; }
    /// The menu: the current transition with another type, or a new one from the tab's values.
    void chooseTransitionType(const QString& key);
    void removeTransition();
    /// Limited to 2…120 frames; each value is sent under one merge key.
    void setTransitionDuration(qint64 frames);
    /// "start_on_cut", "centered" or "end_on_cut"; anything else is ignored.
    void setTransitionAlignment(const QString& alignment);

    qint64 playheadFrame() const { return m_playhead; }
    void setPlayheadFrame(qint64 frame);
    bool keyframeExists(const QString& parameter) const;
    int keyframeCount(const QString& parameter) const;
    /// A keyframe can be set only while the playhead is on the clip.
    bool canToggleKeyframe() const;
    void toggleKeyframe(const QString& parameter);

    void clipChanged(const std::optional<Clip>& clip);

Q_SIGNALS:
    void changed();

private:
    void seed();
    void sendBroadcastSafe();
    void sendTransition(TransitionEffect transition, const QString& mergeKey);

    std::optional<Clip> m_clip;
    VideoInspectorCallbacks m_callbacks;
    bool m_broadcastSafe = false;
    bool m_reduceWhite = false;
    qint64 m_duration = 30;
    QString m_alignment = QStringLiteral("centered");
    qint64 m_playhead = 0;
};

} // namespace oryn
