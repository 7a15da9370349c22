/*
 * Reads, writes, locks and sets aside the pipeline's JSON files. Reading goes from bytes to tree
 * to upgraded tree, and each stage's failure comes back tied to the path. A versioned write first
 * looks at what is on disk and refuses to replace a newer format. The functions share no state; a
 * caller that reads, changes and rewrites a file does all of it inside `withFileLock`.
 */
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>

namespace oryn::LocalVisionRecordCodec {

namespace {

// An append of a full dataset takes about a second; a holder silent for much longer has died.
constexpr int kStaleLockMilliseconds = 30000;
// Shorter than the stale time, so a waiter facing a lock taken just now gives up at 20 s, before
// the lock could expire at 30 s. One that arrives when the lock is 15 s old can still see it
// expire.
constexpr int kLockWaitMilliseconds = 20000;

} // namespace

std::expected<QByteArray, FileError> readDocument(const QString& path)
{
    return RegularFile::read(path, kMaxDocumentBytes);
}

std::expected<void, FileError> writeDocument(const QString& path, const Json& value)
{
    return AtomicFile::writeJson(path, value, JsonStyle::prettySorted(), AtomicFile::ParentFolder::create);
}

std::expected<Json, VersionedReadError> readVersioned(const QString& path, const DocumentFormat& format)
{
    const auto bytes = readDocument(path);
    if (!bytes)
        return std::unexpected(VersionedReadError{bytes.error()});
    auto tree = parseJson(*bytes);
    if (!tree)
        return std::unexpected(VersionedReadError{FileError{path, tree.error().message()}});
    auto current = format.upgrade(std::move(*tree));
    if (!current) {
        // A caller may set a damaged file aside, but not a newer one, so this flag must be right;
        // the read and parse failures above leave it false.
        const bool newer = current.error().kind == DocumentFormatError::Kind::newer;
        return std::unexpected(VersionedReadError{FileError{path, current.error().description()}, newer});
    }
    return std::move(*current);
}

std::optional<FileError> newerFileAt(const QString& path, const DocumentFormat& format)
{
    // Only the version of what is there matters: a file that cannot be read at all
    // is replaced, as the writers always did.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const auto bytes = readDocument(path);
    if (!bytes)
        return std::nullopt;
    const auto tree = parseJson(*bytes);
    if (!tree)
        return std::nullopt;
    // A file at version 3 is refused when `format` is at 2; versions 2 and 1, or no version found,
    // let the write go on.
    if (const auto found = format.versionOf(*tree); found && *found > format.version)
        return FileError{path, format.newerError(*found).description()};
    return std::nullopt;
}

std::expected<void, FileError> writeVersioned(const QString& path, Json value, const DocumentFormat& format)
{
    if (auto refused = newerFileAt(path, format))
        return std::unexpected(std::move(*refused));
    // Stamped after the check, on this function's own copy, so the caller's tree keeps its
    // version.
    format.stamp(value);
    return writeDocument(path, value);
}

bool codePointLess(const QString& a, const QString& b)
{
    // Composing first makes "e" plus U+0301 equal to U+00E9. Comparing UCS-4 puts U+FF21 before
    // U+1F600; UTF-16 units would reverse them, as surrogates start at 0xD800.
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

std::expected<void, FileError> withFileLock(const QString& path,
                                            const std::function<std::expected<void, FileError>()>& update)
{
    const QFileInfo info(path);
    // The lock file lives in this folder, so the folder must exist before locking.
    if (!QDir().mkpath(info.absolutePath()))
        return std::unexpected(FileError{info.absolutePath(), QStringLiteral("The folder could not be created.")});
    QLockFile lock(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMilliseconds);
    if (!lock.tryLock(kLockWaitMilliseconds))
        return std::unexpected(FileError{path, QStringLiteral("Another process is updating this file.")});
    // The lock is released when `lock` goes out of scope, after `update` has returned. `update`
    // must not lock the same path again: it would wait on its own lock.
    return update();
}

std::expected<QString, FileError> setAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    QString target = path + QStringLiteral(".unreadable-") + stamp;
    // Two moves in one millisecond share a stamp; the second gets "-2", the next "-3".
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    QFile file(path);
    if (!file.rename(target))
        return std::unexpected(FileError{path, file.errorString()});
    return target;
}

JsonStatus requireObject(const Json& j)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    return {};
}

} // namespace oryn::LocalVisionRecordCodec
