#pragma once

#include "Core/Models/Timeline/MulticamAngle.h"
#include "Core/Models/Timeline/MulticamSwitchMode.h"

#include <QList>
#include <QObject>

#include <functional>

namespace oryn {

/// The multicam editor's state: the angles being edited, what a switch takes and
/// three toggles. A model only, with no persistence and no work of its own; every
/// change through `update` is announced once. Main thread only.
class MulticamEditorStore : public QObject {
    Q_OBJECT
public:
    struct MulticamEditorState {
        QList<MulticamAngle> angles;
        MulticamSwitchMode switchMode = MulticamSwitchMode::videoAndAudio;
        bool monitorAudio = true;
        bool showSafety = false;
        bool cutMode = true;
        bool operator==(const MulticamEditorState&) const = default;
    };

    using QObject::QObject;

    const MulticamEditorState& state() const { return m_state; }
    void update(const std::function<void(MulticamEditorState&)>& change)
    {
        MulticamEditorState next = m_state;
        change(next);
        if (next == m_state)
            return;
        m_state = std::move(next);
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    MulticamEditorState m_state;
};

} // namespace oryn
