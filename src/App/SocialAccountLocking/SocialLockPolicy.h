#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

namespace oryn {

/// How linked social accounts are locked. JSON: the four fields by name, all
/// required; there are no defaults to fall back on.
struct SocialLockPolicy {
    qint64 gracePeriodDays = 0;
    bool lockHighTierAccounts = false;
    bool requireApprovalForAnyChange = false;
    bool alertOnGraceExpiry = false;

    bool operator==(const SocialLockPolicy&) const = default;

    static constexpr auto fields()
    {
        using P = SocialLockPolicy;
        return std::tuple{field("gracePeriodDays", &P::gracePeriodDays),
                          field("lockHighTierAccounts", &P::lockHighTierAccounts),
                          field("requireApprovalForAnyChange", &P::requireApprovalForAnyChange),
                          field("alertOnGraceExpiry", &P::alertOnGraceExpiry)};
    }
};

Json toJson(const SocialLockPolicy& policy);
JsonStatus fromJson(const Json& j, SocialLockPolicy& out);
size_t qHash(const SocialLockPolicy& policy, size_t seed = 0);

} // namespace oryn
