#pragma once

#include "Platform/Foundation/Json.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace oryn {

/// The files a user located for hand-off media, remembered across launches: one
/// FileReference (its bytes) per relink entry id.
///
/// Stored as one JSON object from entry id to the reference's bytes in base64, keys
/// in ascending order. A stored member this build cannot read (not a text, or not
/// base64) is kept in `unreadable` as its compact JSON text and written back under
/// its id unchanged, so a save never drops what another build stored; locating a
/// file for that id replaces it.
struct RelinkBookmarks {
    QMap<QString, QByteArray> references;
    QMap<QString, QByteArray> unreadable;

    /// Remembers `data` for `entryID`, in place of anything stored for it.
    void insert(const QString& entryID, const QByteArray& data);

    bool operator==(const RelinkBookmarks&) const = default;
};

Json toJson(const RelinkBookmarks& bookmarks);
/// Fails only when the stored value is not a JSON object.
JsonStatus fromJson(const Json& j, RelinkBookmarks& out);

} // namespace oryn
