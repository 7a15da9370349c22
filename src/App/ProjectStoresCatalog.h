#pragma once

#include "App/ProjectCatalogService.h"

namespace oryn {

/// The application's catalog: the project catalog, package and app project stores
/// on disk. Every call reads what is on disk now; nothing is cached here. Where the
/// stores keep their files follows StandardLocations and UserDefaults::shared().
class ProjectStoresCatalog : public ProjectCatalogService {
public:
    Result<QString> defaultProjectLocation() override;
    Result<QString> currentDefaultProjectLocation() override;
    Result<QList<ProjectCatalogItem>> listStoredProjects() override;
    std::function<ProjectCatalogItem(const ProjectCatalogItem&)> packageRefresh() override;
    Result<void> migrateLegacySessionIfNeeded() override;
    Result<std::optional<ProjectCatalogItem>> markProjectOpened(const QUuid& id) override;
    PackageCheck packageCheck() override;
    Result<void> storeRefreshedListing(const ProjectCatalogItem& refreshed) override;
    Result<void> storeRefreshedListings(const QList<ProjectCatalogItem>& refreshed) override;

    Result<ProjectCatalogItem> createProject(const QString& name) override;
    Result<ProjectCatalogItem> createProject(const ProjectCreationSettings& settings) override;
    Result<PackageCopyPlan> planImport(const QString& packagePath) override;
    Result<std::optional<PackageCopyPlan>> planDuplicate(const QUuid& id) override;
    Result<ProjectCatalogItem> completeCopy(const PackageCopyPlan& plan) override;
    Result<ProjectCatalogItem> registerProjectPackage(const QString& packagePath, const QStringList& tags) override;
    std::optional<Result<ProjectCatalogItem>> registerWebHandoffJSONFile(const QString& filePath) override;

    Result<void> toggleFavorite(const QUuid& id) override;
    Result<void> renameProject(const QUuid& id, const QString& newName) override;
    Result<void> archiveProject(const QUuid& id) override;
    Result<void> deleteProject(const QUuid& id) override;

    void setActiveProject(const std::optional<QUuid>& id, const std::optional<QString>& packagePath) override;
};

} // namespace oryn
