#pragma once

#include "Core/Store/EditorTool.h"
#include "TimelineCanvas/ClipContextAction.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oryn {

struct Clip;

/// One row of the clip context menu: an item, a submenu, a divider or a plain
/// header row. Widgets turn the tree into a real menu; tests read it directly.
struct ClipMenuEntry {
    enum class Type { item, submenu, divider, header };
    Type type = Type::item;
    QString title;
    /// Name of the system symbol shown beside the title (empty: none).
    QString icon;
    std::optional<ClipContextAction> action;
    QList<ClipMenuEntry> children;
    bool destructive = false;
    bool checked = false;
    /// False when nobody can carry the action out here; a submenu is disabled
    /// when none of its items is enabled.
    bool enabled = true;
    bool operator==(const ClipMenuEntry&) const = default;
};

/// What the menu reads besides the clip.
struct ClipMenuContext {
    QSet<QString> missingAssetIDs;
    EditorTool activeTool = EditorTool::select;
    bool hasCopiedAttributes = false;
    QSet<QString> selectedClipIDs;
    /// The timeline's rate: the items that move by half a second or a second
    /// move, and name, that many of its frames.
    double frameRate = 30.0;
};

namespace ClipContextMenu {

/// The menu of a clip; empty for a gap clip, which has none.
QList<ClipMenuEntry> build(const Clip& clip, const ClipMenuContext& context);
/// The subroles offered for a role (exact match); none for any other role.
QStringList subroleList(const QString& role);
/// Marks every item whose action `available` refuses as disabled, and every
/// submenu left without an enabled item.
void applyAvailability(QList<ClipMenuEntry>& entries, const std::function<bool(const ClipContextAction&)>& available);
/// The first entry titled `title` at any depth, for tests and accessibility.
const ClipMenuEntry* find(const QList<ClipMenuEntry>& entries, const QString& title);

} // namespace ClipContextMenu

} // namespace oryn
