#pragma once

namespace oryn {

/// Keeps the timelines of the Version History panel's versions in the editor's
/// named versions (AutoSaveStore), for the version store to write and read back.
namespace ProjectVersionArchive {
void install();
} // namespace ProjectVersionArchive

} // namespace oryn
