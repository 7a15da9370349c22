#pragma once

#include "Core/Models/Animation/MotionKeyframe.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

/// The motion path panel's keyframes (ascending time), the selected one, its two
/// switches and a status line. One per opening of the panel; nothing of it reaches
/// a clip, and Apply says so. Main thread only; every change emits `changed`.
class MotionPathModel : public QObject {
    Q_OBJECT
public:
    explicit MotionPathModel(QObject* parent = nullptr);

    const QList<MotionKeyframe>& keyframes() const { return m_keyframes; }
    const std::optional<QString>& selected() const { return m_selected; }
    void setSelected(const std::optional<QString>& id);
    bool loopPath() const { return m_loopPath; }
    void setLoopPath(bool on);
    bool showPath() const { return m_showPath; }
    void setShowPath(bool on);
    const QString& status() const { return m_status; }
    /// The status when one was written, else "N keyframes".
    QString statusText() const;

    /// The selected keyframe; none without a selection or when it names none.
    std::optional<MotionKeyframe> sel() const;
    /// A keyframe at 0.5, the centre, scale 1, no turn, "Ease Both", selected.
    void addKeyframe();
    /// Deletes the selection and selects the first keyframe left.
    void deleteSelected();
    /// Sets one field of the selected keyframe (x, y, scale or rotation; a value
    /// that is not a number is ignored).
    void updateSelected(double MotionKeyframe::*field, double value);
    void updateSelectedEasing(EasingType easing);
    /// Keeps the path in the panel and says that no clip was changed, and why.
    void apply();

Q_SIGNALS:
    void changed();

private:
    QList<MotionKeyframe> m_keyframes;
    std::optional<QString> m_selected;
    bool m_loopPath = false;
    bool m_showPath = true;
    QString m_status;
};

} // namespace oryn
