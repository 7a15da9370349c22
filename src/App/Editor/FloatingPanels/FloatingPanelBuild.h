#pragma once

#include <QString>

#include <functional>

namespace oryn {

class EditorSession;

/// What a panel factory is given when the host inserts the panel's entry: the
/// session whose store and window state the panel works on, the panel's own flag and
/// the closing step that its result callbacks end with.
struct FloatingPanelBuild {
    EditorSession& session;
    QString flag;
    /// Sets the panel's flag to false in the default animation; the host then plays
    /// the exit and discards the panel with everything it owns.
    std::function<void()> close;
};

} // namespace oryn
