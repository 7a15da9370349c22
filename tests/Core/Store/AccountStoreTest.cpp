/*
 * Tests the account store against an in-memory secret store, a loopback HTTP server and a fixed
 * clock. They cover local accounts, remote sign-in with its fallback to local credentials,
 * refreshing of access tokens, admin rights and what survives a restart. A restart is imitated by
 * making another store over the same secrets. Remote calls finish through a callback, which
 * `await` turns into a plain return value by running an event loop; settings in `defaults` are
 * written before the store that should see them is made.
 */
#include "Core/Store/AccountStore.h"
#include "Core/Services/BackendEnvironment.h"
#include "Core/Store/LocalCredentialStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Platform/Security/LibsecretStore.h"
#include "support/TestSupport.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Kind = AccountAuthError::Kind;

// A JWT-shaped token whose payload is `payload` (the signature is never examined).
QString tokenWithPayload(const QByteArray& payload)
{
    // JWT pieces use the URL alphabet without trailing equals signs; plain Base64 could contain
    // characters that do not belong there.
    const auto b64 = [](const QByteArray& b) {
        return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return QString::fromLatin1(b64(R"({"alg":"HS256"})") + '.' + b64(payload) + ".sig");
}

// Runs `start` with a completion callback and returns what the callback was given. For a T that is
// itself an optional, a completion with nullopt still counts as a completion, because `value`
// wraps it once more.
template <class T, class Start>
T await(Start start)
{
    std::optional<T> value;
    QEventLoop loop;
    start([&](T result) {
        value = std::move(result);
        loop.quit();
    });
    // Keeps a callback that never comes from hanging the run.
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    // A completion may arrive inside `start`. A quit before exec() has no effect, so entering the
    // loop then would sit out the full timer.
    if (!value)
        loop.exec();
    // An ASSERT cannot be used in a function that returns a value; the exception fails the test
    // instead.
    if (!value)
        throw std::runtime_error("no completion");
    return std::move(*value);
}

class AccountStoreTest : public ::testing::Test {
protected:
    // Turns the remote provider on and points it to the loopback server, whose port is known only
    // after listen(). Tests that want it off or unreachable overwrite these two settings.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        defaults = std::make_unique<UserDefaults>(dir->filePath(QStringLiteral("defaults.ini")));
        defaults->setBool(QString::fromLatin1(AccountStore::kProviderSwitchKey), true);
        defaults->setString(QString::fromLatin1(BackendEnvironment::kAuthBaseKey),
                            server.url(QStringLiteral("/api")).toString());
    }

    // Gives a new store over the shared secrets and settings, so a second call acts as a restart
    // of the program. The store holds pointers into the fixture and must not outlive it.
    std::unique_ptr<AccountStore> makeStore(QStringList admins = {})
    {
        AccountStore::Dependencies deps;
        deps.secrets = &secrets;
        deps.defaults = defaults.get();
        deps.http = &http;
        // Reads the member on each call, so the clock stands still unless a test moves it.
        deps.now = [this] { return now; };
        deps.adminEmails = std::move(admins);
        // The cheapest hash setting keeps the many sign-ins quick; the format of the hash is still
        // checked.
        deps.hashCost = PasswordHash::Cost::minimal;
        // Far below the 60 s of `await`, so an unanswered request ends as a result of the store
        // and not as "no completion".
        deps.requestTimeoutMs = 2'000;
        return std::make_unique<AccountStore>(deps);
    }

    // Tells what was really written, as opposed to what a running store holds in memory: nullopt
    // if there is no item, otherwise the session a restarted store reads from it.
    std::optional<MacAccountSession> storedSession()
    {
        const auto bytes = secrets.load(QString::fromLatin1(AccountStore::defaultsKey));
        if (!bytes)
            return std::nullopt;
        auto restored = makeStore();
        return restored->session();
    }

    // Declared first and so destroyed last: the settings file's folder has to exist for as long as
    // `defaults` does.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults;
    InMemorySecretStore secrets;
    HttpClient http;
    LoopbackHttpServer server;
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 0), Qt::UTC);
    const QString password = QStringLiteral("long enough pw");
};

TEST_F(AccountStoreTest, LocalCreationThenSignInSurvivesARestart)
{
    auto store = makeStore();
    const auto created =
        store->createAccount(QStringLiteral("  Bob_99\t"), QStringLiteral(" Bob@Example.ORG "), password);
    ASSERT_TRUE(created.has_value()) << created.error().description().toStdString();
    // The address is trimmed and lower-cased before it is stored, and the user name likewise,
    // which then also serves as the display name.
    EXPECT_EQ(created->email, QStringLiteral("bob@example.org"));
    EXPECT_EQ(created->displayName, QStringLiteral("bob_99"));
    // The fixture's clock in ISO form, in UTC.
    EXPECT_EQ(created->linkedAt, QStringLiteral("2026-03-01T09:30:00Z"));
    // "user-" is 5 characters, which leaves 8 for the part that tells users apart.
    EXPECT_TRUE(created->userId->startsWith(QStringLiteral("user-")) && created->userId->size() == 13);
    // A local account has no token; other tests use this to tell a local result from a remote one.
    EXPECT_FALSE(created->accessToken.has_value());
    EXPECT_TRUE(store->isAuthenticated());

    // The password is stored only as a salted Argon2id hash.
    const auto credentials = LocalCredentialStore(secrets).all();
    ASSERT_EQ(credentials.size(), 1);
    EXPECT_TRUE(credentials[0].passwordHash.startsWith(QStringLiteral("$argon2id$")));
    // Searches the raw stored bytes, so the password would be found in whatever field it appeared.
    EXPECT_FALSE(secrets.load(QString::fromLatin1(LocalCredentialStore::kItemName))->contains(password.toUtf8()));

    auto restarted = makeStore();
    // The session is back without signing in.
    EXPECT_EQ(restarted->session(), *created);
    const auto again = restarted->signInWithCredentials(QStringLiteral("  BOB_99 "), password);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->userId, created->userId);
}

// Fields are checked before users. In the third case the user exists and the password is also
// wrong, so weakPassword shows that the length is judged before the password is compared. Nine
// characters are too few and ten are enough.
TEST_F(AccountStoreTest, CredentialChecksInOrder)
{
    auto store = makeStore();
    ASSERT_TRUE(store->createAccount(QStringLiteral("ann"), QStringLiteral("ann@example.org"), password));
    // Ten times an e followed by a combining accent. It passes the length check, so the error it
    // meets is the unknown user.
    const QString accented = QString(10, QChar(u'e')).replace(QStringLiteral("e"), QStringLiteral("e\u0301"));
    struct Case {
        QString identifier;
        QString password;
        std::optional<Kind> error;
    };
    const Case cases[] = {
        {QString(), password, Kind::missingField},
        {QStringLiteral(" \t"), password, Kind::missingField},
        {QStringLiteral("ann"), QStringLiteral("123456789"), Kind::weakPassword},
        {QStringLiteral("nobody"), accented, Kind::unknownUser}, // ten letters, twenty code units
        {QStringLiteral("ann\n"), password, Kind::unknownUser}, // line breaks are not trimmed
        {QStringLiteral("ann"), password + u' ', Kind::badPassword},
        {QStringLiteral(" ANN@example.org "), password, std::nullopt},
    };
    // An empty `error` stands for a sign-in that must succeed. The last case finds the user by
    // address, in other case and with blanks around it.
    for (const auto& c : cases) {
        const auto result = store->signInWithCredentials(c.identifier, c.password);
        if (!c.error) {
            EXPECT_TRUE(result.has_value()) << c.identifier.toStdString();
            continue;
        }
        ASSERT_FALSE(result.has_value()) << c.identifier.toStdString();
        EXPECT_EQ(result.error().kind, *c.error) << c.identifier.toStdString();
    }
    // The field's name is put into the message, so callers choose wording that can be shown.
    EXPECT_EQ(AccountAuthError::missingField(QStringLiteral("Username or email")).description(),
              QStringLiteral("Username or email is required."));
}

TEST_F(AccountStoreTest, CreationChecks)
{
    auto store = makeStore();
    ASSERT_TRUE(store->createAccount(QStringLiteral("carol"), QStringLiteral("carol@example.org"), password));
    // Creating the first account signed it in; a refused creation must not replace or end that
    // session.
    const auto before = store->session();
    struct Case {
        QString username;
        QString email;
        Kind error;
    };
    // From the cases: two characters are too short, 25 too many, and a hyphen or a line break is
    // not allowed, while "bob" gets as far as the address check. An address needs an @ and a dot
    // after it and no blank. Names and addresses that exist are recognised whatever their case.
    const Case cases[] = {
        {QStringLiteral("bo"), QStringLiteral("b@x.org"), Kind::invalidUsername},
        {QStringLiteral("bob-99"), QStringLiteral("b@x.org"), Kind::invalidUsername},
        {QString(25, u'a'), QStringLiteral("b@x.org"), Kind::invalidUsername},
        {QStringLiteral("bob\n"), QStringLiteral("b@x.org"), Kind::invalidUsername},
        {QStringLiteral("bob"), QStringLiteral("b@x"), Kind::invalidEmail},
        {QStringLiteral("bob"), QStringLiteral("b x@y.org"), Kind::invalidEmail},
        {QStringLiteral("dave"), QStringLiteral("carol"), Kind::invalidEmail},
        {QStringLiteral("Carol"), QStringLiteral("new@example.org"), Kind::userAlreadyExists},
        {QStringLiteral("dave"), QStringLiteral("CAROL@example.org"), Kind::userAlreadyExists},
    };
    for (const auto& c : cases) {
        const auto result = store->createAccount(c.username, c.email, password);
        ASSERT_FALSE(result.has_value()) << c.username.toStdString();
        EXPECT_EQ(result.error().kind, c.error) << c.username.toStdString() << " " << c.email.toStdString();
    }
    EXPECT_EQ(store->session(), before);
    // An e-mail equal to a stored user name is taken too.
    ASSERT_TRUE(store->createAccount(QStringLiteral("x_user"), QStringLiteral("x@y.org"), password));
    // Written straight to the credentials, as `createAccount` would refuse such a user name. The
    // store made earlier still has to see it, so it cannot rely on credentials it read at its
    // start.
    LocalCredentialStore(secrets).add(
        {QStringLiteral("user-1"), QStringLiteral("e@f.org"), QStringLiteral("z@z.org"), {}, {}, {}});
    EXPECT_EQ(store->createAccount(QStringLiteral("fresh"), QStringLiteral("e@f.org"), password).error().kind,
              Kind::userAlreadyExists);
}

TEST_F(AccountStoreTest, RemoteSignInUsesTheBackendReply)
{
    auto store = makeStore();
    server.route(
        "POST", "/api/auth/signin",
        LoopbackResponse::json(
            200,
            R"({"ok":true,"session":{"userId":"srv-1","username":"ann","accessToken":"a.b.c","refreshToken":"r1"}})"));
    const auto result = await<AccountResult>(
        [&](auto done) { store->signInWithCredentialsRemote(QStringLiteral(" Ann "), password, done); });
    // Stops here on a refusal, since the lines below dereference the result.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->userId, QStringLiteral("srv-1"));
    // The reply has no address and no display name; the user name stands in for both.
    EXPECT_EQ(result->email, QStringLiteral("ann"));
    EXPECT_EQ(result->displayName, QStringLiteral("ann"));
    EXPECT_EQ(result->accessToken, QStringLiteral("a.b.c"));
    // The session was saved by the sign-in itself; the test never calls `persist`.
    EXPECT_EQ(storedSession(), *result);
    ASSERT_EQ(server.requests().size(), 1);
    // Compared byte for byte: the identifier is sent trimmed and lower-cased, the password exactly
    // as typed.
    EXPECT_EQ(server.requests()[0].body,
              QByteArray(R"({"usernameOrEmail":"ann","password":")") + password.toUtf8() + "\"}");
}

// A JSON reply is the backend's decision and final, even a 200 that lacks a session. A reply that
// is not JSON, or a lost connection, counts as the backend being away, and the local credentials
// decide. For the message, `error` comes before the first entry of `errors`, and a fixed sentence
// is used when neither is there.
TEST_F(AccountStoreTest, RemoteRefusalsAndFallbacks)
{
    auto store = makeStore();
    // The local account has the same password, so falling back shows as a success and not as
    // another error.
    ASSERT_TRUE(store->createAccount(QStringLiteral("ann"), QStringLiteral("ann@example.org"), password));
    struct Case {
        const char* name;
        LoopbackResponse response;
        std::optional<QString> rejection; // none: the local sign-in decides (and succeeds)
    };
    LoopbackResponse drop;
    drop.behaviour = LoopbackResponse::Behaviour::drop;
    const Case cases[] = {
        {"refused without text", LoopbackResponse::json(403, R"({"ok":false})"), QStringLiteral("Sign-in refused.")},
        {"ok without session", LoopbackResponse::json(200, R"({"ok":true})"), QStringLiteral("Sign-in refused.")},
        {"error text", LoopbackResponse::json(401, R"({"ok":false,"error":"Locked.","errors":["x"]})"),
         QStringLiteral("Locked.")},
        {"errors list", LoopbackResponse::json(400, R"({"ok":false,"errors":["First.","Second."]})"),
         QStringLiteral("First.")},
        {"server page", LoopbackResponse::json(500, "<html/>"), std::nullopt},
        {"dropped connection", drop, std::nullopt},
    };
    for (const auto& c : cases) {
        server.route("POST", "/api/auth/signin", c.response);
        const auto result = await<AccountResult>(
            [&](auto done) { store->signInWithCredentialsRemote(QStringLiteral("ann"), password, done); });
        // The missing access token in the other branch proves that the session was made locally.
        if (c.rejection) {
            ASSERT_FALSE(result.has_value()) << c.name;
            EXPECT_EQ(result.error(), AccountAuthError::serverRejected(*c.rejection)) << c.name;
        } else {
            ASSERT_TRUE(result.has_value()) << c.name;
            EXPECT_FALSE(result->accessToken.has_value()) << c.name;
        }
    }
    // Checks run before any request.
    server.clearRequests();
    // The check still answers through the callback, so callers have one way to learn of errors.
    // The requests were cleared just before, so none may be left on record.
    const auto weak = await<AccountResult>(
        [&](auto done) { store->signInWithCredentialsRemote(QStringLiteral("ann"), QStringLiteral("short"), done); });
    EXPECT_EQ(weak.error().kind, Kind::weakPassword);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AccountStoreTest, RemoteCreationFallsBackToLocalWhenTheBackendIsAway)
{
    // Nothing should listen on port 1, so the connection is refused at once. It has to be set
    // before `makeStore`, to hold for the new store from its start.
    defaults->setString(QString::fromLatin1(BackendEnvironment::kAuthBaseKey), QStringLiteral("http://127.0.0.1:1/"));
    auto store = makeStore();
    const auto result = await<AccountResult>([&](auto done) {
        store->createAccountRemote(QStringLiteral("Eve_1"), QStringLiteral("eve@example.org"), password, std::nullopt,
                                   done);
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->displayName, QStringLiteral("eve_1"));
    // The account was created here and not just signed in, so it can be used without the backend
    // later.
    EXPECT_EQ(LocalCredentialStore(secrets).all().size(), 1);
}

// One token, with what a refresh check should do about it. `expected` being empty means that no
// token may be given back.
struct RefreshCase {
    const char* name;
    QString token;
    // Nullopt and an empty string both occur below, and both mean that there is nothing to refresh
    // with.
    std::optional<QString> refreshToken;
    bool expectRequest;
    std::optional<QString> expected; // the token given back
};

// A request is sent when 300 seconds or less are left, or when the expiry cannot be read, provided
// there is a refresh token. Without one, a token that still runs is given back as it is and an
// expired one gives nothing.
TEST_F(AccountStoreTest, RefreshIsDueAtThreeHundredSecondsOrWhenUnreadable)
{
    server.route("POST", "/api/auth/refresh",
                 LoopbackResponse::json(200, R"({"ok":true,"accessToken":"new.token.x","refreshToken":""})"));
    // Taken from the fixed clock that the store uses too, so 300 and 301 seconds stay exact
    // however slowly the test runs.
    const qint64 t = now.toSecsSinceEpoch();
    const auto withExp = [&](qint64 seconds) {
        return tokenWithPayload(QByteArray(R"({"exp":)") + QByteArray::number(t + seconds) + "}");
    };
    const QString fresh = withExp(301);
    const QString expired = withExp(-5);
    const RefreshCase cases[] = {
        {"301 s left", fresh, QStringLiteral("r"), false, fresh},
        {"300 s left", withExp(300), QStringLiteral("r"), true, QStringLiteral("new.token.x")},
        {"exp as text", tokenWithPayload(R"({"exp":"soon"})"), QStringLiteral("r"), true,
         QStringLiteral("new.token.x")},
        {"one piece", QStringLiteral("opaque"), QStringLiteral("r"), true, QStringLiteral("new.token.x")},
        {"fractional exp", tokenWithPayload(QByteArray(R"({"exp":)") + QByteArray::number(t + 300) + ".5}"),
         QStringLiteral("r"), false, std::nullopt},
        {"expired, no refresh token", expired, std::nullopt, false, std::nullopt},
        {"soon due, no refresh token", withExp(100), QString(), false, withExp(100)},
    };
    for (const auto& c : cases) {
        // A new store for each case, so no refreshed token is carried over.
        auto store = makeStore();
        MacAccountSession session;
        session.userId = QStringLiteral("u");
        session.syncState = AccountSyncState::active;
        session.accessToken = c.token;
        session.refreshToken = c.refreshToken;
        store->setSession(session);
        server.clearRequests();
        const auto given =
            await<std::optional<QString>>([&](auto done) { store->refreshAccessTokenIfNeeded(false, done); });
        // Counts just this case's requests, as the list was cleared after the session was set.
        EXPECT_EQ(server.requests().size(), c.expectRequest ? 1 : 0) << c.name;
        // Comparing the `const char*` directly would compare addresses, not characters.
        if (std::string_view(c.name) == "fractional exp") {
            EXPECT_EQ(given, c.token) << c.name; // 300.5 s left: not yet due
            continue;
        }
        EXPECT_EQ(given, c.expected) << c.name;
        if (c.expectRequest) {
            // The old access token is what authorises the request, even when it is unreadable or
            // nearly run out.
            EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer " + c.token.toUtf8()) << c.name;
            EXPECT_EQ(store->session().refreshToken, QStringLiteral("r"))
                << c.name << ": an empty refresh token keeps the old one";
            // A refreshed token is written to the secrets at once; otherwise a restart would bring
            // back the old one.
            EXPECT_EQ(storedSession()->accessToken, QStringLiteral("new.token.x")) << c.name;
        }
    }
}

// A refused refresh does not sign out. With 100 s left the old token is still given back; with 0 s
// it already counts as expired and nothing is given. In both cases the session stays as it was, so
// a later attempt can still succeed.
TEST_F(AccountStoreTest, RefreshFailureKeepsOldTokenUnlessExpired)
{
    server.route("POST", "/api/auth/refresh", LoopbackResponse::json(401, R"({"ok":false,"error":"no"})"));
    const qint64 t = now.toSecsSinceEpoch();
    for (const qint64 left : {qint64(100), qint64(0)}) {
        auto store = makeStore();
        MacAccountSession session;
        session.userId = QStringLiteral("u");
        session.syncState = AccountSyncState::active;
        session.accessToken = tokenWithPayload(QByteArray(R"({"exp":)") + QByteArray::number(t + left) + "}");
        session.refreshToken = QStringLiteral("r");
        store->setSession(session);
        const auto given =
            await<std::optional<QString>>([&](auto done) { store->refreshAccessTokenIfNeeded(false, done); });
        // Both arms become an optional, the type `await` returns here.
        EXPECT_EQ(given, left > 0 ? session.accessToken : std::nullopt) << left;
        EXPECT_EQ(store->session(), session);
    }
}

// Two separate reasons not to refresh: first the switch is off with an active session, then it is
// on with a suspended one. The token has no readable expiry and would otherwise be due, and the
// route would answer with another token, so getting "opaque" back shows that neither pass asked.
TEST_F(AccountStoreTest, RefreshIsSkippedWithTheSwitchOffOrAnInactiveSession)
{
    server.route("POST", "/api/auth/refresh", LoopbackResponse::json(200, R"({"ok":true,"accessToken":"n"})"));
    for (const bool switchOn : {false, true}) {
        defaults->setBool(QString::fromLatin1(AccountStore::kProviderSwitchKey), switchOn);
        auto store = makeStore();
        MacAccountSession session;
        session.userId = QStringLiteral("u");
        session.syncState = switchOn ? AccountSyncState::suspended : AccountSyncState::active;
        session.accessToken = QStringLiteral("opaque");
        session.refreshToken = QStringLiteral("r");
        store->setSession(session);
        const auto given =
            await<std::optional<QString>>([&](auto done) { store->refreshAccessTokenIfNeeded(true, done); });
        EXPECT_EQ(given, QStringLiteral("opaque"));
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// The store has to look at its session again when the reply arrives; writing the reply without
// that would sign the user in again after signing out.
TEST_F(AccountStoreTest, RefreshThatCompletesAfterSignOutStoresNothing)
{
    LoopbackResponse slow =
        LoopbackResponse::json(200, R"({"ok":true,"accessToken":"late.token.x","refreshToken":"r2"})");
    // Long enough for the sign-out below to come first, as the reply can be handled only once the
    // event loop runs.
    slow.delayMs = 100;
    server.route("POST", "/api/auth/refresh", slow);
    auto store = makeStore();
    MacAccountSession session;
    session.userId = QStringLiteral("u");
    session.syncState = AccountSyncState::active;
    session.accessToken = QStringLiteral("opaque");
    session.refreshToken = QStringLiteral("r");
    store->setSession(session);
    // Puts the signed-in session into the secrets, so that the final check sees the sign-out
    // really replace it.
    store->persist();
    const auto given = await<std::optional<QString>>([&](auto done) {
        store->refreshAccessTokenIfNeeded(true, done);
        store->setSession(MacAccountSession::empty()); // sign-out while the request runs
        store->persist();
    });
    // The caller gets no token either, although the request itself succeeded.
    EXPECT_FALSE(given.has_value());
    EXPECT_EQ(store->session(), MacAccountSession::empty());
    // Signing out stores an empty session and keeps the item: a removed item would give nullopt
    // and fail here.
    EXPECT_EQ(storedSession(), MacAccountSession::empty());
}

// Follows the admin list from the environment to a session that counts as admin. A listed address
// is not enough; the session must also come from a password sign-in that matches a stored
// credential.
TEST_F(AccountStoreTest, AdminNeedsAListedAddressAndAPassword)
{
    // The owner comes first and then the comma-separated list. Entries are trimmed and lower-cased
    // and blank ones dropped, so the four pieces of the second variable leave one address.
    const auto admins = AccountStore::seedAdminEmailsFrom([] {
        QProcessEnvironment e;
        e.insert(QStringLiteral("ORYN_ADMIN_OWNER_EMAIL"), QStringLiteral("  Owner@Example.org\t"));
        e.insert(QStringLiteral("ORYN_ADMIN_EMAILS"), QStringLiteral(",first.last@example.org, ,"));
        return e;
    }());
    EXPECT_EQ(admins, QStringList({QStringLiteral("owner@example.org"), QStringLiteral("first.last@example.org")}));
    EXPECT_TRUE(AccountStore::seedAdminEmailsFrom(QProcessEnvironment()).isEmpty());

    auto store = makeStore(admins);
    // This way in takes an address and a display name and asks for no password. The empty name is
    // replaced by a default one.
    store->signIn(QStringLiteral("OWNER@example.org"), QString());
    EXPECT_TRUE(store->isAuthenticated());
    EXPECT_FALSE(store->isAdmin()) << "a session without a password is never admin";
    EXPECT_EQ(store->session().displayName, QStringLiteral("ORYN User"));

    // First sign-in with an admin address enrols it; later sign-ins reach that one credential.
    const auto enrolled = store->signInWithCredentials(QStringLiteral("First.Last"), password);
    // The part before the @ was enough to match the listed address, and no account had to be
    // created beforehand.
    ASSERT_TRUE(enrolled.has_value());
    EXPECT_TRUE(store->isAdmin());
    const auto credentials = LocalCredentialStore(secrets).all();
    ASSERT_EQ(credentials.size(), 1);
    // The dot is dropped for the user name but kept in the display name, so the two differ for
    // this user.
    EXPECT_EQ(credentials[0].username, QStringLiteral("firstlast"));
    EXPECT_EQ(credentials[0].displayName, QStringLiteral("first.last"));
    EXPECT_TRUE(credentials[0].userId.startsWith(QStringLiteral("admin-")));
    // User name, full address and the part before the @ must lead to the same user id, or a second
    // credential would appear.
    for (const char* id : {"firstlast", "first.last@example.org", "first.last"})
        EXPECT_EQ(store->signInWithCredentials(QString::fromLatin1(id), password)->userId, credentials[0].userId) << id;
    // Once enrolled, the password is fixed: another one is refused and does not enrol the address
    // again, as the count below confirms.
    EXPECT_EQ(
        store->signInWithCredentials(QStringLiteral("firstlast"), QStringLiteral("another password")).error().kind,
        Kind::badPassword);
    EXPECT_EQ(LocalCredentialStore(secrets).all().size(), 1);

    // The proof survives a restart: the session matches its credential.
    EXPECT_TRUE(makeStore(admins)->isAdmin());
}

// The stored JSON lacks its closing brace. The store has to start signed out and log the problem,
// but the log must not quote the content, which may hold tokens.
TEST_F(AccountStoreTest, UnreadableStoredSessionIsLoggedWithoutItsBytes)
{
    secrets.save(QString::fromLatin1(AccountStore::defaultsKey),
                 R"({"syncState":"active","accessToken":"SECRET-TOKEN-123")");
    // A lambda must capture nothing to serve as a message handler, so the list is static; it is
    // cleared because it outlives a single run of the test.
    static QStringList messages;
    messages.clear();
    const auto previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { messages << m; });
    auto store = makeStore();
    // Put back before the checks, so that the test's handler does not swallow messages from later
    // tests.
    qInstallMessageHandler(previous);
    EXPECT_EQ(store->session(), MacAccountSession::empty());
    // Without this the loop below would pass on an empty log.
    ASSERT_FALSE(messages.isEmpty());
    for (const auto& m : messages)
        EXPECT_FALSE(m.contains(QStringLiteral("SECRET"))) << m.toStdString();
}

// A failed save must not undo the sign-in. The session works until the program ends and is then
// gone.
TEST_F(AccountStoreTest, NoSecretServiceMeansTheSessionIsNotKept)
{
    secrets.setAvailable(false);
    auto store = makeStore();
    store->signIn(QStringLiteral("a@b.org"), QStringLiteral("A"));
    EXPECT_TRUE(store->isAuthenticated()) << "the session in memory stays";
    secrets.setAvailable(true);
    // The session is not written later when the service returns; the restarted store therefore
    // begins signed out.
    EXPECT_EQ(secrets.itemCount(), 0);
    EXPECT_FALSE(makeStore()->isAuthenticated());
}

// The result is the expiry minus the given time: 1000300 - 1000000 = 300, and a past expiry gives
// a negative number, not an empty result. A payload that is no object, has no `exp`, is not Base64
// or stands between empty pieces gives no value, which refreshing treats as due.
TEST(AccountStoreJwt, RemainingLifetime)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC);
    EXPECT_EQ(AccountStore::secondsUntilJWTExpiry(tokenWithPayload(R"({"exp":1000300})"), now), 300.0);
    EXPECT_EQ(AccountStore::secondsUntilJWTExpiry(tokenWithPayload(R"({"exp":999990})"), now), -10.0);
    EXPECT_FALSE(AccountStore::secondsUntilJWTExpiry(tokenWithPayload(R"([1])"), now));
    EXPECT_FALSE(AccountStore::secondsUntilJWTExpiry(tokenWithPayload(R"({"iat":1})"), now));
    EXPECT_FALSE(AccountStore::secondsUntilJWTExpiry(QStringLiteral("a.!!!.c"), now));
    EXPECT_FALSE(AccountStore::secondsUntilJWTExpiry(QStringLiteral(".onlyone."), now));
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// The session through the real Secret Service, under a schema of its own.
TEST(AccountStoreSecretService, SessionSurvivesARestart)
{
    // Needs a running session bus service; without one the test is skipped.
    if (!LibsecretStore::serviceAvailable())
        GTEST_SKIP() << "No Secret Service on the session bus (run the tests through scripts/run-tests.sh)";
    LibsecretStore secrets(QStringLiteral("org.oryn.Secret.AccountTest"));
    HttpClient http;
    AccountStore::Dependencies deps;
    // `defaults` and the clock are not set, so the store has to work without them here.
    deps.secrets = &secrets;
    deps.http = &http;
    deps.hashCost = PasswordHash::Cost::minimal;
    {
        // The inner block destroys this store before the next one is made, so the session can only
        // come back from the service.
        AccountStore store(deps);
        store.signIn(QStringLiteral("kim@example.org"), QStringLiteral("Kim"));
    }
    AccountStore restored(deps);
    EXPECT_TRUE(restored.isAuthenticated());
    EXPECT_EQ(restored.session().email, QStringLiteral("kim@example.org"));
    // Setting the session changes memory alone; `persist` is what makes the sign-out visible to
    // the third store.
    restored.setSession(MacAccountSession::empty());
    restored.persist();
    EXPECT_FALSE(AccountStore(deps).isAuthenticated());
    // The service keeps items after the process ends, so the test has to remove its own.
    secrets.remove(QString::fromLatin1(AccountStore::defaultsKey));
}

} // namespace
} // namespace oryn
