#pragma once

// The codec's reading and writing helpers. Include this in .cpp files only: it
// pulls in the whole JSON library. Headers use Json.h.
//
// Conventions every stored type follows:
//  - `Json toJson(const T&)` and `JsonStatus fromJson(const Json&, T&)` are free
//    functions beside the type, found by argument-dependent lookup;
//  - records write their fields in declaration order with JsonObjectWriter; an
//    absent optional is left out, never written as null;
//  - records read with JsonObjectReader: `required` fails on a missing key, a null
//    or a wrong type; `optional` reads a missing key or null as none;
//    `tolerant` falls back to a given value on any problem; unknown keys are ignored;
//  - enumerations (EnumTraits) are stored as their raw strings and read by exact match;
//  - integers stay integers: any whole number within range reads as an integer,
//    and every number reads as a double.

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <concepts>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace oryn {

// ---- scalars --------------------------------------------------------------

JsonStatus fromJson(const Json& j, QString& out);
JsonStatus fromJson(const Json& j, bool& out);
JsonStatus fromJson(const Json& j, double& out);
JsonStatus fromJson(const Json& j, float& out);
/// Reads any whole number within the 64-bit signed range.
JsonStatus readInt64(const Json& j, qint64& out);

template <std::integral I>
requires(!std::same_as<I, bool>) JsonStatus fromJson(const Json& j, I& out)
{
    qint64 wide = 0;
    if (auto status = readInt64(j, wide); !status)
        return status;
    if (!std::in_range<I>(wide))
        return std::unexpected(jsonError(QStringLiteral("integer %1 is out of range").arg(wide)));
    out = static_cast<I>(wide);
    return {};
}

Json toJson(const QString& value);
inline Json toJson(bool value)
{
    return Json(value);
}
inline Json toJson(double value)
{
    return Json(value);
}
inline Json toJson(float value)
{
    return Json(static_cast<double>(value));
}
template <std::integral I>
requires(!std::same_as<I, bool>) Json toJson(I value)
{
    return Json(static_cast<qint64>(value));
}

/// The JSON type's name for messages ("string", "number", ...).
QString jsonTypeName(const Json& j);
JsonError jsonTypeMismatch(const char* expected, const Json& found);

// ---- enumerations ---------------------------------------------------------

template <StringEnum E>
JsonStatus fromJson(const Json& j, E& out)
{
    if (!j.is_string())
        return std::unexpected(jsonTypeMismatch("string", j));
    const auto& raw = j.get_ref<const std::string&>();
    const auto value = enumFromRaw<E>(std::string_view(raw));
    if (!value)
        return std::unexpected(jsonError(QStringLiteral("unknown value \"%1\"").arg(QString::fromStdString(raw))));
    out = *value;
    return {};
}

template <StringEnum E>
Json toJson(E value)
{
    return Json(std::string(rawValueView(value)));
}

// ---- containers -----------------------------------------------------------

template <class T>
JsonStatus fromJson(const Json& j, QList<T>& out);
template <class T>
JsonStatus fromJson(const Json& j, std::optional<T>& out);
template <class T>
JsonStatus fromJson(const Json& j, QMap<QString, T>& out);
template <class T>
Json toJson(const QList<T>& values);
template <class T>
Json toJson(const QMap<QString, T>& values);

template <class T>
JsonStatus fromJson(const Json& j, QList<T>& out)
{
    if (!j.is_array())
        return std::unexpected(jsonTypeMismatch("array", j));
    QList<T> result;
    result.reserve(static_cast<qsizetype>(j.size()));
    qsizetype index = 0;
    for (const auto& element : j) {
        T value{};
        if (auto status = fromJson(element, value); !status)
            return std::unexpected(status.error().within(index));
        result.append(std::move(value));
        ++index;
    }
    out = std::move(result);
    return {};
}

/// A null reads as none; anything else must read as T.
template <class T>
JsonStatus fromJson(const Json& j, std::optional<T>& out)
{
    if (j.is_null()) {
        out.reset();
        return {};
    }
    T value{};
    if (auto status = fromJson(j, value); !status)
        return status;
    out = std::move(value);
    return {};
}

template <class T>
JsonStatus fromJson(const Json& j, QMap<QString, T>& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    QMap<QString, T> result;
    for (auto it = j.begin(); it != j.end(); ++it) {
        T value{};
        const QString key = QString::fromStdString(it.key());
        if (auto status = fromJson(it.value(), value); !status)
            return std::unexpected(status.error().within(key));
        result.insert(key, std::move(value));
    }
    out = std::move(result);
    return {};
}

/// Byte order of object keys, as sorted files list them.
inline bool jsonKeyLess(std::string_view a, std::string_view b)
{
    // Keys are short: a loop over their bytes beats a call to memcmp.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return a.size() < b.size();
}

/// Whether two keys are equal, byte for byte.
inline bool jsonKeyEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

/// One member of an object under construction. The key is not const, so members
/// move instead of being copied with everything below them.
using JsonMember = std::pair<std::string, Json>;

/// Builds an object from members with distinct keys, in their order. An object's
/// own storage keeps its keys const, so growing it key by key copies every value
/// already in it (deeply); this fills it once at its final size instead.
inline Json jsonObjectFrom(std::vector<JsonMember>&& members)
{
    Json object = Json::object();
    auto& storage = object.get_ref<Json::object_t&>();
    storage.reserve(members.size());
    for (auto& [key, value] : members)
        storage.Json::object_t::Container::emplace_back(std::move(key), std::move(value));
    members.clear();
    return object;
}

template <class T>
Json toJson(const QList<T>& values)
{
    Json array = Json::array();
    array.get_ref<Json::array_t&>().reserve(static_cast<std::size_t>(values.size()));
    for (const auto& value : values)
        array.push_back(toJson(value));
    return array;
}

template <class T>
Json toJson(const QMap<QString, T>& values)
{
    std::vector<JsonMember> members;
    members.reserve(static_cast<std::size_t>(values.size()));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        members.emplace_back(it.key().toStdString(), toJson(it.value()));
    return jsonObjectFrom(std::move(members));
}

// ---- records --------------------------------------------------------------

/// Reads the members of one JSON object into a record. After the first failure
/// every further call is skipped, and `status()` reports that failure with its key.
class JsonObjectReader {
public:
    explicit JsonObjectReader(const Json& j);

    /// The key must be present, not null, and read as T.
    template <class T>
    JsonObjectReader& required(std::string_view key, T& out)
    {
        if (!m_status)
            return *this;
        const Json* member = find(key);
        if (!member)
            return fail(key, jsonError(QStringLiteral("missing key")));
        if (member->is_null())
            return fail(key, jsonError(QStringLiteral("null where a value is required")));
        if (auto status = fromJson(*member, out); !status)
            return fail(key, status.error());
        return *this;
    }

    /// A missing key or null reads as none; any other value must read as T.
    template <class T>
    JsonObjectReader& optional(std::string_view key, std::optional<T>& out)
    {
        if (!m_status)
            return *this;
        const Json* member = find(key);
        if (!member || member->is_null()) {
            out.reset();
            return *this;
        }
        T value{};
        if (auto status = fromJson(*member, value); !status)
            return fail(key, status.error());
        out = std::move(value);
        return *this;
    }

    /// A missing key or null gives `fallback`; any other value must read as T.
    template <class T, class F>
    JsonObjectReader& orDefault(std::string_view key, T& out, F&& fallback)
    {
        if (!m_status)
            return *this;
        const Json* member = find(key);
        if (!member || member->is_null()) {
            out = std::forward<F>(fallback);
            return *this;
        }
        if (auto status = fromJson(*member, out); !status)
            return fail(key, status.error());
        return *this;
    }

    /// Never fails: a missing key, a null or an unreadable value gives `fallback`.
    /// Returns whether the stored value was read.
    template <class T, class F>
    bool tolerant(std::string_view key, T& out, F&& fallback)
    {
        const Json* member = find(key);
        if (member && !member->is_null()) {
            T value{};
            if (fromJson(*member, value)) {
                out = std::move(value);
                return true;
            }
        }
        out = std::forward<F>(fallback);
        return false;
    }

    /// The member's value, or null when the key is missing.
    const Json* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    /// Records a failure of the caller's own (a rule beyond types).
    JsonObjectReader& fail(std::string_view key, const JsonError& error);

    const JsonStatus& status() const { return m_status; }
    bool ok() const { return m_status.has_value(); }

private:
    const Json* m_object = nullptr;
    /// The object's keys are in ascending order (as every sorted file writes
    /// them), so a key is found by bisection instead of a walk over all of them.
    bool m_sortedKeys = false;
    JsonStatus m_status;
};

/// Writes the members of one record in call order (declaration order).
class JsonObjectWriter {
public:
    /// Room for a typical record's members, so putting them does not regrow the list.
    JsonObjectWriter() { m_members.reserve(16); }

    template <class T>
    JsonObjectWriter& put(const char* key, const T& value)
    {
        m_members.emplace_back(key, toJson(value));
        return *this;
    }

    /// An absent optional is left out.
    template <class T>
    JsonObjectWriter& put(const char* key, const std::optional<T>& value)
    {
        if (value)
            m_members.emplace_back(key, toJson(*value));
        return *this;
    }

    /// The object with the members in the order they were put; each key is put once.
    Json take() { return jsonObjectFrom(std::move(m_members)); }

private:
    std::vector<JsonMember> m_members;
};

// ---- documents ------------------------------------------------------------

/// Parses text and reads a T from it.
template <class T>
JsonResult<T> decodeValue(QByteArrayView text)
{
    auto tree = parseJson(text);
    if (!tree)
        return std::unexpected(tree.error());
    T value{};
    if (auto status = fromJson(*tree, value); !status)
        return std::unexpected(status.error());
    return value;
}

/// Writes a T as text.
template <class T>
std::expected<QByteArray, JsonError> encodeValue(const T& value, JsonStyle style = JsonStyle::compact())
{
    return encodeJson(toJson(value), style);
}

} // namespace oryn
