/*
 * Keeps the project catalog in one JSON file in the application support folder and converts
 * between its records and the items used in memory. load() reads that file or, while it does not
 * exist, builds the list from the older catalog; save() rewrites the whole file, after which the
 * older one is no longer consulted. The helpers below them give the catalog operations their name
 * rules, time stamps, list order and free package paths. The one piece of changeable state shared
 * between calls is the clock, which a mutex guards.
 */
#include "Core/Engine/Project/ProjectCatalogStore.h"

#include "Core/Models/Project/ProjectFolderName.h"

#include "Core/Engine/Project/AppProjectStore.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Engine/SafeFileName.h"
#include "Core/Models/Project/ProjectLibrary.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Foundation/UuidText.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace oryn {

namespace {

const QString kLibraryFile = QStringLiteral("ProjectLibrary.json");
const QString kLegacyCatalogFile = QStringLiteral("project_catalog.json");

// Name-based ids for catalog records whose id is not a UUID: the same record
// gets the same id at every load, so the operations keep finding it.
const QUuid kRecordIdNamespace = QUuid(QStringLiteral("{3C1F7A52-9D0B-4E3A-8F61-0B5D2C7E9A14}"));

// An empty function means the system clock; the mutex guards both replacing the function and
// calling it.
struct Clock {
    QMutex mutex;
    std::function<QDateTime()> now;
};

Clock& clock()
{
    // A local static is built on first use, and the language makes that safe across threads.
    static Clock c;
    return c;
}

// The older catalog: read only, strict, ids must be UUIDs.
struct LegacyProjectCatalogItem {
    // These are all the facts read from an older entry; path, size, frame rate and tags are
    // supplied by legacyRecord.
    QUuid id;
    QString name;
    QString createdAtISO8601;
    QString updatedAtISO8601;
    std::optional<QString> lastOpenedAtISO8601;
};

// Hand-written codec: the older catalog is read once, strictly, to upgrade it; its layout is
// frozen and never written again, so it has no record in the current codec.
JsonStatus readLegacyItem(const Json& j, LegacyProjectCatalogItem& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    JsonObjectReader reader(j);
    QString id;
    // Fields are written into out as they are read, so on failure it may be partly filled and must
    // be dropped, as readLegacyCatalog does.
    reader.required("id", id)
        .required("name", out.name)
        .required("createdAtISO8601", out.createdAtISO8601)
        .required("updatedAtISO8601", out.updatedAtISO8601)
        .optional("lastOpenedAtISO8601", out.lastOpenedAtISO8601);
    if (!reader.ok())
        return reader.status();
    const auto parsed = parseUuid(id);
    if (!parsed)
        return std::unexpected(jsonError(QStringLiteral("id is not a UUID")).within(QStringLiteral("id")));
    out.id = *parsed;
    return {};
}

// Hand-written codec: the older catalog is read once, strictly, to upgrade it; its layout is
// frozen and never written again, so it has no record in the current codec.
std::optional<QList<LegacyProjectCatalogItem>> readLegacyCatalog(const QString& path)
{
    // A missing, unreadable or malformed file gives nullopt, which load() takes as having no older
    // projects to bring over.
    const auto bytes = RegularFile::read(path, RegularFile::kCatalogCap);
    if (!bytes)
        return std::nullopt;
    const auto tree = parseJson(*bytes);
    if (!tree || !tree->is_object() || !tree->contains("projects") || !(*tree)["projects"].is_array())
        return std::nullopt;
    QList<LegacyProjectCatalogItem> items;
    for (const auto& element : (*tree)["projects"]) {
        LegacyProjectCatalogItem item;
        // One bad entry rejects the whole older catalog, so a partial list is never taken over.
        if (!readLegacyItem(element, item))
            return std::nullopt;
        items.append(std::move(item));
    }
    return items;
}

ProjectReference legacyRecord(const LegacyProjectCatalogItem& item, const QString& appFolder)
{
    ProjectReference record;
    record.id = uuidString(item.id);
    record.name = item.name;
    // The older entry has no path, so it is built from the id as "<app folder>/projects/<id>".
    record.filePath = appFolder + QStringLiteral("/projects/") + uuidString(item.id);
    record.lastOpenedAt = item.lastOpenedAtISO8601.value_or(item.updatedAtISO8601);
    record.updatedAt = item.updatedAtISO8601;
    // The older entry holds no media facts either; the length starts at 0 and the picture format
    // at 1920 by 1080 and 30 frames per second.
    record.durationFrames = 0;
    record.frameRate = 30.0;
    record.width = 1920;
    record.height = 1080;
    record.colorSpace = QStringLiteral("Rec.709");
    record.tags = {QStringLiteral("legacy")};
    return record;
}

ProjectCatalogItem itemFromRecord(const ProjectReference& record, const QSet<QString>& favourites)
{
    ProjectCatalogItem item;
    if (const auto id = parseUuid(record.id))
        item.id = *id;
    else
        item.id = QUuid::createUuidV5(kRecordIdNamespace, record.id + u'\n' + record.filePath);
    item.name = record.name;
    // The record has no creation time to read here, so the time of the last update stands in for
    // it.
    item.createdAtISO8601 = record.updatedAt;
    item.updatedAtISO8601 = record.updatedAt;
    item.lastOpenedAtISO8601 = record.lastOpenedAt;
    item.filePath = record.filePath;
    item.thumbnailPath = record.thumbnailPath;
    item.durationFrames = record.durationFrames;
    item.frameRate = record.frameRate;
    item.width = record.width;
    item.height = record.height;
    item.colorSpace = record.colorSpace;
    item.tags = record.tags;
    item.status = record.status;
    // The lookup uses the record's id as spelled in the file, because the favourites list holds
    // that same text; the id made above for an odd record would not be found there.
    item.isFavorite = favourites.contains(record.id);
    return item;
}

// The favourite flag has no place in the record; save() turns it into the list of favourite ids. A
// field added to the item has to be handled here and in itemFromRecord to survive a reload.
ProjectReference recordFromItem(const ProjectCatalogItem& item)
{
    ProjectReference record;
    record.id = uuidString(item.id);
    record.name = item.name;
    record.filePath = item.filePath;
    record.thumbnailPath = item.thumbnailPath;
    record.lastOpenedAt = item.lastOpenedAtISO8601.value_or(item.updatedAtISO8601);
    record.updatedAt = item.updatedAtISO8601;
    record.durationFrames = item.durationFrames;
    record.frameRate = item.frameRate;
    record.width = item.width;
    record.height = item.height;
    record.colorSpace = item.colorSpace;
    record.tags = item.tags;
    record.status = item.status;
    return record;
}

} // namespace

// ---- the item's own JSON form ---------------------------------------------

size_t qHash(const ProjectCatalogItem& item, size_t seed)
{
    // Equal items hash alike; the id and the mutable fields the listing
    // compares are enough to spread them.
    return qHashMulti(seed, item.id, item.name, item.updatedAtISO8601, item.filePath, item.isFavorite);
}

// One table serves both toJson and fromJson, so the keys written and read cannot drift apart. It
// describes the item on its own; the catalog file goes through ProjectReference instead.
constexpr auto recordFields(std::type_identity<ProjectCatalogItem>)
{
    using P = ProjectCatalogItem;
    return std::tuple{fieldAs<UuidText>("id", &P::id),
                      field("name", &P::name),
                      field("createdAtISO8601", &P::createdAtISO8601),
                      field("updatedAtISO8601", &P::updatedAtISO8601),
                      field("lastOpenedAtISO8601", &P::lastOpenedAtISO8601),
                      field("filePath", &P::filePath),
                      field("thumbnailPath", &P::thumbnailPath),
                      field("durationFrames", &P::durationFrames),
                      field("frameRate", &P::frameRate),
                      field("width", &P::width),
                      field("height", &P::height),
                      field("colorSpace", &P::colorSpace),
                      field("tags", &P::tags),
                      field("status", &P::status),
                      field("isFavorite", &P::isFavorite)};
}

Json toJson(const ProjectCatalogItem& item)
{
    return RecordJson::write(item);
}

JsonStatus fromJson(const Json& j, ProjectCatalogItem& out)
{
    return RecordJson::read(j, out);
}

// ---- the file ---------------------------------------------------------------

ProjectCatalogStore::Result<ProjectCatalogSnapshot> ProjectCatalogStore::load()
{
    const auto app = AppProjectStore::applicationSupportDirectoryURL();
    if (!app)
        return std::unexpected(app.error());

    ProjectLibrary library;
    const QString libraryPath = *app + u'/' + kLibraryFile;
    // The older catalog is tried only if this file is absent. A damaged file returns an error,
    // which keeps callers from saving a nearly empty list over it.
    if (QFileInfo::exists(libraryPath)) {
        const auto bytes = RegularFile::read(libraryPath, RegularFile::kCatalogCap);
        if (!bytes)
            return std::unexpected(bytes.error());
        auto decoded = decodeValue<ProjectLibrary>(*bytes);
        if (!decoded)
            return std::unexpected(
                FileError{libraryPath,
                          QStringLiteral("The catalog is damaged or incomplete (%1)").arg(decoded.error().message())});
        library = std::move(*decoded);
    } else {
        // This must be the standard location: currentDefaultProjectLocationURL() calls load() and
        // would recurse without end.
        const auto defaultLocation = defaultProjectLocationURL();
        if (!defaultLocation)
            return std::unexpected(defaultLocation.error());
        library.defaultProjectLocation = *defaultLocation;
        // Nothing is written here, so the conversion is repeated at every load until the first
        // save creates the new file.
        if (const auto legacy = readLegacyCatalog(*app + u'/' + kLegacyCatalogFile)) {
            for (const auto& item : *legacy)
                library.recentProjects.append(legacyRecord(item, *app));
        }
    }

    const QSet<QString> favourites(library.favoriteProjectIds.cbegin(), library.favoriteProjectIds.cend());
    ProjectCatalogSnapshot snapshot;
    snapshot.projects.reserve(library.recentProjects.size());
    for (const auto& record : std::as_const(library.recentProjects))
        snapshot.projects.append(itemFromRecord(record, favourites));
    snapshot.defaultProjectLocation = library.defaultProjectLocation;
    return snapshot;
}

// Builds the file's content afresh from the snapshot, so a project missing from the snapshot is
// dropped from the file. Entries keep their order.
ProjectCatalogStore::Status ProjectCatalogStore::save(const ProjectCatalogSnapshot& snapshot)
{
    ProjectLibrary library;
    if (snapshot.defaultProjectLocation.isEmpty()) {
        const auto defaultLocation = defaultProjectLocationURL();
        if (!defaultLocation)
            return std::unexpected(defaultLocation.error());
        library.defaultProjectLocation = *defaultLocation;
    } else {
        library.defaultProjectLocation = snapshot.defaultProjectLocation;
    }
    for (const auto& item : snapshot.projects) {
        library.recentProjects.append(recordFromItem(item));
        // The ids are spelled exactly as in the records, which the favourite lookup at the next
        // load depends on.
        if (item.isFavorite)
            library.favoriteProjectIds.append(uuidString(item.id));
        // load() takes the archived state from each record's status, not from this list, so the
        // two have to be written together.
        if (item.status.archived)
            library.archivedProjectIds.append(uuidString(item.id));
    }
    const auto app = AppProjectStore::applicationSupportDirectoryURL();
    if (!app)
        return std::unexpected(app.error());
    // The parent folder is created if needed, since the first save may come before the application
    // has stored anything there.
    return AtomicFile::writeJson(*app + u'/' + kLibraryFile, toJson(library), JsonStyle::prettySorted(),
                                 AtomicFile::ParentFolder::create);
}

ProjectCatalogStore::Result<QString> ProjectCatalogStore::defaultProjectLocationURL()
{
    return StandardLocations::projects();
}

// Returns the remembered folder, or the standard one when nothing but white space is remembered.
// It also creates the remembered folder, so asking for it can change the disk.
ProjectCatalogStore::Result<QString> ProjectCatalogStore::currentDefaultProjectLocationURL()
{
    const auto snapshot = load();
    if (!snapshot)
        return std::unexpected(snapshot.error());
    const QString remembered = snapshot->defaultProjectLocation.trimmed();
    if (remembered.isEmpty())
        return defaultProjectLocationURL();
    // A relative path is resolved against the working directory of the process.
    const QString path =
        QDir::cleanPath(QDir::isAbsolutePath(remembered) ? remembered : QDir(remembered).absolutePath());
    if (!QDir().mkpath(path))
        return std::unexpected(FileError{path, QStringLiteral("Could not create the folder")});
    return path;
}

QString ProjectCatalogStore::sanitizedProjectName(const QString& name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Untitled Project") : trimmed;
}

// A blank name passes, because it becomes "Untitled Project" before the check. A line break at the
// end is trimmed away, while one in the middle makes the name unusable.
ProjectCatalogStore::Result<QString> ProjectCatalogStore::usableProjectName(const QString& name)
{
    // White space at the ends is trimmed as usual; what is left must be printable.
    QString sanitized = sanitizedProjectName(name);
    if (hasControlCharacter(sanitized))
        return std::unexpected(
            FileError{QString(), QStringLiteral("A project name cannot contain control characters")});
    return sanitized;
}

bool ProjectCatalogStore::listsBefore(const ProjectCatalogItem& a, const ProjectCatalogItem& b)
{
    // A project that was never opened is placed by its last update instead.
    const QString& keyA = a.lastOpenedAtISO8601 ? *a.lastOpenedAtISO8601 : a.updatedAtISO8601;
    const QString& keyB = b.lastOpenedAtISO8601 ? *b.lastOpenedAtISO8601 : b.updatedAtISO8601;
    if (keyA != keyB)
        return keyA > keyB;
    // The user's locale decides; the C locale's collation compares code points
    // only, so there a plain case-insensitive comparison stands in.
    QCollator collator;
    if (collator.locale().language() == QLocale::C)
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    // Names that differ just in case compare as equal, so neither is listed before the other and a
    // stable sort keeps their catalog order.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(a.name, b.name) < 0;
}

// ---- shared helpers -----------------------------------------------------------

void ProjectCatalogStore::setClockForTesting(std::function<QDateTime()> now)
{
    auto& c = clock();
    const QMutexLocker lock(&c.mutex);
    // Passing an empty function brings back the system clock.
    c.now = std::move(now);
}

QString ProjectCatalogStore::now()
{
    auto& c = clock();
    QDateTime time;
    {
        const QMutexLocker lock(&c.mutex);
        // The replacement clock runs with the mutex held, and QMutex is not recursive by default,
        // so it must not call now() or setClockForTesting() itself.
        time = c.now ? c.now() : QDateTime::currentDateTimeUtc();
    }
    return IsoDate::toString(time, IsoDate::Form::milliseconds);
}

FileError ProjectCatalogStore::corruptPackageError(const QString& packagePath)
{
    return {packagePath, QStringLiteral("The file couldn't be opened because it isn't in the correct format.")};
}

QString ProjectCatalogStore::packageFolderName(const QString& sanitizedName)
{
    // Names from hand-off files and imported packages are repaired the same way the
    // user's own names are checked: no separators, control characters or hiding dots.
    return safeProjectFolderName(sanitizedName);
}

QString ProjectCatalogStore::standardized(const QString& path)
{
    // This works on the text alone: "/a/b/../c/" becomes "/a/c", but links are not resolved. Two
    // spellings that lead to one folder through a link stay different.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Tries "Film", then "Film 2", "Film 3" and so on, each with the package extension, and returns
// the first path that is free. The path is not reserved, so another program could still take it
// before it is used.
QString ProjectCatalogStore::uniquePackagePath(const QString& folder, const QString& folderName,
                                               const std::optional<QString>& current)
{
    const QString extension = QStringLiteral(".") + QLatin1String(ProjectPackageStore::kPackageExtension);
    const std::optional<QString> own = current ? std::optional<QString>(standardized(*current)) : std::nullopt;
    for (qint64 n = 1;; ++n) {
        const QString candidate =
            QDir(folder).filePath((n == 1 ? folderName : folderName + u' ' + QString::number(n)) + extension);
        // The project's own folder is accepted although it exists, so a rename that leads back to
        // it needs no move.
        if (own && standardized(candidate) == *own)
            return candidate;
        const QFileInfo info(candidate);
        // exists() follows links and is false for a dangling one, so the link test is needed to
        // treat that name as taken.
        if (!info.exists() && !info.isSymLink())
            return candidate;
    }
}

} // namespace oryn
