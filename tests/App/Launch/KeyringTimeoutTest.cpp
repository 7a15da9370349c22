// Sign-in and account creation when the keyring does not answer: the attempt ends
// after the secret store's timeout with a message that says so, and the form keeps
// what the user typed.
//
// The keyring is a stand-in on a session bus of its own (each test runs again in a
// child process under dbus-run-session): it owns org.freedesktop.secrets and drops
// every call it gets, so no answer ever comes, as with a hung or locked keyring.

#include "App/Launch/LoginGateModel.h"

#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Security/LibsecretStore.h"
#include "support/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <gio/gio.h>

namespace oryn {
namespace {

/// Short, so the test waits for the stand-in only briefly; the product waits longer.
constexpr int kTimeoutMs = 250;

bool onPrivateBus()
{
    return test::onPrivateSessionBus();
}

/// Owns org.freedesktop.secrets on its own connection and drops every call that
/// reaches it, unanswered.
class SilentKeyring {
public:
    SilentKeyring()
    {
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (address)
            m_connection = g_dbus_connection_new_for_address_sync(
                address,
                GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                     | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &error);
        g_free(address);
        if (!m_connection) {
            ADD_FAILURE() << "no session bus: " << (error ? error->message : "?");
            g_clear_error(&error);
            return;
        }
        g_dbus_connection_add_filter(m_connection, &SilentKeyring::drop, nullptr, nullptr);
        constexpr guint32 kDoNotQueue = 4;
        GVariant* reply = g_dbus_connection_call_sync(
            m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.secrets", kDoNotQueue), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        if (reply) {
            guint32 result = 0;
            g_variant_get(reply, "(u)", &result);
            m_owned = result == 1; // DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER
            g_variant_unref(reply);
        }
        g_clear_error(&error);
    }
    ~SilentKeyring()
    {
        if (m_connection) {
            g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
            g_object_unref(m_connection);
        }
    }
    SilentKeyring(const SilentKeyring&) = delete;
    SilentKeyring& operator=(const SilentKeyring&) = delete;

    bool owned() const { return m_owned; }

private:
    static GDBusMessage* drop(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer)
    {
        if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
            g_object_unref(message);
            return nullptr;
        }
        return message;
    }

    GDBusConnection* m_connection = nullptr;
    bool m_owned = false;
};

const QString kKeyringMessage = QStringLiteral(
    "The keyring could not be reached. Unlock it, or start a keyring service such as GNOME Keyring, then try again.");

TEST(KeyringTimeout, TheStoreGivesUpOnAKeyringThatNeverAnswers)
{
    if (!onPrivateBus())
        return;
    SilentKeyring keyring;
    ASSERT_TRUE(keyring.owned());
    LibsecretStore secrets(QStringLiteral("org.oryn.Secret.KeyringTimeout"), kTimeoutMs);
    EXPECT_FALSE(secrets.load(QStringLiteral("session")));
    EXPECT_TRUE(secrets.lastCallUnreachable());
    EXPECT_FALSE(secrets.save(QStringLiteral("session"), "token"));
    EXPECT_TRUE(secrets.lastCallUnreachable());
    EXPECT_FALSE(secrets.remove(QStringLiteral("session")));
    EXPECT_TRUE(secrets.lastCallUnreachable());
}

TEST(KeyringTimeout, SignInAndAccountCreationSayTheKeyringCouldNotBeReached)
{
    if (!onPrivateBus())
        return;
    SilentKeyring keyring;
    ASSERT_TRUE(keyring.owned());
    LibsecretStore secrets(QStringLiteral("org.oryn.Secret.KeyringTimeout"), kTimeoutMs);
    HttpClient http;
    AccountStore::Dependencies deps;
    deps.secrets = &secrets;
    deps.http = &http;
    deps.hashCost = PasswordHash::Cost::minimal;
    AccountStore store(deps);
    FakeScheduler clock;
    int authenticated = 0;
    LoginGateModel gate(LoginGateModel::Operations::of(store), clock, [&] { ++authenticated; });

    using Field = LoginGateModel::Field;
    struct Case {
        LoginGateModel::Mode mode;
        QList<std::pair<Field, QString>> typed;
    } cases[] = {
        {LoginGateModel::Mode::signIn,
         {{Field::identifier, QStringLiteral("ana@example.org")}, {Field::password, QStringLiteral("correct horse")}}},
        {LoginGateModel::Mode::create,
         {{Field::username, QStringLiteral("ana_1")},
          {Field::email, QStringLiteral("ana@example.org")},
          {Field::newPassword, QStringLiteral("correct horse")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LoginGateModel::rawValue(c.mode).toStdString());
        gate.setMode(c.mode);
        for (const auto& [field, value] : c.typed)
            gate.setValue(field, value);
        ASSERT_TRUE(gate.attemptAction());
        EXPECT_EQ(gate.actionTitle(), QStringLiteral("Working…"));
        clock.advance(LoginGateModel::kAttemptDelayMs);
        // The keyring work runs off the GUI thread; the store's bound ends it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !gate.busy(); }, 600'000));
        EXPECT_FALSE(gate.busy()) << "the attempt ended";
        EXPECT_EQ(gate.messageLine(), kKeyringMessage);
        for (const auto& [field, value] : c.typed)
            EXPECT_EQ(gate.value(field), value) << "the form keeps what was typed";
        EXPECT_TRUE(gate.actionEnabled()) << "the user can try again";
    }
    EXPECT_EQ(authenticated, 0);
    EXPECT_FALSE(store.isAuthenticated());
}

} // namespace
} // namespace oryn
