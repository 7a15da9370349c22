#pragma once

// The 10,000-clip project the editor window cases open (1,000 clips in a smoke run):
// a package on disk, as a user's project is, so that a case opens it the way the
// application does.

#include <QString>

#include <optional>

namespace oryn {
struct Project;
}

namespace oryn::bench {

/// The big project's clips: 10,000, or 1,000 in a smoke run.
int bigProjectClips();

/// Fills `project`'s first timeline with `bigProjectClips()` clips over 200 assets of
/// `media`, as editors build them: three quarters on the storyline, the rest
/// connected above (titles, B-roll) and below (music, effects).
void fillBigProject(Project& project, const QString& media);

/// Makes the package `folder`/Projects/`name`.orynproj holding the big project.
/// Its path, or nothing when it could not be made or written.
std::optional<QString> writeBigProjectPackage(const QString& folder, const QString& name, const QString& media);

} // namespace oryn::bench
