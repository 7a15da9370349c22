#include "App/ProjectStoresCatalog.h"

#include "Core/Engine/Project/AppProjectStore.h"
#include "Core/Engine/Project/ProjectCatalogStore.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Engine/WebHandoff/WebHandoffBundle.h"

namespace oryn {

namespace {

// The stores report a path and a reason; the application logs them and shows a
// sentence of its own.
template <class T>
ProjectCatalogService::Result<T> adapted(std::expected<T, FileError> result)
{
    if (!result)
        return std::unexpected(result.error().message());
    if constexpr (std::is_void_v<T>)
        return {};
    else
        return *std::move(result);
}

} // namespace

ProjectCatalogService::Result<QString> ProjectStoresCatalog::defaultProjectLocation()
{
    return adapted(ProjectCatalogStore::defaultProjectLocationURL());
}

ProjectCatalogService::Result<QString> ProjectStoresCatalog::currentDefaultProjectLocation()
{
    return adapted(ProjectCatalogStore::currentDefaultProjectLocationURL());
}

ProjectCatalogService::Result<QList<ProjectCatalogItem>> ProjectStoresCatalog::listStoredProjects()
{
    return adapted(ProjectCatalogStore::listStoredProjects());
}

std::function<ProjectCatalogItem(const ProjectCatalogItem&)> ProjectStoresCatalog::packageRefresh()
{
    return [](const ProjectCatalogItem& item) { return ProjectCatalogStore::refreshedFromPackage(item); };
}

ProjectCatalogService::Result<void> ProjectStoresCatalog::migrateLegacySessionIfNeeded()
{
    const auto migrated = ProjectCatalogStore::migrateLegacySessionIfNeeded();
    if (!migrated)
        return std::unexpected(migrated.error().message());
    return {};
}

ProjectCatalogService::Result<std::optional<ProjectCatalogItem>>
ProjectStoresCatalog::markProjectOpened(const QUuid& id)
{
    return adapted(ProjectCatalogStore::stampProjectOpened(id));
}

ProjectCatalogService::PackageCheck ProjectStoresCatalog::packageCheck()
{
    return [](const QString& packagePath, std::shared_ptr<CheckedProjectDocument>* document) {
        return ProjectPackageStore::validatePackage(packagePath, document);
    };
}

ProjectCatalogService::Result<void> ProjectStoresCatalog::storeRefreshedListing(const ProjectCatalogItem& refreshed)
{
    return adapted(ProjectCatalogStore::storeRefreshedListing(refreshed));
}

ProjectCatalogService::Result<void>
ProjectStoresCatalog::storeRefreshedListings(const QList<ProjectCatalogItem>& refreshed)
{
    return adapted(ProjectCatalogStore::storeRefreshedListings(refreshed));
}

ProjectCatalogService::Result<ProjectCatalogItem> ProjectStoresCatalog::createProject(const QString& name)
{
    return adapted(ProjectCatalogStore::createProject(name));
}

ProjectCatalogService::Result<ProjectCatalogItem>
ProjectStoresCatalog::createProject(const ProjectCreationSettings& settings)
{
    return adapted(ProjectCatalogStore::createProject(settings));
}

ProjectCatalogService::Result<PackageCopyPlan> ProjectStoresCatalog::planImport(const QString& packagePath)
{
    return adapted(ProjectCatalogStore::planImport(packagePath));
}

ProjectCatalogService::Result<std::optional<PackageCopyPlan>> ProjectStoresCatalog::planDuplicate(const QUuid& id)
{
    return adapted(ProjectCatalogStore::planDuplicate(id));
}

ProjectCatalogService::Result<ProjectCatalogItem> ProjectStoresCatalog::completeCopy(const PackageCopyPlan& plan)
{
    return adapted(ProjectCatalogStore::completeCopy(plan));
}

ProjectCatalogService::Result<ProjectCatalogItem>
ProjectStoresCatalog::registerProjectPackage(const QString& packagePath, const QStringList& tags)
{
    return adapted(ProjectCatalogStore::registerProjectPackage(packagePath, tags));
}

std::optional<ProjectCatalogService::Result<ProjectCatalogItem>>
ProjectStoresCatalog::registerWebHandoffJSONFile(const QString& filePath)
{
    const auto bundle = WebHandoffBundle::readAccepted(filePath);
    if (!bundle)
        return std::nullopt;
    return adapted(ProjectCatalogStore::registerWebHandoffJSONFile(filePath, *bundle));
}

ProjectCatalogService::Result<void> ProjectStoresCatalog::toggleFavorite(const QUuid& id)
{
    return adapted(ProjectCatalogStore::toggleFavorite(id));
}

ProjectCatalogService::Result<void> ProjectStoresCatalog::renameProject(const QUuid& id, const QString& newName)
{
    return adapted(ProjectCatalogStore::renameProject(id, newName));
}

ProjectCatalogService::Result<void> ProjectStoresCatalog::archiveProject(const QUuid& id)
{
    return adapted(ProjectCatalogStore::archiveProject(id));
}

ProjectCatalogService::Result<void> ProjectStoresCatalog::deleteProject(const QUuid& id)
{
    return adapted(ProjectCatalogStore::deleteProject(id));
}

void ProjectStoresCatalog::setActiveProject(const std::optional<QUuid>& id, const std::optional<QString>& packagePath)
{
    AppProjectStore::setActiveProject(id, packagePath);
}

} // namespace oryn
