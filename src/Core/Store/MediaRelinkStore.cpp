
#include "Core/Store/MediaRelinkStore.h"
#include "Core/Store/ProjectWriteGate.h"

#include "Core/Engine/SafeFileName.h"
#include "Core/Engine/WebHandoff/WebHandoffBundle.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Store/FileReference.h"
#include "Core/Store/RelinkBookmarks.h"
#include "Core/Store/SharedPerDefaults.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedValue.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/ReplaceFile.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace oryn {

Q_LOGGING_CATEGORY(lcMediaRelink, "oryn.mediaRelink")

namespace {

QString foldedName(const QString& name)
{
    // Locale-independent lower case, then one canonical composition so "é"
    // typed either way compares equal.
    return name.toLower().normalized(QString::NormalizationForm_C);
}

bool removeItem(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    const auto names = source.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QFileInfo child(source.filePath(name));
        const QString target = to + u'/' + name;
        const bool ok = child.isDir() && !child.isSymLink() ? copyFolder(child.filePath(), target)
                                                            : QFile::copy(child.filePath(), target);
        if (!ok)
            return false;
    }
    return true;
}

/// The remembered files over one defaults, shared by every relink store over them
/// so that two windows never write over each other's choices.
class BookmarkValue : public PersistedValue<RelinkBookmarks> {
public:
    explicit BookmarkValue(UserDefaults& defaults)
        : PersistedValue(defaults, PersistedKeys::mediaRelinkBookmarks(), RelinkBookmarks{}, lcMediaRelink())
    {
    }
};

} // namespace

MediaRelinkStore::MediaRelinkStore(RelinkChooser chooser, UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_chooser(std::move(chooser))
    , m_bookmarks(SharedPerDefaults::of<BookmarkValue>(defaults ? *defaults : UserDefaults::shared()))
{
}

MediaRelinkStore::~MediaRelinkStore() = default;

void MediaRelinkStore::setStatus(RelinkStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT changed();
}

void MediaRelinkStore::setPresented(bool presented)
{
    if (m_isPresented == presented)
        return;
    m_isPresented = presented;
    Q_EMIT changed();
}

QStringList MediaRelinkStore::mediaNameFilters()
{
    return {QStringLiteral("Movies and audio (*.mov *.mp4 *.m4v *.qt *.avi *.mkv *.webm *.mxf *.mts *.m2ts *.mpg "
                           "*.mpeg *.wav *.aif *.aiff *.caf *.mp3 *.m4a *.aac *.flac *.ogg *.opus)")};
}

void MediaRelinkStore::populateFromHandoff(const WebHandoffBundle& bundle, const QString& packagePath)
{
    m_projectPackageURL = QDir::cleanPath(packagePath);
    const QMap<QString, QByteArray> bookmarks = m_bookmarks->value().references;
    QList<RelinkEntry> entries;
    entries.reserve(bundle.bundle.assets.size());
    for (const auto& asset : bundle.bundle.assets) {
        RelinkEntry entry{asset.id, asset.name, asset.sizeBytes, asset.durationSeconds, std::nullopt};
        if (const auto it = bookmarks.constFind(asset.id); it != bookmarks.constEnd())
            entry.resolvedURL = resolveBookmark(*it, asset.id);
        entries.append(std::move(entry));
    }
    m_entries = std::move(entries);
    updateStatus();
    m_isPresented = std::any_of(m_entries.cbegin(), m_entries.cend(), [](const auto& e) { return !e.isResolved(); });
    Q_EMIT changed();
}

void MediaRelinkStore::relinkEntry(const RelinkEntry& entry)
{
    if (!m_chooser)
        return;
    RelinkChooserRequest request;
    request.title = QStringLiteral("Locate ") + entry.webName;
    request.message = QStringLiteral("Locate the original file for: ") + entry.webName;
    request.confirmLabel = QStringLiteral("Select");
    request.nameFilters = mediaNameFilters();
    const auto chosen = m_chooser(request);
    if (!chosen || chosen->isEmpty())
        return;
    persistBookmark(*chosen, entry.id);
    updateEntry(entry.id, *chosen);
}

void MediaRelinkStore::relinkAll()
{
    if (!m_chooser)
        return;
    RelinkChooserRequest request;
    request.title = QStringLiteral("Locate Media Folder");
    request.message = QStringLiteral("Select the folder containing the original media files");
    request.confirmLabel = QStringLiteral("Use Folder");
    request.chooseFolder = true;
    const auto chosen = m_chooser(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QDir folder(*chosen);
    if (!folder.exists() || !folder.isReadable())
        return;
    const QStringList children =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList folded;
    folded.reserve(children.size());
    for (const QString& child : children)
        folded.append(foldedName(child));

    for (auto& entry : m_entries) {
        const qsizetype match = folded.indexOf(foldedName(entry.webName));
        if (match < 0)
            continue;
        const QString path = folder.filePath(children.at(match));
        persistBookmark(path, entry.id);
        entry.resolvedURL = path;
    }
    updateStatus();
    Q_EMIT changed();
}

void MediaRelinkStore::applyRelinkedAssets()
{
    if (!m_projectPackageURL)
        return;
    QList<RelinkEntry> located;
    for (const auto& entry : std::as_const(m_entries))
        if (entry.isResolved())
            located.append(entry);
    if (located.isEmpty())
        return;
    if (const auto refused =
            ProjectWriteGate::refusalForPackage(*m_projectPackageURL, ProjectWritePath::packageMedia)) {
        qCWarning(lcMediaRelink).noquote() << QStringLiteral("Relinked media not copied: %1").arg(*refused);
        return;
    }
    const QString mediaFolder = *m_projectPackageURL + u'/' + QLatin1String(kMediaFolder);
    QDir().mkpath(mediaFolder); // a failure shows up as failed copies below
    // A "media" link planted in the package must not lead the copies elsewhere.
    if (!RegularFile::resolvesInside(mediaFolder, *m_projectPackageURL)) {
        qCWarning(lcMediaRelink).noquote()
            << QStringLiteral("Failed to copy relinked media: %1 leads out of the package").arg(mediaFolder);
        return;
    }
    for (const auto& entry : std::as_const(located))
        copyIntoPackage(entry, mediaFolder);
}

void MediaRelinkStore::copyIntoPackage(const RelinkEntry& entry, const QString& mediaFolder)
{
    auto fail = [&](const QString& reason) {
        qCWarning(lcMediaRelink).noquote()
            << QStringLiteral("Failed to copy relinked media %1: %2").arg(entry.webName, reason);
    };
    const auto name = safeFileName(entry.webName);
    if (!name) {
        fail(QStringLiteral("the name is not a usable file name"));
        return;
    }
    const QString source = *entry.resolvedURL;
    const QString destination = mediaFolder + u'/' + *name;
    // The file may already be where it belongs (picked from the package itself):
    // replacing it would delete the only copy.
    if (canonicalOrCleanPath(source) == canonicalOrCleanPath(destination))
        return;
    if (isSameOrInside(source, destination) || isSameOrInside(destination, source)) {
        fail(QStringLiteral("the file and its destination contain one another"));
        return;
    }
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists()) {
        fail(QStringLiteral("The file could not be found"));
        return;
    }
    if (!sourceInfo.isDir()) {
        // A pipe or a device would block the copy or never end.
        if (const auto readable = RegularFile::check(source); !readable) {
            fail(readable.error().reason);
            return;
        }
    }

    // Copy beside the destination first, then swap it in, so a failed copy
    // leaves an earlier copy in place.
    const QString staging = mediaFolder + QStringLiteral("/.relink-") + QString::number(qHash(*name), 16)
        + QStringLiteral("-") + QString::number(QCoreApplication::applicationPid());
    removeItem(staging);
    const bool copied = sourceInfo.isDir() ? copyFolder(source, staging) : QFile::copy(source, staging);
    if (!copied) {
        removeItem(staging);
        fail(QStringLiteral("the copy could not be made"));
        return;
    }
    const QFileInfo existing(destination);
    if ((existing.exists() || existing.isSymLink()) && (existing.isDir() || sourceInfo.isDir())
        && !removeItem(destination)) {
        removeItem(staging);
        fail(QStringLiteral("the existing file could not be removed"));
        return;
    }
    if (auto moved = replaceFile(staging, destination); !moved) {
        removeItem(staging);
        fail(moved.error().reason);
    }
}

void MediaRelinkStore::updateStatus()
{
    const auto resolvedCount =
        std::count_if(m_entries.cbegin(), m_entries.cend(), [](const auto& e) { return e.isResolved(); });
    RelinkStatus status = RelinkStatus::partiallyResolved;
    if (resolvedCount == 0)
        status = RelinkStatus::pending;
    else if (resolvedCount == m_entries.size())
        status = RelinkStatus::resolved;
    m_status = status;
}

void MediaRelinkStore::updateEntry(const QString& id, const QString& path)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.id == id; });
    if (it == m_entries.end())
        return;
    it->resolvedURL = path;
    updateStatus();
    Q_EMIT changed();
}

std::optional<QString> MediaRelinkStore::resolveBookmark(const QByteArray& data, const QString& entryId)
{
    const auto reference = FileReference::fromData(data);
    if (!reference) {
        qCWarning(lcMediaRelink).noquote() << QStringLiteral("Bookmark resolve failed for entry %1: %2")
                                                  .arg(entryId, QStringLiteral("unreadable data"));
        return std::nullopt;
    }
    const auto resolution = reference->resolve();
    if (!resolution) {
        qCWarning(lcMediaRelink).noquote()
            << QStringLiteral("Bookmark resolve failed for entry %1: %2").arg(entryId, resolution.error().message());
        return std::nullopt;
    }
    if (resolution->stale) {
        if (const auto fresh = FileReference::make(resolution->path)) {
            storeBookmark(entryId, fresh->toData());
            qCInfo(lcMediaRelink).noquote() << QStringLiteral("Refreshed stale bookmark for entry %1").arg(entryId);
        }
    }
    return resolution->path;
}

void MediaRelinkStore::persistBookmark(const QString& path, const QString& entryId)
{
    const auto reference = FileReference::make(path);
    if (!reference) {
        qCWarning(lcMediaRelink).noquote() << QStringLiteral("Could not create security-scoped bookmark for %1: %2")
                                                  .arg(QFileInfo(path).fileName(), reference.error().reason);
        return;
    }
    storeBookmark(entryId, reference->toData());
    qCDebug(lcMediaRelink).noquote() << QStringLiteral("Persisted bookmark for entry %1").arg(entryId);
}

void MediaRelinkStore::storeBookmark(const QString& entryId, const QByteArray& data)
{
    RelinkBookmarks bookmarks = m_bookmarks->value();
    bookmarks.insert(entryId, data);
    m_bookmarks->set(std::move(bookmarks));
}

} // namespace oryn
