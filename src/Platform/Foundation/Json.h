#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <expected>
#include <functional>

namespace oryn {

/// The project's JSON tree. Objects keep insertion order, so a record written
/// field by field comes out in field order; the encoder sorts on request.
using Json = nlohmann::ordered_json;

/// A decoding or encoding failure with a readable message, e.g.
/// `clips[2].transform: missing key "cornerBRY"`.
struct JsonError {
    /// Where the failure is, from the document's root: `clips[2].transform`; empty at the root.
    QString path;
    QString reason;

    /// The path and the reason, ready to show or log.
    QString message() const;
    /// The same error, seen from the container that holds the failing value:
    /// `within("transform")` or `within(2)` for an array element.
    JsonError within(const QString& key) const;
    JsonError within(qsizetype index) const;
    bool operator==(const JsonError&) const = default;
};

/// An error at the root of the value being read.
JsonError jsonError(QString reason);

using JsonStatus = std::expected<void, JsonError>;
template <class T>
using JsonResult = std::expected<T, JsonError>;

/// How a document is written.
struct JsonStyle {
    bool pretty = false;
    bool sortedKeys = false;
    /// Writes "/" inside strings as "\/", as the platform's encoder does by default.
    bool escapeSlashes = true;

    /// Indented, every object's keys in ascending order: project files and catalogs.
    static constexpr JsonStyle prettySorted() { return {true, true, true}; }
    /// One line, keys in the order they were written: logs and compact stores.
    static constexpr JsonStyle compact() { return {false, false, true}; }
};

/// Parses UTF-8 JSON text. Malformed text, invalid UTF-8, numbers out of range,
/// nesting deeper than `kMaxJsonDepth` and more than `kMaxJsonValues` values fail
/// with a message; so does text whose tree needs more memory than is free (the
/// reason is then ReaderMemory::needsMoreMemory()). Nothing throws.
JsonResult<Json> parseJson(QByteArrayView text);

/// Writes a JSON tree. Whole-valued doubles are written without a fraction; a
/// non-finite number fails the encoding.
std::expected<QByteArray, JsonError> encodeJson(const Json& value, JsonStyle style = JsonStyle::compact());

/// The same text as encodeJson(), handed to `sink` in pieces of about 1 MiB as
/// it is written (the last one at the end), so a large document can go to disk
/// while the rest is still being written. A sink that returns false stops the
/// writing; the result then says so.
JsonStatus encodeJsonInPieces(const Json& value, JsonStyle style, const std::function<bool(QByteArrayView)>& sink);

inline constexpr int kMaxJsonDepth = 512;
/// The most values (keys counted too) one document may hold, counted before any is
/// built. Each costs the tree 16 to 64 bytes whatever its text, so a document of
/// tiny values (`[0,0,0,…]`, two bytes each) is worth many times its size in
/// memory. Real documents spend more text per value (a compact timeline about
/// eight bytes, a pretty-printed project fifteen): the bound lets the largest
/// document a package may hold (128 MB) through at five bytes a value, and keeps
/// the tree of any document within about a gigabyte and a half.
inline constexpr qint64 kMaxJsonValues = 128LL * 1024 * 1024 / 5;

} // namespace oryn
