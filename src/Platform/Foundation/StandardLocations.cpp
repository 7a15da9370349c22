/*
 * Turns a fixed folder name and an optional subfolder into an absolute path below the user's data,
 * videos or cache folder. The public accessors differ in the base, name and create flag they hand
 * to folder(), which checks the subfolder, asks basePath() for the base and then makes the
 * directory. basePath() reads the override root afresh on each call, so a changed root affects
 * later calls but not paths already returned.
 */
#include "Platform/Foundation/StandardLocations.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace oryn {
namespace {

const QString kAppFolder = QStringLiteral("ORYN");
const QString kProjectsFolder = QStringLiteral("ORYN Projects");
const QString kLibrariesFolder = QStringLiteral("ORYN Libraries");

struct OverrideRoot {
    QMutex mutex;
    QString path;
};

OverrideRoot& overrideState()
{
    static OverrideRoot state;
    return state;
}

enum class Base { data, videos, cache };

QString basePath(Base base)
{
    if (const QString root = StandardLocations::overrideRoot(); !root.isEmpty()) {
        switch (base) {
        case Base::data: return root + QStringLiteral("/data");
        case Base::videos: return root + QStringLiteral("/Videos");
        case Base::cache: return root + QStringLiteral("/cache");
        }
    }
    switch (base) {
    case Base::data: return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case Base::videos: {
        const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
        return videos.isEmpty() ? QDir::homePath() : videos;
    }
    case Base::cache: return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    }
    return {};
}

// "a/b" passes; "/a" is refused as absolute, and "a//b" and "a/" because they split into an empty
// part. An empty subfolder means the folder itself.
bool isInsideName(QStringView subfolder)
{
    if (subfolder.isEmpty())
        return true;
    if (subfolder.startsWith(u'/'))
        return false;
    for (const QStringView part : subfolder.split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return true;
}

std::expected<QString, FileError> folder(Base base, const QString& name, QStringView subfolder, bool create = true)
{
    if (!isInsideName(subfolder))
        return std::unexpected(FileError{subfolder.toString(), QStringLiteral("Not a folder name inside ") + name});
    const QString root = basePath(base);
    if (root.isEmpty())
        return std::unexpected(FileError{name, QStringLiteral("The system names no folder for it")});
    // With the override root "/tmp/t", Base::data and the subfolder "undo", this gives
    // "/tmp/t/data/ORYN/undo".
    QString path = QDir::cleanPath(QDir(root).absoluteFilePath(name));
    if (!subfolder.isEmpty())
        path += u'/' + subfolder.toString();
    // mkpath also succeeds when the folder already exists, so repeated calls are fine.
    if (create && !QDir().mkpath(path))
        return std::unexpected(FileError{path, QStringLiteral("Could not create the folder")});
    return path;
}

} // namespace

std::expected<QString, FileError> StandardLocations::applicationSupport(QStringView subfolder)
{
    return folder(Base::data, kAppFolder, subfolder);
}

std::expected<QString, FileError> StandardLocations::applicationSupportPath(QStringView subfolder)
{
    return folder(Base::data, kAppFolder, subfolder, false);
}

std::expected<QString, FileError> StandardLocations::projects()
{
    return folder(Base::videos, kProjectsFolder, {});
}

std::expected<QString, FileError> StandardLocations::libraries()
{
    return folder(Base::videos, kLibrariesFolder, {});
}

std::expected<QString, FileError> StandardLocations::caches(QStringView subfolder)
{
    return folder(Base::cache, kAppFolder, subfolder);
}

void StandardLocations::setOverrideRoot(const QString& root)
{
    auto& state = overrideState();
    const QMutexLocker lock(&state.mutex);
    // A relative root is resolved now, so a later change of the working directory does not move
    // the folders.
    state.path = root.isEmpty() ? QString() : QDir(root).absolutePath();
}

QString StandardLocations::overrideRoot()
{
    auto& state = overrideState();
    const QMutexLocker lock(&state.mutex);
    return state.path;
}

} // namespace oryn
