#pragma once

#include "Core/Models/ProjectCreationSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <expected>
#include <optional>

namespace oryn {

/// What the application shows of one catalog project.
struct CatalogProject {
    QUuid id;
    QString name;
    QString filePath; ///< the package folder
    QStringList tags;

    bool operator==(const CatalogProject&) const = default;
};

struct PackageValidation {
    bool isValid = false;
    std::optional<QString> message;
};

/// The catalog and package operations the application object calls. The application
/// turns every failure into one sentence of its own, so errors carry only a reason for
/// the log. Implemented over the project stores; tests may supply their own catalog.
class ProjectCatalogService {
public:
    template <class T>
    using Result = std::expected<T, QString>;

    virtual ~ProjectCatalogService() = default;

    virtual Result<QList<CatalogProject>> listProjects() = 0;
    virtual Result<QString> currentDefaultProjectLocation() = 0;
    virtual Result<void> migrateLegacySessionIfNeeded() = 0;
    virtual Result<std::optional<CatalogProject>> markProjectOpened(const QUuid& id) = 0;
    virtual PackageValidation validatePackage(const QString& packagePath) = 0;

    virtual Result<CatalogProject> createProject(const QString& name) = 0;
    virtual Result<CatalogProject> createProject(const ProjectCreationSettings& settings) = 0;
    virtual Result<CatalogProject> importProjectPackage(const QString& packagePath) = 0;
    virtual Result<CatalogProject> registerProjectPackage(const QString& packagePath, const QStringList& tags) = 0;
    /// True when the file holds a web hand-off bundle of the current schema.
    virtual bool isWebHandoffFile(const QString& filePath) = 0;
    virtual Result<CatalogProject> registerWebHandoffJSONFile(const QString& filePath) = 0;

    virtual Result<void> toggleFavorite(const QUuid& id) = 0;
    virtual Result<void> renameProject(const QUuid& id, const QString& newName) = 0;
    virtual Result<std::optional<CatalogProject>> duplicateProject(const QUuid& id) = 0;
    virtual Result<void> archiveProject(const QUuid& id) = 0;
    virtual Result<void> deleteProject(const QUuid& id) = 0;

    /// Remembers (or with none clears) the project the editor has open.
    virtual void setActiveProject(const std::optional<QUuid>& id, const std::optional<QString>& packagePath) = 0;
};

} // namespace oryn
