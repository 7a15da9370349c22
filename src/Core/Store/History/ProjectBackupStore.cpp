/*
 * Writes timelines to backup files, keeps a persisted list of them, and reads them back on
 * request. A backup is checked on the calling thread, encoded and written by a job in writeBackup,
 * and entered in the list by finishBackup, which also applies retention and deletes old files. A
 * restore runs the same way through readBackup and finishRestore, then hands the timeline to the
 * caller's function. Jobs work on copied values and return an outcome, so m_entries, m_running and
 * m_progress are touched by the store's own methods and handlers, not by the workers' code. A
 * one-second tick drives the timed triggers through the source set by setSource.
 */
#include "Core/Store/History/ProjectBackupStore.h"
#include "Core/Store/ProjectWriteGate.h"
#include "Platform/Foundation/CountText.h"

#include "Core/Engine/SafeFileName.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Store/History/BackupFileName.h"
#include "Core/Store/SharedPerDefaults.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Gzip.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReaderMemory.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <cmath>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcProjectBackup, "oryn.projectBackup")

namespace oryn {

/// What a backup job hands back: the written file, or why there is none.
struct BackupWriteOutcome {
    // Empty whenever `error` is set. A media problem does not count as an error, so a path
    // together with a mediaWarning is a valid outcome.
    QString path;
    qint64 bytes = 0;
    QDateTime time;
    QString error;
    /// Media that could not be put beside the backup (the timeline itself was written).
    QString mediaWarning;
};

/// What a restore job hands back: the timeline, or why it could not be read.
struct BackupReadOutcome {
    // Set only when the whole file was read and decoded; otherwise `error` holds the text shown to
    // the user.
    std::optional<Timeline> timeline;
    QString error;
};

namespace {

constexpr double kBytesPerMB = 1048576.0;

// Each tick takes one from m_nextBackupIn, which holds seconds, so this interval must stay one
// second for the countdown to be right.
constexpr qint64 kTickMs = 1000;

// The countdown's length in seconds, 900 for timer15. Zero means that the trigger is not a timer,
// and restartCountdown and tick then schedule nothing.
qint64 timerSeconds(BackupTrigger trigger)
{
    switch (trigger) {
    case BackupTrigger::timer15: return 15 * 60;
    case BackupTrigger::timer30: return 30 * 60;
    case BackupTrigger::timer60: return 60 * 60;
    default: return 0;
    }
}

// "A.timeline.json.gz" and "A.timeline.json" both give "A Media". The folder is not stored in the
// entry: writing, retention and deletion each derive it here, so a change to the form would cut
// existing backups off from their media.
QString mediaFolderFor(const QString& backupPath)
{
    QString base = backupPath;
    for (const QString& suffix : {QStringLiteral(".timeline.json.gz"), QStringLiteral(".timeline.json")}) {
        if (base.endsWith(suffix)) {
            base.chop(suffix.size());
            break;
        }
    }
    return base + QStringLiteral(" Media");
}

/// Puts each media file in `folder`: a hard link where the file system allows,
/// else a copy after checking that the copies fit. Returns what went wrong, if anything.
QString placeMedia(const QStringList& mediaPaths, const QString& folder, JobContext& context)
{
    if (mediaPaths.isEmpty())
        return {};
    if (!QDir().mkpath(folder))
        return QStringLiteral("the media folder could not be made");
    QSet<QString> usedNames;
    QList<std::pair<QString, QString>> toCopy;
    qint64 copyBytes = 0;
    for (const QString& source : mediaPaths) {
        const std::optional<QString> name = safeFileName(source);
        if (!name || !RegularFile::check(source))
            continue;
        // Sources from different folders can share a file name. Two files named "a.mov" become
        // "a.mov" and "2 a.mov"; the number goes in front so that the extension stays at the end.
        QString target = *name;
        for (int n = 2; usedNames.contains(target); ++n)
            target = QStringLiteral("%1 %2").arg(n).arg(*name);
        usedNames.insert(target);
        const QString targetPath = folder + u'/' + target;
        // A link takes no further space for the media, but it cannot cross file systems. Whatever
        // could not be linked is gathered first, so that the space check below sees the sum before
        // the first copy starts.
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(targetPath).constData()) == 0)
            continue;
        toCopy.append({source, targetPath});
        copyBytes += QFileInfo(source).size();
    }
    if (toCopy.isEmpty())
        return {};
    const QStorageInfo volume(folder);
    // An unknown volume skips the check and leaves it to the copy to fail. The need is rounded up
    // and the free space down, so 10.2 MB against 10.1 MB reads as 11 and 10 instead of two equal
    // numbers.
    if (volume.isValid() && volume.bytesAvailable() < copyBytes)
        return QStringLiteral("the media needs %1 MB and the backup drive has %2 MB free")
            .arg(std::ceil(double(copyBytes) / kBytesPerMB))
            .arg(std::floor(double(volume.bytesAvailable()) / kBytesPerMB));
    for (const auto& [source, target] : toCopy) {
        // The job's cancel flag is passed on so that a long copy can be stopped midway. The first
        // failure ends the whole step, and the caller then removes the folder with what was
        // already placed.
        if (auto copied = RegularFile::copy(source, target, context.cancelFlag().get()); !copied)
            return copied.error().message();
    }
    return {};
}

/// Removes what backups killed mid-write left in `folder`: the temporary files of
/// our own backup names, none that a live writer holds.
void sweepKilledWrites(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const int removed = AtomicFile::removeStalePartials(
        folder, [](QStringView target) { return BackupFileName::isBackupFile(target.toString()); });
    if (removed > 0)
        qCInfo(lcProjectBackup) << "Removed" << removed << "unfinished backup files in" << folder;
}

/// Whether the backup at `path` has its media beside it.
bool holdsMedia(const QString& path)
{
    const QString folder = mediaFolderFor(path);
    const QFileInfo info(folder);
    // An empty folder does not count, nor does a link to one, in line with deleteFiles, which
    // leaves linked media folders alone.
    return info.isDir() && !info.isSymLink() && !QDir(folder).isEmpty(QDir::Files | QDir::NoDotAndDotDot);
}

// Runs on a worker and works only on its arguments. The timeline is encoded and compressed before
// the folder is made, so a value that cannot be encoded leaves nothing on disk. Failures up to the
// file write go to `error`; once the file stands, a media failure is only a warning.
BackupWriteOutcome writeBackup(const Timeline& timeline, const QString& folder, const QString& projectName,
                               bool compressed, const QSet<QString>& takenPaths, const QStringList& mediaPaths,
                               JobContext& context)
{
    BackupWriteOutcome out;
    // Taken once, so that the time in the file name and the one in the list entry are the same.
    out.time = QDateTime::currentDateTimeUtc();
    auto text = encodeJson(toJson(timeline), JsonStyle::prettySorted());
    if (!text) {
        out.error =
            QStringLiteral("the timeline holds a value that is not a finite number (%1)").arg(text.error().message());
        return out;
    }
    context.setProgress(0.4f);
    QByteArray bytes = std::move(*text);
    if (compressed) {
        // Backups run while the user works: the fastest level keeps them short.
        auto packed = Gzip::compress(bytes, Gzip::kFastest);
        if (!packed) {
            out.error = packed.error();
            return out;
        }
        bytes = std::move(*packed);
    }
    context.setProgress(0.6f);
    if (!QDir().mkpath(folder)) {
        out.error = QStringLiteral("%1: the folder could not be made").arg(folder);
        return out;
    }
    sweepKilledWrites(folder);
    // Two backups within one second get "-2", "-3"… rather than one file under two entries.
    QString path;
    for (int attempt = 1;; ++attempt) {
        path = QDir(folder).filePath(BackupFileName::make(projectName, out.time, compressed, attempt));
        // The disk check also sees files written since `takenPaths` was gathered. The set covers
        // the reverse case, an entry whose file has gone: reusing its path would leave two entries
        // naming one file.
        if (!QFileInfo::exists(path) && !takenPaths.contains(path))
            break;
    }
    if (auto written = AtomicFile::write(path, bytes); !written) {
        out.error = written.error().message();
        return out;
    }
    // Stored as an absolute path because isOwnFile refuses relative ones, and such an entry could
    // be neither restored nor deleted.
    out.path = QFileInfo(path).absoluteFilePath();
    // The size as written, after compression; media beside the file is not counted.
    out.bytes = bytes.size();
    context.setProgress(0.8f);
    if (!mediaPaths.isEmpty()) {
        const QString mediaFolder = mediaFolderFor(out.path);
        out.mediaWarning = placeMedia(mediaPaths, mediaFolder, context);
        // Part of the media is no backup of it: the folder goes, so that only a
        // backup whose media is whole has one (and retention can tell them apart).
        if (!out.mediaWarning.isEmpty() && !QFileInfo(mediaFolder).isSymLink())
            QDir(mediaFolder).removeRecursively();
    }
    return out;
}

// Reads, unpacks, parses and decodes in that order. Each step that fails returns through `fail`,
// which names the file and leaves the timeline unset, so a half-decoded timeline never gets out.
BackupReadOutcome readBackupWithinMemory(const QString& path)
{
    BackupReadOutcome out;
    const QString name = QFileInfo(path).fileName();
    auto fail = [&](const QString& reason) {
        out.error = QStringLiteral("Could not read “%1”: %2").arg(name, reason);
        return out;
    };
    auto bytes = RegularFile::read(path, RegularFile::kProjectDocumentCap);
    if (!bytes)
        return fail(bytes.error().reason);
    // Judged by the content and not by the file name, so a backup still reads when its suffix does
    // not match. The cap is applied again to the unpacked bytes, since a small file can expand far
    // beyond its own size.
    if (Gzip::looksCompressed(*bytes)) {
        auto plain = Gzip::decompress(*bytes, RegularFile::kProjectDocumentCap);
        if (!plain)
            return fail(plain.error());
        bytes = std::move(*plain);
    }
    auto tree = parseJson(*bytes);
    if (!tree)
        return fail(tree.error().message());
    Timeline timeline;
    if (auto status = fromJson(*tree, timeline); !status)
        return fail(status.error().message());
    out.timeline = std::move(timeline);
    return out;
}

/// A backup within every bound can still decode into more than is free: that
/// backup is refused, and the process goes on.
BackupReadOutcome readBackup(const QString& path)
{
    return ReaderMemory::orRefuse([&] { return readBackupWithinMemory(path); },
                                  [&] {
                                      return BackupReadOutcome{
                                          std::nullopt,
                                          QStringLiteral("Could not read “%1”: %2")
                                              .arg(QFileInfo(path).fileName(), ReaderMemory::needsMoreMemory())};
                                  });
}

} // namespace

// Without a registry of the caller's, writes go to a serial one of their own and restores to the
// shared one. An empty `localFolder` is accepted: folderFor then reports the missing folder when a
// backup is asked for.
ProjectBackupStore::ProjectBackupStore(UserDefaults& defaults, QString localFolder, Scheduler& scheduler,
                                       JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_localFolder(std::move(localFolder))
    , m_scheduler(scheduler)
    , m_config(defaults, PersistedKeys::backupConfig(), BackupConfig{}, lcProjectBackup())
    , m_entries(defaults, PersistedKeys::backupHistory(), lcProjectBackup())
    , m_writes(std::make_unique<JobSlot<BackupWriteOutcome>>(
          jobs ? *jobs : JobRegistry::serial(QStringLiteral("project-backups"))))
    , m_reads(std::make_unique<JobSlot<BackupReadOutcome>>(jobs ? *jobs : JobRegistry::shared()))
{
    // Both persisted stores feed the one signal, so a listener needs no connection to either of
    // them.
    connect(&m_entries, &PersistedStore::changed, this, &ProjectBackupStore::changed);
    connect(&m_config, &PersistedStore::changed, this, &ProjectBackupStore::changed);
    m_writes->setProgressHandler([this](float fraction) {
        m_progress = fraction;
        Q_EMIT changed();
    });
    // Backups killed by an earlier run leave their temporary files; they go now.
    sweepKilledWrites(m_localFolder);
    // A relative path would be resolved against the working directory, so it is passed over here
    // as in folderFor. Folders beside projects are not known yet; writeBackup sweeps those when it
    // next writes there.
    const QString custom = m_config.value().customPath;
    if (!custom.isEmpty() && QDir::isAbsolutePath(custom) && custom != m_localFolder)
        sweepKilledWrites(custom);
    restartCountdown();
}

ProjectBackupStore::~ProjectBackupStore()
{
    // The pending tick's callback captures this store, so it must not outlive it.
    m_scheduler.cancel(m_tick);
}

ProjectBackupStore::ProjectBackupStore(UserDefaults& defaults)
    : ProjectBackupStore(defaults, defaultLocalFolder().value_or(QString()))
{
}

std::shared_ptr<ProjectBackupStore> ProjectBackupStore::forDefaults(UserDefaults& defaults)
{
    return SharedPerDefaults::of<ProjectBackupStore>(defaults);
}

std::expected<QString, QString> ProjectBackupStore::defaultLocalFolder()
{
    // Made by the first backup written there, not by a window that only looks.
    auto folder = StandardLocations::applicationSupportPath(u"Backups");
    if (!folder)
        return std::unexpected(folder.error().message());
    return *folder;
}

void ProjectBackupStore::setConfig(BackupConfig config)
{
    // Compared before the new settings are moved in. Only a new trigger restarts the countdown:
    // turning compression on five minutes before a timed backup leaves those five minutes as they
    // are.
    const bool triggerChanged = config.trigger != m_config.value().trigger;
    m_config.set(std::move(config));
    if (triggerChanged)
        restartCountdown();
}

// Keeps the stored order, in which finishBackup puts the newest first. An entry without a project
// id belongs to no project and is left out.
QList<BackupEntry> ProjectBackupStore::entries(const QString& projectID) const
{
    QList<BackupEntry> out;
    for (const BackupEntry& entry : m_entries.items()) {
        if (entry.projectID && *entry.projectID == projectID)
            out.append(entry);
    }
    return out;
}

// Picks the folder from the current settings without making it; writeBackup does that. The local
// destination leaves the switch and is answered at the end, and each failure is a sentence the
// user can act on.
std::expected<QString, QString> ProjectBackupStore::folderFor(const BackupProject& project) const
{
    switch (m_config.value().destination) {
    case BackupDestination::local: break;
    case BackupDestination::sidecar:
        if (project.packagePath.isEmpty())
            return std::unexpected(QStringLiteral("Save the project first: its backups go next to it."));
        return QFileInfo(project.packagePath).absoluteDir().filePath(BackupFileName::sidecarFolderName(project.name));
    case BackupDestination::external: {
        const QString custom = m_config.value().customPath;
        if (custom.isEmpty() || QDir::isRelativePath(custom))
            return std::unexpected(QStringLiteral("Choose the folder on the external drive first."));
        // This folder has to exist already. For an unplugged drive, writeBackup's mkpath could
        // otherwise make a plain folder at the same path, and the backup would land on the wrong
        // disk.
        if (!QFileInfo(custom).isDir())
            return std::unexpected(QStringLiteral("The backup folder “%1” is not available.").arg(custom));
        return QDir::cleanPath(custom);
    }
    }
    if (m_localFolder.isEmpty())
        return std::unexpected(QStringLiteral("The application's data folder is not available."));
    return m_localFolder;
}

void ProjectBackupStore::backup(BackupRequest request)
{
    const QString what = request.project.name.isEmpty() ? QStringLiteral("Untitled") : request.project.name;
    if (!request.timeline) {
        Q_EMIT message(QStringLiteral("Nothing backed up: no timeline is open."), true);
        return;
    }
    // The request's own read-only reason comes first. After that the write gate is asked by
    // package path, or by project id while the project has no package.
    const auto refused = request.readOnly ? request.readOnly
        : request.project.packagePath.isEmpty()
        ? ProjectWriteGate::refusalForProject(request.project.id, ProjectWritePath::backups)
        : ProjectWriteGate::refusalForPackage(request.project.packagePath, ProjectWritePath::backups);
    if (refused) {
        Q_EMIT message(QStringLiteral("Nothing backed up: %1").arg(*refused), true);
        return;
    }
    const auto folder = folderFor(request.project);
    if (!folder) {
        Q_EMIT message(QStringLiteral("Could not back up “%1”: %2").arg(what, folder.error()), true);
        return;
    }
    // The paths are gathered here because the worker must not read m_entries, which may change
    // while it runs.
    QSet<QString> taken;
    for (const BackupEntry& entry : m_entries.items())
        taken.insert(entry.filePath);
    // Settings are read now and passed by value, so a change made while the job waits or runs does
    // not affect it.
    const bool compressed = m_config.value().compressBackups;
    const QStringList media = m_config.value().includeMedia ? request.mediaPaths : QStringList();
    // Raised only after the last refusal above, so that each increase is matched by the one
    // decrease in finishBackup.
    ++m_running;
    m_progress = 0;
    Q_EMIT changed();
    // The timeline is shared with the editor clip by clip, so the copy the worker
    // encodes costs a pointer per clip here.
    const Timeline timeline = *request.timeline;
    // The name is copied out before the request is moved into the completion function below.
    const QString name = request.project.name;
    const QString target = *folder;
    m_writes->add(
        [timeline, target, name, compressed, taken, media](JobContext& context) {
            return writeBackup(timeline, target, name, compressed, taken, media, context);
        },
        [this, request = std::move(request)](const BackupWriteOutcome& outcome) { finishBackup(request, outcome); });
}

void ProjectBackupStore::finishBackup(const BackupRequest& request, const BackupWriteOutcome& outcome)
{
    // Lowered ahead of the error return, otherwise a failed backup would count as running for
    // good.
    --m_running;
    const QString what = request.project.name.isEmpty() ? QStringLiteral("Untitled") : request.project.name;
    if (!outcome.error.isEmpty()) {
        Q_EMIT changed();
        Q_EMIT message(QStringLiteral("Could not back up “%1”: %2").arg(what, outcome.error), true);
        return;
    }
    m_progress = 1.0;
    const Timeline& timeline = *request.timeline;
    BackupEntry entry;
    entry.id = newUuidString();
    entry.timestamp = outcome.time;
    entry.trigger = request.trigger;
    // For example, 1572864 bytes are stored as 1.5.
    entry.sizeMB = double(outcome.bytes) / kBytesPerMB;
    entry.clipCount = timeline.primaryStoryline.size() + timeline.connectedClips.size();
    // 5400 frames at 30 frames per second are 180 seconds, stored as 3 minutes. A zero, negative
    // or non-finite rate would give a meaningless length, so it is stored as 0.
    entry.durationMinutes = timeline.frameRate > 0 && std::isfinite(timeline.frameRate)
        ? double(timeline.durationFrames) / timeline.frameRate / 60.0
        : 0.0;
    entry.filePath = outcome.path;
    entry.projectID = request.project.id;
    QList<BackupEntry> entries = m_entries.items();
    // The newest entry has to be first, because applyRetention counts from the front and drops
    // what comes after the limit.
    entries.prepend(entry);
    // Remembered for remove, which gets only an entry id but needs the project to recognise the
    // backup folder beside it.
    m_lastProject = request.project;
    const bool lacksMedia = !outcome.mediaWarning.isEmpty();
    m_entries.set(applyRetention(std::move(entries), request.project.id, request.project, lacksMedia));
    Q_EMIT changed();
    if (!outcome.mediaWarning.isEmpty())
        Q_EMIT message(QStringLiteral("Backed up “%1” without its media: %2").arg(what, outcome.mediaWarning), true);
    else
        Q_EMIT message(QStringLiteral("Backed up “%1” (%2, %3 MB).")
                           .arg(what)
                           .arg(CountText::of(entry.clipCount, u"clip"))
                           .arg(entry.sizeMB, 0, 'f', 1),
                       false);
}

// Returns the entries to keep and deletes the files of the rest. With a limit of 3, five plain
// entries, and a newest one that went without its media, an older fourth entry that has media
// stays along with the first three, and the fifth goes. Entries of other projects pass through
// unchanged.
QList<BackupEntry> ProjectBackupStore::applyRetention(QList<BackupEntry> entries, const QString& projectID,
                                                      const BackupProject& project, bool newestLacksMedia)
{
    const qint64 keep = m_config.value().keptBackups();
    qint64 kept = 0;
    // While the newest backup went without its media, the newest one that has it
    // is the only copy of the media: it stays, however old.
    bool mediaHolderFound = !newestLacksMedia;
    QList<BackupEntry> out;
    QList<BackupEntry> dropped;
    for (BackupEntry& entry : entries) {
        const bool ours = entry.projectID && *entry.projectID == projectID;
        // Looks at the disk only until the first holder is found, which is the newest one since
        // the list runs from new to old.
        const bool lastMedia =
            ours && !mediaHolderFound && isOwnFile(entry.filePath, project) && holdsMedia(entry.filePath);
        if (lastMedia)
            mediaHolderFound = true;
        // The order of the tests matters: `kept` rises only for this project's entries that are no
        // milestones, so milestones use up none of the limit. The media holder does count, as its
        // test comes after the increase.
        if (ours && !entry.isMilestone && ++kept > keep && !lastMedia)
            dropped.append(std::move(entry));
        else
            out.append(std::move(entry));
    }
    deleteFiles(dropped, out, project);
    return out;
}

// Decides whether a path from the persisted list may be read or deleted. It must be absolute, have
// a backup's file name and lie directly in the local folder, the custom folder or the project's
// own folder beside its package; a subfolder does not match. The custom folder is the one set now,
// so backups in one set earlier are left alone.
bool ProjectBackupStore::isOwnFile(const QString& path, const BackupProject& project) const
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !BackupFileName::isBackupFile(QFileInfo(path).fileName()))
        return false;
    QStringList folders;
    if (!m_localFolder.isEmpty())
        folders << m_localFolder;
    const QString custom = m_config.value().customPath;
    if (!custom.isEmpty() && QDir::isAbsolutePath(custom))
        folders << custom;
    if (!project.packagePath.isEmpty())
        folders
            << QFileInfo(project.packagePath).absoluteDir().filePath(BackupFileName::sidecarFolderName(project.name));
    // Both sides go through the same path function, so that different spellings of one folder can
    // compare equal.
    const QString parent = canonicalOrCleanPath(QFileInfo(path).absolutePath());
    return std::any_of(folders.begin(), folders.end(),
                       [&](const QString& folder) { return canonicalOrCleanPath(folder) == parent; });
}

void ProjectBackupStore::deleteFiles(const QList<BackupEntry>& dropped, const QList<BackupEntry>& kept,
                                     const BackupProject& project)
{
    // A file that a kept entry still names must stay, even when a dropped entry names it too.
    QSet<QString> stillUsed;
    for (const BackupEntry& entry : kept)
        stillUsed.insert(entry.filePath);
    for (const BackupEntry& entry : dropped) {
        if (stillUsed.contains(entry.filePath) || !isOwnFile(entry.filePath, project))
            continue;
        const QFileInfo info(entry.filePath);
        // Only a regular file, never what a link points at.
        if (info.isSymLink() || !info.isFile())
            continue;
        if (!QFile::remove(entry.filePath))
            qCWarning(lcProjectBackup) << "Could not delete the old backup" << entry.filePath;
        // The media folder goes with its backup, since no entry would lead to it afterwards. A
        // link in its place is left alone.
        QDir media(mediaFolderFor(entry.filePath));
        if (media.exists() && !QFileInfo(media.path()).isSymLink())
            media.removeRecursively();
    }
}

void ProjectBackupStore::setMilestone(const QString& id, const QString& label)
{
    QList<BackupEntry> entries = m_entries.items();
    for (BackupEntry& entry : entries) {
        if (entry.id == id) {
            // From now on applyRetention neither drops nor counts this entry; remove still deletes
            // it.
            entry.isMilestone = true;
            entry.label = label;
            break;
        }
    }
    m_entries.set(std::move(entries));
}

void ProjectBackupStore::remove(const QString& id)
{
    QList<BackupEntry> kept;
    QList<BackupEntry> dropped;
    // Each entry with the id goes to `dropped`, a milestone included, and the others keep their
    // order.
    for (const BackupEntry& entry : m_entries.items())
        (entry.id == id ? dropped : kept).append(entry);
    if (dropped.isEmpty())
        return;
    m_entries.set(kept);
    // `kept` is passed along so that a file shared with a remaining entry survives. The last
    // project used tells deleteFiles which folder beside a package counts as ours.
    deleteFiles(dropped, kept, m_lastProject);
}

// Checks the entry here and reads its file in a job. An unknown id ends without a message; the
// other refusals are reported. `apply` must be callable: finishRestore runs it once the backup has
// been read in full, and never after a failure.
void ProjectBackupStore::restore(const QString& id, const BackupProject& project,
                                 std::function<void(const Timeline&)> apply)
{
    m_lastProject = project;
    const auto& items = m_entries.items();
    const auto found = std::find_if(items.begin(), items.end(), [&](const BackupEntry& e) { return e.id == id; });
    if (found == items.end())
        return;
    // A backup is put back only into the project it was made from. An empty project id is refused
    // too, or unsaved projects without an id would match each other's entries.
    if (!found->projectID || *found->projectID != project.id || project.id.isEmpty()) {
        Q_EMIT message(QStringLiteral("This backup belongs to another project."), true);
        return;
    }
    if (found->filePath.isEmpty()) {
        Q_EMIT message(QStringLiteral("This backup has no saved timeline."), true);
        return;
    }
    if (!isOwnFile(found->filePath, project)) {
        Q_EMIT message(QStringLiteral("Could not read “%1”: it is not a backup in the backup folders.")
                           .arg(QFileInfo(found->filePath).fileName()),
                       true);
        return;
    }
    m_restoring = true;
    Q_EMIT changed();
    const QString path = found->filePath;
    m_reads->start(
        [path](JobContext&) { return readBackup(path); },
        [this, apply = std::move(apply)](const BackupReadOutcome& outcome) { finishRestore(outcome, apply); });
}

void ProjectBackupStore::finishRestore(const BackupReadOutcome& outcome,
                                       const std::function<void(const Timeline&)>& apply)
{
    // Cleared before either outcome is handled, so listeners no longer see a restore running when
    // `apply` changes the timeline.
    m_restoring = false;
    Q_EMIT changed();
    if (!outcome.timeline) {
        Q_EMIT message(outcome.error, true);
        return;
    }
    apply(*outcome.timeline);
    Q_EMIT message(QStringLiteral("Backup restored."), false);
}

void ProjectBackupStore::noteSaved(const BackupRequest& request)
{
    if (m_config.value().trigger != BackupTrigger::onSave)
        return;
    BackupRequest r = request;
    // The caller's request is copied so that its trigger can be replaced; the entry then records
    // what really started the backup, whatever the caller filled in.
    r.trigger = rawValue(BackupTrigger::onSave);
    backup(std::move(r));
}

void ProjectBackupStore::noteExportStarting(const BackupRequest& request)
{
    if (m_config.value().trigger != BackupTrigger::onExport)
        return;
    BackupRequest r = request;
    r.trigger = rawValue(BackupTrigger::onExport);
    backup(std::move(r));
}

void ProjectBackupStore::setSource(std::function<std::optional<BackupRequest>()> source)
{
    // Called by tick each time a timed backup is due, so it should describe the project as it is
    // at that moment. Returning nothing skips that backup, and the countdown goes on.
    m_source = std::move(source);
}

void ProjectBackupStore::restartCountdown()
{
    // The old tick is cancelled before a new one is scheduled; two running side by side would
    // count down at double speed.
    m_scheduler.cancel(m_tick);
    m_tick = 0;
    m_nextBackupIn = timerSeconds(m_config.value().trigger);
    if (m_nextBackupIn > 0)
        m_tick = scheduleFor(m_scheduler, kTickMs, this, [this] { tick(); });
    Q_EMIT changed();
}

void ProjectBackupStore::tick()
{
    // The scheduled call has just fired, so its handle is spent and must not be cancelled later.
    m_tick = 0;
    if (--m_nextBackupIn <= 0) {
        // Set anew before the source is asked, so a missing source or an empty answer costs one
        // backup and not the timer. With timer15 the count falls from 900 to 0 in 900 ticks, then
        // starts at 900 again.
        m_nextBackupIn = timerSeconds(m_config.value().trigger);
        if (std::optional<BackupRequest> request = m_source ? m_source() : std::nullopt) {
            request->trigger = rawValue(m_config.value().trigger);
            backup(std::move(*request));
        }
    }
    // Each tick schedules the next one, so the chain ends by itself once the trigger is no longer
    // a timer and the count stays at zero.
    if (m_nextBackupIn > 0)
        m_tick = scheduleFor(m_scheduler, kTickMs, this, [this] { tick(); });
    Q_EMIT changed();
}

} // namespace oryn
