/*
 * Keeps the linked accounts in a persisted list, which does the reading and saving, and passes its
 * change signal on as the store's own.
 */
#include "App/SocialAccountMapping/SocialAccountStore.h"

#include "App/HubFeatures/HubLogging.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedList.h"

namespace oryn {

SocialAccountStore::SocialAccountStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_items(std::make_unique<PersistedList<SocialAccountRecord>>(defaults, PersistedKeys::socialAccounts(),
                                                                   lcHubFeatures()))
{
    connect(m_items.get(), &PersistedStore::changed, this, &SocialAccountStore::changed);
}

// Defined here, where PersistedList is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
SocialAccountStore::~SocialAccountStore() = default;

const QList<SocialAccountRecord>& SocialAccountStore::accounts() const
{
    return m_items->items();
}

bool SocialAccountStore::setAccounts(QList<SocialAccountRecord> items)
{
    return m_items->set(std::move(items));
}

} // namespace oryn
