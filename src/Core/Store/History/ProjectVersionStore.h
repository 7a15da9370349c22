#pragma once

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/History/ProjectVersion.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/PersistedList.h"

#include <QObject>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class UserDefaults;

/// The saved versions of the user's projects, newest first, under
/// PersistedKeys::projectVersions() (an entry that cannot be read is kept as stored).
/// Saving a version also stores its timeline in the editor's named versions
/// through the archive the application installs (setArchive); the record names
/// the file, and branchTimeline() reads it back as a new timeline. Records carry
/// their project, and the panel lists the open project's. Main thread only.
class ProjectVersionStore : public QObject {
    Q_OBJECT

public:
    /// Where version timelines are kept: `write` stores a project's timeline under a
    /// name and returns its file (none on a failure); `read` reads a file it wrote
    /// (refusing anything else).
    struct Archive {
        std::function<std::optional<QString>(const QString& projectID, const Timeline&, const QString& name)> write;
        std::function<std::expected<Timeline, QString>(const QString& file)> read;
    };
    /// Installed by the application at start; none leaves records without a timeline.
    static void setArchive(Archive archive);

    explicit ProjectVersionStore(UserDefaults& defaults, JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~ProjectVersionStore() override;

    /// Every readable version, newest first.
    const QList<ProjectVersion>& allVersions() const { return m_versions.items(); }
    /// The versions of one project, newest first.
    QList<ProjectVersion> versions(const QString& projectID) const;
    std::optional<ProjectVersion> version(const QString& id) const;

    /// Records the timeline (none: an empty record) as a version of `projectID`; an
    /// empty name becomes "Version <n>" (n counts the project's versions). The
    /// timeline is written on a worker and the record added when it is stored; a
    /// timeline that cannot be written (a non-finite number, a full disk) adds no
    /// record and lastError() says why.
    void saveVersion(const QString& name, const QString& description, const std::optional<Timeline>& timeline,
                     const QString& projectID);
    bool isSaving() const { return m_saving > 0; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    void toggleMilestone(const QString& id);
    void remove(const QString& id);

    /// The version's stored timeline as a new timeline named "<version> (branch)",
    /// with a new id; "This version has no saved timeline." for a record without one.
    std::expected<Timeline, QString> branchTimeline(const ProjectVersion& version) const;

    /// Adds `branch` to the open project beside its timelines and selects it (a
    /// document change; the current timeline stays as it is). False without a project.
    static bool addBranch(EditorStore& store, const Timeline& branch);

Q_SIGNALS:
    void changed();

private:
    void finishSave(ProjectVersion version, const std::optional<QString>& file, bool hadTimeline);

    PersistedList<ProjectVersion> m_versions;
    std::optional<QString> m_lastError;
    int m_saving = 0;
    std::unique_ptr<JobSlot<std::optional<QString>>> m_writes;
};

} // namespace oryn
