#pragma once

#include <QObject>
#include <QString>

namespace oryn {

struct EditorWindowState;

/// The notices of one editor window's state, one per part (see WindowStateParts):
/// a panel toggle wakes the panel host and not the browser, a resize wakes the
/// layout and not the timeline. EditorSession::updateWindowState publishes them;
/// each fires once per change of its part and never for an unchanged one.
/// Main thread only.
class EditorWindowNotices : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// Emits the notice of every part in which `after` differs from `before`.
    void publish(const EditorWindowState& before, const EditorWindowState& after);

Q_SIGNALS:
    void layoutChanged();
    void browsingChanged();
    void transportChanged();
    void timelineViewChanged();
    void sheetsChanged();
    /// A flag reachable by name (a tool panel, a sheet, a zone) was set or cleared.
    void panelToggled(const QString& flag, bool open);
};

} // namespace oryn
