#pragma once

#include "Core/Store/History/BackupConfig.h"
#include "Core/Store/History/BackupEntry.h"
#include "Core/Store/History/BackupProject.h"
#include "Core/Store/History/BackupRequest.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/PersistedValue.h"
#include "Platform/Foundation/Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

struct BackupWriteOutcome;
struct BackupReadOutcome;
class UserDefaults;

/// Timeline backups of the user's projects: writes the current timeline to a
/// JSON file (gzip-compressed when configured) on a worker, keeps the history of
/// backups newest first, and reads a backup back for the caller to apply.
///
/// The history and the configuration persist under "oryn.backupHistory.v1" and
/// "oryn.backupConfig.v1"; an entry that cannot be read is kept as stored, never
/// dropped. Entries record their project: lists and restores are per project, and
/// a restore of another project's entry is refused. Retention keeps the newest
/// `maxBackups` of a project plus all its milestones and deletes the dropped
/// entries' files, but only files of this store's form inside its folders; a path
/// elsewhere (a hand-edited history) is neither read nor deleted. While the newest
/// backup went without its media (no room for it), the newest backup that holds
/// the media is kept beyond the length: it is the only copy.
///
/// The temporary files of backups killed mid-write are removed when the store
/// starts (in the local and the chosen folder) and before each backup (in its folder).
///
/// Automatic backups: `noteSaved` and `noteExportStarting` back up when the
/// configuration asks for it; the timed triggers count `nextBackupIn` down on the
/// scheduler and take the request from the source set with setSource().
///
/// A backup that could not be written adds no entry and says why through
/// message(). Main thread only.
class ProjectBackupStore : public QObject {
    Q_OBJECT

public:
    /// `localFolder` is "Local Folder"; defaultLocalFolder() in the application.
    ProjectBackupStore(UserDefaults& defaults, QString localFolder, Scheduler& scheduler = Scheduler::shared(),
                       JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    /// Over `defaults`, backing up to defaultLocalFolder() on the shared scheduler.
    explicit ProjectBackupStore(UserDefaults& defaults);
    ~ProjectBackupStore() override;

    /// The one store over `defaults`, shared by the panel and the editor's triggers
    /// while any of them holds it.
    static std::shared_ptr<ProjectBackupStore> forDefaults(UserDefaults& defaults);
    /// "<application data>/Backups", or why it cannot be made.
    static std::expected<QString, QString> defaultLocalFolder();

    const BackupConfig& config() const { return m_config.value(); }
    /// Stores the configuration and restarts the timed countdown when the trigger changed.
    void setConfig(BackupConfig config);

    /// Every readable entry, newest first.
    const QList<BackupEntry>& allEntries() const { return m_entries.items(); }
    /// The entries of one project, newest first.
    QList<BackupEntry> entries(const QString& projectID) const;

    bool isBackingUp() const { return m_running > 0; }
    double backupProgress() const { return m_progress; }
    bool isRestoring() const { return m_restoring; }
    /// Seconds until the next timed backup; 0 when no timed trigger is set.
    qint64 nextBackupIn() const { return m_nextBackupIn; }

    /// Writes one backup on a worker; the entry is added when the file is on disk.
    void backup(BackupRequest request);
    /// The project was saved: backs up when the trigger is "On Every Save".
    void noteSaved(const BackupRequest& request);
    /// An export is about to start: backs up when the trigger is "Before Export".
    void noteExportStarting(const BackupRequest& request);
    /// Where timed backups get the open project and its timeline; none while no project is open.
    void setSource(std::function<std::optional<BackupRequest>()> source);

    /// Flags the entry as a milestone under `label` (an earlier label is replaced).
    void setMilestone(const QString& id, const QString& label);
    /// Removes the entry and deletes its file (when it is this store's).
    void remove(const QString& id);
    /// Reads the entry's file on a worker and hands the timeline to `apply` on the
    /// main thread. Refused with a message for another project's entry, an entry
    /// without a file, a file outside the backup folders and a file that does not
    /// read as a timeline.
    void restore(const QString& id, const BackupProject& project, std::function<void(const Timeline&)> apply);

    /// Where a backup of `project` goes with the current configuration, or why it cannot go anywhere.
    std::expected<QString, QString> folderFor(const BackupProject& project) const;

Q_SIGNALS:
    /// The history, the configuration, the flags or the progress changed.
    void changed();
    /// A line for the status banner: what a backup or restore did, or why it failed.
    void message(const QString& text, bool failure);

private:
    void finishBackup(const BackupRequest& request, const BackupWriteOutcome& outcome);
    void finishRestore(const BackupReadOutcome& outcome, const std::function<void(const Timeline&)>& apply);
    /// Drops the oldest non-milestone entries of `projectID` beyond the kept length,
    /// except, when the newest went without its media, the newest that holds it.
    QList<BackupEntry> applyRetention(QList<BackupEntry> entries, const QString& projectID,
                                      const BackupProject& project, bool newestLacksMedia);
    bool isOwnFile(const QString& path, const BackupProject& project) const;
    void deleteFiles(const QList<BackupEntry>& dropped, const QList<BackupEntry>& kept, const BackupProject& project);
    void restartCountdown();
    void tick();

    QString m_localFolder;
    Scheduler& m_scheduler;
    PersistedValue<BackupConfig> m_config;
    PersistedList<BackupEntry> m_entries;
    std::unique_ptr<JobSlot<BackupWriteOutcome>> m_writes;
    std::unique_ptr<JobSlot<BackupReadOutcome>> m_reads;
    std::function<std::optional<BackupRequest>()> m_source;
    /// The project whose entries the last restore or backup concerned, for deleting files of removed entries.
    BackupProject m_lastProject;
    int m_running = 0;
    double m_progress = 0;
    bool m_restoring = false;
    qint64 m_nextBackupIn = 0;
    Scheduler::TaskId m_tick = 0;
};

} // namespace oryn
