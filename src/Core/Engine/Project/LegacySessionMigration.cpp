// Carry-over of the older storage layout: a loose session (a project.json and
// its companion files at the top of the application folder) becomes the package
// "Recovered Project" when the catalog is empty.

#include "Core/Engine/Project/AppProjectStore.h"
#include "Core/Engine/Project/ProjectCatalogStore.h"
#include "Core/Models/Project/ProjectCreationSettings.h"

#include "Platform/Foundation/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace oryn {

// Returns an empty optional when there is nothing to carry over, and the new package's catalog
// entry once the loose files are in it. The checks come before anything is made, so a catalog with
// entries, or a folder with no loose document, leaves the disk as it was.
ProjectCatalogStore::Result<std::optional<ProjectCatalogItem>> ProjectCatalogStore::migrateLegacySessionIfNeeded()
{
    using Outcome = std::optional<ProjectCatalogItem>;
    const auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    if (!snapshot->projects.isEmpty())
        return Outcome();

    auto app = AppProjectStore::applicationSupportDirectoryURL();
    if (!app)
        return std::unexpected(app.error());
    const QFileInfo loose(*app + QStringLiteral("/project.json"));
    // `exists()` follows a link and is false for a dangling one, so the second test makes such a
    // link count as present too.
    if (!loose.exists() && !loose.isSymLink())
        return Outcome();

    const auto location = defaultProjectLocationURL();
    if (!location)
        return std::unexpected(location.error());
    ProjectCreationSettings settings;
    settings.name = QStringLiteral("Recovered Project");
    settings.saveLocation = QUrl::fromLocalFile(*location);
    settings.width = 1920;
    settings.height = 1080;
    settings.frameRate = ProjectFrameRate::fps30;
    settings.colorSpace = QStringLiteral("Rec.709");
    settings.startingTimelineName = QStringLiteral("Timeline 1");
    auto created = createProject(settings);
    if (!created)
        return std::unexpected(created.error());

    app = AppProjectStore::applicationSupportDirectoryURL();
    if (!app)
        return std::unexpected(app.error());
    const QString package = created->filePath;
    const QDir folder(*app);
    if (!folder.isReadable())
        return std::unexpected(FileError{*app, QStringLiteral("Could not list the folder")});
    // Names that stay in the application folder whatever they are; the match is exact, case
    // included.
    const QStringList skipped{QStringLiteral("ProjectLibrary.json"), QStringLiteral("project_catalog.json"),
                              QStringLiteral("projects")};
    // Hidden entries are left out; only regular files move.
    const auto entries = folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (skipped.contains(entry.fileName()))
            continue;
        // `isFile()` answers for a link's target, so links need a test of their own to stay
        // behind.
        if (entry.isSymLink() || !entry.isFile())
            continue;
        const QString destination = package + u'/' + entry.fileName();
        const QFileInfo existing(destination);
        // A loose file replaces an entry of its name in the new package. A dangling link fails
        // `exists()` yet still holds the name.
        if (existing.exists() || existing.isSymLink()) {
            // A link to a folder is removed as a file: removing it recursively would empty the
            // folder it points to.
            if (existing.isDir() && !existing.isSymLink())
                QDir(destination).removeRecursively();
            else
                QFile::remove(destination);
        }
        // The first failure ends the loop: files moved before it, in name order, stay in the
        // package, and the error names the loose file, not its destination.
        if (auto moved = replaceFile(entry.filePath(), destination); !moved)
            return std::unexpected(FileError{entry.filePath(), moved.error().reason});
    }
    return Outcome(*created);
}

} // namespace oryn
