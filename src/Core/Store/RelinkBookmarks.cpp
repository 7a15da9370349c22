#include "Core/Store/RelinkBookmarks.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QStringList>

namespace oryn {

void RelinkBookmarks::insert(const QString& entryID, const QByteArray& data)
{
    unreadable.remove(entryID);
    references.insert(entryID, data);
}

// Hand-written codec: the file is one object keyed by entry id, not a record; each
// value is a reference's base64 text, or the JSON an earlier reading could not
// decode, kept as it was so that nothing is lost.
Json toJson(const RelinkBookmarks& bookmarks)
{
    // One object, its keys in ascending order whichever map holds them.
    QStringList ids = bookmarks.references.keys() + bookmarks.unreadable.keys();
    ids.sort();
    ids.removeDuplicates();
    Json object = Json::object();
    for (const QString& id : std::as_const(ids)) {
        if (const auto it = bookmarks.references.constFind(id); it != bookmarks.references.cend())
            object[id.toStdString()] = it->toBase64().toStdString();
        else
            object[id.toStdString()] = parseJson(bookmarks.unreadable.value(id)).value_or(Json());
    }
    return object;
}

JsonStatus fromJson(const Json& j, RelinkBookmarks& out)
{
    if (!j.is_object())
        return std::unexpected(jsonError(QStringLiteral("expected an object of file references")));
    RelinkBookmarks read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const QString id = QString::fromStdString(it.key());
        std::optional<QByteArray> decoded;
        if (it.value().is_string()) {
            auto result = QByteArray::fromBase64Encoding(QByteArray::fromStdString(it.value().get<std::string>()),
                                                         QByteArray::AbortOnBase64DecodingErrors);
            if (result)
                decoded = *result;
        }
        if (decoded) {
            read.references.insert(id, *decoded);
        } else if (auto text = encodeJson(it.value())) {
            read.unreadable.insert(id, *text);
        }
    }
    out = std::move(read);
    return {};
}

} // namespace oryn
