#include "App/SocialAccountLocking/SocialLockPolicyStore.h"

#include "App/HubFeatures/HubLogging.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedValue.h"

namespace oryn {

SocialLockPolicyStore::SocialLockPolicyStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_policy(std::make_unique<PersistedValue<SocialLockPolicy>>(defaults, PersistedKeys::socialLockPolicy(),
                                                                  SocialLockPolicy{}, lcHubFeatures()))
{
    connect(m_policy.get(), &PersistedStore::changed, this, &SocialLockPolicyStore::changed);
}

SocialLockPolicyStore::~SocialLockPolicyStore() = default;

const SocialLockPolicy& SocialLockPolicyStore::policy() const
{
    return m_policy->value();
}

bool SocialLockPolicyStore::setPolicy(SocialLockPolicy policy)
{
    return m_policy->set(policy);
}

} // namespace oryn
