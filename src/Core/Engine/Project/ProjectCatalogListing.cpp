// Listing the catalog, and refreshing each entry's cached metadata and status
// flags from its package on disk.

#include "Core/Engine/Project/ProjectCatalogStore.h"
#include "Core/Engine/Project/ProjectPackageStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace oryn {

// Refreshes every entry from disk before listing, and writes the catalog only when some entry came
// out different. If that write fails, the error is returned instead of the list.
ProjectCatalogStore::Result<QList<ProjectCatalogItem>> ProjectCatalogStore::listProjects()
{
    const auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    ProjectCatalogSnapshot refreshed = *snapshot;
    bool changed = false;
    for (qsizetype i = 0; i < refreshed.projects.size(); ++i) {
        ProjectCatalogItem& item = refreshed.projects[i];
        refreshFromPackage(item);
        // The refresh stands on its own line, so it runs for each entry; once `changed` is true
        // only the comparison is skipped.
        changed = changed || item != snapshot->projects.at(i);
    }
    if (changed) {
        if (auto saved = save(refreshed); !saved)
            return std::unexpected(saved.error());
    }
    // Sorts a copy, so the order in the saved catalog isn't touched. The stable sort keeps entries
    // that compare equal in catalog order.
    QList<ProjectCatalogItem> listed = refreshed.projects;
    std::stable_sort(listed.begin(), listed.end(), &ProjectCatalogStore::listsBefore);
    return listed;
}

// Lists what the catalog holds without looking at the packages or saving, so cached facts may lag
// behind the disk.
ProjectCatalogStore::Result<QList<ProjectCatalogItem>> ProjectCatalogStore::listStoredProjects()
{
    const auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    QList<ProjectCatalogItem> listed = snapshot->projects;
    std::stable_sort(listed.begin(), listed.end(), &ProjectCatalogStore::listsBefore);
    return listed;
}

// Merges field by field instead of assigning `refreshed`, so the entry keeps its own id, path,
// times, tags and favorite mark even if `refreshed` was taken from an earlier state of it. Returns
// whether anything changed.
bool ProjectCatalogStore::takePackageFacts(ProjectCatalogItem& entry, const ProjectCatalogItem& refreshed)
{
    ProjectCatalogItem merged = entry;
    merged.name = refreshed.name;
    merged.frameRate = refreshed.frameRate;
    merged.width = refreshed.width;
    merged.height = refreshed.height;
    merged.colorSpace = refreshed.colorSpace;
    merged.durationFrames = refreshed.durationFrames;
    merged.thumbnailPath = refreshed.thumbnailPath;
    // Archiving is the catalog's own flag; the rest of the status comes from the package.
    merged.status.missingMedia = refreshed.status.missingMedia;
    merged.status.hasProxy = refreshed.status.hasProxy;
    merged.status.hasRenderCache = refreshed.status.hasRenderCache;
    if (merged == entry)
        return false;
    entry = std::move(merged);
    return true;
}

namespace {

// A listing reads the facts it shows, never the clips: a project of tens of
// thousands of clips is listed without building its document.
void applySummary(ProjectCatalogItem& item, const ProjectPackageSummary& summary)
{
    const QString name = ProjectCatalogStore::sanitizedProjectName(summary.name);
    if (name != item.name)
        item.name = name;
    // Zero or less means no usable rate, and the cached one stays. The tolerance stops rounding
    // noise from marking the entry as changed: 29.97 against 29.97003 is kept, 30 against 29.97 is
    // replaced.
    if (summary.frameRate > 0 && std::fabs(summary.frameRate - item.frameRate) > 0.0001)
        item.frameRate = summary.frameRate;
    if (summary.width > 0 && summary.width != item.width)
        item.width = summary.width;
    if (summary.height > 0 && summary.height != item.height)
        item.height = summary.height;
    if (!summary.colorSpace.isEmpty() && summary.colorSpace != item.colorSpace)
        item.colorSpace = summary.colorSpace;
    // Taken even when zero, unlike the fields above, so a project whose timelines were emptied
    // doesn't keep its old length.
    item.durationFrames = summary.longestTimelineFrames;

    // The poster wins over the preview; with neither on disk the path is cleared, so the entry
    // never keeps one to an image that has gone.
    const QString poster = item.filePath + QStringLiteral("/thumbnails/poster.png");
    const QString preview = item.filePath + QStringLiteral("/thumbnails/preview.png");
    if (QFileInfo::exists(poster))
        item.thumbnailPath = poster;
    else if (QFileInfo::exists(preview))
        item.thumbnailPath = preview;
    else
        item.thumbnailPath.reset();
}

} // namespace

// Leaves the entry's cached values alone when the path isn't a package or its summary can't be
// read. The status isn't touched here.
void ProjectCatalogStore::applyProjectPackageMetadata(ProjectCatalogItem& item)
{
    if (!ProjectPackageStore::hasPackageExtension(item.filePath))
        return;
    if (const auto summary = ProjectPackageStore::readSummary(item.filePath))
        applySummary(item, *summary);
}

void ProjectCatalogStore::refreshFromPackage(ProjectCatalogItem& item)
{
    if (!ProjectPackageStore::hasPackageExtension(item.filePath)) {
        item.status = refreshedStatus(item, nullptr);
        return;
    }
    // One read of the document serves the metadata and the check.
    std::optional<ProjectPackageSummary> summary;
    const ProjectPackageValidationResult validation = ProjectPackageStore::validateListing(item.filePath, &summary);
    // Tested apart from the validation result, so a package that fails the check still updates its
    // metadata if a summary was obtained.
    if (summary)
        applySummary(item, *summary);
    item.status = refreshedStatus(item, &validation);
}

// For a caller that has already validated the package: its result decides the status, and only the
// summary is read here. Works on its own copy of the item.
ProjectCatalogItem ProjectCatalogStore::refreshedFromPackage(ProjectCatalogItem item,
                                                             const ProjectPackageValidationResult& validation)
{
    applyProjectPackageMetadata(item);
    item.status = refreshedStatus(item, &validation);
    return item;
}

ProjectCatalogItem ProjectCatalogStore::refreshedFromPackage(ProjectCatalogItem item)
{
    refreshFromPackage(item);
    return item;
}

ProjectReferenceStatus ProjectCatalogStore::refreshedStatusForProject(const ProjectCatalogItem& item)
{
    return refreshedStatus(item, nullptr);
}

// Starts from the item's present status, so flags not set below carry over, the archive flag among
// them. `known` may be null, and then the package is validated here.
ProjectReferenceStatus ProjectCatalogStore::refreshedStatus(const ProjectCatalogItem& item,
                                                            const ProjectPackageValidationResult* known)
{
    ProjectReferenceStatus status = item.status;
    const QString& path = item.filePath;
    if (!QFileInfo::exists(path)) {
        // A package that isn't there is reported through the missing media flag, and nothing
        // inside it can count as present.
        status.missingMedia = true;
        status.hasProxy = false;
        status.hasRenderCache = false;
        return status;
    }
    // A path without the package extension only has to exist; its proxy and cache flags stay as
    // they were.
    if (!ProjectPackageStore::hasPackageExtension(path)) {
        status.missingMedia = false;
        return status;
    }
    // The listing's check reads the document once: reuse one already made.
    const auto validation = known ? *known : ProjectPackageStore::validateListing(path);
    // A validation message counts as missing media even when the package is valid.
    status.missingMedia = !validation.isValid || validation.message.has_value();
    status.hasRenderCache = directoryHasContents(path + QStringLiteral("/render-cache"));
    // Proxies count in their own folder or beside the media, where one name with "proxy" in it is
    // enough, such as Clip_PROXY.mov.
    status.hasProxy = directoryHasContents(path + QStringLiteral("/proxies"))
        || directoryHasContents(path + QStringLiteral("/media"), QStringLiteral("proxy"));
    return status;
}

// Answers false for a path that is absent, not a folder or not readable. Hidden entries aren't
// listed, so a folder holding only .DS_Store counts as empty.
bool ProjectCatalogStore::directoryHasContents(const QString& path, const std::optional<QString>& nameFragment)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir())
        return false;
    const QDir folder(path);
    if (!folder.isReadable())
        return false;
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    if (names.isEmpty())
        return false;
    if (!nameFragment)
        return true;
    // Both sides are lowercased by the same locale, so the match ignores case.
    const QLocale locale;
    const QString fragment = locale.toLower(*nameFragment);
    return std::any_of(names.cbegin(), names.cend(),
                       [&](const QString& name) { return locale.toLower(name).contains(fragment); });
}

} // namespace oryn
