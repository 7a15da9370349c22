/*
 * Keeps creator tier state in memory and mirrors most of it to the user defaults. Account edits go
 * through a persisted list, whose change signal is passed on as this store's own. The locked tier
 * is read in the constructor and written by its setter, while the last determination stays in
 * memory.
 */
#include "Creator/CreatorTierStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

namespace oryn {

namespace {
Q_LOGGING_CATEGORY(lcCreatorTiers, "oryn.creator.tiers")
} // namespace

CreatorTierStore::CreatorTierStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_accounts(std::make_unique<PersistedList<VerifiedAudienceAccount>>(
          defaults, PersistedKeys::creatorTierAccounts(), lcCreatorTiers()))
{
    // Account edits are announced only through this link, which is why saveAccount() and
    // removeAccount() emit nothing themselves.
    connect(m_accounts.get(), &PersistedStore::changed, this, &CreatorTierStore::changed);
    const QString name = QString::fromLatin1(PersistedKeys::kCreatorLockedTier);
    if (const auto stored = defaults.stringValue(name)) {
        m_lockedTier = enumFromRaw<CreatorTier>(QStringView(*stored));
        // An unknown label stays stored, untouched, until the user sets a tier.
        if (!m_lockedTier)
            qCCritical(lcCreatorTiers).noquote()
                << QStringLiteral("ORYN/CreatorTierStore: Failed to decode the locked tier — unknown value \"%1\"")
                       .arg(*stored);
    }
}

CreatorTierStore::~CreatorTierStore() = default;

const QList<VerifiedAudienceAccount>& CreatorTierStore::accounts() const
{
    return m_accounts->items();
}

void CreatorTierStore::saveAccount(const VerifiedAudienceAccount& account)
{
    m_accounts->replaceOrAppend(account, [&](const VerifiedAudienceAccount& a) { return a.id == account.id; });
}

void CreatorTierStore::removeAccount(const QString& id)
{
    m_accounts->removeIf([&](const VerifiedAudienceAccount& a) { return a.id == id; });
}

void CreatorTierStore::setLockedTier(std::optional<CreatorTier> tier)
{
    // Setting the tier already held touches neither storage nor signal, so a slot on changed() may
    // set the same value again without looping.
    if (tier == m_lockedTier)
        return;
    // The member and the defaults are both updated before the signal, so slots see the new tier in
    // either place.
    m_lockedTier = tier;
    const QString name = QString::fromLatin1(PersistedKeys::kCreatorLockedTier);
    if (tier)
        m_defaults.setString(name, rawValue(*tier));
    else
        m_defaults.remove(name);
    Q_EMIT changed();
}

void CreatorTierStore::setLastDetermination(std::optional<TierDetermination> determination)
{
    if (determination == m_lastDetermination)
        return;
    // The move empties the argument, so it has to come after the comparison.
    m_lastDetermination = std::move(determination);
    Q_EMIT changed();
}

} // namespace oryn
