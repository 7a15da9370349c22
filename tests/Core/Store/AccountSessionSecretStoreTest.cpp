/*
 * Takes an account session through a secret store and back: encoded, saved, loaded, decoded,
 * compared and removed. One helper runs the same steps against the in-memory store and the
 * desktop's Secret Service, so the two have to behave alike.
 */
#include "Core/Models/MacAccountSession.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Platform/Security/LibsecretStore.h"

#include <gtest/gtest.h>

using namespace oryn;

namespace {

MacAccountSession signedIn()
{
    MacAccountSession session;
    session.userId = QStringLiteral("user-42");
    session.email = QStringLiteral("ada@example.org");
    session.syncState = AccountSyncState::active;
    session.linkedAt = QStringLiteral("2024-05-01T10:00:00Z");
    session.accessToken = QStringLiteral("access-token-value");
    session.refreshToken = QStringLiteral("refresh-token-value");
    return session;
}

// The ASSERT before the decoding matters, as dereferencing an empty load result is undefined.
// After removal, loading must give nothing, which also leaves no item behind.
void roundTrip(SecretStore& store)
{
    const QString item = QStringLiteral("oryn.accountSession");
    const auto session = signedIn();
    ASSERT_TRUE(store.save(item, encodeValue(session).value()));
    const auto stored = store.load(item);
    ASSERT_TRUE(stored);
    EXPECT_EQ(decodeValue<MacAccountSession>(*stored).value(), session);
    EXPECT_TRUE(store.remove(item));
    EXPECT_FALSE(store.load(item));
}

} // namespace

TEST(AccountSessionSecretStore, RoundTripInMemory)
{
    InMemorySecretStore store;
    roundTrip(store);
}

TEST(AccountSessionSecretStore, RoundTripThroughTheSecretService)
{
    // Without a session bus service this is skipped, not failed.
    if (!LibsecretStore::serviceAvailable())
        GTEST_SKIP() << "No Secret Service on the session bus (run the tests through scripts/run-tests.sh)";
    // A schema of its own keeps the test's item apart from other stored sessions.
    LibsecretStore store(QStringLiteral("org.oryn.Secret.SessionRecordTest"));
    roundTrip(store);
}
