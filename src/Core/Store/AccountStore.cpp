/*
 * Keeps the account session of the app: restores it from the secret store, replaces it on sign-in,
 * account creation and sign-out, and renews its tokens through the backend. The keyring and
 * password work sits in free functions that take an AccountWork by value, so the synchronous
 * methods and the worker started by runAttempt share it. Their Outcome comes back to the store,
 * where assign puts it in place. Each replacement of m_session after a sign-in, a sign-out or an
 * off-thread restore raises m_generation, and late callbacks compare that number to see whether
 * their session still stands. Token writes and asynchronous sign-outs pass through one queue so
 * that they reach the keyring in the order asked for.
 */
#include "Core/Store/AccountStore.h"

#include "Core/Services/AccountWireFormat.h"
#include "Core/Services/BackendClient.h"
#include "Core/Services/BackendEnvironment.h"
#include "Core/Store/LocalCredentialStore.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/UrlHelpers.h"
#include "Platform/Security/LibsecretStore.h"
#include "Platform/Security/SecretCallScope.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <deque>

Q_LOGGING_CATEGORY(lcAccount, "oryn.accountstore")

namespace oryn {

namespace {

// Strips spaces and tabs at both ends and nothing else, so a trailing newline stays, unlike with
// QString::trimmed(). Blank text moves `start` up to `end` and gives an empty string, which
// callers test for.
QString trimSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Characters as the user sees them: a letter with a combining accent is one.
qsizetype visibleLength(const QString& text)
{
    // Each call moves to the end of the next grapheme and gives -1 once the end has been passed,
    // so "e" plus a combining accent counts 1 and an empty text counts 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool matchesWhole(const QString& text, const char* pattern)
{
    // Anchoring makes the pattern cover the whole text, so a valid name followed by a newline does
    // not match. With the Unicode option `\s` also covers non-ASCII spaces.
    const QRegularExpression re(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)),
                                QRegularExpression::UseUnicodePropertiesOption);
    return re.match(text).hasMatch();
}

// Decoder messages name the place and kind of a fault; the parser's own text can
// quote input bytes, and the session holds tokens, so that part is left out.
QString redacted(const JsonError& error)
{
    // This depends on the wording of the decoder's reason: a parser fault that began with other
    // words would go to the log through message().
    if (error.reason.startsWith(QLatin1String("malformed JSON")))
        return error.path.isEmpty() ? QStringLiteral("malformed JSON")
                                    : error.path + QStringLiteral(": malformed JSON");
    return error.message();
}

QString rejectionText(const RemoteAuthResponse& reply, const char* fallback)
{
    // The single error goes before the list, and of the list just the first entry is shown. The
    // fallback serves a reply that refuses without a reason.
    if (reply.error)
        return *reply.error;
    if (reply.errors && !reply.errors->isEmpty())
        return reply.errors->first();
    return QString::fromUtf8(fallback);
}

bool nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

/// Why the last secret-store call on this thread failed, as the gate says it; none
/// when it did not.
std::optional<AccountAuthError> keyringError(const SecretStore& secrets)
{
    using Kind = AccountAuthError::Kind;
    // The failure belongs to the latest call on this thread, so ask on the thread that made the
    // call and before the next one replaces the answer.
    switch (secrets.lastFailure()) {
    case SecretStore::Failure::none: return std::nullopt;
    case SecretStore::Failure::dismissed: return AccountAuthError::of(Kind::keyringDismissed);
    case SecretStore::Failure::cancelled: return AccountAuthError::of(Kind::keyringCancelled);
    case SecretStore::Failure::unreachable:
    // Both cases give the same advice in the gate: unlock or start the keyring and try again.
    case SecretStore::Failure::refused: return AccountAuthError::of(Kind::keyringUnreachable);
    }
    return std::nullopt;
}

/// What a sign-in or creation needs, by value: it runs on a worker thread, away from
/// the store (which stays on the main thread).
struct AccountWork {
    // Not owned: the secret store has to outlive the job that works with it.
    SecretStore* secrets = nullptr;
    PasswordHash::Cost cost = PasswordHash::Cost::interactive;
    QStringList adminEmails;
    // Called on the worker thread in the asynchronous paths, so a clock passed in must not depend
    // on main-thread objects.
    std::function<QDateTime()> now;
};

/// Writes `session` under the session's item name; failures are logged only.
void persistSession(SecretStore& secrets, const MacAccountSession& session)
{
    // A session that cannot be encoded leaves the stored item as it was.
    auto encoded = encodeValue(session);
    if (!encoded) {
        qCWarning(lcAccount).noquote() << "ORYN/AccountStore: Failed to encode session —" << redacted(encoded.error());
        return;
    }
    // The caller still gets its session when the save fails: the user is signed in for now, but
    // the next start will not find this session.
    if (!secrets.save(QString::fromLatin1(AccountStore::defaultsKey), *encoded))
        qCWarning(lcAccount) << "ORYN/AccountStore: keyring save failed for session";
}

} // namespace

// What a worker hands back to the store. The flag ends up in m_passwordProven, without which
// isAdmin() refuses.
struct AccountStore::Outcome {
    AccountResult result;
    // False by default, so an Outcome built from an error alone claims no proof.
    bool passwordProven = false;
};

struct AccountStore::Attempts {
    JobSlot<Outcome> slot;
    // Raised by each start and each cancel. Prompt news carries the id it was sent under and is
    // dropped when the two differ.
    quint64 id = 0;
};

// Runs keyring writes one after another. Two writes at once could finish in either order and leave
// the older session stored.
struct AccountStore::KeyringQueue {
    struct Write {
        std::function<bool()> work;
        std::function<void(bool)> done;
    };
    JobSlot<Outcome> restore;
    JobSlot<bool> writes;
    std::deque<Write> waiting;
    // True from the start of a write until startNextKeyringWrite() finds nothing waiting, so also
    // while a `done` callback runs.
    bool writing = false;
};

namespace {

using Outcome = AccountStore::Outcome;

// Expects name and address already trimmed and in lower case: "Ann_1" would fail the pattern,
// while the callers pass "ann_1". The first rule broken decides the message, in the order name,
// address, password.
std::optional<AccountAuthError> credentialChecks(const QString& name, const QString& address, const QString& password)
{
    if (!matchesWhole(name, "[a-z0-9_]{3,24}"))
        return AccountAuthError::of(AccountAuthError::Kind::invalidUsername);
    // One @ with text on both sides, a dot with text around it after the @, and no whitespace:
    // "a@b" fails for want of a dot.
    if (!matchesWhole(address, R"([^\s@]+@[^\s@]+\.[^\s@]+)"))
        return AccountAuthError::of(AccountAuthError::Kind::invalidEmail);
    if (visibleLength(password) < 10)
        return AccountAuthError::of(AccountAuthError::Kind::weakPassword);
    return std::nullopt;
}

// Runs without touching the AccountStore object, so it may run on any thread that may use the
// secret store. It saves the session itself; the caller then has just to assign it.
Outcome signInWork(const AccountWork& work, const QString& usernameOrEmail, const QString& password)
{
    // createWork stores names and addresses trimmed and in lower case, so the input has to take
    // the same form to be found.
    const QString identifier = trimSpacesAndTabs(usernameOrEmail).toLower();
    if (identifier.isEmpty())
        return {std::unexpected(AccountAuthError::missingField(QStringLiteral("Username or email")))};
    // createWork refuses such passwords too, so this one is turned down before the keyring is
    // opened and perhaps prompts.
    if (visibleLength(password) < 10)
        return {std::unexpected(AccountAuthError::of(AccountAuthError::Kind::weakPassword))};

    LocalCredentialStore credentials(*work.secrets, work.cost);
    auto credential = credentials.find(identifier);
    // Must come before the empty result is read as "no such account": a locked keyring also yields
    // no credential, and would otherwise lead into the seeding of an administrator.
    if (const auto failed = keyringError(*work.secrets))
        return {std::unexpected(*failed)};
    if (!credential)
        credential = credentials.bootstrapSeedAdminIfApplicable(identifier, password, work.adminEmails, work.now());
    // Checked again because seeding can use the keyring as well; its failure should be told as
    // such and not as an unknown user.
    if (const auto failed = keyringError(*work.secrets))
        return {std::unexpected(*failed)};
    if (!credential)
        return {std::unexpected(AccountAuthError::of(AccountAuthError::Kind::unknownUser))};
    // Runs for a credential just seeded as well as for one found, so no path reaches the session
    // below without this check.
    if (!LocalCredentialStore::verify(*credential, password))
        return {std::unexpected(AccountAuthError::of(AccountAuthError::Kind::badPassword))};

    MacAccountSession session;
    session.userId = credential->userId;
    session.email = credential->email;
    session.displayName = credential->displayName;
    session.syncState = AccountSyncState::active;
    session.linkedAt = isoTimestamp(work.now());
    persistSession(*work.secrets, session);
    // The flag is true because verify() has just accepted the password.
    return {session, true};
}

Outcome createWork(const AccountWork& work, const QString& username, const QString& email, const QString& password,
                   const std::optional<QString>& displayName)
{
    // The normalised forms are used for the checks, the duplicate search and the stored credential
    // alike, so "Ann" and "ann " are one name.
    const QString name = trimSpacesAndTabs(username).toLower();
    const QString address = trimSpacesAndTabs(email).toLower();
    if (const auto refused = credentialChecks(name, address, password))
        return {std::unexpected(*refused)};
    LocalCredentialStore credentials(*work.secrets, work.cost);
    const QList<LocalCredential> existing = credentials.all();
    // An unreadable list looks like an empty one. Without this test a duplicate would pass while
    // the keyring is locked.
    if (const auto failed = keyringError(*work.secrets))
        return {std::unexpected(*failed)};
    for (const auto& c : existing) {
        // Each stored name and address is compared with both inputs, so a new name with an address
        // already in use is refused, and so is a used name with a new address.
        if (c.username == name || c.email == name || c.username == address || c.email == address)
            return {std::unexpected(AccountAuthError::of(AccountAuthError::Kind::userAlreadyExists))};
    }

    // The credential and the session must carry the same id and address: after a restart
    // provenBy() looks for a credential that matches both.
    const QString userId = makeAccountId(QStringLiteral("user"));
    const QString timestamp = isoTimestamp(work.now());
    LocalCredential credential;
    credential.userId = userId;
    credential.username = name;
    credential.email = address;
    // Without a display name the user sees the normalised name: "Ann" becomes "ann".
    credential.displayName = displayName.value_or(name);
    credential.passwordHash = credentials.hash(password);
    credential.createdAtISO8601 = timestamp;
    credentials.add(credential);
    // An account whose credential could not be kept would not sign in next time.
    if (const auto failed = keyringError(*work.secrets))
        return {std::unexpected(*failed)};

    MacAccountSession session;
    session.userId = userId;
    session.email = address;
    session.displayName = credential.displayName;
    session.syncState = AccountSyncState::active;
    session.linkedAt = timestamp;
    persistSession(*work.secrets, session);
    return {session, true};
}

/// The dependencies as given, with the application's HTTP client where none is.
AccountStore::Dependencies withClient(AccountStore::Dependencies deps)
{
    // The backend client is built from a reference to this object, so the pointer has to be filled
    // before the constructor's later initialisers run.
    if (!deps.http)
        deps.http = &HttpClient::shared();
    return deps;
}

} // namespace

// `secrets` must be set by the caller, as it is dereferenced here. The initialisers read m_deps,
// so it has to stay declared ahead of the members built from it.
AccountStore::AccountStore(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(withClient(std::move(dependencies)))
    , m_credentials(std::make_unique<LocalCredentialStore>(*m_deps.secrets, m_deps.hashCost))
    , m_backend(std::make_unique<BackendClient>(*m_deps.http))
    , m_attempts(std::make_unique<Attempts>())
    , m_keyring(std::make_unique<KeyringQueue>())
{
    if (!m_deps.now)
        m_deps.now = [] { return QDateTime::currentDateTimeUtc(); };
    m_backend->setTimeoutMs(m_deps.requestTimeoutMs);
    // Last, because it uses the credential store or the keyring queue made above.
    restore();
}

AccountStore::~AccountStore()
{
    // Writes still waiting at quit are made now: a refreshed token or a sign-out
    // asked for must not be lost with the window.
    while (m_keyring && !m_keyring->waiting.empty()) {
        KeyringQueue::Write next = std::move(m_keyring->waiting.front());
        m_keyring->waiting.pop_front();
        // Runs on the destroying thread, oldest write first. Its `done` callback is dropped, so no
        // caller is told of a write made here.
        next.work();
    }
}

AccountStore& AccountStore::shared()
{
    // The application object owns the store and deletes it. The QPointer then turns null, so a
    // later call makes a new store and does not return a dangling one.
    static QPointer<AccountStore> store;
    if (!store) {
        QObject* app = QCoreApplication::instance();
        Dependencies deps;
        deps.secrets = &LibsecretStore::shared();
        deps.defaults = &UserDefaults::shared();
        deps.http = &HttpClient::shared();
        deps.adminEmails = seedAdminEmailsFrom(QProcessEnvironment::systemEnvironment());
        // Keeps the first keyring read and its possible prompt off the GUI thread. The session
        // therefore starts out empty until `restored` is emitted.
        deps.keyringOffThread = true;
        store = new AccountStore(std::move(deps), app);
    }
    return *store;
}

namespace {

/// The stored session, or the empty one when there is none or it cannot be read.
MacAccountSession readSession(SecretStore& secrets)
{
    // An item that cannot be decoded is logged and left in the keyring, and the user starts signed
    // out.
    MacAccountSession restored;
    if (const auto stored = secrets.load(QString::fromLatin1(AccountStore::defaultsKey))) {
        auto decoded = decodeValue<MacAccountSession>(*stored);
        if (decoded)
            restored = *decoded;
        else
            qCWarning(lcAccount).noquote()
                << "ORYN/AccountStore: Failed to decode session —" << redacted(decoded.error());
    }
    return restored;
}

// Tells whether a restored session goes back to a checked password. A session from signIn() has an
// id that was stored with no credential, so it fails here even when its address matches one.
bool provenBy(const MacAccountSession& session, const LocalCredentialStore& credentials)
{
    // Sessions get a token from the backend's replies, so holding one stands as proof and the
    // credentials need not be read.
    if (nonEmpty(session.accessToken))
        return true;
    if (!session.userId || !session.email)
        return false;
    const auto list = credentials.all();
    return std::any_of(list.cbegin(), list.cend(), [&](const LocalCredential& c) {
        return c.userId == *session.userId && c.email == *session.email;
    });
}

} // namespace

void AccountStore::restore()
{
    // The direct path below emits no signal: the constructor calls it before anything can be
    // connected, and the session is ready when the constructor returns.
    if (m_deps.keyringOffThread)
        return restoreOffThread();
    m_session = readSession(*m_deps.secrets);
    m_passwordProven = provenByPassword(m_session);
}

void AccountStore::restoreOffThread()
{
    m_restoring = true;
    const quint64 generation = m_generation;
    // The worker gets the secret store and the cost, not `this`. The proof is worked out there
    // too, since it may read the credentials from the keyring.
    m_keyring->restore.start(
        [secrets = m_deps.secrets, cost = m_deps.hashCost](JobContext& context) {
            const SecretCallScope scope(context.cancelFlag(), {});
            const MacAccountSession session = readSession(*secrets);
            const bool proven = provenBy(session, LocalCredentialStore(*secrets, cost));
            return Outcome{session, proven};
        },
        [this, generation](const Outcome& outcome) {
            m_restoring = false;
            // A sign-in that finished first decides the session.
            if (generation == m_generation && outcome.result
                && outcome.result->syncState != AccountSyncState::anonymous) {
                // Reached only if the generation has not moved: with 0 at the start and a sign-in
                // that raised it to 1, the stored session is dropped.
                m_session = *outcome.result;
                ++m_generation;
                m_passwordProven = outcome.passwordProven;
                Q_EMIT changed();
            }
            // Emitted whether or not a session was found, so a view waiting for the restore does
            // not wait for good.
            Q_EMIT restored();
        });
}

void AccountStore::enqueueKeyringWrite(std::function<bool()> write, std::function<void(bool)> done)
{
    // Without a worker the write and `done` both run before this returns, so callers must be ready
    // for a callback inside their own call.
    if (!m_deps.keyringOffThread) {
        const bool ok = write();
        if (done)
            done(ok);
        return;
    }
    m_keyring->waiting.push_back({std::move(write), std::move(done)});
    // While a write runs, its completion picks up the new entry; starting it here would put two
    // writes side by side.
    if (!m_keyring->writing)
        startNextKeyringWrite();
}

// Takes the oldest waiting write and calls itself again from the completion until the queue is
// empty.
void AccountStore::startNextKeyringWrite()
{
    if (m_keyring->waiting.empty()) {
        m_keyring->writing = false;
        return;
    }
    KeyringQueue::Write next = std::move(m_keyring->waiting.front());
    m_keyring->waiting.pop_front();
    m_keyring->writing = true;
    m_keyring->writes.add(
        [work = std::move(next.work)](JobContext& context) {
            const SecretCallScope scope(context.cancelFlag(), {});
            return work();
        },
        [this, done = std::move(next.done)](bool ok) {
            // `done` runs while `writing` is still true. A write it asks for is therefore queued,
            // and the call below starts it in its turn.
            if (done)
                done(ok);
            startNextKeyringWrite();
        });
}

void AccountStore::setSession(const MacAccountSession& session)
{
    m_session = session;
    ++m_generation;
    // May read the credentials on the calling thread. For an empty session provenBy() returns
    // before that read, so signing out does not open the keyring here.
    m_passwordProven = provenByPassword(session);
    Q_EMIT changed();
}

// Takes over a session that has not been stored yet and stores it; assign() is the counterpart for
// sessions already stored or not to be kept.
void AccountStore::adopt(const MacAccountSession& session, bool passwordProven)
{
    m_session = session;
    ++m_generation;
    m_passwordProven = passwordProven;
    // Cleared before persist(), which would otherwise skip the write.
    m_thisRunOnly = false;
    persist();
    Q_EMIT changed();
}

bool AccountStore::provenByPassword(const MacAccountSession& session) const
{
    return provenBy(session, *m_credentials);
}

void AccountStore::persist()
{
    if (m_thisRunOnly) {
        qCInfo(lcAccount) << "ORYN/AccountStore: the session is for this run only and is not kept";
        return;
    }
    enqueueKeyringWrite(
        [secrets = m_deps.secrets, session = m_session] {
            persistSession(*secrets, session);
            return true;
        },
        {});
}

// Does not store: the workers have saved the session by now, and a session for this run must not
// be saved. It clears m_thisRunOnly, so the methods for such sessions set the flag after calling
// this.
void AccountStore::assign(const MacAccountSession& session, bool passwordProven)
{
    m_session = session;
    ++m_generation;
    m_passwordProven = passwordProven;
    m_thisRunOnly = false;
    Q_EMIT changed();
}

std::expected<void, QString> AccountStore::signOut()
{
    if (m_thisRunOnly) {
        // Nothing of this session was ever stored.
        m_thisRunOnly = false;
        setSession(MacAccountSession{});
        return {};
    }
    // The stored item goes first. Were the session cleared and the removal then to fail, the next
    // start would sign the user in again.
    if (!m_deps.secrets->remove(QString::fromLatin1(defaultsKey))) {
        qCWarning(lcAccount) << "ORYN/AccountStore: the stored session could not be deleted";
        return std::unexpected(QStringLiteral("Sign out failed: the keyring did not delete the stored session."));
    }
    setSession(MacAccountSession{});
    return {};
}

void AccountStore::signOutAsync(std::function<void(std::expected<void, QString>)> done)
{
    // Nothing to do off the thread here, so `done` is called before this returns.
    if (m_thisRunOnly || !m_deps.keyringOffThread) {
        auto result = signOut();
        if (done)
            done(result);
        return;
    }
    const quint64 generation = m_generation;
    // The removal goes through the write queue, behind token writes already waiting. Run ahead of
    // them, it would be undone when one of them stored the session again.
    enqueueKeyringWrite([secrets = m_deps.secrets] { return secrets->remove(QString::fromLatin1(defaultsKey)); },
                        [this, generation, done = std::move(done)](bool removed) {
                            if (!removed) {
                                qCWarning(lcAccount) << "ORYN/AccountStore: the stored session could not be deleted";
                                if (done)
                                    done(std::unexpected(QStringLiteral(
                                        "Sign out failed: the keyring did not delete the stored session.")));
                                return;
                            }
                            // A session that arrived while the removal waited stays in place;
                            // `done` still reports success, because the stored item was deleted.
                            if (generation == m_generation)
                                setSession(MacAccountSession{});
                            if (done)
                                done({});
                        });
}

bool AccountStore::isAuthenticated() const
{
    return m_session.syncState == AccountSyncState::active && m_session.userId.has_value();
}

bool AccountStore::isAdmin() const
{
    // The address alone is not enough, since signIn() accepts one without a password. The list
    // must hold lower-case entries, as seedAdminEmailsFrom() makes them.
    return m_passwordProven && m_session.email && m_deps.adminEmails.contains(m_session.email->toLower());
}

bool AccountStore::usesRealProvider() const
{
    // Off unless the switch is stored as true; missing defaults and an unset key both count as
    // off.
    return m_deps.defaults && m_deps.defaults->boolValue(QString::fromLatin1(kProviderSwitchKey)).value_or(false);
}

QUrl AccountStore::endpoint(const QString& path) const
{
    const QUrl base = m_deps.defaults ? BackendEnvironment::accountBackendBase(*m_deps.defaults)
                                      : QUrl(QString::fromLatin1(BackendEnvironment::kDefaultAuthBase));
    return appendingPathComponent(base, path);
}

// Opens and stores a session without a password check. It is therefore adopted as unproven and
// gives no administrator rights, whatever the address.
void AccountStore::signIn(const QString& email, const QString& displayName)
{
    MacAccountSession session;
    session.userId = makeAccountId(QStringLiteral("user"));
    session.email = email.isEmpty() ? QString::fromLatin1(kPlaceholderEmail) : email;
    session.displayName = displayName.isEmpty() ? QStringLiteral("ORYN User") : displayName;
    session.syncState = AccountSyncState::active;
    session.linkedAt = isoTimestamp(m_deps.now());
    adopt(session, false);
}

// Blocks the caller for the keyring access and the password check; signInWithCredentialsAsync()
// does the same work on a worker.
AccountResult AccountStore::signInWithCredentials(const QString& usernameOrEmail, const QString& password)
{
    const Outcome outcome =
        signInWork({m_deps.secrets, m_deps.hashCost, m_deps.adminEmails, m_deps.now}, usernameOrEmail, password);
    if (outcome.result)
        assign(*outcome.result, outcome.passwordProven);
    return outcome.result;
}

void AccountStore::signInWithCredentialsAsync(const QString& usernameOrEmail, const QString& password,
                                              std::function<void(AccountResult)> done)
{
    // All inputs are copied into the job, so it needs nothing of the store while it runs.
    runAttempt([work = AccountWork{m_deps.secrets, m_deps.hashCost, m_deps.adminEmails, m_deps.now}, usernameOrEmail,
                password] { return signInWork(work, usernameOrEmail, password); },
               std::move(done));
}

void AccountStore::createAccountAsync(const QString& username, const QString& email, const QString& password,
                                      const std::optional<QString>& displayName,
                                      std::function<void(AccountResult)> done)
{
    runAttempt([work = AccountWork{m_deps.secrets, m_deps.hashCost, m_deps.adminEmails, m_deps.now}, username, email,
                password, displayName] { return createWork(work, username, email, password, displayName); },
               std::move(done));
}

void AccountStore::runAttempt(std::function<Outcome()> work, std::function<void(AccountResult)> done)
{
    const quint64 id = ++m_attempts->id;
    // Clears the state a former attempt may have left, since its closing event no longer passes
    // the id test below.
    setKeyringPromptOpen(false);
    // Prompt news comes from the worker; it reaches the store on the main thread, and
    // only while this attempt is the running one.
    QPointer<AccountStore> self(this);
    auto onPrompt = [self, id](SecretPromptEvent event) {
        // The worker merely copies the QPointer; it is tested on the main thread, where the store
        // lives. Attempt 3 cancelled makes the id 4, so an event still queued under 3 is dropped.
        QMetaObject::invokeMethod(
            mainThreadContext(),
            [self, id, event] {
                if (!self || id != self->m_attempts->id || !self->m_attempts->slot.isRunning())
                    return;
                // Passed on as a signal of its own: it does not change whether the prompt counts
                // as open.
                if (event == SecretPromptEvent::outlastedBound)
                    Q_EMIT self->keyringPromptOutlastedBound();
                else
                    self->setKeyringPromptOpen(event == SecretPromptEvent::opened);
            },
            Qt::QueuedConnection);
    };
    m_attempts->slot.start(
        [work = std::move(work), onPrompt](JobContext& context) {
            // Has to live as long as the work: it ties the keyring calls made on this thread to
            // the cancel flag and the prompt handler.
            const SecretCallScope scope(context.cancelFlag(), onPrompt);
            return work();
        },
        [this, done = std::move(done)](const Outcome& outcome) {
            // Closed here and not left to the worker's event, which is ignored once the slot has
            // stopped running.
            setKeyringPromptOpen(false);
            if (outcome.result)
                assign(*outcome.result, outcome.passwordProven);
            // Comes after assign(), so the caller already sees the new session when told of
            // success.
            if (done)
                done(outcome.result);
        });
}

void AccountStore::cancelAttempt()
{
    // Makes prompt news of the cancelled attempt stale at once, even if the worker takes a while
    // to stop.
    ++m_attempts->id;
    m_attempts->slot.cancel();
    setKeyringPromptOpen(false);
}

bool AccountStore::attemptRunning() const
{
    return m_attempts->slot.isRunning();
}

void AccountStore::setKeyringPromptOpen(bool open)
{
    // The signal is sent on a change only, so the resets before and after each attempt stay silent
    // when no prompt was open.
    if (m_keyringPromptOpen == open)
        return;
    m_keyringPromptOpen = open;
    Q_EMIT keyringPromptChanged(open);
}

// Signs in without the password or the keyring, for use when the latter cannot be reached. The
// session is unproven and persist() will not store it.
AccountResult AccountStore::signInForThisRun(const QString& usernameOrEmail)
{
    const QString identifier = trimSpacesAndTabs(usernameOrEmail).toLower();
    if (identifier.isEmpty())
        return std::unexpected(AccountAuthError::missingField(QStringLiteral("Username or email")));
    MacAccountSession session;
    session.userId = makeAccountId(QStringLiteral("user"));
    // "Ann@b" gives the address "ann@b" and the name "ann"; plain "Ann" gives the placeholder
    // address and the name "ann".
    const bool address = identifier.contains(u'@');
    session.email = address ? identifier : QString::fromLatin1(kPlaceholderEmail);
    session.displayName = address ? identifier.section(u'@', 0, 0) : identifier;
    session.syncState = AccountSyncState::active;
    session.linkedAt = isoTimestamp(m_deps.now());
    assign(session, false);
    // Set after assign(), which clears it.
    m_thisRunOnly = true;
    return session;
}

AccountResult AccountStore::createAccountForThisRun(const QString& username, const QString& email,
                                                    const QString& password)
{
    const QString name = trimSpacesAndTabs(username).toLower();
    const QString address = trimSpacesAndTabs(email).toLower();
    // The same rules as for a stored account, but no search for duplicates, because that would
    // need the keyring.
    if (const auto refused = credentialChecks(name, address, password))
        return std::unexpected(*refused);
    MacAccountSession session;
    session.userId = makeAccountId(QStringLiteral("user"));
    session.email = address;
    session.displayName = name;
    session.syncState = AccountSyncState::active;
    session.linkedAt = isoTimestamp(m_deps.now());
    // Not proven by a stored password: never an administrator.
    assign(session, false);
    m_thisRunOnly = true;
    return session;
}

void AccountStore::signInWithCredentialsRemote(const QString& usernameOrEmail, const QString& password,
                                               std::function<void(AccountResult)> done)
{
    const QString identifier = trimSpacesAndTabs(usernameOrEmail).toLower();
    if (identifier.isEmpty())
        return done(std::unexpected(AccountAuthError::missingField(QStringLiteral("Username or email"))));
    // Checked before the request, so a password too short for an account is not sent.
    if (visibleLength(password) < 10)
        return done(std::unexpected(AccountAuthError::of(AccountAuthError::Kind::weakPassword)));

    Json body = Json::object();
    body["usernameOrEmail"] = identifier.toStdString();
    body["password"] = password.toStdString();
    m_backend->postJSON<RemoteAuthResponse>(
        endpoint(QStringLiteral("auth/signin")), body, std::nullopt, true, this,
        [this, usernameOrEmail, password, identifier, done](BackendClient::Result<RemoteAuthResponse> result) {
            // Without a usable reply the local credentials decide. A reply that refuses is final
            // and is not tried again locally.
            if (!result)
                return signInWithCredentialsAsync(usernameOrEmail, password, done);
            const RemoteAuthResponse& reply = result->body;
            if (!reply.ok || !reply.session)
                return done(
                    std::unexpected(AccountAuthError::serverRejected(rejectionText(reply, "Sign-in refused."))));
            const RemoteAuthSession& remote = *reply.session;
            MacAccountSession session;
            session.userId = remote.userId;
            session.email = remote.email.value_or(identifier);
            // The first name present wins: display name, user name, then what the user typed,
            // trimmed and in lower case.
            session.displayName = remote.displayName ? remote.displayName
                : remote.username                    ? remote.username
                                                     : identifier;
            session.syncState = AccountSyncState::active;
            session.linkedAt = isoTimestamp(m_deps.now());
            session.accessToken = remote.accessToken;
            session.refreshToken = remote.refreshToken;
            // The keyring may prompt: the write runs off the GUI thread like the rest.
            runAttempt(
                [secrets = m_deps.secrets, session] {
                    persistSession(*secrets, session);
                    // Proven because the backend accepted the password. The session takes effect
                    // when runAttempt() assigns it, so `done` comes after the keyring write.
                    return Outcome{session, true};
                },
                done);
        });
}

AccountResult AccountStore::createAccount(const QString& username, const QString& email, const QString& password,
                                          const std::optional<QString>& displayName)
{
    const Outcome outcome = createWork({m_deps.secrets, m_deps.hashCost, m_deps.adminEmails, m_deps.now}, username,
                                       email, password, displayName);
    if (outcome.result)
        assign(*outcome.result, outcome.passwordProven);
    return outcome.result;
}

void AccountStore::createAccountRemote(const QString& username, const QString& email, const QString& password,
                                       const std::optional<QString>& displayName,
                                       std::function<void(AccountResult)> done)
{
    // The values go out as typed. Trimming and the local rules apply when createAccountAsync()
    // takes over for want of a reply.
    Json body = Json::object();
    body["username"] = username.toStdString();
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    body["displayName"] = displayName.value_or(username).toStdString();
    m_backend->postJSON<RemoteAuthResponse>(
        endpoint(QStringLiteral("auth/create")), body, std::nullopt, true, this,
        [this, username, email, password, displayName, done](BackendClient::Result<RemoteAuthResponse> result) {
            if (!result)
                return createAccountAsync(username, email, password, displayName, done);
            const RemoteAuthResponse& reply = result->body;
            if (!reply.ok || !reply.session)
                return done(
                    std::unexpected(AccountAuthError::serverRejected(rejectionText(reply, "Create-account refused."))));
            const RemoteAuthSession& remote = *reply.session;
            MacAccountSession session;
            session.userId = remote.userId;
            // The typed address stands in when the reply leaves it out.
            session.email = remote.email.value_or(email);
            session.displayName = remote.displayName ? remote.displayName
                : remote.username                    ? remote.username
                                                     : username;
            session.syncState = AccountSyncState::active;
            session.linkedAt = isoTimestamp(m_deps.now());
            session.accessToken = remote.accessToken;
            session.refreshToken = remote.refreshToken;
            // The keyring may prompt: the write runs off the GUI thread like the rest.
            runAttempt(
                [secrets = m_deps.secrets, session] {
                    persistSession(*secrets, session);
                    return Outcome{session, true};
                },
                done);
        });
}

// Gives `done` the token to use now, renewing it first when it is close to expiry or `force` is
// set. `done` may run before this returns or after the backend replies.
void AccountStore::refreshAccessTokenIfNeeded(bool force, std::function<void(std::optional<QString>)> done)
{
    const std::optional<QString> token = m_session.accessToken;
    // Without the backend, or without an active session, there is nothing to renew, so the token
    // is passed on as it is.
    if (!usesRealProvider() || m_session.syncState != AccountSyncState::active)
        return done(token);
    if (!nonEmpty(token))
        return done(std::nullopt);

    const auto remaining = secondsUntilJWTExpiry(*token, m_deps.now());
    // A token whose expiry cannot be read counts as due. The fallback below still gives it back if
    // the renewal fails, as it is not known to have expired.
    const bool due = force || !remaining || *remaining <= kRefreshWindowSeconds;
    if (!due)
        return done(token);
    // What to give when no new token comes: nothing once the old one has expired.
    const std::optional<QString> fallback = (remaining && *remaining <= 0) ? std::nullopt : token;
    if (!nonEmpty(m_session.refreshToken))
        return done(fallback);

    Json body = Json::object();
    body["refreshToken"] = m_session.refreshToken->toStdString();
    const quint64 generation = m_generation;
    m_backend->postJSON<RemoteRefreshResponse>(
        endpoint(QStringLiteral("auth/refresh")), body, token, false, this,
        [this, generation, fallback, done](BackendClient::Result<RemoteRefreshResponse> result) {
            // Signed out or signed in anew meanwhile: these tokens belong to a
            // session that is gone and must not be stored again.
            if (generation != m_generation)
                return done(m_session.accessToken);
            if (!result || !result->body.ok || !nonEmpty(result->body.accessToken))
                return done(fallback);
            m_session.accessToken = result->body.accessToken;
            // A reply without a new refresh token leaves the old one in use; clearing it would
            // rule out the next renewal.
            if (nonEmpty(result->body.refreshToken))
                m_session.refreshToken = result->body.refreshToken;
            // After both tokens are set, so the stored session holds a matching pair. The
            // generation stays as it is, because this is still the same session.
            persist();
            Q_EMIT changed();
            done(m_session.accessToken);
        });
}

// Reads the expiry a token states about itself, relative to `now`; negative once it has passed,
// and empty when the token does not have the expected form. The signature plays no part, so use
// the result for timing the renewal.
std::optional<double> AccountStore::secondsUntilJWTExpiry(const QString& token, const QDateTime& now)
{
    const QStringList pieces = token.split(u'.', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    QByteArray payload = pieces[1].toLatin1();
    // JWT parts use the URL alphabet of Base64 without padding, so the characters are mapped back
    // and the length is filled up to a multiple of 4: 42 characters get two "=".
    payload.replace('-', '+').replace('_', '/');
    while (payload.size() % 4 != 0)
        payload.append('=');
    // Strict decoding turns a damaged payload into "unknown expiry" instead of parsing what is
    // left of it.
    const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const auto tree = parseJson(*decoded);
    if (!tree || !tree->is_object())
        return std::nullopt;
    const auto exp = tree->find("exp");
    if (exp == tree->end() || !exp->is_number())
        return std::nullopt;
    double expiry = 0;
    if (!fromJson(*exp, expiry))
        return std::nullopt;
    // `exp` is in seconds and the clock in milliseconds: an expiry of 1000 at 400000 ms leaves 600
    // seconds.
    return expiry - static_cast<double>(now.toMSecsSinceEpoch()) / 1000.0;
}

// Builds the administrator list from two variables, a single owner and a comma-separated list,
// with the owner first.
QStringList AccountStore::seedAdminEmailsFrom(const QProcessEnvironment& environment)
{
    QStringList emails;
    const auto addAddress = [&](const QString& raw) {
        const QString address = trimSpacesAndTabs(raw).toLower();
        // Entries are compared after trimming and lower-casing: owner "A" with the list "a, B,,"
        // gives "a" and "b".
        if (!address.isEmpty() && !emails.contains(address))
            emails.append(address);
    };
    addAddress(environment.value(QStringLiteral("ORYN_ADMIN_OWNER_EMAIL")));
    for (const QString& piece : environment.value(QStringLiteral("ORYN_ADMIN_EMAILS")).split(u',', Qt::SkipEmptyParts))
        addAddress(piece);
    return emails;
}

} // namespace oryn
