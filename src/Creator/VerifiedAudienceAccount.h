#pragma once

#include "Creator/AudiencePlatform.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oryn {

/// A creator's audience account on one platform. JSON: the fields by name;
/// `verifiedAt` and `disconnectedAt` may be missing; dates as seconds since
/// 2001-01-01 UTC.
struct VerifiedAudienceAccount {
    QString id;
    AudiencePlatform platform = AudiencePlatform::youtube;
    qint64 followerCount = 0;
    bool isVerified = false;
    std::optional<QDateTime> verifiedAt;
    std::optional<QDateTime> disconnectedAt;

    bool operator==(const VerifiedAudienceAccount&) const = default;
};

Json toJson(const VerifiedAudienceAccount& account);
JsonStatus fromJson(const Json& j, VerifiedAudienceAccount& out);
size_t qHash(const VerifiedAudienceAccount& account, size_t seed = 0);

} // namespace oryn
