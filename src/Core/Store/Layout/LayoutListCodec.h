#pragma once

#include "Platform/Foundation/Json.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace oryn {

/// The stored form of the layout stores' lists: a JSON array of records, read
/// strictly, so a list with one element that does not read is refused whole.
namespace LayoutListCodec {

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

} // namespace LayoutListCodec
} // namespace oryn
