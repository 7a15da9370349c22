#pragma once

#include "Core/Models/Timeline/Clip.h"

#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class EditorSession;

/// Editing helpers of the editor window that act on the session: trim to
/// selection and copy. Each change of the timeline is one named undo step
/// through the store; refusals are reported in the status banner and change
/// nothing.
///
/// Main thread only; the session must outlive the handler.
class ShellEditHandlers : public QObject {
    Q_OBJECT
public:
    explicit ShellEditHandlers(EditorSession& session, QObject* parent = nullptr);

    /// Cuts the current timeline to the window's [in, out) marks and moves the range
    /// (clips and markers) to frame 0, as the undo step "Trim to Selection"; the
    /// marks are cleared afterwards.
    void trimTimelineToSelection();

    /// Copies the selected clip: the window's selected clip, else the first clip of
    /// the timeline's multi-selection in timeline order.
    void copySelection();
    const std::optional<Clip>& copiedClip() const { return m_copiedClip; }

Q_SIGNALS:
    void copiedClipChanged();

private:
    EditorSession& m_session;
    std::optional<Clip> m_copiedClip;
};

} // namespace oryn
