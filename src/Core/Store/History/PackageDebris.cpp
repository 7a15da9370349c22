#include "Platform/Foundation/JsonCodec.h"
#include "Core/Store/History/PackageDebris.h"

#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Engine/Project/ProjectPackageSummary.h"
#include "Core/Models/Project/PackageFormats.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Core/Store/History/TimelineHistoryArchive.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace oryn::PackageDebris {

namespace {

Q_LOGGING_CATEGORY(lcPackageDebris, "oryn.packagedebris")

constexpr QStringView kUnreadableMark = u".unreadable-";
/// Hexadecimal digits of the content digest in a kept copy's name.
constexpr qsizetype kDigestDigits = 16;

/// A document of the package's top folder, or a copy kept of one that did not read.
bool isTopDocument(QStringView name)
{
    const qsizetype mark = name.indexOf(kUnreadableMark);
    return (mark < 0 ? name : name.first(mark)).endsWith(u".json");
}

bool isHistoryTimeline(QStringView name)
{
    return name.endsWith(u".timeline.json.gz") && !name.startsWith(u'.');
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
    int removed = 0;
    for (const Folder& folder : folders) {
        const QFileInfo info(folder.path);
        // A folder that is a link leads out of the package: not ours to clear.
        if (!info.isDir() || info.isSymLink())
            continue;
        removed += AtomicFile::removeStalePartials(folder.path, folder.isOwnTarget);
    }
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
