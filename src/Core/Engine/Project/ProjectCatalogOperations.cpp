// The catalog operations behind the project browser: create, register, import,
// open, favourite, rename, duplicate, archive and delete.

#include "Core/Engine/Project/AppProjectStore.h"
#include "Core/Engine/Project/CheckedProjectDocument.h"
#include "Core/Engine/Project/PackageCopy.h"
#include "Core/Engine/Project/PackageCopyPlan.h"
#include "Core/Engine/Project/ProjectCatalogStore.h"
#include "Core/Engine/Project/ProjectLock.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Engine/Project/Trash.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Project/ProjectCreationSettings.h"
#include "Core/Models/Project/ProjectFolderName.h"

#include "Platform/Foundation/ReplaceFile.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace oryn {

// Changes the project list by loading the whole catalog, editing that snapshot and saving it
// whole. Creating, importing and duplicating make the package folder first and the entry after;
// deleting saves the catalog first and touches the folder last. Import and duplicate share one
// path: a plan names source and target, PackageCopy copies the files, and completeCopy enters the
// result. Each call has its own snapshot, so a method that calls another saving method must not
// save its own older snapshot afterwards. An unknown id is no error: it gives plain success or an
// empty optional, and nothing is written.
Q_LOGGING_CATEGORY(lcCatalog, "oryn.catalog")

namespace {

using Store = ProjectCatalogStore;

// Gives the first entry with this id, or end() when there is none, which callers test before use.
// The iterator points into the snapshot's list, so it must not be used after that list is appended
// to or erased from.
QList<ProjectCatalogItem>::iterator findEntry(QList<ProjectCatalogItem>& items, const QUuid& id)
{
    return std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.id == id; });
}

// Ownership is read from the tags, not from the path. An entry tagged just "external" or "legacy"
// is not owned, so a rename changes its listed name but leaves its folder where it is.
bool ownsFolder(const ProjectCatalogItem& item)
{
    return item.hasTag("local") || item.hasTag("imported");
}

// Keeps the candidate when no entry uses it and otherwise draws random ids until one is free. A
// package copied by hand still carries the id of its original, so registering it beside that
// original ends up with a new id here.
QUuid freshId(const QList<ProjectCatalogItem>& items, QUuid candidate)
{
    while (std::any_of(items.cbegin(), items.cend(), [&](const auto& item) { return item.id == candidate; }))
        candidate = QUuid::createUuid();
    return candidate;
}

// True when `canonical` is `root` itself or lies below it; both are canonical paths.
bool isInside(const QString& canonical, const QString& root)
{
    // The added slash keeps sibling folders apart: with root "/home/u/Projects", the path
    // "/home/u/Projects Old/a" does not match. An empty root has to be ruled out first, since it
    // would leave a bare "/" that every absolute path starts with.
    return !root.isEmpty() && canonical.startsWith(root + u'/');
}

QString canonicalFolder(const std::expected<QString, FileError>& folder)
{
    // A failed lookup and a folder that does not exist both come out as an empty string, which
    // isInside treats as matching nothing. A lookup that fails therefore narrows what may be
    // trashed and never widens it.
    return folder ? QFileInfo(*folder).canonicalFilePath() : QString();
}

// Only a real package folder, or a folder the application made, may go to the trash,
// and only where the application keeps projects: its projects root or the default
// project folders. The path is resolved through every link first, so a catalog file
// edited by hand, or a link planted in the library, cannot make "delete project"
// throw away anything else.
std::expected<void, FileError> checkTrashable(const QString& path)
{
    const QFileInfo info(Store::standardized(path));
    const QString canonical = info.canonicalFilePath();
    const auto refuse = [&] {
        return std::unexpected(FileError{path, QStringLiteral("Not a project package; it was left where it is")});
    };
    // The canonical path is empty when nothing exists there, which covers dangling links too. A
    // path whose last part is itself a link is refused even if its target would qualify.
    if (canonical.isEmpty() || info.isSymLink() || !QFileInfo(canonical).isDir())
        return refuse();
    const QString root = canonicalFolder(AppProjectStore::projectsRootDirectoryURL(false));
    const QString defaultFolder = canonicalFolder(Store::defaultProjectLocationURL());
    // This reads the catalog from disk again. deleteProject has saved by then, so the folder found
    // here is the one in the catalog without the deleted entry.
    const QString currentFolder = canonicalFolder(Store::currentDefaultProjectLocationURL());
    const bool packageInLibrary = ProjectPackageStore::hasPackageExtension(canonical)
        && (isInside(canonical, root) || isInside(canonical, defaultFolder) || isInside(canonical, currentFolder));
    // A direct child of the projects root passes without the package extension, while anything
    // deeper, or in one of the other two folders, needs it.
    const bool madeUnderRoot = QFileInfo(canonical).path() == root;
    if (packageInLibrary || madeUnderRoot)
        return {};
    return refuse();
}

// Fills what every new entry needs, with one stamp for all three times so that they agree exactly.
// Media facts, tags and status keep their defaults until the caller sets them.
ProjectCatalogItem newEntry(const QUuid& id, const QString& name, const QString& stamp, const QString& path)
{
    ProjectCatalogItem item;
    item.id = id;
    item.name = name;
    item.createdAtISO8601 = stamp;
    item.updatedAtISO8601 = stamp;
    item.lastOpenedAtISO8601 = stamp;
    item.filePath = path;
    return item;
}

/// The folder at `path` as the disk knows it (device and inode), following links.
std::optional<std::pair<quint64, quint64>> folderIdentity(const QString& path)
{
    struct stat info { };
    // An empty path, a failed stat and a path that is not a folder all give nullopt. Callers must
    // not take two such results as a match, because two empty optionals compare equal.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    // The device is part of the key because inode numbers are unique only within one file system.
    return std::pair{quint64(info.st_dev), quint64(info.st_ino)};
}

} // namespace

// Fills in default settings and hands over to the overload below, which does the work. The folder
// is the standard location, not the one remembered in the catalog.
Store::Result<ProjectCatalogItem> ProjectCatalogStore::createProject(const QString& name)
{
    if (const auto usable = usableProjectName(name); !usable)
        return std::unexpected(usable.error());
    const auto folder = defaultProjectLocationURL();
    if (!folder)
        return std::unexpected(folder.error());
    ProjectCreationSettings settings;
    settings.name = sanitizedProjectName(name);
    settings.saveLocation = QUrl::fromLocalFile(*folder);
    settings.width = 1920;
    settings.height = 1080;
    settings.frameRate = ProjectFrameRate::fps30;
    settings.colorSpace = QStringLiteral("Rec.709");
    settings.startingTimelineName = QStringLiteral("Timeline 1");
    return createProject(settings);
}

Store::Result<ProjectCatalogItem> ProjectCatalogStore::createProject(const ProjectCreationSettings& settings)
{
    if (const auto usable = usableProjectName(settings.name); !usable)
        return std::unexpected(usable.error());
    // The catalog is read before anything is made on disk, so an unreadable catalog stops the call
    // without leaving a new package behind.
    auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    if (const auto problem = projectFolderNameProblem(settings.name))
        return std::unexpected(FileError{settings.name, *problem});
    const QString stamp = now();
    // The same id goes into the package and into the catalog entry. registerProjectPackage relies
    // on that match to leave a package's document untouched.
    const QUuid id = QUuid::createUuid();
    const QString name = sanitizedProjectName(settings.name);
    const QString folder = QDir::cleanPath(settings.saveLocation.toLocalFile());
    const QString path = uniquePackagePath(folder, packageFolderName(name));
    // The package must exist before its entry is saved; if it cannot be made, the call ends here
    // and the catalog stays as it was.
    if (auto created = ProjectPackageStore::createPackage(path, settings, id); !created)
        return std::unexpected(created.error());

    ProjectCatalogItem item = newEntry(id, name, stamp, path);
    item.frameRate = rawValue(settings.frameRate);
    item.width = settings.width;
    item.height = settings.height;
    item.colorSpace = settings.colorSpace;
    item.tags = {QStringLiteral("local")};
    snapshot->projects.append(item);
    // The chosen folder is remembered with the same save that adds the entry, and becomes what
    // currentDefaultProjectLocationURL() returns.
    snapshot->defaultProjectLocation = folder;
    if (auto saved = save(*snapshot); !saved)
        return std::unexpected(saved.error());
    return item;
}

// Adds a package where it lies, without copying it. If the catalog already lists the folder, that
// entry is marked as opened and returned instead, and the tags passed in are not applied to it.
Store::Result<ProjectCatalogItem> ProjectCatalogStore::registerProjectPackage(const QString& packagePath,
                                                                              const QStringList& tags)
{
    // The check decodes the frame document; the entry's facts come from that same
    // decoding (a large project takes a while to decode, and more memory than its text).
    std::shared_ptr<CheckedProjectDocument> checked;
    const auto validation = ProjectPackageStore::validatePackage(packagePath, &checked);
    if (!validation.isValid)
        return std::unexpected(corruptPackageError(packagePath));
    auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());

    const QString wanted = standardized(packagePath);
    // The same folder reached by another path (a link, "..", a bind mount) is the
    // same project: it is found by what it is on disk, not only by its spelling.
    const auto identity = folderIdentity(wanted);
    for (const auto& item : std::as_const(snapshot->projects)) {
        // An entry is skipped if its path is spelled differently and its folder is not the same
        // one on disk. Without the test on identity, a wanted folder that cannot be read would
        // match the first entry whose folder is missing, as both sides would be nullopt.
        if (standardized(item.filePath) != wanted && (!identity || folderIdentity(item.filePath) != identity))
            continue;
        // markProjectOpened loads and saves the catalog itself, so the snapshot held here is out
        // of date from this point and must not be saved.
        auto opened = markProjectOpened(item.id);
        if (!opened)
            return std::unexpected(opened.error());
        // The fallback covers an entry that disappeared between the two loads: the item read
        // earlier is returned.
        return opened->value_or(item);
    }

    const QString stamp = now();
    // A package without a frame document (only the older project.json) has no project to read.
    const Project* project = checked ? &checked->project : nullptr;
    std::optional<QUuid> projectId = project ? parseUuid(project->id) : std::nullopt;
    // The package's own id is preferred, so a project keeps its identity when it is registered
    // again. A random one is used if the document is absent, its id does not parse, or another
    // entry already has that id.
    const QUuid id = freshId(snapshot->projects, projectId.value_or(QUuid::createUuid()));
    // The ids are compared as text, so an id that parses but is not spelled as uuidString() spells
    // it is rewritten as well.
    if (!project || project->id != uuidString(id)) {
        // The id is mended in the package only by its writer: while another window
        // or program holds the project, its document is theirs, and is not touched.
        const ProjectLock::Result lock = ProjectLock::acquire(packagePath);
        // Neither a held lock nor a failed write stops the registration. The entry is then saved
        // with the new id while the package keeps what it had.
        if (!lock.lock)
            qCInfo(lcCatalog).noquote() << "The new id is not written into" << packagePath
                                        << "while another editor holds it";
        else if (auto patched = ProjectPackageStore::updateFrameProjectMetadata(packagePath, id, std::nullopt);
                 !patched)
            qCInfo(lcCatalog).noquote() << "Could not write the new id into" << packagePath << "—"
                                        << patched.error().message();
    }

    ProjectCatalogItem item =
        newEntry(id, project ? project->name : QFileInfo(wanted).completeBaseName(), stamp, wanted);
    if (project) {
        item.durationFrames = project->timelines.isEmpty() ? 0 : project->timelines.first().durationFrames;
        item.frameRate = project->frameRate;
        item.width = project->width;
        item.height = project->height;
        item.colorSpace = project->colorSpace;
    } else {
        item.colorSpace = QStringLiteral("Rec.709");
    }
    item.tags = tags;
    // A package can be valid and still come with a message; that combination is recorded as
    // missing media.
    item.status.missingMedia = validation.message.has_value();
    snapshot->projects.append(item);
    if (auto saved = save(*snapshot); !saved)
        return std::unexpected(saved.error());
    return item;
}

// Works out source and target without writing anything. The empty third member marks the plan as
// an import, which completeCopy reads to choose its branch. The target name is free when planned
// but not reserved, so the copy should follow soon.
Store::Result<PackageCopyPlan> ProjectCatalogStore::planImport(const QString& packagePath)
{
    if (!ProjectPackageStore::validatePackage(packagePath).isValid)
        return std::unexpected(corruptPackageError(packagePath));
    const auto folder = defaultProjectLocationURL();
    if (!folder)
        return std::unexpected(folder.error());
    const QString name =
        packageFolderName(sanitizedProjectName(QFileInfo(standardized(packagePath)).completeBaseName()));
    return PackageCopyPlan{standardized(packagePath), uniquePackagePath(*folder, name), std::nullopt};
}

Store::Result<ProjectCatalogItem> ProjectCatalogStore::importProjectPackage(const QString& packagePath)
{
    const auto plan = planImport(packagePath);
    if (!plan)
        return std::unexpected(plan.error());
    if (auto copied = PackageCopy::copyFolder(plan->source, plan->target); !copied)
        return std::unexpected(copied.error());
    return completeCopy(*plan);
}

// Does the same as markProjectOpened without the call to refreshFromPackage. An error means the
// catalog could not be read or written; an empty optional means the id is not listed.
Store::Result<std::optional<ProjectCatalogItem>> ProjectCatalogStore::stampProjectOpened(const QUuid& id)
{
    auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    const auto it = findEntry(snapshot->projects, id);
    if (it == snapshot->projects.end())
        return std::optional<ProjectCatalogItem>();
    const QString stamp = now();
    it->updatedAtISO8601 = stamp;
    it->lastOpenedAtISO8601 = stamp;
    const ProjectCatalogItem result = *it;
    if (auto saved = save(*snapshot); !saved)
        return std::unexpected(saved.error());
    return std::optional<ProjectCatalogItem>(result);
}

Store::Status ProjectCatalogStore::storeRefreshedListing(const ProjectCatalogItem& refreshed)
{
    return storeRefreshedListings({refreshed});
}

// Handles a whole batch with one load and at most one save. Ids no longer in the catalog are
// passed over, so a deleted project is not brought back by a late refresh.
Store::Status ProjectCatalogStore::storeRefreshedListings(const QList<ProjectCatalogItem>& refreshed)
{
    auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    bool changed = false;
    for (const ProjectCatalogItem& item : refreshed) {
        const auto it = findEntry(snapshot->projects, item.id);
        // An entry renamed or moved meanwhile names another package now.
        if (it != snapshot->projects.end() && it->filePath == item.filePath)
            changed = takePackageFacts(*it, item) || changed;
    }
    if (!changed)
        return {};
    return save(*snapshot);
}

Store::Result<std::optional<ProjectCatalogItem>> ProjectCatalogStore::markProjectOpened(const QUuid& id)
{
    auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    const auto it = findEntry(snapshot->projects, id);
    if (it == snapshot->projects.end())
        return std::optional<ProjectCatalogItem>();
    // The refresh comes before the stamps, so the times set below are the ones that are saved.
    refreshFromPackage(*it);
    const QString stamp = now();
    it->updatedAtISO8601 = stamp;
    it->lastOpenedAtISO8601 = stamp;
    const ProjectCatalogItem result = *it;
    if (auto saved = save(*snapshot); !saved)
        return std::unexpected(saved.error());
    return std::optional<ProjectCatalogItem>(result);
}

Store::Status ProjectCatalogStore::toggleFavorite(const QUuid& id)
{
    auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    const auto it = findEntry(snapshot->projects, id);
    if (it == snapshot->projects.end())
        return {};
    // updatedAt is left alone here, unlike in archiveProject, so marking a favourite does not make
    // the project look edited.
    it->isFavorite = !it->isFavorite;
    return save(*snapshot);
}

// Renames the folder where the application owns it, then the entry, then the name inside the
// package. A project that is not owned, lacks the package extension or is missing on disk keeps
// its path and gets just the new name.
Store::Status ProjectCatalogStore::renameProject(const QUuid& id, const QString& newName)
{
    if (const auto usable = usableProjectName(newName); !usable)
        return std::unexpected(usable.error());
    auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    const auto it = findEntry(snapshot->projects, id);
    if (it == snapshot->projects.end())
        return {};
    if (const auto problem = projectFolderNameProblem(newName))
        return std::unexpected(FileError{newName, *problem});
    const QString name = sanitizedProjectName(newName);
    const QString current = standardized(it->filePath);
    if (ownsFolder(*it) && ProjectPackageStore::hasPackageExtension(current) && QFileInfo::exists(current)) {
        // Passing the current path lets the project's own folder count as free. If "Film" is taken
        // by another project and this one sits in "Film 2", renaming it to "Film" gives "Film 2"
        // again and nothing is moved.
        const QString target = uniquePackagePath(QFileInfo(current).path(), packageFolderName(name), current);
        if (standardized(target) != current) {
            if (auto moved = replaceFile(current, target); !moved)
                return std::unexpected(FileError{current, moved.error().reason});
            it->filePath = target;
        }
    }
    it->name = name;
    it->updatedAtISO8601 = now();
    // This must come after filePath is updated, since the package is already at its new place. A
    // failure is logged and the catalog still takes the new name.
    if (auto patched = ProjectPackageStore::updateFrameProjectMetadata(it->filePath, std::nullopt, name); !patched)
        qCInfo(lcCatalog).noquote() << "Could not write the new name into" << it->filePath << "—"
                                    << patched.error().message();
    return save(*snapshot);
}

Store::Result<std::optional<PackageCopyPlan>> ProjectCatalogStore::planDuplicate(const QUuid& id)
{
    auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    const auto it = findEntry(snapshot->projects, id);
    if (it == snapshot->projects.end())
        return std::optional<PackageCopyPlan>();
    const ProjectCatalogItem source = *it;
    QString folder;
    // A copy of an external project goes to the standard location instead of beside its source;
    // other copies are placed next to the original.
    if (source.hasTag("external")) {
        const auto location = defaultProjectLocationURL();
        if (!location)
            return std::unexpected(location.error());
        folder = *location;
    } else {
        folder = QFileInfo(standardized(source.filePath)).path();
    }
    // Duplicating "Film" twice gives the folders "Film Copy" and "Film Copy 2", while both entries
    // are named "Film Copy", because completeCopy builds the name without the number.
    const QString target = uniquePackagePath(folder, packageFolderName(source.name + QStringLiteral(" Copy")));
    return std::optional(PackageCopyPlan{standardized(source.filePath), target, source});
}

// Call this only once the files are at plan.target. An import is registered like any other
// package; a duplicate gets its entry from the source entry held in the plan.
Store::Result<ProjectCatalogItem> ProjectCatalogStore::completeCopy(const PackageCopyPlan& plan)
{
    if (!plan.duplicateOf)
        return registerProjectPackage(plan.target, {QStringLiteral("local"), QStringLiteral("imported")});

    // The catalog is read again: it may have changed while the files were copied.
    auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    const ProjectCatalogItem& source = *plan.duplicateOf;
    const bool external = source.hasTag("external");
    const QString copyName = source.name + QStringLiteral(" Copy");
    const QString stamp = now();
    const QUuid newId = freshId(snapshot->projects, QUuid::createUuid());
    // The copied document still holds the id and name of its source, so both are replaced to tell
    // the two packages apart. A failure is logged and the entry is added anyway.
    if (auto patched = ProjectPackageStore::updateFrameProjectMetadata(plan.target, newId, copyName); !patched)
        qCInfo(lcCatalog).noquote() << "Could not write the copy's id into" << plan.target << "—"
                                    << patched.error().message();
    ProjectCatalogItem copy = source;
    copy.id = newId;
    copy.name = copyName;
    copy.createdAtISO8601 = stamp;
    copy.updatedAtISO8601 = stamp;
    copy.lastOpenedAtISO8601 = stamp;
    copy.filePath = plan.target;
    // The "external" tag must not carry over: deleteProject would then just forget the copy and
    // leave its folder on disk. Other tags are kept, so a copy of an imported project stays
    // "imported".
    copy.tags = external ? QStringList{QStringLiteral("local"), QStringLiteral("duplicated")} : source.tags;
    copy.isFavorite = false;
    snapshot->projects.append(copy);
    if (auto saved = save(*snapshot); !saved)
        return std::unexpected(saved.error());
    return copy;
}

Store::Result<std::optional<ProjectCatalogItem>> ProjectCatalogStore::duplicateProject(const QUuid& id)
{
    const auto plan = planDuplicate(id);
    if (!plan)
        return std::unexpected(plan.error());
    if (!*plan)
        return std::optional<ProjectCatalogItem>();
    if (auto copied = PackageCopy::copyFolder((*plan)->source, (*plan)->target); !copied)
        return std::unexpected(copied.error());
    auto copy = completeCopy(**plan);
    if (!copy)
        return std::unexpected(copy.error());
    return std::optional(*copy);
}

Store::Status ProjectCatalogStore::archiveProject(const QUuid& id)
{
    auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    const auto it = findEntry(snapshot->projects, id);
    if (it == snapshot->projects.end())
        return {};
    // This is a switch, so a second call brings the project back from the archive.
    it->status.archived = !it->status.archived;
    it->updatedAtISO8601 = now();
    return save(*snapshot);
}

Store::Status ProjectCatalogStore::deleteProject(const QUuid& id)
{
    auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    const auto it = findEntry(snapshot->projects, id);
    if (it == snapshot->projects.end())
        return {};
    // The entry is copied because erase() ends the iterator, and its path and tags are still
    // needed below.
    const ProjectCatalogItem entry = *it;
    snapshot->projects.erase(it);
    // If the save fails, the folder has not been touched. Once it succeeds the project is gone
    // from the catalog, and an error returned further down concerns the folder alone.
    if (auto saved = save(*snapshot); !saved)
        return saved;

    // An entry tagged both "external" and "local" is owned, so it goes on to the folder checks; so
    // does one tagged just "legacy".
    const bool onlyForgotten = entry.hasTag("external") && !ownsFolder(entry);
    if (onlyForgotten)
        return {};
    const QFileInfo info(entry.filePath);
    // A folder that is already gone counts as success. A dangling link does not exist either, but
    // it goes on to checkTrashable, which refuses it.
    if (!info.exists() && !info.isSymLink())
        return {};
    if (auto allowed = checkTrashable(entry.filePath); !allowed) {
        qCWarning(lcCatalog).noquote() << "Deleted project" << entry.name
                                       << "was forgotten, but its folder is not a project package and stays:"
                                       << entry.filePath;
        return allowed;
    }
    if (auto trashed = Trash::moveToTrash(entry.filePath); !trashed)
        return std::unexpected(trashed.error());
    return {};
}

} // namespace oryn
