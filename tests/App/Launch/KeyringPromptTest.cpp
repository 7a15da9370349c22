// Sign-in and account creation against a real gnome-keyring-daemon whose prompts the
// test answers, and with no Secret Service at all.
//
// Each test runs again in a child process on a session bus of its own that activates
// nothing (support/PrivateSessionBus.h). There the test starts gnome-keyring-daemon
// itself, with its keyrings in a temporary home, and owns the name the daemon asks
// for its password prompts, org.gnome.keyring.SystemPrompter: `TestPrompter` below
// speaks the prompter protocol of gcr (object /org/gnome/keyring/Prompter, interface
// org.gnome.keyring.internal.Prompter; replies to the daemon's
// org.gnome.keyring.internal.Prompter.Callback object), with the password sent
// through gcr's secret exchange ("sx-aes-1": Diffie-Hellman in the 1536-bit group of
// RFC 3526, HKDF-SHA256, AES-128-CBC), done here with libgcrypt. So the daemon,
// libsecret and the store run exactly as on a desktop; only the person at the
// keyboard is the test.
//
// A prompt "answered late" is answered when the store reports that its bound for a
// service that does not answer has passed while the prompt was open: the moment a
// store that counted the prompt against that bound would have given up.
//
// Found with gnome-keyring 42.1 here: it takes the prompter's "no" as a dismissed
// prompt (Completed with dismissed = true; libsecret then reports an empty result,
// not an error), and it aborts (an assertion in its unlock prompt) when a client
// dismisses an open unlock prompt over D-Bus, which is what libsecret does for a
// cancelled call. So Cancel here stops waiting and leaves the prompt to the user.

#include "App/Launch/LoginGateModel.h"

#include "Core/Store/AccountStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Security/LibsecretStore.h"
#include "support/PrivateSessionBus.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <gcrypt.h>
#include <gio/gio.h>

namespace oryn {
namespace {

/// Bound of the store under test for a service that gives no answer. A live daemon
/// answers each call in milliseconds; the late answers below wait this long.
constexpr int kBoundMs = 5'000;
constexpr int kFaultMs = 600'000; // only a fault waits this long
const QByteArray kKeyringPassword = "keyring password 1";

// ----------------------------------------------------------------------------
// gcr's secret exchange, the prompter's side.

constexpr const char* kModp1536 = "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22"
                                  "514A08798E3404DDEF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6"
                                  "F44C42E9A637ED6B0BFF5CB6F406B7EDEE386BFB5A899FA5AE9F24117C4B1FE649286651ECE45B3D"
                                  "C2007CB8A163BF0598DA48361C55D39A69163FA8FD24CF5F83655D23DCA3AD961C62F356208552BB"
                                  "9ED529077096966D670C354E4ABC9804F1746C08CA237327FFFFFFFFFFFFFFFF";

QByteArray bytesOf(gcry_mpi_t value)
{
    unsigned char* buffer = nullptr;
    size_t length = 0;
    gcry_mpi_aprint(GCRYMPI_FMT_USG, &buffer, &length, value);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(length));
    gcry_free(buffer);
    return bytes;
}

QByteArray hmacSha256(const QByteArray& key, const QByteArray& data)
{
    gcry_md_hd_t md = nullptr;
    gcry_md_open(&md, GCRY_MD_SHA256, GCRY_MD_FLAG_HMAC);
    gcry_md_setkey(md, key.constData(), size_t(key.size()));
    gcry_md_write(md, data.constData(), size_t(data.size()));
    QByteArray out(reinterpret_cast<const char*>(gcry_md_read(md, GCRY_MD_SHA256)), 32);
    gcry_md_close(md);
    return out;
}

class SecretExchange {
public:
    SecretExchange()
    {
        gcry_check_version(nullptr);
        gcry_mpi_scan(&m_prime, GCRYMPI_FMT_HEX, kModp1536, 0, nullptr);
        m_private = gcry_mpi_new(1536);
        gcry_mpi_randomize(m_private, 1535, GCRY_WEAK_RANDOM);
        gcry_mpi_t base = gcry_mpi_set_ui(nullptr, 2);
        m_public = gcry_mpi_new(1536);
        gcry_mpi_powm(m_public, base, m_private, m_prime);
        gcry_mpi_release(base);
    }
    ~SecretExchange()
    {
        gcry_mpi_release(m_prime);
        gcry_mpi_release(m_private);
        gcry_mpi_release(m_public);
    }
    SecretExchange(const SecretExchange&) = delete;
    SecretExchange& operator=(const SecretExchange&) = delete;

    QByteArray begin() const { return "[sx-aes-1]\npublic=" + bytesOf(m_public).toBase64() + "\n"; }

    /// Takes the peer's public key and derives the shared key; false when there is none.
    bool receive(const QByteArray& text)
    {
        QByteArray peer;
        for (const QByteArray& line : text.split('\n'))
            if (line.startsWith("public="))
                peer = QByteArray::fromBase64(line.mid(7).trimmed());
        if (peer.isEmpty())
            return false;
        gcry_mpi_t theirs = nullptr;
        gcry_mpi_scan(&theirs, GCRYMPI_FMT_USG, peer.constData(), size_t(peer.size()), nullptr);
        gcry_mpi_t shared = gcry_mpi_new(1536);
        gcry_mpi_powm(shared, theirs, m_private, m_prime);
        // gcr 3 (3.41 here) derives the key from the shared number's bytes as they are,
        // with no leading zero bytes: one exchange in 256 has a number a byte shorter
        // than the prime, and a key from the padded bytes then fails to decrypt and the
        // daemon takes the answer as a dismissed prompt.
        const QByteArray secret = bytesOf(shared);
        gcry_mpi_release(theirs);
        gcry_mpi_release(shared);
        // HKDF-SHA256 without salt or info, cut to an AES-128 key.
        const QByteArray prk = hmacSha256(QByteArray(32, '\0'), secret);
        m_key = hmacSha256(prk, QByteArray(1, '\x01')).left(16);
        return true;
    }

    /// The reply carrying `secret`, or only the public key when there is none.
    QByteArray send(const std::optional<QByteArray>& secret) const
    {
        QByteArray text = begin();
        if (!secret)
            return text;
        QByteArray iv(16, '\0');
        gcry_randomize(iv.data(), size_t(iv.size()), GCRY_WEAK_RANDOM);
        QByteArray data = *secret;
        const int pad = 16 - int(data.size() % 16);
        data.append(QByteArray(pad, char(pad)));
        gcry_cipher_hd_t cipher = nullptr;
        gcry_cipher_open(&cipher, GCRY_CIPHER_AES128, GCRY_CIPHER_MODE_CBC, 0);
        gcry_cipher_setkey(cipher, m_key.constData(), size_t(m_key.size()));
        gcry_cipher_setiv(cipher, iv.constData(), size_t(iv.size()));
        gcry_cipher_encrypt(cipher, data.data(), size_t(data.size()), nullptr, 0);
        gcry_cipher_close(cipher);
        return text + "secret=" + data.toBase64() + "\niv=" + iv.toBase64() + "\n";
    }

private:
    gcry_mpi_t m_prime = nullptr;
    gcry_mpi_t m_private = nullptr;
    gcry_mpi_t m_public = nullptr;
    QByteArray m_key;
};

// ----------------------------------------------------------------------------
// The person at the keyboard: gnome-keyring's system prompter, on a thread of its own.

constexpr const char* kPrompterXml = R"(<node>
  <interface name="org.gnome.keyring.internal.Prompter">
    <method name="BeginPrompting"><arg type="o" name="callback" direction="in"/></method>
    <method name="PerformPrompt">
      <arg type="o" name="callback" direction="in"/><arg type="s" name="type" direction="in"/>
      <arg type="a{sv}" name="properties" direction="in"/><arg type="s" name="exchange" direction="in"/>
    </method>
    <method name="StopPrompting"><arg type="o" name="callback" direction="in"/></method>
  </interface>
</node>)";

class TestPrompter {
public:
    enum class Reply { hold, dismissAtOnce };

    explicit TestPrompter(Reply reply)
        : m_reply(reply)
    {
        m_thread = std::thread([this] { run(); });
        std::unique_lock lock(m_mutex);
        m_started.wait(lock, [this] { return m_ready; });
    }
    ~TestPrompter()
    {
        g_main_context_invoke(
            m_context,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            m_loop);
        m_thread.join();
    }
    TestPrompter(const TestPrompter&) = delete;
    TestPrompter& operator=(const TestPrompter&) = delete;

    bool owned() const { return m_owned; }
    /// Password prompts shown, prompt sessions ended.
    int prompts() const { return m_prompts; }
    int stops() const { return m_stops; }
    bool lastAskedForNewPassword() const { return m_newPassword; }

    /// Answers the open prompt: with a password, or dismissed without one.
    void answer(std::optional<QByteArray> password)
    {
        using Answer = std::pair<TestPrompter*, std::optional<QByteArray>>;
        g_main_context_invoke(
            m_context,
            [](gpointer data) {
                const std::unique_ptr<Answer> answer(static_cast<Answer*>(data));
                answer->first->ready(answer->second ? "yes" : "no", answer->first->m_exchange->send(answer->second));
                return G_SOURCE_REMOVE;
            },
            new Answer(this, std::move(password)));
    }

private:
    void run()
    {
        m_context = g_main_context_new();
        g_main_context_push_thread_default(m_context);
        m_loop = g_main_loop_new(m_context, FALSE);
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        m_connection = address ? g_dbus_connection_new_for_address_sync(
                           address,
                           GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                                | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                           nullptr, nullptr, &error)
                               : nullptr;
        g_free(address);
        g_clear_error(&error);
        if (m_connection) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kPrompterXml, nullptr);
            static const GDBusInterfaceVTable vtable = {&TestPrompter::call, nullptr, nullptr, {}};
            g_dbus_connection_register_object(m_connection, "/org/gnome/keyring/Prompter", node->interfaces[0], &vtable,
                                              this, nullptr, nullptr);
            g_dbus_node_info_unref(node);
            GVariant* reply = g_dbus_connection_call_sync(
                m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.gnome.keyring.SystemPrompter", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            if (reply) {
                guint32 result = 0;
                g_variant_get(reply, "(u)", &result);
                m_owned = result == 1;
                g_variant_unref(reply);
            }
        }
        {
            const std::lock_guard lock(m_mutex);
            m_ready = true;
        }
        m_started.notify_all();
        g_main_loop_run(m_loop);
        if (m_connection) {
            g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
            g_object_unref(m_connection);
        }
        g_main_loop_unref(m_loop);
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }

    /// Calls PromptReady on the daemon's callback object.
    void ready(const char* reply, const QByteArray& exchange)
    {
        g_dbus_connection_call(m_connection, m_caller.constData(), m_callback.constData(),
                               "org.gnome.keyring.internal.Prompter.Callback", "PromptReady",
                               g_variant_new("(s@a{sv}s)", reply,
                                             g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0),
                                             exchange.constData()),
                               nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    }

    static void call(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data)
    {
        auto* self = static_cast<TestPrompter*>(data);
        const QByteArray name(method);
        const gchar* callback = nullptr;
        if (name == "BeginPrompting") {
            g_variant_get(parameters, "(&o)", &callback);
            self->m_caller = sender;
            self->m_callback = callback;
            self->m_exchange = std::make_unique<SecretExchange>();
            g_dbus_method_invocation_return_value(invocation, nullptr);
            self->ready("", self->m_exchange->begin());
        } else if (name == "PerformPrompt") {
            const gchar* type = nullptr;
            const gchar* exchange = nullptr;
            GVariant* properties = nullptr;
            g_variant_get(parameters, "(&o&s@a{sv}&s)", &callback, &type, &properties, &exchange);
            gboolean newPassword = FALSE;
            g_variant_lookup(properties, "password-new", "b", &newPassword);
            g_variant_unref(properties);
            const bool ok = self->m_exchange && self->m_exchange->receive(exchange);
            g_dbus_method_invocation_return_value(invocation, nullptr);
            if (!ok)
                return;
            self->m_newPassword = newPassword;
            ++self->m_prompts;
            if (self->m_reply == Reply::dismissAtOnce || QByteArray(type) != "password")
                self->ready(QByteArray(type) == "password" ? "no" : "yes", self->m_exchange->send(std::nullopt));
        } else if (name == "StopPrompting") {
            g_variant_get(parameters, "(&o)", &callback);
            g_dbus_method_invocation_return_value(invocation, nullptr);
            g_dbus_connection_call(self->m_connection, sender, callback, "org.gnome.keyring.internal.Prompter.Callback",
                                   "PromptDone", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr,
                                   nullptr);
            ++self->m_stops;
        } else {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
        }
    }

    const Reply m_reply;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_started;
    bool m_ready = false;
    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    GDBusConnection* m_connection = nullptr;
    std::atomic<bool> m_owned{false};
    std::atomic<int> m_prompts{0};
    std::atomic<int> m_stops{0};
    std::atomic<bool> m_newPassword{false};
    // Prompter thread only.
    QByteArray m_caller;
    QByteArray m_callback;
    std::unique_ptr<SecretExchange> m_exchange;
};

// ----------------------------------------------------------------------------
// The desktop's keyring, in a temporary home.

GDBusConnection* sessionBus()
{
    return g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
}

bool nameHasOwner(const char* name)
{
    GDBusConnection* bus = sessionBus();
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return owned;
}

class KeyringDaemon {
public:
    /// With `loginPassword`, the daemon creates and unlocks a "login" keyring with it,
    /// as a desktop login does; without, it starts with no keyring at all.
    /// `home`: the user's folder, kept across daemons (a later login); a new one when empty.
    explicit KeyringDaemon(const std::optional<QByteArray>& loginPassword, const QString& home = {})
        : m_home(home.isEmpty() ? m_ownHome.path() : home)
    {
        QDir(m_home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral("--foreground"), QStringLiteral("--components=secrets")};
        if (loginPassword)
            arguments << QStringLiteral("--unlock");
        m_process.start(QStringLiteral("gnome-keyring-daemon"), arguments);
        if (!m_process.waitForStarted(kFaultMs))
            return;
        if (loginPassword)
            m_process.write(*loginPassword);
        m_process.closeWriteChannel();
        m_running =
            QTest::qWaitFor(
                [&] { return nameHasOwner("org.freedesktop.secrets") || m_process.state() == QProcess::NotRunning; },
                kFaultMs)
            && m_process.state() == QProcess::Running;
    }
    ~KeyringDaemon()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(kFaultMs))
            m_process.kill();
    }

    bool running() const { return m_running; }
    QString home() const { return m_home.path(); }

    /// Locks the login keyring, as after a screen lock or on a desktop that does not
    /// unlock it at login.
    static bool lockLogin()
    {
        GDBusConnection* bus = sessionBus();
        const gchar* objects[] = {"/org/freedesktop/secrets/collection/login", nullptr};
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock",
            g_variant_new("(^ao)", objects), G_VARIANT_TYPE("(aoo)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        if (!reply) {
            ADD_FAILURE() << "Lock: " << (error ? error->message : "?");
            g_clear_error(&error);
        } else {
            g_variant_unref(reply);
        }
        g_object_unref(bus);
        return reply != nullptr;
    }

private:
    QTemporaryDir m_ownHome;
    QDir m_home;
    QProcess m_process;
    bool m_running = false;
};

/// True when some file under `folder` holds `text`: what is written in the clear.
bool anyFileHolds(const QString& folder, const QByteArray& text)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

// ----------------------------------------------------------------------------

using Mode = LoginGateModel::Mode;
using Field = LoginGateModel::Field;

/// The store and the gate as the application makes them, on the product's secret store.
struct Gate {
    /// `keyringOffThread`: the store reads its saved session on a worker, as the
    /// application's does.
    explicit Gate(const QString& schema, bool keyringOffThread = false, const QStringList& adminEmails = {})
        : secrets(schema, kBoundMs)
    {
        AccountStore::Dependencies deps;
        deps.secrets = &secrets;
        deps.http = &http;
        deps.hashCost = PasswordHash::Cost::minimal;
        deps.keyringOffThread = keyringOffThread;
        deps.adminEmails = adminEmails;
        store = std::make_unique<AccountStore>(deps);
        model = std::make_unique<LoginGateModel>(LoginGateModel::Operations::of(*store), clock,
                                                 [this] { ++authenticated; });
    }

    void fill(Mode mode)
    {
        model->setMode(mode);
        if (mode == Mode::signIn) {
            model->setValue(Field::identifier, QStringLiteral("ana@example.org"));
            model->setValue(Field::password, QStringLiteral("correct horse"));
        } else {
            model->setValue(Field::username, QStringLiteral("ana_1"));
            model->setValue(Field::email, QStringLiteral("ana@example.org"));
            model->setValue(Field::newPassword, QStringLiteral("correct horse"));
        }
    }
    /// Presses the button; the attempt then runs off this thread.
    void attempt(Mode mode)
    {
        fill(mode);
        ASSERT_TRUE(model->attemptAction());
        clock.advance(LoginGateModel::kAttemptDelayMs);
    }
    bool waitIdle()
    {
        return QTest::qWaitFor([&] { return !model->busy(); }, kFaultMs);
    }

    LibsecretStore secrets;
    HttpClient http;
    FakeScheduler clock;
    std::unique_ptr<AccountStore> store;
    std::unique_ptr<LoginGateModel> model;
    int authenticated = 0;
};

/// Stores Ana's local account in an unlocked login keyring, then locks it.
void prepareLockedAccount(const QString& schema)
{
    Gate setup(schema);
    ASSERT_TRUE(setup.store->createAccount(QStringLiteral("ana_1"), QStringLiteral("ana@example.org"),
                                           QStringLiteral("correct horse")));
    // Signed out: only the credential list is behind the lock, so the next start asks
    // nothing of the keyring until the user signs in.
    ASSERT_TRUE(setup.store->signOut());
    ASSERT_TRUE(KeyringDaemon::lockLogin());
}

const QString kSchema = QStringLiteral("org.oryn.Secret.KeyringPrompt");

TEST(KeyringPrompt, CreatingTheFirstKeyringWaitsForItsPromptAndKeepsTheAccount)
{
    if (!test::onPrivateSessionBus(true))
        return;
    TestPrompter prompter(TestPrompter::Reply::hold);
    ASSERT_TRUE(prompter.owned());
    KeyringDaemon daemon(std::nullopt); // a first login: no keyring yet
    ASSERT_TRUE(daemon.running());

    Gate gate(kSchema);
    QSignalSpy outlasted(gate.store.get(), &AccountStore::keyringPromptOutlastedBound);
    gate.attempt(Mode::create);
    // The keyring asks for a password for the new keyring; the gate says where to look.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (prompter.prompts() == 1 && gate.model->waitingNote()) || !gate.model->busy(); }, kFaultMs));
    ASSERT_TRUE(gate.model->busy()) << gate.model->messageLine().value_or(QString()).toStdString();
    EXPECT_TRUE(prompter.lastAskedForNewPassword());
    EXPECT_TRUE(gate.model->busy());
    EXPECT_EQ(gate.model->messageLine(), gate.model->waitingNote());
    // Answered only once a store that counted the prompt against its bound would have
    // given up.
    // (Ends early should the attempt end instead: a store that gave up.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return outlasted.count() > 0 || !gate.model->busy(); }, kFaultMs));
    ASSERT_TRUE(gate.model->busy()) << "gave up while the prompt was open: "
                                    << gate.model->messageLine().value_or(QString()).toStdString();
    ASSERT_EQ(outlasted.count(), 1);
    prompter.answer(kKeyringPassword);
    ASSERT_TRUE(gate.waitIdle());
    EXPECT_EQ(gate.model->errorMessage(), std::nullopt);
    EXPECT_EQ(gate.authenticated, 1);
    EXPECT_TRUE(gate.store->isAuthenticated());
    EXPECT_TRUE(gate.store->sessionRemembered());

    // The account and the session are in the new keyring: the next launch is signed in.
    Gate next(kSchema);
    EXPECT_TRUE(next.store->isAuthenticated());
    EXPECT_EQ(next.store->session().email, QStringLiteral("ana@example.org"));
}

TEST(KeyringPrompt, SignInWaitsForTheUnlockPromptAnsweredLate)
{
    if (!test::onPrivateSessionBus(true))
        return;
    TestPrompter prompter(TestPrompter::Reply::hold);
    ASSERT_TRUE(prompter.owned());
    KeyringDaemon daemon(kKeyringPassword);
    ASSERT_TRUE(daemon.running());
    prepareLockedAccount(kSchema);

    Gate gate(kSchema);
    ASSERT_EQ(prompter.prompts(), 0);
    QSignalSpy outlasted(gate.store.get(), &AccountStore::keyringPromptOutlastedBound);
    gate.attempt(Mode::signIn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.prompts() == 1 || !gate.model->busy(); }, kFaultMs));
    ASSERT_TRUE(gate.model->busy()) << gate.model->messageLine().value_or(QString()).toStdString();
    EXPECT_FALSE(prompter.lastAskedForNewPassword()) << "an unlock prompt";
    ASSERT_TRUE(QTest::qWaitFor([&] { return outlasted.count() > 0 || !gate.model->busy(); }, kFaultMs));
    ASSERT_TRUE(gate.model->busy()) << "gave up while the prompt was open: "
                                    << gate.model->messageLine().value_or(QString()).toStdString();
    EXPECT_TRUE(gate.model->waitingNote());
    prompter.answer(kKeyringPassword);
    ASSERT_TRUE(gate.waitIdle());
    EXPECT_EQ(gate.model->errorMessage(), std::nullopt);
    EXPECT_EQ(gate.authenticated, 1);
    EXPECT_EQ(gate.store->session().email, QStringLiteral("ana@example.org"));
    EXPECT_TRUE(gate.store->sessionRemembered());
}

TEST(KeyringPrompt, TheSavedSessionIsReadWhileTheUnlockPromptWaitsAndTheWindowKeepsTurning)
{
    if (!test::onPrivateSessionBus(true))
        return;
    TestPrompter prompter(TestPrompter::Reply::hold);
    ASSERT_TRUE(prompter.owned());
    KeyringDaemon daemon(kKeyringPassword);
    ASSERT_TRUE(daemon.running());
    {
        // Signed in and kept by an earlier run, then the keyring locked.
        Gate setup(kSchema);
        ASSERT_TRUE(setup.store->createAccount(QStringLiteral("ana_1"), QStringLiteral("ana@example.org"),
                                               QStringLiteral("correct horse")));
        ASSERT_TRUE(KeyringDaemon::lockLogin());
    }

    Gate gate(kSchema, true, {QStringLiteral("ana@example.org")}); // returns while the keyring asks
    AccountStore& store = *gate.store;
    QSignalSpy restored(&store, &AccountStore::restored);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.prompts() == 1 || !store.restoring(); }, kFaultMs));
    ASSERT_TRUE(store.restoring()) << "the read ended without the user's answer";
    EXPECT_FALSE(store.isAuthenticated());
    bool turned = false;
    QTimer::singleShot(0, &store, [&] { turned = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return turned; }, kFaultMs)) << "the GUI thread is held";

    prompter.answer(kKeyringPassword);
    ASSERT_TRUE(QTest::qWaitFor([&] { return restored.count() > 0; }, kFaultMs));
    EXPECT_FALSE(store.restoring());
    EXPECT_TRUE(store.isAuthenticated());
    EXPECT_EQ(store.session().email, QStringLiteral("ana@example.org"));
    EXPECT_TRUE(store.isAdmin()) << "proven by the credential read with the session";
}

TEST(KeyringPrompt, AKeyringLockedSinceTheLastLoginIsUnlockedToReadTheSavedSession)
{
    if (!test::onPrivateSessionBus(true))
        return;
    TestPrompter prompter(TestPrompter::Reply::hold);
    ASSERT_TRUE(prompter.owned());
    QTemporaryDir home;
    {
        KeyringDaemon daemon(kKeyringPassword, home.path());
        ASSERT_TRUE(daemon.running());
        Gate setup(kSchema);
        ASSERT_TRUE(setup.store->createAccount(QStringLiteral("ana_1"), QStringLiteral("ana@example.org"),
                                               QStringLiteral("correct horse")));
    }
    // The next login does not unlock the keyring: it is read from disk, locked, and
    // keeps only hashed attributes of its items.
    KeyringDaemon daemon(std::nullopt, home.path());
    ASSERT_TRUE(daemon.running());

    Gate gate(kSchema, true);
    AccountStore& store = *gate.store;
    QSignalSpy restored(&store, &AccountStore::restored);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.prompts() == 1 || !store.restoring(); }, kFaultMs));
    ASSERT_TRUE(store.restoring()) << "the saved session was taken for none, without asking to unlock";
    EXPECT_FALSE(prompter.lastAskedForNewPassword()) << "an unlock prompt";
    prompter.answer(kKeyringPassword);
    ASSERT_TRUE(QTest::qWaitFor([&] { return restored.count() > 0; }, kFaultMs));
    EXPECT_TRUE(store.isAuthenticated());
    EXPECT_EQ(store.session().email, QStringLiteral("ana@example.org"));

    // Signing out deletes the session from the unlocked keyring: the next start is signed out.
    std::optional<std::expected<void, QString>> out;
    store.signOutAsync([&](std::expected<void, QString> result) { out = result; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.has_value(); }, kFaultMs));
    EXPECT_TRUE(out->has_value());
    EXPECT_FALSE(store.isAuthenticated());
    Gate next(kSchema);
    EXPECT_FALSE(next.store->isAuthenticated());
}

TEST(KeyringPrompt, ADismissedPromptIsSaidPlainlyAndThisRunStaysPossible)
{
    if (!test::onPrivateSessionBus(true))
        return;
    TestPrompter prompter(TestPrompter::Reply::dismissAtOnce);
    ASSERT_TRUE(prompter.owned());
    KeyringDaemon daemon(kKeyringPassword);
    ASSERT_TRUE(daemon.running());
    prepareLockedAccount(kSchema);

    Gate gate(kSchema);
    gate.attempt(Mode::signIn);
    ASSERT_TRUE(gate.waitIdle());
    EXPECT_EQ(prompter.prompts(), 1);
    EXPECT_EQ(gate.model->messageLine(), AccountAuthError::of(AccountAuthError::Kind::keyringDismissed).description())
        << "not \"No account found\": the account is there, behind the lock";
    EXPECT_EQ(gate.authenticated, 0);
    ASSERT_TRUE(gate.model->offersThisRunOnly());

    ASSERT_TRUE(gate.model->continueForThisRun());
    EXPECT_EQ(gate.authenticated, 1);
    EXPECT_TRUE(gate.store->isAuthenticated());
    EXPECT_FALSE(gate.store->sessionRemembered());
    EXPECT_FALSE(gate.store->isAdmin());
    gate.store->persist(); // as after a token refresh: still nothing is written
    EXPECT_FALSE(anyFileHolds(daemon.home(), "ana@example.org")) << "nothing in the clear";
}

TEST(KeyringPrompt, CancelFreesTheFormAndTheKeyringsPromptStaysTheUsers)
{
    if (!test::onPrivateSessionBus(true))
        return;
    TestPrompter prompter(TestPrompter::Reply::hold);
    ASSERT_TRUE(prompter.owned());
    KeyringDaemon daemon(kKeyringPassword);
    ASSERT_TRUE(daemon.running());
    prepareLockedAccount(kSchema);
    const int stopsBefore = prompter.stops();

    Gate gate(kSchema);
    gate.attempt(Mode::signIn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.prompts() == 1 && gate.model->waitingNote(); }, kFaultMs));
    ASSERT_TRUE(gate.model->cancelAttempt());
    EXPECT_FALSE(gate.model->busy()) << "the form is free at once";
    EXPECT_EQ(gate.model->messageLine(), AccountAuthError::of(AccountAuthError::Kind::keyringCancelled).description());
    EXPECT_TRUE(gate.model->actionEnabled());
    EXPECT_FALSE(gate.store->attemptRunning());

    // The keyring's window is still up, and the keyring still runs (a dismissal sent
    // over D-Bus would have made it abort). The user unlocks it there, then signs in.
    EXPECT_EQ(prompter.stops(), stopsBefore);
    prompter.answer(kKeyringPassword);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompter.stops() > stopsBefore; }, kFaultMs));
    EXPECT_EQ(gate.authenticated, 0) << "the cancelled attempt stays cancelled";
    EXPECT_TRUE(nameHasOwner("org.freedesktop.secrets"));
    ASSERT_TRUE(gate.model->attemptAction());
    gate.clock.advance(LoginGateModel::kAttemptDelayMs);
    ASSERT_TRUE(gate.waitIdle());
    EXPECT_EQ(gate.model->errorMessage(), std::nullopt);
    EXPECT_EQ(gate.authenticated, 1);
    EXPECT_EQ(prompter.prompts(), 1) << "unlocked already: no second prompt";
}

TEST(NoSecretService, SignInAndCreationSaySoAndOfferThisRunWithoutWritingAnything)
{
    if (!test::onPrivateSessionBus(true))
        return;
    ASSERT_FALSE(nameHasOwner("org.freedesktop.secrets"));
    // Everything the process would write through the standard places lands here.
    QTemporaryDir home;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, home.path().toUtf8());
    for (const Mode mode : {Mode::signIn, Mode::create}) {
        SCOPED_TRACE(LoginGateModel::rawValue(mode).toStdString());
        Gate gate(QStringLiteral("org.oryn.Secret.NoSecretService"));
        EXPECT_FALSE(gate.store->isAuthenticated());
        gate.attempt(mode);
        ASSERT_TRUE(gate.waitIdle());
        EXPECT_EQ(gate.model->messageLine(),
                  AccountAuthError::of(AccountAuthError::Kind::keyringUnreachable).description());
        EXPECT_EQ(gate.authenticated, 0);
        ASSERT_TRUE(gate.model->offersThisRunOnly());

        ASSERT_TRUE(gate.model->continueForThisRun());
        EXPECT_EQ(gate.authenticated, 1);
        EXPECT_TRUE(gate.store->isAuthenticated());
        EXPECT_FALSE(gate.store->sessionRemembered());
        EXPECT_EQ(gate.store->session().email, QStringLiteral("ana@example.org"));
        // Signing out of it needs no keyring either.
        EXPECT_TRUE(gate.store->signOut());
        EXPECT_FALSE(gate.store->isAuthenticated());
    }
    EXPECT_FALSE(anyFileHolds(home.path(), "ana@example.org"));
    // The next launch knows nothing of it.
    Gate next(QStringLiteral("org.oryn.Secret.NoSecretService"));
    EXPECT_FALSE(next.store->isAuthenticated());
}

TEST(NoSecretService, ContinuingForThisRunStillChecksTheForm)
{
    if (!test::onPrivateSessionBus(true))
        return;
    Gate gate(QStringLiteral("org.oryn.Secret.NoSecretService"));
    gate.fill(Mode::create);
    gate.model->setValue(Field::username, QStringLiteral("a")); // too short for the store
    ASSERT_TRUE(gate.model->attemptAction());
    gate.clock.advance(LoginGateModel::kAttemptDelayMs);
    ASSERT_TRUE(gate.waitIdle());
    // The form is refused first: the keyring is not even asked.
    EXPECT_FALSE(gate.model->offersThisRunOnly());
    EXPECT_EQ(gate.model->messageLine(), AccountAuthError::of(AccountAuthError::Kind::invalidUsername).description());
    EXPECT_FALSE(gate.model->continueForThisRun());
    EXPECT_EQ(gate.authenticated, 0);
}

} // namespace
} // namespace oryn
