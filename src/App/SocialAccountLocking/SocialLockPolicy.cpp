#include "App/SocialAccountLocking/SocialLockPolicy.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const SocialLockPolicy& policy)
{
    return RecordJson::write(policy);
}

JsonStatus fromJson(const Json& j, SocialLockPolicy& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const SocialLockPolicy& policy, size_t seed)
{
    return RecordJson::hash(policy, seed);
}

} // namespace oryn
