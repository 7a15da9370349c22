#include "Core/Store/History/PackageDebris.h"
#include "Platform/Foundation/JsonCodec.h"

#include "Core/Engine/Project/ProjectLock.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Engine/Project/ProjectPackageSummary.h"
#include "Core/Models/Project/PackageFormats.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Core/Store/History/TimelineHistoryArchive.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <fcntl.h>
#include <unistd.h>

namespace oryn::PackageDebris {

namespace {

Q_LOGGING_CATEGORY(lcPackageDebris, "oryn.packagedebris")

constexpr QStringView kUnreadableMark = u".unreadable-";
/// Hexadecimal digits of the content digest in a kept copy's name.
constexpr qsizetype kDigestDigits = 16;

/// A document of the package's top folder, a copy kept of one that did not read, or
/// the lock file (a taker killed before its new lock file had the name leaves one).
bool isTopDocument(QStringView name)
{
    if (name == QLatin1String(ProjectLock::kFileName))
        return true;
    const qsizetype mark = name.indexOf(kUnreadableMark);
    return (mark < 0 ? name : name.first(mark)).endsWith(u".json");
}

bool isHistoryTimeline(QStringView name)
{
    return name.endsWith(u".timeline.json.gz") && !name.startsWith(u'.');
}

} // namespace

namespace {

/// The folder `relative` below the open package folder, reached one name at a
/// time without following a link; -1 when it is missing or a link leads there.
int openInside(int package, const QString& relative)
{
    int folder = ::openat(package, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (relative.isEmpty())
        return folder;
    for (const QString& name : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (folder < 0)
            return -1;
        const int next =
            ::openat(folder, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(folder);
        folder = next;
    }
    return folder;
}

} // namespace

int sweepKilledWrites(const QString& packagePath)
{
    struct Folder {
        QString path;
        bool (*isOwnTarget)(QStringView);
    };
    const Folder folders[] = {
        {packagePath, isTopDocument},
        {ProjectSidecarStore(packagePath).folder(),
         [](QStringView name) { return ProjectSidecarStore::isValidName(name.toString()); }},
        {TimelineHistoryArchive::folder(packagePath), isHistoryTimeline},
    };
    // The package as it was opened; every folder below it is reached from there
    // one name at a time, so a link anywhere inside (a "metadata" that leads out
    // of the package, say) ends the walk: what lies beyond is not ours to clear.
    const int package = ::open(QFile::encodeName(packagePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (package < 0)
        return 0;
    int removed = 0;
    for (const Folder& folder : folders) {
        const QString relative = QDir(packagePath).relativeFilePath(folder.path);
        if (relative.startsWith(QLatin1String("..")))
            continue;
        const int fd = openInside(package, relative == u"." ? QString() : relative);
        if (fd < 0)
            continue;
        removed += AtomicFile::removeStalePartialsAt(fd, folder.isOwnTarget);
        ::close(fd);
    }
    ::close(package);
    if (removed > 0)
        qCInfo(lcPackageDebris).noquote() << "Removed" << removed << "unfinished writes in" << packagePath;
    return removed;
}

QString keepUnreadableDocument(const QString& packagePath)
{
    const QString name = QLatin1String(ProjectPackageStore::kFrameProjectFileName);
    const QDir package(packagePath);
    const auto bytes = RegularFile::read(package.filePath(name), RegularFile::kProjectDocumentCap, packagePath);
    if (!bytes)
        return {};
    // A later build's document is whole; this build only cannot read it.
    if (const auto summary = ProjectPackageSummary::read(*bytes);
        summary && summary->formatVersion > PackageFormats::document().version)
        return {};
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex().left(kDigestDigits));
    const QString copy = package.filePath(name + kUnreadableMark + digest);
    const QFileInfo existing(copy);
    if (existing.exists() || existing.isSymLink())
        return {};
    if (auto written = AtomicFile::write(copy, *bytes); !written) {
        qCWarning(lcPackageDebris).noquote()
            << "Could not keep a copy of the unreadable document:" << written.error().message();
        return {};
    }
    return copy;
}

} // namespace oryn::PackageDebris
