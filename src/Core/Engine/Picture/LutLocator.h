#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace oryn {

/// Where the picture engine finds the file of a LUT reference.
///
/// A reference is an id (a built-in look, a LUT browser entry, a look file name,
/// or the id of a LUT in the user's library) and, for library LUTs, the path they
/// were stored with. Features that own LUTs (the built-in looks, the library) add a
/// lookup that answers for their ids. A stored path, which comes from the document,
/// is used only when it lies inside the library folder, so a project cannot make
/// the renderer read an arbitrary file.
///
/// Threads: lookups are added at start-up or on first use; `fileFor` may run on
/// any thread.
namespace LutLocator {

using Lookup = std::function<std::optional<QString>(const QString& id)>;

/// Adds a lookup; the built-in looks are asked first, then the lookups in the order added.
void addLookup(Lookup lookup);
/// The file to draw `id` from; the stored `filePath` when the lookups know no file
/// and it lies inside `libraryFolder()`; none otherwise ("lut_none" and an empty id
/// draw nothing).
std::optional<QString> fileFor(const QString& id, const std::optional<QString>& filePath = std::nullopt);
/// The folder of the user's LUT library ("ORYN/Luts" in the application data folder).
QString libraryFolder();

} // namespace LutLocator

} // namespace oryn
