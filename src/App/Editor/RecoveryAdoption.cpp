#include "App/Editor/RecoveryAdoption.h"

#include "App/Editor/EditorSessionLogging.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Store/CrashSafeUndoLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

} // namespace

void adoptEarlierData(const QString& projectID, const QString& key, const QString& packagePath)
{
    if (key == projectID || packagePath.isEmpty())
        return;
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
