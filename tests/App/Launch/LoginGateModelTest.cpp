/*
 * Drives the sign-in gate from its field rules up to finished attempts against a real account
 * store. A pure rule function decides whether the form may be submitted. An accepted attempt makes
 * the gate busy, waits 150 ms on a scheduler the test moves by hand, and then hands the work to
 * the store, whose answer arrives through the Qt event loop. Tests therefore advance the clock
 * first and pump events second. An attempt ends with busy cleared and either one callback or a
 * message.
 */
#include "App/Launch/LoginGateModel.h"

#include "Core/Services/BackendEnvironment.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "support/TestSupport.h"

#include "Platform/Foundation/UserDefaults.h"
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Mode = LoginGateModel::Mode;
using Field = LoginGateModel::Field;

TEST(LoginGateRules, FirstFailingRuleGivesTheHint)
{
    // The meaning of the three texts depends on the mode. Signing in uses a as the identifier and
    // b as the password and leaves c empty; creating uses username, email and password in that
    // order.
    struct Row {
        Mode mode;
        const char* a;
        const char* b;
        const char* c;
        const char* reason; // null: may submit
    };
    const Row table[] = {
        {Mode::signIn, "", "", "", "Enter your username or email."},
        {Mode::signIn, " \t ", "long enough", "", "Enter your username or email."},
        {Mode::signIn, "\n", "long enough", "", nullptr}, // line breaks are not trimmed
        {Mode::signIn, "ana", "1234567", "", "Password must be at least 10 characters."},
        // The account store refuses a password under ten characters: the gate says so first.
        {Mode::signIn, "ana", "123456789", "", "Password must be at least 10 characters."},
        {Mode::signIn, "ana", "1234567890", "", nullptr},
        {Mode::signIn, "ana", "  12345678", "", nullptr}, // spaces count
        {Mode::signIn, "ana", "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", "",
         "Password must be at least 10 characters."}, // nine perceived characters, eighteen code units
        {Mode::create, "", "", "", "Choose a username."},
        {Mode::create, "ana", "", "", "Enter your email."},
        {Mode::create, "ana", "ana@example.org", "short", "Password must be at least 10 characters."},
        {Mode::create, "ana", "ana@example.org", "1234567890", nullptr},
        {Mode::create, "ana", "not an address", "1234567890", nullptr}, // the store checks formats
    };
    // Rules are tried in field order and the first failure wins, so a row with several bad fields
    // expects just the earliest hint. For example, create with "ana" and two empty fields asks for
    // the email, not the password.
    for (const Row& row : table) {
        const auto reason = LoginGateModel::disabledReason(row.mode, QString::fromUtf8(row.a), QString::fromUtf8(row.b),
                                                           QString::fromUtf8(row.c));
        // The failure text in the else branch reads the optional, which works because gtest
        // evaluates the streamed part only when the check fails, and then a reason is present.
        if (row.reason)
            EXPECT_EQ(reason, QString::fromUtf8(row.reason)) << row.a << "|" << row.b << "|" << row.c;
        else
            EXPECT_FALSE(reason.has_value()) << row.a << "|" << row.b << "|" << row.c << ": " << reason->toStdString();
    }
}

// Gives each test its own store, defaults file and gate. Member order matters: members are
// destroyed in reverse, so the gate goes before the store, and the store before the secrets,
// defaults and HTTP client it was given pointers to. Moving the gate or store higher would break
// that.
class LoginGateAttempts : public ::testing::Test {
protected:
    void SetUp() override
    {
        defaults = std::make_unique<UserDefaults>(dir->filePath(QStringLiteral("defaults.ini")));
        AccountStore::Dependencies deps;
        deps.secrets = &secrets;
        deps.defaults = defaults.get();
        deps.http = &http;
        // A fixed time keeps results independent of the day the tests run.
        deps.now = [] { return QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC); };
        deps.hashCost = PasswordHash::Cost::minimal;
        deps.requestTimeoutMs = 2'000;
        store = std::make_unique<AccountStore>(deps);
        // The callback reads the gate pointer, which is set only once the constructor has
        // returned, so it relies on never being called during construction. It also checks that
        // busy is cleared before the callback runs, which lets a caller act on the gate from
        // inside it.
        gate = std::make_unique<LoginGateModel>(LoginGateModel::Operations::of(*store), clock, [this] {
            ++authenticated;
            EXPECT_FALSE(gate->busy()) << "called after busy ends";
        });
    }

    // Pumps the event loop until the condition holds. Running out of time is not reported here, so
    // callers check the state again afterwards. Blocking instead of processing events would keep
    // the store's answer from ever being delivered.
    void waitUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(600'000); // ends when done() holds; only a fault waits it out
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults;
    InMemorySecretStore secrets;
    HttpClient http;
    FakeScheduler clock;
    std::unique_ptr<AccountStore> store;
    std::unique_ptr<LoginGateModel> gate;
    int authenticated = 0;
};

TEST_F(LoginGateAttempts, CreateThenSignInCallsBackExactlyOnceEach)
{
    // A fresh gate starts in sign-in mode with empty fields, so it already shows the first rule's
    // hint and refuses an attempt.
    EXPECT_EQ(gate->messageLine(), QStringLiteral("Enter your username or email."));
    EXPECT_FALSE(gate->actionEnabled());
    EXPECT_FALSE(gate->attemptAction());

    gate->setMode(Mode::create);
    gate->setValue(Field::username, QStringLiteral("ana_1"));
    gate->setValue(Field::email, QStringLiteral("ana@example.org"));
    gate->setValue(Field::newPassword, QStringLiteral("correct horse"));
    ASSERT_TRUE(gate->attemptAction());
    EXPECT_TRUE(gate->busy());
    EXPECT_EQ(gate->actionTitle(), QStringLiteral("Working…"));
    EXPECT_FALSE(gate->actionEnabled());
    EXPECT_FALSE(gate->messageLine().has_value());
    // Return (or a second press) while busy starts nothing.
    EXPECT_FALSE(gate->attemptAction());
    // 149 ms and then 1 ms pin the wait at exactly 150 ms: one tick short, the gate is still busy
    // and nothing has been called.
    clock.advance(149);
    EXPECT_TRUE(gate->busy());
    EXPECT_EQ(authenticated, 0);
    clock.advance(1);
    // The account work runs off the GUI thread and reports from the event loop.
    waitUntil([&] { return !gate->busy(); });
    EXPECT_FALSE(gate->busy());
    EXPECT_EQ(authenticated, 1);
    EXPECT_TRUE(store->isAuthenticated());
    // Another second on the clock shows that no leftover timer fires the callback again.
    clock.advance(1'000);
    EXPECT_EQ(authenticated, 1);

    // Signing in again with the new account: one more call, after its own wait.
    store->setSession({});
    gate->setMode(Mode::signIn);
    gate->setValue(Field::identifier, QStringLiteral("ana@example.org"));
    gate->setValue(Field::password, QStringLiteral("correct horse"));
    ASSERT_TRUE(gate->attemptAction());
    clock.advance(150);
    waitUntil([&] { return !gate->busy(); });
    EXPECT_EQ(authenticated, 2);
}

TEST_F(LoginGateAttempts, AClosedKeyringPromptSpeaksOfTheAccountBeingMadeOrTheOneSaved)
{
    struct Case {
        Mode mode;
        QString expected;
    };
    const Case cases[] = {
        {Mode::create, LoginGateModel::dismissedWhileCreatingText()},
        {Mode::signIn, AccountAuthError::of(AccountAuthError::Kind::keyringDismissed).description()},
    };
    for (const Case& c : cases) {
        // Starts from the store's operations and replaces the two under test with ones that report
        // a dismissed keyring. They call done at once, so the result is there as soon as the clock
        // advances and no event pumping is needed.
        LoginGateModel::Operations ops = LoginGateModel::Operations::of(*store);
        const auto dismissed = [](LoginGateModel::Done done) {
            done(std::unexpected(AccountAuthError::of(AccountAuthError::Kind::keyringDismissed)));
        };
        ops.createAccount = [&](const QString&, const QString&, const QString&, LoginGateModel::Done done) {
            dismissed(std::move(done));
        };
        ops.signIn = [&](const QString&, const QString&, LoginGateModel::Done done) { dismissed(std::move(done)); };
        LoginGateModel model(ops, clock, [] {});
        model.setMode(c.mode);
        // The fields of both forms are filled, so the same steps pass the rules in either mode.
        model.setValue(Field::identifier, QStringLiteral("ana@example.org"));
        model.setValue(Field::password, QStringLiteral("correct horse"));
        model.setValue(Field::username, QStringLiteral("ana_1"));
        model.setValue(Field::email, QStringLiteral("ana@example.org"));
        model.setValue(Field::newPassword, QStringLiteral("correct horse"));
        ASSERT_TRUE(model.attemptAction());
        clock.advance(LoginGateModel::kAttemptDelayMs);
        EXPECT_EQ(model.messageLine(), c.expected);
        EXPECT_TRUE(model.offersThisRunOnly());
    }
    // While an account is being created there is no saved one yet, so the text must not mention
    // it.
    EXPECT_FALSE(LoginGateModel::dismissedWhileCreatingText().contains(QStringLiteral("saved account")));
}

TEST_F(LoginGateAttempts, RefusalShowsTheStoreTextUntilTheNextTabClick)
{
    // No mode is set because the gate starts out signing in.
    gate->setValue(Field::identifier, QStringLiteral("nobody"));
    gate->setValue(Field::password, QStringLiteral("1234567890")); // passes the gate; the store knows no such user
    ASSERT_TRUE(gate->attemptAction());
    clock.advance(150);
    waitUntil([&] { return !gate->busy(); });
    EXPECT_EQ(authenticated, 0);
    EXPECT_FALSE(gate->busy());
    EXPECT_EQ(gate->messageLine(), AccountAuthError::of(AccountAuthError::Kind::unknownUser).description());
    // Editing keeps the refusal; a click on the current tab clears it and keeps the fields.
    gate->setValue(Field::password, QStringLiteral("1"));
    EXPECT_EQ(gate->messageLine(), AccountAuthError::of(AccountAuthError::Kind::unknownUser).description());
    // Setting the mode that is already current is not a no-op: it clears the refusal. Skipping it
    // as unchanged would leave the old message in place.
    gate->setMode(Mode::signIn);
    // The store's text is gone: the form's own rule speaks for the one-letter password.
    EXPECT_EQ(gate->messageLine(), QStringLiteral("Password must be at least 10 characters."));
    EXPECT_EQ(gate->value(Field::identifier), QStringLiteral("nobody"));
}

TEST_F(LoginGateAttempts, TheAttemptReadsModeAndFieldsWhenTheWaitEnds)
{
    gate->setValue(Field::identifier, QStringLiteral("ana"));
    gate->setValue(Field::password, QStringLiteral("1234567890"));
    // Accepted as a sign-in for "ana", an account that does not exist. Had the gate captured the
    // fields here, the attempt would end in a refusal and the callback count would stay at 0.
    ASSERT_TRUE(gate->attemptAction());
    // Switching during the wait makes it an attempt of the other form.
    gate->setMode(Mode::create);
    gate->setValue(Field::username, QStringLiteral("bo_b"));
    gate->setValue(Field::email, QStringLiteral("bob@example.org"));
    gate->setValue(Field::newPassword, QStringLiteral("a good long one"));
    clock.advance(150);
    waitUntil([&] { return !gate->busy(); });
    EXPECT_EQ(authenticated, 1);
    // The session carries the email typed during the wait, which proves that the create form was
    // the one submitted.
    EXPECT_EQ(store->session().email, QStringLiteral("bob@example.org"));
}

TEST_F(LoginGateAttempts, TheProviderSwitchChoosesTheRemoteOperations)
{
    EXPECT_EQ(gate->footerText(), QStringLiteral("Closed beta · Simulated authentication · No network calls"));
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    // The defaults change after the gate was built, and the same gate must follow them. The
    // provider choice is therefore read when needed, not fixed at construction. The server is
    // already listening when its address is stored.
    defaults->setBool(QString::fromLatin1(AccountStore::kProviderSwitchKey), true);
    defaults->setString(QString::fromLatin1(BackendEnvironment::kAuthBaseKey),
                        server.url(QStringLiteral("/api")).toString());
    EXPECT_EQ(gate->footerText(), QStringLiteral("Closed beta · Secured authentication"));

    gate->setMode(Mode::create);
    gate->setValue(Field::username, QStringLiteral("cy"));
    gate->setValue(Field::email, QStringLiteral("cy@example.org"));
    gate->setValue(Field::newPassword, QStringLiteral("a good long one"));
    ASSERT_TRUE(gate->attemptAction());
    clock.advance(150);
    waitUntil([&] { return !gate->busy(); });
    EXPECT_FALSE(gate->busy());
    EXPECT_FALSE(server.requests().isEmpty()) << "the backend was asked";
    // Whatever the answer, the attempt ended once: a refusal or one callback.
    EXPECT_EQ(authenticated + (gate->errorMessage() ? 1 : 0), 1);
}

} // namespace
} // namespace oryn
