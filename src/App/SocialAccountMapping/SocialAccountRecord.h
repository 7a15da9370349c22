#pragma once

#include "Core/Models/IsoTimestamp.h"
#include "Creator/AudiencePlatform.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <optional>

namespace oryn {

/// How a linked social account was verified, stored as its label.
enum class SocialVerificationMethod { manualEntry, screenshotUpload, oauthVerified };

template <>
struct EnumTraits<SocialVerificationMethod> {
    using M = SocialVerificationMethod;
    static constexpr std::array<EnumCase<M>, 3> cases{{
        {M::manualEntry, "Manual Entry"},
        {M::screenshotUpload, "Screenshot"},
        {M::oauthVerified, "OAuth"},
    }};
};

/// The status of a linked social account, stored as its label.
enum class SocialAccountStatus { active, pendingReverification, suspended };

template <>
struct EnumTraits<SocialAccountStatus> {
    using S = SocialAccountStatus;
    static constexpr std::array<EnumCase<S>, 3> cases{{
        {S::active, "Active"},
        {S::pendingReverification, "Pending Reverification"},
        {S::suspended, "Suspended"},
    }};
};

/// One linked account on one social platform. No rule ties the lock flag to its
/// date or the status to the re-verification date. JSON: every field by name; the
/// three optional dates are left out when absent.
struct SocialAccountRecord {
    QString id;
    AudiencePlatform platform = AudiencePlatform::youtube;
    QString handle;
    qint64 followerCount = 0;
    SocialVerificationMethod verificationMethod = SocialVerificationMethod::manualEntry;
    SocialAccountStatus status = SocialAccountStatus::active;
    bool isLocked = false;
    std::optional<IsoTimestamp> lockedAt;
    std::optional<IsoTimestamp> pendingReverificationAt;
    IsoTimestamp addedAt;
    std::optional<IsoTimestamp> lastVerifiedAt;
    QString notes;

    bool operator==(const SocialAccountRecord&) const = default;

    static constexpr auto fields()
    {
        using R = SocialAccountRecord;
        return std::tuple{field("id", &R::id),
                          field("platform", &R::platform),
                          field("handle", &R::handle),
                          field("followerCount", &R::followerCount),
                          field("verificationMethod", &R::verificationMethod),
                          field("status", &R::status),
                          field("isLocked", &R::isLocked),
                          field("lockedAt", &R::lockedAt),
                          field("pendingReverificationAt", &R::pendingReverificationAt),
                          field("addedAt", &R::addedAt),
                          field("lastVerifiedAt", &R::lastVerifiedAt),
                          field("notes", &R::notes)};
    }
};

Json toJson(const SocialAccountRecord& record);
JsonStatus fromJson(const Json& j, SocialAccountRecord& out);

} // namespace oryn
