#pragma once

#include "App/SocialAccountLocking/SocialLockPolicy.h"

#include <QObject>

#include <memory>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedValue;

/// The lock policy of linked social accounts, kept under
/// "oryn.socialLockPolicy.v1" (all zero and off until set); every change is saved
/// at once and emits changed(). A stored policy that does not read is kept aside.
/// Main thread only.
class SocialLockPolicyStore : public QObject {
    Q_OBJECT

public:
    explicit SocialLockPolicyStore(UserDefaults& defaults, QObject* parent = nullptr);
    ~SocialLockPolicyStore() override;

    const SocialLockPolicy& policy() const;
    bool setPolicy(SocialLockPolicy policy);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<PersistedValue<SocialLockPolicy>> m_policy;
};

} // namespace oryn
