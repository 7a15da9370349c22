/*
 * Reads a package's project document together with a record of the file it came from, and later
 * tells whether the file on disk still holds that content. The record joins the facts of a stat
 * call with a content hash. A check compares the facts first, which needs no reading, and hashes
 * the file only when they differ.
 */
#include "Core/Engine/Project/CheckedProjectDocument.h"

#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Platform/Foundation/RegularFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <optional>

namespace oryn {

namespace {

// Gives none when stat fails, as for a missing file. stat follows symbolic links, so the facts are
// those of the target. The content hash stays empty for the caller to fill.
std::optional<CheckedProjectDocument::Identity> identityAt(const QString& path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    // Seconds and nanoseconds are joined into one count: 5 s and 20 ns become 5000000020.
    constexpr qint64 kNs = 1'000'000'000;
    return CheckedProjectDocument::Identity{quint64(st.st_dev),
                                            quint64(st.st_ino),
                                            qint64(st.st_size),
                                            qint64(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec,
                                            qint64(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec,
                                            {}};
}

/// The same file, untouched since `seen` looked: the change time moves with every
/// write and every change of metadata, and nobody can set it back.
bool untouched(const CheckedProjectDocument::Identity& now, const CheckedProjectDocument::Identity& seen)
{
    // A record with a negative size matches no file, whatever the other facts say.
    return seen.size >= 0 && now.device == seen.device && now.inode == seen.inode && now.size == seen.size
        && now.modifiedNs == seen.modifiedNs && now.changedNs == seen.changedNs;
}

} // namespace

std::expected<std::shared_ptr<CheckedProjectDocument>, FileError>
CheckedProjectDocument::read(const QString& packagePath)
{
    const QString path = packagePath + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName);
    const std::optional<Identity> before = identityAt(path);
    QByteArray hash;
    auto project = ProjectPackageStore::readProject(packagePath, &hash);
    if (!project)
        return std::unexpected(project.error());
    auto document = std::make_shared<CheckedProjectDocument>();
    document->project = std::move(*project);
    // The look is kept only when the file was the same one before and after the
    // read: a file replaced or rewritten meanwhile is judged by the bytes decoded.
    const std::optional<Identity> after = identityAt(path);
    if (before && after && untouched(*after, *before))
        document->identity = *after;
    // Set after the assignment above, which replaces the whole record and would leave the hash
    // empty.
    document->identity.contentHash = std::move(hash);
    return document;
}

std::optional<CheckedProjectDocument::Identity> CheckedProjectDocument::identityOf(const QString& documentPath)
{
    return identityAt(documentPath);
}

// Nothing is read here: the caller answers for the hash belonging to the bytes now in the file.
std::optional<CheckedProjectDocument::Identity> CheckedProjectDocument::identityOf(const QString& documentPath,
                                                                                   const QByteArray& contentHash)
{
    auto identity = identityAt(documentPath);
    if (identity)
        identity->contentHash = contentHash;
    return identity;
}

QByteArray CheckedProjectDocument::hashOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool CheckedProjectDocument::holdsContentOf(const QString& documentPath, const Identity& seen)
{
    const std::optional<Identity> now = identityAt(documentPath);
    if (!now)
        return false;
    if (untouched(*now, seen))
        return true;
    // With no hash to compare, changed facts alone decide.
    if (seen.contentHash.isEmpty())
        return false;
    // A file rewritten with the same bytes gets a new change time but the same hash, so it still
    // counts as holding the content. A read that fails counts as not holding it.
    const auto bytes =
        RegularFile::read(documentPath, RegularFile::kProjectDocumentCap, QFileInfo(documentPath).absolutePath());
    return bytes && hashOf(*bytes) == seen.contentHash;
}

bool CheckedProjectDocument::isCurrent(const QString& documentPath) const
{
    // The record is not updated on a match by hash, so the next call reads the file again.
    return holdsContentOf(documentPath, identity);
}

} // namespace oryn
