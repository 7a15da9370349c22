#pragma once

#include "Core/Engine/Project/ProjectCatalogSnapshot.h"
#include "Core/Engine/Project/ProjectPackageValidationResult.h"

#include "Platform/Foundation/FileError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <expected>
#include <functional>
#include <optional>

namespace oryn {

struct PackageCopyPlan;
struct ProjectCreationSettings;
struct WebHandoffBundle;

/// The catalog of known projects, kept in "ProjectLibrary.json" in the
/// application folder (read from the older "project_catalog.json" while that
/// file does not exist yet).
///
/// Every operation reads the whole file, changes the list in memory and writes
/// the whole file back atomically; nothing is cached. A catalog file that cannot
/// be read fails every operation before anything on disk changes, so a damaged
/// catalog is never overwritten. All calls are synchronous (main thread); only the
/// copy of a package between planning and completing (PackageCopy) may run elsewhere.
///
/// Folders on disk follow the entry's tags: packages the catalog owns ("local",
/// "imported") are moved on rename and go to the trash on delete; packages
/// registered in place ("external") are only forgotten. Delete only ever moves a real
/// project package folder inside the projects root or the default project folders, or
/// a folder directly under the projects root, to the trash, judged by canonical path.
class ProjectCatalogStore {
public:
    using Status = std::expected<void, FileError>;
    template <class T>
    using Result = std::expected<T, FileError>;

    // ---- the file ---------------------------------------------------------
    static Result<ProjectCatalogSnapshot> load();
    static Status save(const ProjectCatalogSnapshot& snapshot);
    /// "ORYN Projects" in the user's videos folder, created when missing.
    static Result<QString> defaultProjectLocationURL();
    /// The remembered folder for new projects (created when missing), or the default.
    static Result<QString> currentDefaultProjectLocationURL();
    /// Trims white space at both ends; "Untitled Project" when nothing is left.
    static QString sanitizedProjectName(const QString& name);
    /// The sanitized name, or an error for a name holding a NUL or another control
    /// character (checked before any file is touched).
    static Result<QString> usableProjectName(const QString& name);
    /// Listing order: most recently opened or changed first, then by name
    /// (case-insensitive, the user's locale). Use with a stable sort.
    static bool listsBefore(const ProjectCatalogItem& a, const ProjectCatalogItem& b);

    // ---- operations -------------------------------------------------------
    static Result<ProjectCatalogItem> createProject(const QString& name);
    static Result<ProjectCatalogItem> createProject(const ProjectCreationSettings& settings);
    static Result<ProjectCatalogItem> registerProjectPackage(const QString& packagePath, const QStringList& tags);
    /// Copies the package into the default folder and registers the copy, all at once.
    /// The application runs the three steps below instead, with the copy in a job.
    static Result<ProjectCatalogItem> importProjectPackage(const QString& packagePath);
    /// Checks the package and picks the copy's folder; nothing on disk changes.
    static Result<PackageCopyPlan> planImport(const QString& packagePath);
    /// Picks the duplicate's folder; none when no entry has the id.
    static Result<std::optional<PackageCopyPlan>> planDuplicate(const QUuid& id);
    /// Registers a finished copy (PackageCopy::copyFolder) of a plan: an import as a
    /// "local", "imported" package, a duplicate as "<name> Copy" with a new id.
    static Result<ProjectCatalogItem> completeCopy(const PackageCopyPlan& plan);
    /// Stamps the entry opened and refreshes it from its package (which is read).
    static Result<std::optional<ProjectCatalogItem>> markProjectOpened(const QUuid& id);
    /// Stamps the entry opened and nothing else: the package is not read, so it costs
    /// the catalog file's read and write only, whatever the project's size. The
    /// refresh from the package runs apart (refreshedFromPackage, storeRefreshedListing).
    static Result<std::optional<ProjectCatalogItem>> stampProjectOpened(const QUuid& id);
    static Status toggleFavorite(const QUuid& id);
    static Status renameProject(const QUuid& id, const QString& newName);
    static Result<std::optional<ProjectCatalogItem>> duplicateProject(const QUuid& id);
    static Status archiveProject(const QUuid& id);
    static Status deleteProject(const QUuid& id);

    // ---- listing and refresh ---------------------------------------------
    /// Every entry refreshed from its package, in listing order; the file is
    /// rewritten only when a refresh changed something.
    static Result<QList<ProjectCatalogItem>> listProjects();
    /// Every entry as the catalog file holds it, in listing order. No package is
    /// read, so it costs the catalog file's read only, whatever the projects' size.
    static Result<QList<ProjectCatalogItem>> listStoredProjects();
    /// Takes the package's name, format, length and thumbnail into `item`, read from
    /// its document's summary (the clips are not read); an unreadable one changes nothing.
    static void applyProjectPackageMetadata(ProjectCatalogItem& item);
    /// applyProjectPackageMetadata and the status, from one read of the document.
    static void refreshFromPackage(ProjectCatalogItem& item);
    static ProjectReferenceStatus refreshedStatusForProject(const ProjectCatalogItem& item);
    /// The entry's status from its package, with the package's check `known` when made already.
    static ProjectReferenceStatus refreshedStatus(const ProjectCatalogItem& item,
                                                  const ProjectPackageValidationResult* known);
    /// The entry refreshed from its package (metadata and status) for a package whose
    /// check gave `validation`. Reads the package only and touches no catalog state,
    /// so it runs on any thread.
    static ProjectCatalogItem refreshedFromPackage(ProjectCatalogItem item,
                                                   const ProjectPackageValidationResult& validation);
    /// The entry refreshed from its package, which is checked here (as a listing
    /// checks it: the clips are not read). Reads the package only, so it runs on any
    /// thread.
    static ProjectCatalogItem refreshedFromPackage(ProjectCatalogItem item);
    /// Copies what a refresh read from the package (metadata and the package's status
    /// flags) into `entry`; the catalog's own fields (dates, tags, favourite, archived)
    /// stay. True when `entry` changed.
    static bool takePackageFacts(ProjectCatalogItem& entry, const ProjectCatalogItem& refreshed);
    /// Writes a refreshed entry's metadata and status into the catalog, when an entry
    /// with its id still names the same package (one renamed or moved meanwhile is
    /// left alone); the file is rewritten only when something changed. Dates, tags and
    /// the favourite are the catalog's own and stay.
    static Status storeRefreshedListing(const ProjectCatalogItem& refreshed);
    /// storeRefreshedListing for many entries at once: one read and at most one write.
    static Status storeRefreshedListings(const QList<ProjectCatalogItem>& refreshed);
    static bool directoryHasContents(const QString& path, const std::optional<QString>& nameFragment = std::nullopt);

    // ---- carry-over and hand-off -----------------------------------------
    /// Turns a loose session of the older layout into "Recovered Project".
    static Result<std::optional<ProjectCatalogItem>> migrateLegacySessionIfNeeded();
    /// Builds a package with a starter project from a web hand-off file and registers it.
    static Result<ProjectCatalogItem> registerWebHandoffJSONFile(const QString& filePath,
                                                                 const WebHandoffBundle& bundle);

    /// Replaces the wall clock used for timestamps; an empty function restores it.
    static void setClockForTesting(std::function<QDateTime()> clock);

    /// The error registration gives for a folder that is not a valid package.
    static FileError corruptPackageError(const QString& packagePath);

    // Helpers shared by the operations' source files.
    static QString now();
    static QString packageFolderName(const QString& sanitizedName);
    /// The first of F/N.orynproj, F/N 2.orynproj, … where nothing exists; the
    /// search also stops at `current` (a rename onto its own place).
    static QString uniquePackagePath(const QString& folder, const QString& folderName,
                                     const std::optional<QString>& current = std::nullopt);
    static QString standardized(const QString& path);
};

} // namespace oryn
