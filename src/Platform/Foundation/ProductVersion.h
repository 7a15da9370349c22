#pragma once

#include <QString>

namespace oryn {

/// The editor's version as the build sets it (the project's version in CMake):
/// the one value the command line, the About box, the Help settings, the
/// what's-new notes and the diagnostics bundle show.
namespace ProductVersion {

/// The release the user knows, major and minor: "0.16".
QString text();
/// The whole build version, "0.16.0", as `oryn --version` prints it.
QString full();

} // namespace ProductVersion

} // namespace oryn
