#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// A stored subclip of the subclip library: a named stretch of a source, in
/// seconds of that source, and the media asset it was marked on.
///
/// JSON: the twelve fields by name, all required, with `createdAt` as seconds
/// since 2001-01-01 UTC; "assetID" may be missing (entries kept from before assets
/// were recorded read without it).
struct SubclipEntry {
    QString id;
    QString name;
    QString sourceClipName;
    double inPointSeconds = 0;
    double outPointSeconds = 0;
    qint64 rating = 0;
    QList<QString> tags;
    QString notes;
    QDateTime createdAt;
    qint64 useCount = 0;
    bool isFavorite = false;
    QString binName;
    /// The project asset the range was marked on; none for older entries.
    std::optional<QString> assetID;

    bool operator==(const SubclipEntry&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &SubclipEntry::id),
                          field("name", &SubclipEntry::name),
                          field("sourceClipName", &SubclipEntry::sourceClipName),
                          field("inPointSeconds", &SubclipEntry::inPointSeconds),
                          field("outPointSeconds", &SubclipEntry::outPointSeconds),
                          field("rating", &SubclipEntry::rating),
                          field("tags", &SubclipEntry::tags),
                          field("notes", &SubclipEntry::notes),
                          fieldAs<ReferenceDateSeconds>("createdAt", &SubclipEntry::createdAt),
                          field("useCount", &SubclipEntry::useCount),
                          field("isFavorite", &SubclipEntry::isFavorite),
                          field("binName", &SubclipEntry::binName),
                          field("assetID", &SubclipEntry::assetID)};
    }

    /// The length as the library lists it: whole seconds ("5s", "-3s") below a
    /// minute, else "m:ss" ("62:05"). A length that is not finite reads "—"; one
    /// beyond a thousand hours is shown as that bound.
    QString durationLabel() const;
};

Json toJson(const SubclipEntry& entry);
JsonStatus fromJson(const Json& j, SubclipEntry& out);

} // namespace oryn
