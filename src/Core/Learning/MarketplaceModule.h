/*
 * Describes a marketplace entry as a plain value that holds its own thresholds and seed events
 * next to its listing details. The static fields() table maps JSON keys to members, while the
 * defaulted comparison works from the members themselves. A new member therefore joins equality at
 * once but reaches the table only when it is added there.
 */
#pragma once

#include "Core/Learning/LearningModule.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// One learning module on offer in the built-in marketplace. JSON: the fields by
/// name, all required.
struct MarketplaceModule {
    /// "market." and a slug.
    QString id;
    /// The built-in module it was made from; nothing reads it.
    QString sourceKey;
    QString name;
    QString author;
    bool authorVerified = false;
    QString description;
    qint64 downloads = 0;
    // Stored separately from ratingCount; nothing in this type ties the two together, and both
    // start at 0.
    double ratingAvg = 0;
    qint64 ratingCount = 0;
    LearningThresholds thresholds;
    QList<LearningModule::SeedEvent> seedEvents;
    // Kept as text, so equality compares the spelling: the same moment written in two ways counts
    // as different.
    QString publishedAtISO8601;

    // Covers the counters too, so two copies of one module that differ only in downloads are
    // unequal.
    bool operator==(const MarketplaceModule&) const = default;

    static constexpr auto fields()
    {
        using M = MarketplaceModule;
        return std::tuple{field("id", &M::id),
                          field("sourceKey", &M::sourceKey),
                          field("name", &M::name),
                          field("author", &M::author),
                          field("authorVerified", &M::authorVerified),
                          field("description", &M::description),
                          field("downloads", &M::downloads),
                          field("ratingAvg", &M::ratingAvg),
                          field("ratingCount", &M::ratingCount),
                          field("thresholds", &M::thresholds),
                          field("seedEvents", &M::seedEvents),
                          field("publishedAtISO8601", &M::publishedAtISO8601)};
    }
};

Json toJson(const MarketplaceModule& module);
JsonStatus fromJson(const Json& j, MarketplaceModule& out);
size_t qHash(const MarketplaceModule& module, size_t seed = 0);

} // namespace oryn
