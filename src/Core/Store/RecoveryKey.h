#pragma once

#include <QString>

namespace oryn {

class EditorStore;

/// The name a package's crash-recovery data lives under (its recovery folder and
/// its journal of unsaved steps): the project's id together with the package
/// folder's identity on disk, "<project id>@<device>-<inode>-<birth time>".
///
/// The project's id is kept inside the package (in its document), so it travels
/// with it through moves, restores from an archive and remounts; the disk identity
/// only tells two living packages of one id apart. A copy of a package keeps its
/// project's id but is another folder: it gets a key of its own, so two copies (or
/// two packages that happen to share an id) never share, mix or hide each other's
/// recovery. A move or a rename within a file system keeps the folder, and so the
/// key; every path to one folder (a link, "..", a bind mount) gives the same key.
/// The birth time tells a folder from a later one that reuses its inode number (0
/// where the file system keeps none).
///
/// When the folder is a new one for the same package (moved to another file system,
/// restored, replaced by its own copy, or the disk mounted under another device
/// number), its key changes while the data stays under the old one: the writing
/// session takes that data over when the folder it was kept for is gone (see
/// RecoveryAdoption).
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
