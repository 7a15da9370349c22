/*
 * Classifies media paths without changing anything on disk: `state` explains why a path cannot be
 * used, and `relinkTargetProblem` vets a replacement. `state` relies on `errno` right after `stat`
 * and asks about mount points only once the file itself was not found.
 */
#include "Media/Management/MediaFileChecks.h"

#include "Media/MediaProbe.h"
#include "Platform/Foundation/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn::MediaFileChecks {
namespace {

/// The mount point a removable-volume path would live under ("/media/ann/CARD"
/// for "/media/ann/CARD/DCIM/a.mov"), or empty for other paths.
QString volumeRoot(const QString& path)
{
    static const struct {
        const char* prefix;
        int components; // after the prefix: the volume's own folder
    } kPrefixes[] = {{"/Volumes/", 1}, {"/run/media/", 2}, {"/media/", 2}, {"/mnt/", 1}};
    for (const auto& p : kPrefixes) {
        const QString prefix = QString::fromLatin1(p.prefix);
        if (!path.startsWith(prefix))
            continue;
        // "/media/CARD/a.mov" leaves two parts, so `wanted` falls from 2 to 1 and the result is
        // "/media/CARD". A lone part after the prefix names no volume and gives an empty result.
        const QStringList parts = path.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // "/media/CARD/a.mov" (no user folder) has its volume one level up.
        const int wanted = std::min<int>(p.components, std::max<int>(1, int(parts.size()) - 1));
        if (parts.size() <= 1)
            return {};
        return prefix + parts.mid(0, wanted).join(QLatin1Char('/'));
    }
    return {};
}

bool isMountPoint(const QString& folder)
{
    struct stat self {
    }, parent{};
    const QByteArray name = QFile::encodeName(folder);
    const QByteArray up = QFile::encodeName(folder + QStringLiteral("/.."));
    if (::stat(name.constData(), &self) != 0 || ::stat(up.constData(), &parent) != 0)
        return false;
    // A mounted volume sits on another device than the folder above it. The inode test covers the
    // root folder, whose ".." is itself.
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

} // namespace

QString expandTilde(const QString& path, const QString& home)
{
    if (path == QStringLiteral("~"))
        return home;
    if (path.startsWith(QStringLiteral("~/")))
        return home + path.mid(1);
    return path;
}

MediaFileState state(const QString& path)
{
    if (path.isEmpty())
        return MediaFileState::missing;
    struct stat st { };
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) == 0)
        return ::access(name.constData(), R_OK) == 0 ? MediaFileState::present : MediaFileState::permissionDenied;
    // `errno` still belongs to the `stat` above, so no other call may come before this test.
    // EACCES means that a folder on the way cannot be searched.
    if (errno == EACCES)
        return MediaFileState::permissionDenied;
    const QString volume = volumeRoot(QDir::cleanPath(path));
    // An unmounted card can leave its empty folder behind, so a folder that exists but is not a
    // mount point also counts as offline.
    if (!volume.isEmpty() && (!QFileInfo::exists(volume) || !isMountPoint(volume)))
        return MediaFileState::driveOffline;
    return MediaFileState::missing;
}

std::optional<QString> relinkTargetProblem(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("No file was chosen.");
    // Runs before the probe, so that a folder or FIFO is refused before the probe is asked to open
    // it.
    if (const auto checked = RegularFile::check(path); !checked)
        return checked.error().message();
    const auto probed = MediaProbe::probeNow(QUrl::fromLocalFile(path));
    if (!probed)
        return QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), description(probed.error()));
    return std::nullopt;
}

} // namespace oryn::MediaFileChecks
