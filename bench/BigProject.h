#pragma once

// The 10,000-clip project the editor window cases open: a package on disk, as a
// user's project is, so that a case opens it the way the application does.

#include <QString>

#include <optional>

namespace oryn {
struct Project;
}

namespace oryn::bench {

inline constexpr int kBigProjectClips = 10'000;

/// Fills `project`'s first timeline with `kBigProjectClips` clips over 200 assets of
/// `media`, as editors build them: three quarters on the storyline, the rest
/// connected above (titles, B-roll) and below (music, effects).
void fillBigProject(Project& project, const QString& media);

/// Makes the package `folder`/Projects/`name`.orynproj holding the big project.
/// Its path, or nothing when it could not be made or written.
std::optional<QString> writeBigProjectPackage(const QString& folder, const QString& name, const QString& media);

} // namespace oryn::bench
