#pragma once

#include "Core/Models/Animation/ParameterGroup.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

/// A keyframe list: a clip's keyframes grouped by parameter, the selected one and
/// the frame rate their frame numbers count in. Data only; starts empty, with no
/// selection, at 30 frames a second. Main thread only; every change emits `changed`.
class KeyframeListStore : public QObject {
    Q_OBJECT
public:
    explicit KeyframeListStore(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    const QList<ParameterGroup>& groups() const { return m_groups; }
    void setGroups(const QList<ParameterGroup>& groups)
    {
        if (groups == m_groups)
            return;
        m_groups = groups;
        Q_EMIT changed();
    }
    const std::optional<QString>& selectedKeyframeID() const { return m_selectedKeyframeID; }
    void setSelectedKeyframeID(const std::optional<QString>& id)
    {
        if (id == m_selectedKeyframeID)
            return;
        m_selectedKeyframeID = id;
        Q_EMIT changed();
    }
    double fps() const { return m_fps; }
    /// A rate that is not a positive number is ignored.
    void setFps(double fps)
    {
        if (!(fps > 0) || fps > 1000 || fps == m_fps)
            return;
        m_fps = fps;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    QList<ParameterGroup> m_groups;
    std::optional<QString> m_selectedKeyframeID;
    double m_fps = 30.0;
};

} // namespace oryn
