#pragma once

#include "Creator/AudiencePlatform.h"
#include "Creator/CreatorTier.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oryn {

/// The record of one tier determination. JSON: the fields by name;
/// `drivingPlatform` and `lockedTier` may be missing.
struct TierDetermination {
    CreatorTier resolvedTier = CreatorTier::t1;
    qint64 highestVerifiedAudience = 0;
    std::optional<AudiencePlatform> drivingPlatform;
    bool isInGraceBand = false;
    std::optional<CreatorTier> lockedTier;
    QDateTime determinedAt;
    QString note;

    bool operator==(const TierDetermination&) const = default;
};

Json toJson(const TierDetermination& determination);
JsonStatus fromJson(const Json& j, TierDetermination& out);
size_t qHash(const TierDetermination& determination, size_t seed = 0);

} // namespace oryn
