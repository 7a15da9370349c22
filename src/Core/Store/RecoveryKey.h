#pragma once

#include <QString>

namespace oryn {

class EditorStore;

/// The name a package's crash-recovery data lives under (its recovery folder and
/// its journal of unsaved steps): the project's id together with the package
/// folder's identity on disk, "<project id>@<device>-<inode>-<birth time>".
///
/// A copy of a package keeps its project's id but is another folder: it gets a
/// key of its own, so two copies (or two packages that happen to share an id)
/// never share, mix or hide each other's recovery. A move or a rename keeps the
/// folder, and so the key; every path to one folder (a link, "..", a bind mount)
/// gives the same key. The birth time tells a folder from a later one that reuses
/// its inode number (0 where the file system keeps none).
///
/// Without a package, or when its folder cannot be looked at, the key is the
/// project id alone: the form recovery data had before it was kept per package,
/// which the editor still finds and adopts (see EditorSession).
namespace RecoveryKey {

/// The key of the package folder `packagePath` holding project `projectID`.
QString of(const QString& projectID, const QString& packagePath);

/// Notes the key the session of `store` keeps its recovery data under, for the
/// project `projectID` (the store's journal writes under it from then on).
void setFor(EditorStore& store, const QString& projectID, const QString& key);
/// The key for the store's current project: the one noted for it, else its id
/// alone; empty without a project.
QString of(const EditorStore& store);

} // namespace RecoveryKey

} // namespace oryn
