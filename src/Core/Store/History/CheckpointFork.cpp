/*
 * Turns a checkpoint's timeline into a project of its own. The catalog first creates and lists an
 * empty project, then a copy of the source under the new identity is written over its package
 * file, and last the listing is refreshed from that package. Each step needs the one before it,
 * and a failed write takes the new project out again.
 */
#include "Core/Store/History/CheckpointFork.h"

#include "Core/Engine/Project/ProjectCatalogItem.h"
#include "Core/Engine/Project/ProjectCatalogStore.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Project/ProjectCreationSettings.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QUrl>

#include <algorithm>

namespace oryn {

std::expected<QString, QString> CheckpointFork::fork(const Project& source, const Timeline& timeline,
                                                     const QString& checkpointName)
{
    const auto folder = ProjectCatalogStore::currentDefaultProjectLocationURL();
    if (!folder)
        return std::unexpected(folder.error().message());
    ProjectCreationSettings settings;
    settings.name =
        ProjectCatalogStore::sanitizedProjectName(QStringLiteral("%1 – %2").arg(source.name, checkpointName.trimmed()));
    settings.saveLocation = QUrl::fromLocalFile(*folder);
    auto item = ProjectCatalogStore::createProject(settings);
    if (!item)
        return std::unexpected(item.error().message());

    // Starting from a full copy carries over everything but id, name and the one timeline. Both id
    // and name come from the catalog's item, not from the requested text, so package and listing
    // agree.
    Project fork = source;
    fork.id = uuidString(item->id);
    fork.name = item->name;
    const auto same = std::find_if(fork.timelines.begin(), fork.timelines.end(),
                                   [&](const Timeline& t) { return t.id == timeline.id; });
    if (same != fork.timelines.end())
        *same = timeline;
    else
        fork.timelines = {timeline};
    const QString file = QDir(item->filePath).filePath(QString::fromLatin1(ProjectPackageStore::kFrameProjectFileName));
    // The caller gets the write error; the result of the deletion is dropped.
    if (auto written = ProjectPackageStore::write(fork, file); !written) {
        (void)ProjectCatalogStore::deleteProject(item->id);
        return std::unexpected(written.error().message());
    }
    // The listing takes the fork's rate, size and length from its package.
    const ProjectCatalogItem refreshed =
        ProjectCatalogStore::refreshedFromPackage(*item, ProjectPackageStore::validatePackage(item->filePath));
    (void)ProjectCatalogStore::storeRefreshedListing(refreshed);
    return fork.name;
}

} // namespace oryn
