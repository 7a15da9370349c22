/*
 * Describes one track of the curated music library and the table that ties its members to JSON
 * keys.
 */
#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// One track of the media-generation service's curated music library. Every field
/// is required: a track that lacks one fails the whole listing.
struct CuratedTrackInfo {
    QString id;
    QString title;
    QString category;
    QString mood;
    QString genre;
    // The numbers start at zero and have no range check in this struct, so a zero or negative
    // length or tempo has to be handled by whoever uses it.
    qint64 durationSeconds = 0;
    qint64 bpm = 0;
    double energyLevel = 0;
    QString license;
    QString attribution;
    QString filePath;
    QList<QString> tags;

    // Compares every member exactly, including energyLevel as a double and the order of the tags.
    bool operator==(const CuratedTrackInfo&) const = default;

    // A member added above also needs an entry here, or it will be missing from the JSON.
    static constexpr auto fields()
    {
        using R = CuratedTrackInfo;
        return std::tuple{field("id", &R::id),
                          field("title", &R::title),
                          field("category", &R::category),
                          field("mood", &R::mood),
                          field("genre", &R::genre),
                          field("durationSeconds", &R::durationSeconds),
                          field("bpm", &R::bpm),
                          field("energyLevel", &R::energyLevel),
                          field("license", &R::license),
                          field("attribution", &R::attribution),
                          field("filePath", &R::filePath),
                          field("tags", &R::tags)};
    }
};

Json toJson(const CuratedTrackInfo& track);
JsonStatus fromJson(const Json& j, CuratedTrackInfo& out);

} // namespace oryn
