/*
 * Gives the two tier records their JSON form and their hashes. For each record, one recordFields()
 * tuple pairs JSON keys with members, and reading and writing both go through RecordJson, which
 * works from that list. The hashes name the members again by hand, so a new member has to be added
 * in both places to count in both.
 */
#include "Creator/TierDetermination.h"
#include "Creator/VerifiedAudienceAccount.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QHashFunctions>

namespace oryn {

namespace {

// An absent date hashes like the epoch itself, 0 milliseconds. That is a harmless collision, since
// unequal values may share a hash.
size_t hashDate(const std::optional<QDateTime>& date)
{
    return date ? static_cast<size_t>(date->toMSecsSinceEpoch()) : 0;
}

} // namespace

// The std::type_identity argument carries no data; it only selects the overload for this record.
// The quoted keys are the stored format, so renaming one changes what is written and which key is
// looked up on reading.
constexpr auto recordFields(std::type_identity<VerifiedAudienceAccount>)
{
    using V = VerifiedAudienceAccount;
    return std::tuple{field("id", &V::id),
                      field("platform", &V::platform),
                      field("followerCount", &V::followerCount),
                      field("isVerified", &V::isVerified),
                      fieldAs<ReferenceDateSeconds>("verifiedAt", &V::verifiedAt),
                      fieldAs<ReferenceDateSeconds>("disconnectedAt", &V::disconnectedAt)};
}

Json toJson(const VerifiedAudienceAccount& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, VerifiedAudienceAccount& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const VerifiedAudienceAccount& a, size_t seed)
{
    // Position matters to qHashMulti, so swapping the two dates generally gives another hash.
    return qHashMulti(seed, a.id, rawValue(a.platform), a.followerCount, a.isVerified, hashDate(a.verifiedAt),
                      hashDate(a.disconnectedAt));
}

constexpr auto recordFields(std::type_identity<TierDetermination>)
{
    using T = TierDetermination;
    return std::tuple{field("resolvedTier", &T::resolvedTier),
                      field("highestVerifiedAudience", &T::highestVerifiedAudience),
                      field("drivingPlatform", &T::drivingPlatform),
                      field("isInGraceBand", &T::isInGraceBand),
                      field("lockedTier", &T::lockedTier),
                      fieldAs<ReferenceDateSeconds>("determinedAt", &T::determinedAt),
                      field("note", &T::note)};
}

Json toJson(const TierDetermination& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, TierDetermination& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const TierDetermination& d, size_t seed)
{
    // Absent optionals count as an empty string, while a present one adds its raw value.
    // determinedAt is not optional and needs no hashDate().
    return qHashMulti(seed, rawValue(d.resolvedTier), d.highestVerifiedAudience,
                      d.drivingPlatform ? rawValue(*d.drivingPlatform) : QString(), d.isInGraceBand,
                      d.lockedTier ? rawValue(*d.lockedTier) : QString(), d.determinedAt.toMSecsSinceEpoch(), d.note);
}

} // namespace oryn
