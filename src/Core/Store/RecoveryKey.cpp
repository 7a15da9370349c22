/*
 * Derives the recovery key from the package folder's statx data, and remembers a session's key in
 * two dynamic properties of its store.
 */
#include "Core/Store/RecoveryKey.h"

#include "Core/Store/EditorStore.h"

#include <QFile>
#include <QVariant>

#include <fcntl.h>
#include <sys/stat.h>

namespace oryn {

namespace {

constexpr const char* kKeyProperty = "oryn.recoveryKey";
constexpr const char* kKeyProjectProperty = "oryn.recoveryKeyProject";

} // namespace

QString RecoveryKey::of(const QString& projectID, const QString& packagePath)
{
    if (projectID.isEmpty() || packagePath.isEmpty())
        return projectID;
    struct statx info { };
    // Links are followed: every path to the folder names the same folder.
    if (::statx(AT_FDCWD, QFile::encodeName(packagePath).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0
        || !S_ISDIR(info.stx_mode))
        return projectID;
    // Major and minor numbers share one value, the major in the upper 32 bits: 8 and 1 give
    // 34359738369. The birth time is in nanoseconds, so 2 s and 5 ns give 2000000005.
    const quint64 device = (quint64(info.stx_dev_major) << 32) | quint64(info.stx_dev_minor);
    const qint64 born = (info.stx_mask & STATX_BTIME)
        ? qint64(info.stx_btime.tv_sec) * 1'000'000'000 + qint64(info.stx_btime.tv_nsec)
        : 0;
    return projectID + u'@' + QString::number(device) + u'-' + QString::number(quint64(info.stx_ino)) + u'-'
        + QString::number(born);
}

void RecoveryKey::setFor(EditorStore& store, const QString& projectID, const QString& key)
{
    store.setProperty(kKeyProperty, key);
    store.setProperty(kKeyProjectProperty, projectID);
}

QString RecoveryKey::of(const EditorStore& store)
{
    const auto& project = store.project();
    if (!project)
        return {};
    // The key counts only for the project it was noted with; after the store opens another
    // project, the stale key is passed over and the plain id is returned.
    if (store.property(kKeyProjectProperty).toString() == project->id) {
        const QString key = store.property(kKeyProperty).toString();
        if (!key.isEmpty())
            return key;
    }
    return project->id;
}

} // namespace oryn
