/*
 * Turns the difference between two window states into signals: first one for each changed part,
 * then one for each flag that was toggled. Showing the inspector thus emits layoutChanged, then
 * panelToggled with "showInspector" and true.
 */
#include "App/Editor/EditorWindowNotices.h"

#include "App/Editor/EditorWindowState.h"
#include "App/Editor/WindowStateParts.h"

namespace oryn {

void EditorWindowNotices::publish(const EditorWindowState& before, const EditorWindowState& after)
{
    using WindowStateParts::Part;
    const WindowStateParts::Parts parts = WindowStateParts::changed(before, after);
    if (parts.testFlag(Part::layout))
        Q_EMIT layoutChanged();
    if (parts.testFlag(Part::browsing))
        Q_EMIT browsingChanged();
    if (parts.testFlag(Part::transport))
        Q_EMIT transportChanged();
    if (parts.testFlag(Part::timelineView))
        Q_EMIT timelineViewChanged();
    if (parts.testFlag(Part::sheets))
        Q_EMIT sheetsChanged();
    // The panels part has no signal of its own; its changes arrive here by name.
    for (const QString& flag : WindowStateParts::toggledFlags(before, after))
        Q_EMIT panelToggled(flag, after.isFlagSet(flag));
}

} // namespace oryn
