#pragma once

#include <QList>
#include <QString>

namespace oryn {

/// The settings' read-only card of built-in keys, grouped by area. It binds
/// nothing: the keys belong to the menus and the editor's key handling, and a
/// test holds every row to what they bind, so a key the editor does not have yet
/// (the command palette's, trimming an edge to the playhead, signing out) is not
/// listed.
namespace ShortcutReference {

struct Row {
    QString action;
    /// As the menus write keys: "Ctrl+Shift+Z"; several keys are joined by " / ".
    QString keys;
};

struct Group {
    QString title;
    QList<Row> rows;
};

/// The groups in display order.
const QList<Group>& groups();

} // namespace ShortcutReference

} // namespace oryn
