#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// The generated files of the built-in looks (see `BuiltInLookFiles`).
///
/// They are looked for beside the program ("looks"), in the shared data folder of
/// an installed program ("../share/oryn/looks"), and in the build's own output.
namespace BuiltInLooks {

/// The file of a built-in look id (any of its three vocabularies); none for an
/// unknown id, for "lut_none", or when the file is missing.
std::optional<QString> fileFor(const QString& id);
/// The folder the look files were found in; empty when none holds them.
QString folder();

} // namespace BuiltInLooks

} // namespace oryn
