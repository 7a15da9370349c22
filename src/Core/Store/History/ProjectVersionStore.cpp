#include "Core/Store/History/ProjectVersionStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcProjectVersions, "oryn.projectVersions")

namespace oryn {

namespace {

ProjectVersionStore::Archive& archive()
{
    static ProjectVersionStore::Archive installed;
    return installed;
}

} // namespace

void ProjectVersionStore::setArchive(Archive installed)
{
    archive() = std::move(installed);
}

ProjectVersionStore::ProjectVersionStore(UserDefaults& defaults, JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_versions(defaults, PersistedKeys::projectVersions(), lcProjectVersions())
    , m_writes(std::make_unique<JobSlot<std::optional<QString>>>(
          jobs ? *jobs : JobRegistry::serial(QStringLiteral("project-history"))))
{
    connect(&m_versions, &PersistedStore::changed, this, &ProjectVersionStore::changed);
}

ProjectVersionStore::~ProjectVersionStore() = default;

QList<ProjectVersion> ProjectVersionStore::versions(const QString& projectID) const
{
    QList<ProjectVersion> out;
    for (const ProjectVersion& v : m_versions.items())
        if (v.projectID == projectID)
            out.append(v);
    return out;
}

std::optional<ProjectVersion> ProjectVersionStore::version(const QString& id) const
{
    for (const ProjectVersion& v : m_versions.items())
        if (v.id == id)
            return v;
    return std::nullopt;
}

void ProjectVersionStore::saveVersion(const QString& name, const QString& description,
                                      const std::optional<Timeline>& timeline, const QString& projectID)
{
    ProjectVersion version;
    version.id = newUuidString();
    version.name = name.isEmpty() ? QStringLiteral("Version %1").arg(versions(projectID).size() + 1) : name;
    version.description = description;
    version.createdAt = QDateTime::currentDateTimeUtc();
    if (timeline) {
        version.clipCount = timeline->primaryStoryline.size() + timeline->connectedClips.size();
        if (timeline->frameRate > 0 && std::isfinite(timeline->frameRate))
            version.durationSeconds = double(timeline->durationFrames) / timeline->frameRate;
    }
    version.sizeKB = std::max<qint64>(2 * version.clipCount, 1);
    if (!projectID.isEmpty())
        version.projectID = projectID;
    ++m_saving;
    Q_EMIT changed();
    const Archive current = archive();
    if (!timeline || !current.write) {
        finishSave(std::move(version), std::nullopt, false);
        return;
    }
    m_writes->add([write = current.write, projectID, timeline = *timeline,
                   name = version.name](JobContext&) { return write(projectID, timeline, name); },
                  [this, version](const std::optional<QString>& file) { finishSave(version, file, true); });
}

void ProjectVersionStore::finishSave(ProjectVersion version, const std::optional<QString>& file, bool hadTimeline)
{
    --m_saving;
    if (hadTimeline && !file) {
        m_lastError = QStringLiteral("Could not save “%1”: its timeline could not be written (a value that is not "
                                     "a finite number, or the disk is full).")
                          .arg(version.name);
        Q_EMIT changed();
        return;
    }
    m_lastError.reset();
    version.versionFile = file;
    QList<ProjectVersion> list = m_versions.items();
    list.prepend(std::move(version));
    m_versions.set(std::move(list));
}

void ProjectVersionStore::toggleMilestone(const QString& id)
{
    QList<ProjectVersion> list = m_versions.items();
    for (ProjectVersion& v : list) {
        if (v.id == id) {
            v.isMilestone = !v.isMilestone;
            m_versions.set(std::move(list));
            return;
        }
    }
}

void ProjectVersionStore::remove(const QString& id)
{
    m_versions.removeIf([&](const ProjectVersion& v) { return v.id == id; });
}

std::expected<Timeline, QString> ProjectVersionStore::branchTimeline(const ProjectVersion& version) const
{
    if (!version.versionFile || version.versionFile->isEmpty() || !archive().read)
        return std::unexpected(QStringLiteral("This version has no saved timeline."));
    auto timeline = archive().read(*version.versionFile);
    if (!timeline)
        return std::unexpected(timeline.error());
    timeline->id = newUuidString();
    timeline->name = QStringLiteral("%1 (branch)").arg(version.name);
    return std::move(*timeline);
}

bool ProjectVersionStore::addBranch(EditorStore& store, const Timeline& branch)
{
    if (!store.project())
        return false;
    store.commitProjectChange([&](Project& project) { project.timelines.append(branch); });
    store.setSelectedTimelineID(branch.id);
    return true;
}

} // namespace oryn
