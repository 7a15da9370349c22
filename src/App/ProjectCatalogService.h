#pragma once

#include "Core/Engine/Project/PackageCopyPlan.h"
#include "Core/Engine/Project/ProjectCatalogItem.h"
#include "Core/Engine/Project/ProjectPackageValidationResult.h"
#include "Core/Models/Project/ProjectCreationSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

struct CheckedProjectDocument;

/// The catalog and package operations the application object calls. The application
/// turns every failure into one sentence of its own, so errors carry only a reason for
/// the log. ProjectStoresCatalog implements it over the project stores; the seam lets a
/// test replace one answer the stores never give.
class ProjectCatalogService {
public:
    template <class T>
    using Result = std::expected<T, QString>;

    virtual ~ProjectCatalogService() = default;

    /// The folder new projects go to by default (created when missing).
    virtual Result<QString> defaultProjectLocation() = 0;
    /// The folder remembered in the catalog, or the default.
    virtual Result<QString> currentDefaultProjectLocation() = 0;
    /// The entries as the catalog holds them, in listing order; no package is read.
    virtual Result<QList<ProjectCatalogItem>> listStoredProjects() = 0;
    /// The refresh of one entry from its package (metadata and status). It decodes the
    /// whole document, so the application runs it in a job: the function returned
    /// holds nothing of the catalog and may run on any thread.
    virtual std::function<ProjectCatalogItem(const ProjectCatalogItem&)> packageRefresh() = 0;
    virtual Result<void> migrateLegacySessionIfNeeded() = 0;
    /// Stamps the entry opened; the package is not read (see packageCheck()).
    virtual Result<std::optional<ProjectCatalogItem>> markProjectOpened(const QUuid& id) = 0;
    /// The check of a package before it opens. It decodes the whole document, so the
    /// application runs it in a job: the function returned holds nothing of the
    /// catalog and may run on any thread, after the catalog is gone. The document it
    /// decoded goes out in `document` (null when it has none), for the editor the
    /// open leads to.
    using PackageCheck = std::function<ProjectPackageValidationResult(
        const QString& packagePath, std::shared_ptr<CheckedProjectDocument>* document)>;
    virtual PackageCheck packageCheck() = 0;
    /// Writes an entry refreshed from its package (metadata and status) into the
    /// catalog, when an entry with its id still names that package.
    virtual Result<void> storeRefreshedListing(const ProjectCatalogItem& refreshed) = 0;
    /// The same for many entries, with one write of the catalog.
    virtual Result<void> storeRefreshedListings(const QList<ProjectCatalogItem>& refreshed) = 0;

    virtual Result<ProjectCatalogItem> createProject(const QString& name) = 0;
    virtual Result<ProjectCatalogItem> createProject(const ProjectCreationSettings& settings) = 0;
    /// An import or a duplicate in three steps, so that the copy between them runs as
    /// a job: the plan (checks, the new folder), then PackageCopy::copyFolder, then
    /// the registration of the finished copy.
    virtual Result<PackageCopyPlan> planImport(const QString& packagePath) = 0;
    virtual Result<std::optional<PackageCopyPlan>> planDuplicate(const QUuid& id) = 0;
    virtual Result<ProjectCatalogItem> completeCopy(const PackageCopyPlan& plan) = 0;
    virtual Result<ProjectCatalogItem> registerProjectPackage(const QString& packagePath, const QStringList& tags) = 0;
    /// Registers the file when it holds a web hand-off bundle of the current schema;
    /// none when it does not (unreadable, not that JSON, another schema).
    virtual std::optional<Result<ProjectCatalogItem>> registerWebHandoffJSONFile(const QString& filePath) = 0;

    virtual Result<void> toggleFavorite(const QUuid& id) = 0;
    virtual Result<void> renameProject(const QUuid& id, const QString& newName) = 0;
    virtual Result<void> archiveProject(const QUuid& id) = 0;
    virtual Result<void> deleteProject(const QUuid& id) = 0;

    /// Remembers (or with none clears) the project the editor has open.
    virtual void setActiveProject(const std::optional<QUuid>& id, const std::optional<QString>& packagePath) = 0;
};

} // namespace oryn
