/*
 * Implements the project catalog over a plain list, so that tests can set up projects, make chosen
 * calls fail through flags and read back what was registered or made active. Creating and
 * registering both end in the same helper, which appends an entry with a fresh id. Apart from the
 * checks made when a package is registered, nothing touches the disk.
 */
#pragma once

#include "App/ProjectCatalogService.h"

#include <QDir>
#include <QFileInfo>

namespace oryn::test {

/// A catalog held in memory for the application's route and menu tests. Registration
/// reads the real file system: a folder that cannot be listed fails like an unreadable
/// package does in the project stores.
class InMemoryProjectCatalog final : public ProjectCatalogService {
public:
    QList<CatalogProject> projects;
    bool failListing = false;
    bool failMigration = false;
    bool failCreate = false;
    // While unset, any path validates as a good package; set it to force another answer.
    std::optional<PackageValidation> validation;
    // Holds only paths that passed the checks, in call order; a refused path leaves no trace here.
    QList<QString> registered;
    std::optional<QUuid> activeID;
    std::optional<QString> activePath;

    // Ignores the failure flags and does not look for duplicates: adding one path twice gives two
    // entries with different ids. The returned project is a copy, so editing it does not change
    // the list.
    CatalogProject add(const QString& name, const QString& path)
    {
        CatalogProject p{QUuid::createUuid(), name, path, {QStringLiteral("local")}};
        projects.append(p);
        return p;
    }

    Result<QList<CatalogProject>> listProjects() override
    {
        if (failListing)
            return std::unexpected(QStringLiteral("listing"));
        return projects;
    }
    Result<QString> currentDefaultProjectLocation() override { return QStringLiteral("/projects"); }
    Result<void> migrateLegacySessionIfNeeded() override
    {
        if (failMigration)
            return std::unexpected(QStringLiteral("migration"));
        return {};
    }
    // An unknown id is a success with an empty value, not an error.
    Result<std::optional<CatalogProject>> markProjectOpened(const QUuid& id) override
    {
        for (const CatalogProject& p : projects)
            if (p.id == id)
                return std::optional(p);
        return std::optional<CatalogProject>{};
    }
    PackageValidation validatePackage(const QString&) override { return validation.value_or(PackageValidation{true, {}}); }
    Result<CatalogProject> createProject(const QString& name) override
    {
        if (failCreate)
            return std::unexpected(QStringLiteral("create"));
        // The path is only put together as text: "Demo" gives "/projects/Demo.orynproj", and no
        // such folder is made.
        return add(name, QStringLiteral("/projects/") + name + QStringLiteral(".orynproj"));
    }
    Result<CatalogProject> createProject(const ProjectCreationSettings& settings) override
    {
        // Only the name is used from the settings, and the create flag applies here too.
        return createProject(settings.name);
    }
    Result<CatalogProject> importProjectPackage(const QString& path) override { return registerProjectPackage(path, {}); }
    Result<CatalogProject> registerProjectPackage(const QString& path, const QStringList&) override
    {
        // The project file has to exist but is not read, so an empty one is enough. The name drops
        // only the last suffix: "My.Film.orynproj" becomes "My.Film".
        const QFileInfo info(path);
        if (!info.isDir() || !info.isReadable() || !QDir(path).exists(QStringLiteral("nle_project.json")))
            return std::unexpected(QStringLiteral("not a readable package"));
        registered.append(path);
        return add(info.completeBaseName(), path);
    }
    bool isWebHandoffFile(const QString&) override { return false; }
    Result<CatalogProject> registerWebHandoffJSONFile(const QString&) override
    {
        return std::unexpected(QStringLiteral("hand-off"));
    }
    // This and the next three calls report success and leave the list as it is; duplicating gives
    // an empty value.
    Result<void> toggleFavorite(const QUuid&) override { return {}; }
    Result<void> renameProject(const QUuid&, const QString&) override { return {}; }
    Result<std::optional<CatalogProject>> duplicateProject(const QUuid&) override { return std::nullopt; }
    Result<void> archiveProject(const QUuid&) override { return {}; }
    Result<void> deleteProject(const QUuid& id) override
    {
        // Deleting an unknown id succeeds as well, and the active id stays set even when it named
        // the deleted project.
        projects.removeIf([&](const CatalogProject& p) { return p.id == id; });
        return {};
    }
    void setActiveProject(const std::optional<QUuid>& id, const std::optional<QString>& path) override
    {
        activeID = id;
        activePath = path;
    }
};

} // namespace oryn::test
