#pragma once

#include <QString>

namespace oryn {

/// What writers leave inside a project package when they do not finish, and the
/// copies kept of documents that could not be read; cleared or kept when the
/// package's writer opens it (a read-only window touches none of it).
///
/// The atomic writer's hidden partial files (".<name>.oryn-partial-<tag>", a form
/// only that writer makes) of the package's own documents are removed once their
/// writer is gone: a live writer holds its partial file locked, in this process or
/// another, and nothing else is touched (other names, links, folders, files of
/// other programs, anything reached through a link).
///
/// A document that does not read is copied aside as "<name>.unreadable-<digest>",
/// once for each distinct content, so opening the same damaged file again keeps no
/// new copy. A document from a newer build is not damaged and is not copied.
namespace PackageDebris {

/// Removes the package's partial files whose writers are gone; how many.
int sweepKilledWrites(const QString& packagePath);

/// Keeps a copy of the project document of `packagePath` beside it, unless one of
/// this content is there already or a newer build wrote it. The copy's path, or
/// an empty text when none was made.
QString keepUnreadableDocument(const QString& packagePath);

} // namespace PackageDebris

} // namespace oryn
