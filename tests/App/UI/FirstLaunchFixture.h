#pragma once

#include "App/AppFixture.h"
#include "Core/Store/AccountStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Security/InMemorySecretStore.h"

#include <QDateTime>

#include <memory>

namespace oryn::test {

/// A first launch: no account, no catalog, every store in the test's own folder,
/// and a real account store whose sign-in state drives the application's.
class FirstLaunchTest : public AppTest {
public:
    void SetUp() override
    {
        AppTest::SetUp();
        settings = std::make_unique<UserDefaults>(root() + QStringLiteral("/account.ini"));
        AccountStore::Dependencies deps;
        deps.secrets = &secrets;
        deps.defaults = settings.get();
        deps.http = &http;
        deps.now = [] { return QDateTime::currentDateTimeUtc(); };
        deps.hashCost = PasswordHash::Cost::minimal;
        accounts = std::make_unique<AccountStore>(deps);
        signedIn = accounts->isAuthenticated();
        QObject::connect(accounts.get(), &AccountStore::changed, [this] { signedIn = accounts->isAuthenticated(); });
    }

    std::unique_ptr<UserDefaults> settings;
    InMemorySecretStore secrets;
    HttpClient http;
    std::unique_ptr<AccountStore> accounts;
};

} // namespace oryn::test
