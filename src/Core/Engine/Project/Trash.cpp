#include "Core/Engine/Project/Trash.h"

#include "Platform/Foundation/ReplaceFile.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn {

namespace {

FileError errnoError(const QString& path, int code)
{
    return {path, QString::fromLocal8Bit(std::strerror(code))};
}

std::expected<void, FileError> makePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return std::unexpected(FileError{path, QStringLiteral("Could not create the trash folder")});
    ::chmod(QFile::encodeName(path).constData(), 0700);
    return {};
}

// The trash of `topDir`, $topdir/.Trash-$uid. Anyone who can write to the
// volume's top could have planted it, so it is used only as the user's own
// private folder: created here with mode 0700, or found as a real folder (not a
// link) owned by the user that nobody else may enter.
std::expected<QString, FileError> volumeTrash(const QString& topDir)
{
    const QString trash = QDir(topDir).filePath(QStringLiteral(".Trash-%1").arg(::getuid()));
    const QByteArray name = QFile::encodeName(trash);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(errnoError(trash, errno));
    struct stat st { };
    if (::lstat(name.constData(), &st) != 0)
        return std::unexpected(errnoError(trash, errno));
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 0077) != 0)
        return std::unexpected(FileError{
            trash, QStringLiteral("The trash of this volume is not a private folder of yours; nothing was moved")});
    for (const char* sub : {"files", "info"}) {
        const QByteArray inner = name + '/' + sub;
        if (::mkdir(inner.constData(), 0700) != 0 && errno != EEXIST)
            return std::unexpected(errnoError(trash, errno));
        if (::lstat(inner.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            return std::unexpected(FileError{
                trash, QStringLiteral("The trash of this volume is not a private folder of yours; nothing was moved")});
    }
    return trash;
}

std::expected<QString, FileError> moveInto(const QString& trash, const QString& source, const QString& pathForInfo)
{
    const QString files = trash + QStringLiteral("/files");
    const QString info = trash + QStringLiteral("/info");
    if (auto made = makePrivateFolder(files); !made)
        return std::unexpected(made.error());
    if (auto made = makePrivateFolder(info); !made)
        return std::unexpected(made.error());

    const QString baseName = QFileInfo(source).fileName();
    const QByteArray infoText = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(pathForInfo, "/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + "\n";
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? baseName : QStringLiteral("%1 %2").arg(baseName).arg(n);
        const QString infoPath = info + u'/' + name + QStringLiteral(".trashinfo");
        QFile infoFile(infoPath);
        // The info file is the reservation: creating it exclusively means no
        // other trasher can pick the same name.
        if (!infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        const QString target = files + u'/' + name;
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            // A leftover without info: keep it, try the next name.
            infoFile.remove();
            continue;
        }
        if (infoFile.write(infoText) != infoText.size() || !infoFile.flush()) {
            infoFile.remove();
            return std::unexpected(FileError{infoPath, QStringLiteral("Could not write the trash information")});
        }
        infoFile.close();
        if (auto moved = replaceFile(source, target); !moved) {
            QFile::remove(infoPath);
            return std::unexpected(FileError{source, moved.error().reason});
        }
        return target;
    }
    return std::unexpected(FileError{source, QStringLiteral("The trash holds too many items of this name")});
}

dev_t deviceOf(const QString& path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_dev;
}

} // namespace

std::expected<QString, FileError> Trash::homeTrashFolder()
{
    auto app = StandardLocations::applicationSupport();
    if (!app)
        return std::unexpected(app.error());
    return QFileInfo(*app).path() + QStringLiteral("/Trash");
}

std::expected<QString, FileError> Trash::moveToTrash(const QString& path)
{
    const QFileInfo item(path);
    if (!item.exists() && !item.isSymLink())
        return std::unexpected(FileError{path, QStringLiteral("No such file or folder")});
    const QString absolute = QDir::cleanPath(item.absoluteFilePath());

    auto home = homeTrashFolder();
    if (!home)
        return std::unexpected(home.error());
    if (auto made = makePrivateFolder(*home); !made)
        return std::unexpected(made.error());

    // The home trash takes items of its own file system; a rename cannot cross
    // volumes, and copying a whole project to the home volume is not a "move".
    if (deviceOf(*home) == deviceOf(absolute))
        return moveInto(*home, absolute, absolute);

    const QString topDir = QStorageInfo(QFileInfo(absolute).path()).rootPath();
    if (topDir.isEmpty())
        return std::unexpected(FileError{path, QStringLiteral("No trash on this volume")});
    const auto trash = volumeTrash(topDir);
    if (!trash)
        return std::unexpected(trash.error());
    // Items in a volume trash record their path relative to the volume's top.
    const QString relative = QDir(topDir).relativeFilePath(absolute);
    return moveInto(*trash, absolute, relative);
}

} // namespace oryn
