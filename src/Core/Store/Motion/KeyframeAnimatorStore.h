#pragma once

#include "Core/Models/Animation/AnimCurve.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
struct Clip;

/// The keyframe animator's curves over the selected clip's normalised length, the
/// parameter being edited, the playhead within the clip and the highlighted
/// keyframe. One per editor window. The curves belong to one clip at a time: they
/// are read from that clip's animation when the animator is opened on it or the
/// selection moves to another clip, so Apply always writes the shown clip's own
/// curves. Main thread only; every change emits `changed`.
class KeyframeAnimatorStore : public QObject {
    Q_OBJECT
public:
    explicit KeyframeAnimatorStore(QObject* parent = nullptr);
    /// The window's store: the one `owner` (the editor session) holds, made on first use.
    static KeyframeAnimatorStore& of(QObject& owner);

    const QList<AnimCurve>& curves() const { return m_curves; }
    AnimatableParam selectedParam() const { return m_selectedParam; }
    double currentTime() const { return m_currentTime; }
    const std::optional<QString>& selectedKeyframeID() const { return m_selectedKeyframeID; }
    double clipDurationSeconds() const { return m_clipDurationSeconds; }
    /// The clip whose curves are shown; empty before the animator was opened on one.
    const QString& clipID() const { return m_clipID; }

    void setSelectedParam(AnimatableParam param);
    /// Held within 0 … 1; a value that is not a number is ignored.
    void setCurrentTime(double t);
    void setSelectedKeyframeID(const std::optional<QString>& id);
    void setClipDurationSeconds(double seconds);

    /// Makes sure a curve for `param` exists (two keyframes of its default value,
    /// eased, at 0 and 1).
    void ensureCurve(AnimatableParam param);
    /// The first curve of the selected parameter, enabled or not.
    std::optional<AnimCurve> selectedCurve() const;
    /// The selected curve's value at the playhead, else the parameter's default.
    double activeParamValue() const;
    /// Appends a keyframe at the playhead with the curve's value there.
    void addKeyframe();
    /// Removes the keyframe unless the curve would keep fewer than two.
    void deleteKeyframe(const QString& id);
    void setKeyframeInterpolation(const QString& id, InterpolationType interpolation);
    /// The enabled curves, in order, as the panel applies them.
    QList<AnimCurve> enabledCurves() const;

    /// The curves a clip's "video_animation" effect keeps (its first one), in order;
    /// none without one. Unreadable curves are left out.
    static QList<AnimCurve> storedCurves(const Clip& clip);
    /// What opening the animator does with the window's selection: the selected
    /// clip's length in seconds at the timeline's rate and, when the clip is not the
    /// one shown, that clip's own curves with the playhead and highlight reset; then
    /// an opacity curve. Without a selected clip nothing changes.
    void openOn(const EditorStore& store);

Q_SIGNALS:
    void changed();

private:
    AnimCurve* firstCurve(AnimatableParam param);

    QList<AnimCurve> m_curves;
    AnimatableParam m_selectedParam = AnimatableParam::scale;
    double m_currentTime = 0;
    std::optional<QString> m_selectedKeyframeID;
    double m_clipDurationSeconds = 10.0;
    QString m_clipID;
};

} // namespace oryn
