#pragma once

#include "Creator/CreatorTier.h"
#include "Creator/TierDetermination.h"
#include "Creator/VerifiedAudienceAccount.h"
#include "Platform/Foundation/PersistedList.h"

#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

class UserDefaults;

/// The creator's verified audience accounts (under "oryn.creator.tierAccounts.v1"),
/// an optional locked tier (under "oryn.creator.lockedTier.v1", as its label) and
/// the last tier determination (this run only). Every change is saved at once; no
/// rule here turns accounts into a tier. Main thread only.
class CreatorTierStore : public QObject {
    Q_OBJECT

public:
    explicit CreatorTierStore(UserDefaults& defaults, QObject* parent = nullptr);
    ~CreatorTierStore() override;

    const QList<VerifiedAudienceAccount>& accounts() const;
    /// Adds the account, or replaces the one with its id.
    void saveAccount(const VerifiedAudienceAccount& account);
    void removeAccount(const QString& id);

    const std::optional<CreatorTier>& lockedTier() const { return m_lockedTier; }
    void setLockedTier(std::optional<CreatorTier> tier);

    const std::optional<TierDetermination>& lastDetermination() const { return m_lastDetermination; }
    void setLastDetermination(std::optional<TierDetermination> determination);

Q_SIGNALS:
    void changed();

private:
    UserDefaults& m_defaults;
    std::unique_ptr<PersistedList<VerifiedAudienceAccount>> m_accounts;
    std::optional<CreatorTier> m_lockedTier;
    std::optional<TierDetermination> m_lastDetermination;
};

} // namespace oryn
