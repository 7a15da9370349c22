/*
 * Holds the viewing figures of a publish as plain records that compare by value and list their own
 * JSON keys. Each record's fields() pairs a key with a member, and the toJson() and fromJson()
 * declared at the end carry the record to and from JSON. The referrers are records of their own,
 * nested in the analytics as a list.
 */
#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// One source that sent viewers.
struct PublishReferrer {
    QString domain;
    qint64 views = 0;

    bool operator==(const PublishReferrer&) const = default;
    // A new member needs an entry here too; without one it would still count in operator== but
    // have no JSON key.
    static constexpr auto fields()
    {
        return std::tuple{field("domain", &PublishReferrer::domain), field("views", &PublishReferrer::views)};
    }
};

/// The viewing numbers of one publish, as the publish service reports them.
/// Every key is required when reading.
struct PublishAnalytics {
    QString publishID;
    QString fetchedAtISO8601;
    qint64 totalViews = 0;
    qint64 uniqueViewers = 0;
    // Compared exactly by operator==, so a NaN here makes a record unequal even to itself.
    double avgWatchSeconds = 0;
    double medianWatchSeconds = 0;
    QList<double> retentionByFramePercent;
    QList<qint64> dropOffMomentsFrame;
    QList<PublishReferrer> topReferrers;

    bool operator==(const PublishAnalytics&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{field("publishID", &PublishAnalytics::publishID),
                          field("fetchedAtISO8601", &PublishAnalytics::fetchedAtISO8601),
                          field("totalViews", &PublishAnalytics::totalViews),
                          field("uniqueViewers", &PublishAnalytics::uniqueViewers),
                          field("avgWatchSeconds", &PublishAnalytics::avgWatchSeconds),
                          field("medianWatchSeconds", &PublishAnalytics::medianWatchSeconds),
                          field("retentionByFramePercent", &PublishAnalytics::retentionByFramePercent),
                          field("dropOffMomentsFrame", &PublishAnalytics::dropOffMomentsFrame),
                          field("topReferrers", &PublishAnalytics::topReferrers)};
    }
};

Json toJson(const PublishReferrer& referrer);
JsonStatus fromJson(const Json& j, PublishReferrer& out);
Json toJson(const PublishAnalytics& analytics);
JsonStatus fromJson(const Json& j, PublishAnalytics& out);

} // namespace oryn
