#pragma once

#include "App/ProjectCatalogService.h"

namespace oryn {

/// Stands in for the project stores until they are part of the build: the catalog is
/// empty and every change fails, which the browser reports in its error line.
class PendingProjectCatalog final : public ProjectCatalogService {
public:
    Result<QList<CatalogProject>> listProjects() override { return QList<CatalogProject>{}; }
    Result<QString> currentDefaultProjectLocation() override { return missing<QString>(); }
    Result<void> migrateLegacySessionIfNeeded() override { return {}; }
    Result<std::optional<CatalogProject>> markProjectOpened(const QUuid&) override
    {
        return std::optional<CatalogProject>{};
    }
    PackageValidation validatePackage(const QString&) override { return {false, std::nullopt}; }
    Result<CatalogProject> createProject(const QString&) override { return missing<CatalogProject>(); }
    Result<CatalogProject> createProject(const ProjectCreationSettings&) override { return missing<CatalogProject>(); }
    Result<CatalogProject> importProjectPackage(const QString&) override { return missing<CatalogProject>(); }
    Result<CatalogProject> registerProjectPackage(const QString&, const QStringList&) override
    {
        return missing<CatalogProject>();
    }
    bool isWebHandoffFile(const QString&) override { return false; }
    Result<CatalogProject> registerWebHandoffJSONFile(const QString&) override { return missing<CatalogProject>(); }
    Result<void> toggleFavorite(const QUuid&) override { return missing<void>(); }
    Result<void> renameProject(const QUuid&, const QString&) override { return missing<void>(); }
    Result<std::optional<CatalogProject>> duplicateProject(const QUuid&) override
    {
        return missing<std::optional<CatalogProject>>();
    }
    Result<void> archiveProject(const QUuid&) override { return missing<void>(); }
    Result<void> deleteProject(const QUuid&) override { return missing<void>(); }
    void setActiveProject(const std::optional<QUuid>&, const std::optional<QString>&) override {}

private:
    template <class T>
    static Result<T> missing()
    {
        return std::unexpected(QStringLiteral("the project catalog is not part of this build"));
    }
};

} // namespace oryn
