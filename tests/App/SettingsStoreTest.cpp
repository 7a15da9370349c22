#include "App/AppFixture.h"
#include "Core/Engine/LaunchArgumentDefaults.h"
#include "Core/Store/AccountStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Security/InMemorySecretStore.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

// Every reader of a setting reads the one user-defaults store, so a value set once,
// given at launch or carried over from the old second settings file reaches all of them.
class OneSettingsStore : public AppTest {
protected:
    bool accountStoreUsesRealProvider()
    {
        InMemorySecretStore secrets;
        HttpClient http;
        AccountStore::Dependencies deps;
        deps.secrets = &secrets;
        deps.defaults = &defaults();
        deps.http = &http;
        deps.hashCost = PasswordHash::Cost::minimal;
        return AccountStore(deps).usesRealProvider();
    }
};

TEST_F(OneSettingsStore, TheProviderSwitchSetOnceReachesEveryReader)
{
    const QString key = QString::fromLatin1(AccountStore::kProviderSwitchKey);
    ASSERT_EQ(key, QString::fromLatin1(PersistedKeys::kUseRealProvider));
    const QString legacyPath = root() + QStringLiteral("/config/ORYN.conf");
    enum class Source { setOnce, launchArgument, oldSettingsFile };
    for (const Source source : {Source::setOnce, Source::launchArgument, Source::oldSettingsFile}) {
        SCOPED_TRACE(static_cast<int>(source));
        defaults().remove(key);
        defaults().clearOverlay();
        tokenRefreshes = 0;
        ASSERT_FALSE(accountStoreUsesRealProvider());

        switch (source) {
        case Source::setOnce: defaults().setBool(key, true); break;
        case Source::launchArgument:
            applyLaunchArgumentDefaults(defaults(),
                                        {QStringLiteral("oryn"), QLatin1Char('-') + key, QStringLiteral("true")});
            break;
        case Source::oldSettingsFile: {
            QSettings legacy(legacyPath, QSettings::IniFormat);
            legacy.setValue(key, true);
            legacy.sync();
            ASSERT_EQ(defaults().migrateOnce(legacyPath), QStringList{key});
            break;
        }
        }

        EXPECT_TRUE(accountStoreUsesRealProvider());
        make()->windowContentShown(); // signed in: the application refreshes the token only with the switch on
        EXPECT_EQ(tokenRefreshes, 1);
        EXPECT_EQ(UserDefaults::shared().boolValue(key), true);
    }
}

} // namespace
} // namespace oryn::test
