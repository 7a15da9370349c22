#include "App/Editor/RecoveryAdoption.h"

#include "App/Editor/EditorSessionLogging.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/RecoveryKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace oryn::RecoveryAdoption {

namespace {

/// Moves the files of `from` into `to` where their names are free there; the
/// answers kept in both are merged. `from` goes when nothing is left in it.
void moveFolder(const QString& from, const QString& to)
{
    if (!QFileInfo::exists(to)) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (QDir().rename(from, to))
            return;
    }
    QDir().mkpath(to);
    const RecoveryAnswer answered = AutoSaveStore::answerIn(from);
    if (!answered.isEmpty())
        AutoSaveStore::keepAnswer(to, answered);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.isSymLink())
            continue;
        const QString name = entry.fileName();
        if (name == QLatin1String(AutoSaveStore::kAnswerFileName)) {
            QFile::remove(entry.absoluteFilePath());
            continue;
        }
        // A name taken in both (a copy written in the same second) keeps the later one.
        const QString target = QDir(to).filePath(name);
        const QFileInfo there(target);
        if (there.exists() && there.lastModified() < entry.lastModified())
            QFile::remove(target);
        if (!QFileInfo::exists(target))
            QFile::rename(entry.absoluteFilePath(), target);
    }
    QDir().rmdir(from);
}

void moveJournal(const QString& fromKey, const QString& toKey)
{
    const auto from = CrashSafeUndoLog::replayFilePath(fromKey);
    const auto to = CrashSafeUndoLog::replayFilePath(toKey);
    if (from && to && QFileInfo(*from).isFile() && !QFileInfo::exists(*to))
        QFile::rename(*from, *to);
}

QString canonicalPackage(const QString& packagePath)
{
    const QFileInfo info(packagePath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

/// Whether the package folder whose data is kept under `key` is still there: at
/// the place its record names, or beside that place or beside `here` under another
/// name (moved aside within its folder). The disk identity in the key says which
/// folder it is; a folder moved elsewhere on its file system cannot be found and
/// counts as gone.
bool stillThere(const QString& projectID, const QString& key, const QString& owner, const QString& here)
{
    if (RecoveryKey::of(projectID, owner) == key)
        return true;
    QStringList looked;
    for (const QString& place : {owner, here}) {
        const QString parent = QFileInfo(place).absolutePath();
        if (looked.contains(parent))
            continue;
        looked.append(parent);
        const QFileInfoList siblings =
            QDir(parent).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QFileInfo& sibling : siblings)
            if (RecoveryKey::of(projectID, sibling.absoluteFilePath()) == key)
                return true;
    }
    return false;
}

/// Takes over what this package's sessions kept under an earlier identity of its
/// folder on disk: the folder is a new one (moved to another file system, restored
/// from an archive, replaced by its own copy) or the disk is mounted under another
/// device number, while the project id inside the package travelled with it. Data
/// whose folder is still there is that folder's (a copy beside its original), and
/// data without a record of its package is nobody's to take.
///
/// Data recorded at this very place is this package's. Data recorded elsewhere is
/// taken only when this package has none of its own and none recorded here; of
/// several such (a package and its copy moved away together), the one recorded
/// under this package's folder name. Only one folder's data is ever taken: when
/// nothing tells which is whose, none is (it stays on disk).
void adoptMovedData(const QString& projectID, const QString& key, const QString& packagePath)
{
    const auto own = AutoSaveStore::recoveryDirPath(key);
    if (!own)
        return;
    const QString here = canonicalPackage(packagePath);
    QStringList atThisPlace;
    QStringList elsewhere;
    QHash<QString, QString> recordedAt;
    for (const QString& earlier : AutoSaveStore::recoveryKeysOf(projectID)) {
        if (earlier == key)
            continue;
        const auto folder = AutoSaveStore::recoveryDirPath(earlier);
        const auto owner = folder ? AutoSaveStore::ownerOf(*folder) : std::nullopt;
        if (!owner || stillThere(projectID, earlier, *owner, here))
            continue;
        (*owner == here ? atThisPlace : elsewhere).append(earlier);
        recordedAt.insert(earlier, *owner);
    }
    QStringList candidates = !atThisPlace.isEmpty() || QFileInfo(*own).isDir() ? atThisPlace : elsewhere;
    // Packages moved together keep their names: the one recorded under this
    // package's name is this one's.
    if (candidates.size() > 1 && candidates == elsewhere) {
        const QString name = QFileInfo(here).fileName();
        QStringList named;
        for (const QString& earlier : candidates)
            if (QFileInfo(recordedAt.value(earlier)).fileName() == name)
                named.append(earlier);
        if (named.size() == 1)
            candidates = named;
    }
    if (candidates.size() > 1) {
        qCInfo(lcEditorSession).noquote() << "Recovery data of" << candidates.size()
                                          << "packages of this project whose folders are gone; nothing tells which "
                                             "is this one's, so none is taken:"
                                          << candidates.join(QStringLiteral(", "));
        return;
    }
    if (candidates.isEmpty())
        return;
    qCInfo(lcEditorSession).noquote() << "Taking over the recovery data this package kept as" << candidates.first();
    moveFolder(*AutoSaveStore::recoveryDirPath(candidates.first()), *own);
    moveJournal(candidates.first(), key);
    AutoSaveStore::noteOwner(*own, packagePath);
}

} // namespace

void adoptEarlierData(const QString& projectID, const QString& key, const QString& packagePath)
{
    if (key == projectID || packagePath.isEmpty())
        return;
    adoptMovedData(projectID, key, packagePath);
    const auto own = AutoSaveStore::recoveryDirPath(key);
    const auto legacy = AutoSaveStore::recoveryDirPath(projectID);
    if (!own || !legacy)
        return;
    // Kept by project id alone: ours unless a package of the project that is still
    // there is named as its owner.
    const bool legacyFolder = QFileInfo(*legacy).isDir();
    if (!legacyFolder || !AutoSaveStore::belongsToAnotherPackage(*legacy, packagePath)) {
        if (legacyFolder) {
            qCInfo(lcEditorSession).noquote() << "Taking over the recovery data kept by the project's id:" << *legacy;
            moveFolder(*legacy, *own);
        }
        moveJournal(projectID, key);
    }
}

} // namespace oryn::RecoveryAdoption
