/*
 * Runs one round-trip check against both the in-memory store and the Secret Service one, then
 * tests the latter's separation of schemas and its behaviour beside a concurrent writer. The
 * password tests hash with PasswordHash::make and feed the results, whole or damaged, to verify.
 * Tests that need the Secret Service are skipped when it is not on the session bus.
 */
#include "Platform/Security/InMemorySecretStore.h"
#include "Platform/Security/LibsecretStore.h"
#include "Platform/Security/PasswordHash.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace oryn {
namespace {

// Each store must replace by name, read by name and keep names apart.
void exerciseRoundTrip(SecretStore& store)
{
    const QString key = QStringLiteral("oryn.test.item");
    const QString other = QStringLiteral("oryn.test.other");
    // Items in a real service can outlive a run that stopped early, so both names are cleared
    // before the first check that nothing is there. The results are ignored because there may be
    // nothing to remove.
    store.remove(key);
    store.remove(other);
    EXPECT_FALSE(store.load(key).has_value());

    const QByteArray first("{\"accessToken\":\"a.b.c\"}");
    // The explicit size carries the value past its embedded zero byte; without it the array would
    // end after "second ". The 16 bytes are the 15 written ones and the literal's closing zero.
    const QByteArray second("second \x00\xff bytes", 16);
    ASSERT_TRUE(store.save(key, first));
    EXPECT_EQ(store.load(key), first);
    ASSERT_TRUE(store.save(key, second)); // replaces, never adds a second item
    EXPECT_EQ(store.load(key), second);
    EXPECT_FALSE(store.load(other).has_value());

    EXPECT_TRUE(store.remove(key));
    EXPECT_FALSE(store.load(key).has_value());
}

TEST(SecretStoreInMemory, RoundTripAndReplace)
{
    InMemorySecretStore store;
    exerciseRoundTrip(store);
}

TEST(SecretStoreInMemory, UnavailableStoreKeepsNothing)
{
    InMemorySecretStore store;
    store.setAvailable(false);
    // A save while unavailable must report failure and must not be held back for later: the load
    // below, made once the store is available again, still finds nothing.
    EXPECT_FALSE(store.save(QStringLiteral("k"), "v"));
    store.setAvailable(true);
    EXPECT_FALSE(store.load(QStringLiteral("k")).has_value());
}

TEST(SecretStoreLibsecret, RoundTripThroughSecretService)
{
    if (!LibsecretStore::serviceAvailable())
        GTEST_SKIP() << "No Secret Service on the session bus (run the tests through scripts/run-tests.sh)";
    // The schema name is used by this test alone in this file, so its items stay apart from those
    // of the tests below.
    LibsecretStore store(QStringLiteral("org.oryn.Secret.Test"));
    exerciseRoundTrip(store);
}

TEST(SecretStoreLibsecret, SchemasDoNotShareItems)
{
    if (!LibsecretStore::serviceAvailable())
        GTEST_SKIP() << "No Secret Service on the session bus";
    LibsecretStore a(QStringLiteral("org.oryn.Secret.TestA"));
    LibsecretStore b(QStringLiteral("org.oryn.Secret.TestB"));
    const QString key = QStringLiteral("oryn.accountSession");
    ASSERT_TRUE(a.save(key, "from a"));
    // Removing the name through b, before a is read back, proves that a removal stays within its
    // own schema, as a read does.
    b.remove(key);
    EXPECT_FALSE(b.load(key).has_value());
    EXPECT_EQ(a.load(key), QByteArray("from a"));
    a.remove(key);
}

// Another writer of an item of the same name (a second window, another schema)
// saving and removing it all the while: every save and read of this store still
// succeeds, an item gone between the service's listing and its step on it being
// no refusal.
TEST(SecretStoreLibsecret, SavesHoldWhileAnotherWriterRemovesItemsOfTheSameName)
{
    if (!LibsecretStore::serviceAvailable())
        GTEST_SKIP() << "No Secret Service on the session bus";
    const QString key = QStringLiteral("oryn.test.shared");
    std::atomic<bool> stop = false;
    // The other writer has a store of its own, built on its own thread; the two threads share only
    // the stop flag and the constant key.
    std::thread other([&] {
        LibsecretStore theirs(QStringLiteral("org.oryn.Secret.TestOther"));
        while (!stop.load()) {
            theirs.save(key, "theirs");
            theirs.remove(key);
        }
    });
    LibsecretStore ours(QStringLiteral("org.oryn.Secret.TestOurs"));
    int failed = 0;
    for (int i = 0; i < 60; ++i) {
        // Each round saves a different value, so reading back the one from the round before counts
        // as a failure too.
        const QByteArray value = "ours " + QByteArray::number(i);
        // Failures are counted, not asserted on the spot: an ASSERT would return while the thread
        // is still joinable, and destroying such a std::thread ends the process.
        if (!ours.save(key, value) || ours.load(key) != value)
            ++failed;
    }
    // The flag must be set before join, or the writer's loop would never end.
    stop = true;
    other.join();
    ours.remove(key);
    EXPECT_EQ(failed, 0);
}

TEST(PasswordHash, SaltedArgon2idThatVerifiesOnlyTheSamePassword)
{
    const QString password = QStringLiteral("correct horse");
    const auto first = PasswordHash::make(password);
    const auto second = PasswordHash::make(password);
    // Both results are dereferenced below, so an empty one has to stop the test here.
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->startsWith(QStringLiteral("$argon2id$")));
    EXPECT_NE(*first, *second) << "each hash has its own random salt";
    EXPECT_TRUE(PasswordHash::verify(*first, password));
    EXPECT_TRUE(PasswordHash::verify(*second, password));
    EXPECT_FALSE(PasswordHash::verify(*first, password + u' '));
    EXPECT_FALSE(PasswordHash::verify(*first, QStringLiteral("Correct horse")));
}

// Text that is no complete hash is answered with false, just like a wrong password.
TEST(PasswordHash, ForeignOrDamagedHashesNeverVerify)
{
    const QString password = QStringLiteral("anything12");
    const auto good = PasswordHash::make(password);
    ASSERT_TRUE(good);
    // An unsalted 64-digit SHA-256 text, an empty text, a truncated Argon2id text.
    for (const QString& hash : {QString(64, u'a'), QString(), good->left(good->size() - 4)})
        EXPECT_FALSE(PasswordHash::verify(hash, password)) << hash.toStdString();
}

} // namespace
} // namespace oryn
