#pragma once

#include "Platform/Foundation/FileError.h"

#include <QString>
#include <QStringView>

#include <expected>

namespace oryn {

/// Partial files: where a writer puts a file while it is made, before it moves the
/// finished file to the name the user chose, in the same folder.
///
/// Each call makes a name of its own, so two writers heading for one destination
/// (a second export started while the first is still stopping) never share, and
/// one's clean-up cannot delete the other's work. A partial name is the final name
/// behind a dot plus a tag; when that would pass the file system's name limit, the
/// partial's copy of the final name is shortened, never the final name itself.
namespace PartialFile {

/// Creates a new, empty partial file for `finalPath` and returns its path:
/// ".<final name>.<random tag>.<suffix>" in the final file's folder. The caller
/// removes it when the write does not finish.
std::expected<QString, FileError> create(const QString& finalPath, QStringView suffix);

/// `suffix` followed by the final name's extension ("partial.m4a" for "Mix.m4a"),
/// for writers that choose a format by the name's last extension; `suffix` alone
/// when the final name has none.
QString suffixWithExtension(const QString& finalPath, QStringView suffix);

/// Whether `partialPath` is named as `create(finalPath, suffix)` names a partial
/// file: in the final file's folder, "." + the (fitted) final name + "." + eight
/// hexadecimal digits + "." + `suffix`. Only the name is looked at.
bool isNamedFor(const QString& partialPath, const QString& finalPath, QStringView suffix);

/// Removes the partial files that `create(finalPath, suffix)` may have made and a
/// writer killed mid-write left behind: regular files of the final file's folder
/// named exactly as `create` names them. Returns how many were removed.
int removeLeftovers(const QString& finalPath, QStringView suffix);

} // namespace PartialFile

} // namespace oryn
