#pragma once

#include <QFlags>
#include <QStringList>

namespace oryn {

struct EditorWindowState;

/// The window state in the parts that change together; each part has its own
/// notice on EditorWindowNotices, so a listener wakes only for what it shows.
/// Every field of EditorWindowState belongs to exactly one part.
namespace WindowStateParts {

enum class Part {
    /// Zone sizes and visibility, the inspector tab, the viewer's zoom, mode, scopes and overlays.
    layout = 1 << 0,
    /// The browser and sidebar: section, view mode, filter, the selected asset and marker, favourites.
    browsing = 1 << 1,
    /// The playhead timecode and the go-to-timecode field.
    transport = 1 << 2,
    /// The timeline's view options, its index and the precision editor.
    timelineView = 1 << 3,
    /// The sheets of the window, the drafts they edit and the AI result toast.
    sheets = 1 << 4,
    /// The open tool panels.
    panels = 1 << 5,
};
Q_DECLARE_FLAGS(Parts, Part)

/// The parts in which `after` differs from `before`.
Parts changed(const EditorWindowState& before, const EditorWindowState& after);

/// The flags reachable by name (EditorWindowState::isFlagSet) whose value differs,
/// in a fixed order: the window's own flags, then the tool panels by name.
QStringList toggledFlags(const EditorWindowState& before, const EditorWindowState& after);

} // namespace WindowStateParts

Q_DECLARE_OPERATORS_FOR_FLAGS(WindowStateParts::Parts)

} // namespace oryn
