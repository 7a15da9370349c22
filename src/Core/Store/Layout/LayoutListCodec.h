#pragma once

#include "Platform/Foundation/Json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

namespace oryn {

/// The stored form of the layout stores' lists: a JSON array of records, read
/// strictly, so a list with one element that does not read is refused whole; and
/// what both stores do with their lists of built-in and own records by id.
namespace LayoutListCodec {

template <class R>
const R* findById(const QList<R>& list, const QString& id)
{
    for (const R& record : list)
        if (record.id == id)
            return &record;
    return nullptr;
}

/// The user's own records (the built-in ones are never stored).
template <class R>
QList<R> ownRecords(const QList<R>& list)
{
    QList<R> own;
    for (const R& record : list)
        if (!record.isBuiltIn)
            own.append(record);
    return own;
}

/// Removes the user's record with `id`; false for a built-in or unknown one.
template <class R>
bool removeOwn(QList<R>& list, const QString& id)
{
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const R& record) { return record.id == id && !record.isBuiltIn; });
    if (at == list.end())
        return false;
    list.erase(at);
    return true;
}

/// Appends the stored records whose ids are new; false, with `why`, when the stored
/// list does not read (nothing is appended then).
template <class R>
bool appendStored(QList<R>& list, const QByteArray& bytes, JsonError* why);

template <class R>
std::optional<QList<R>> read(const QByteArray& bytes, JsonError* why = nullptr)
{
    const auto tree = parseJson(bytes);
    if (!tree || !tree->is_array()) {
        if (why)
            *why = tree ? jsonError(QStringLiteral("not an array")) : tree.error();
        return std::nullopt;
    }
    QList<R> list;
    qsizetype index = 0;
    for (const Json& element : *tree) {
        R record;
        if (auto status = fromJson(element, record); !status) {
            if (why)
                *why = status.error().within(index);
            return std::nullopt;
        }
        list.append(std::move(record));
        ++index;
    }
    return list;
}

template <class R>
std::optional<QByteArray> write(const QList<R>& list)
{
    Json array = Json::array();
    for (const R& record : list)
        array.push_back(toJson(record));
    auto bytes = encodeJson(array);
    return bytes ? std::optional(*bytes) : std::nullopt;
}

template <class R>
bool appendStored(QList<R>& list, const QByteArray& bytes, JsonError* why)
{
    auto stored = read<R>(bytes, why);
    if (!stored)
        return false;
    for (const R& record : *stored)
        if (!findById(list, record.id))
            list.append(record);
    return true;
}

} // namespace LayoutListCodec
} // namespace oryn
