#pragma once

#include <QList>

namespace oryn {

class EditorSession;
struct NamedVersion;
struct Timeline;

/// The "Save a Version" sheet and the open project's named versions.
namespace NamedVersionActions {

/// The "Save a Version" command: empties the name draft and opens the sheet.
void begin(EditorSession& session);
/// The sheet's Save: closes the sheet and saves the current timeline under the
/// draft's name, reporting the name used or why nothing was saved.
void commit(EditorSession& session);
/// The sheet's Cancel.
void cancel(EditorSession& session);
/// The open project's named versions, newest first.
QList<NamedVersion> list(const EditorSession& session);
/// Puts a version's timeline in place of the current one as the undo step "Restore Version".
void restore(EditorSession& session, const Timeline& timeline);

} // namespace NamedVersionActions

} // namespace oryn
