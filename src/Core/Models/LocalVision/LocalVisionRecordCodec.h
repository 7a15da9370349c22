#pragma once

// The JSON conventions shared by every record of the local vision pipeline. Include
// this in .cpp files only: it pulls in the whole JSON library.
//
// Reading is tolerant in one way only: a value is taken from its current key, else
// from its older key, else from its default. A null counts as a missing key, a value
// of the wrong type fails the whole document, and keys a record does not know are
// ignored. Writing goes through `writeDocument`: folder created, pretty-printed with
// sorted keys, doubles in shortest round-trip form, 64-bit integers exactly,
// upper-case UUIDs, and the file replaced atomically.

#include "Platform/Foundation/DocumentFormat.h"
#include "Platform/Foundation/FileError.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cmath>
#include <expected>
#include <functional>
#include <optional>

namespace oryn::LocalVisionRecordCodec {

/// Files larger than this are refused before a byte of them is read.
inline constexpr qint64 kMaxDocumentBytes = 256LL * 1024 * 1024;

/// The whole file at `path`: a regular file of at most `kMaxDocumentBytes`.
std::expected<QByteArray, FileError> readDocument(const QString& path);

/// Replaces the file at `path` with `value`, creating its folder first. A value that
/// cannot be encoded (a non-finite number) fails before the file is touched.
std::expected<void, FileError> writeDocument(const QString& path, const Json& value);

/// Why a versioned document could not be read. `newer` is set when a later build
/// wrote it in a format this one does not know: such a file is left where it is,
/// never set aside and never written over.
struct VersionedReadError {
    FileError error;
    bool newer = false;
};

/// The tree of the file at `path` brought to `format`'s version: a file written
/// before versions were recorded reads as its version 0 and is upgraded step by step.
std::expected<Json, VersionedReadError> readVersioned(const QString& path, const DocumentFormat& format);

/// The record of the file at `path`, read as `readVersioned` reads it.
template <class T>
std::expected<T, VersionedReadError> decodeVersioned(const QString& path, const DocumentFormat& format)
{
    auto tree = readVersioned(path, format);
    if (!tree)
        return std::unexpected(tree.error());
    T value{};
    if (auto status = fromJson(*tree, value); !status)
        return std::unexpected(VersionedReadError{FileError{path, status.error().message()}});
    return value;
}

/// The refusal to write over the file at `path` when a later build wrote it in a
/// format newer than `format`; none when it is absent, older, current or unreadable.
std::optional<FileError> newerFileAt(const QString& path, const DocumentFormat& format);

/// `writeDocument` with `format`'s version stamped in `value`, unless the file at
/// `path` is already in a newer format: that file is left as it is and the write
/// fails saying why. A file there that cannot be read is replaced as before.
std::expected<void, FileError> writeVersioned(const QString& path, Json value, const DocumentFormat& format);

/// Runs `update` (a read-modify-write of the file at `path`) while holding a lock
/// file beside it, so that two processes appending to one file lose nothing. A
/// lock left by a process that died is taken over after a while.
std::expected<void, FileError> withFileLock(const QString& path,
                                            const std::function<std::expected<void, FileError>()>& update);

/// Moves a file that exists but cannot be read or decoded out of the way before an
/// append replaces it, so that what it held is not lost: it becomes
/// "<name>.unreadable-<UTC time>" beside itself. Returns the new path.
std::expected<QString, FileError> setAside(const QString& path);

/// The value of `current` when it is present and not null, else of `older` when that
/// is, else `fallback`. A present value of the wrong type fails the reader.
template <class T, class F>
void readEither(JsonObjectReader& reader, const char* current, const char* older, T& out, F&& fallback)
{
    if (!reader.ok())
        return;
    const Json* member = reader.find(current);
    if (member && !member->is_null()) {
        reader.required(current, out);
        return;
    }
    if (older) {
        reader.orDefault(older, out, std::forward<F>(fallback));
        return;
    }
    out = std::forward<F>(fallback);
}

/// As `readEither`, but one of the two keys must hold a value.
template <class T>
void requireEither(JsonObjectReader& reader, const char* current, const char* older, T& out)
{
    if (!reader.ok())
        return;
    const Json* member = reader.find(current);
    if (member && !member->is_null())
        reader.required(current, out);
    else
        reader.required(older, out);
}

inline Json uuidJson(const QUuid& id)
{
    return Json(uuidString(id).toStdString());
}

/// A required UUID, upper or lower case.
inline void readUuid(JsonObjectReader& reader, const char* key, QUuid& out)
{
    QString text;
    reader.required(key, text);
    if (!reader.ok())
        return;
    if (const auto id = parseUuid(text))
        out = *id;
    else
        reader.fail(key, jsonError(QStringLiteral("not a UUID")));
}

/// An optional UUID: missing or null reads as none; other text must be a UUID.
inline void readOptionalUuid(JsonObjectReader& reader, const char* key, std::optional<QUuid>& out)
{
    std::optional<QString> text;
    reader.optional(key, text);
    out.reset();
    if (!reader.ok() || !text)
        return;
    if (const auto id = parseUuid(*text))
        out = *id;
    else
        reader.fail(key, jsonError(QStringLiteral("not a UUID")));
}

/// Fails unless `j` is an object.
JsonStatus requireObject(const Json& j);

/// Orders two strings by Unicode code points after canonical composition (NFC).
bool codePointLess(const QString& a, const QString& b);

/// A number read from outside that is not finite, taken as 0.
inline double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace oryn::LocalVisionRecordCodec
