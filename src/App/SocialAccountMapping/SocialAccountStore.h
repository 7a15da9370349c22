#pragma once

#include "App/SocialAccountMapping/SocialAccountRecord.h"

#include <QObject>

#include <memory>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedList;

/// The creator's linked social accounts. Kept under "oryn.socialAccounts.v1"; every change is saved at once and emits
/// changed(). A stored list that does not read is kept aside, never overwritten. Main thread only.
class SocialAccountStore : public QObject {
    Q_OBJECT

public:
    explicit SocialAccountStore(UserDefaults& defaults, QObject* parent = nullptr);
    ~SocialAccountStore() override;

    const QList<SocialAccountRecord>& accounts() const;
    /// False (logged) when the list could not be written; it is still used for this run.
    bool setAccounts(QList<SocialAccountRecord> items);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<PersistedList<SocialAccountRecord>> m_items;
};

} // namespace oryn
