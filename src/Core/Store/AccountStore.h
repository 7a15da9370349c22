#pragma once

#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Workspace/MacAccountSession.h"
#include "Core/Store/AccountAuthError.h"
#include "Platform/Security/PasswordHash.h"

#include <QDateTime>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class BackendClient;
class HttpClient;
class LocalCredentialStore;
class SecretStore;
class UserDefaults;

using AccountResult = std::expected<MacAccountSession, AccountAuthError>;

/// The one record of who is signed in. It restores the session from the secret
/// store when made and writes it back after every change; the tokens live
/// nowhere else.
///
/// Sign-in comes five ways: a password-less local sign-in (the sign-in sheet), a
/// local or backend sign-in with user name or e-mail and password, and local or
/// backend account creation. The backend paths fall back to the local ones on any
/// backend failure. Sign-out (`signOut`) deletes the stored session first.
///
/// Administrators are the addresses of `ORYN_ADMIN_OWNER_EMAIL` and
/// `ORYN_ADMIN_EMAILS`, but only for a session proven by a password (a local
/// credential or a backend reply): a password-less session is never admin.
///
/// Main thread only. With `Dependencies::keyringOffThread` the store starts empty
/// and `restoring()` until the saved session is read (`restored`, and `changed`
/// when one was found); a session taken meanwhile wins. The `…Async` forms run the secret-store calls (which may wait
/// for the keyring's own unlock or create prompt as long as the user takes) and the
/// password hash on a worker, and complete from the event loop; one such attempt runs
/// at a time and `cancelAttempt` drops it. Remote calls complete from the event
/// loop; overlapping sign-ins are not merged and the last to complete decides the
/// session. A refresh that completes after the session was replaced is dropped.
///
/// Without a keyring (none on the bus, or its prompt dismissed) the `…ForThisRun`
/// forms sign in for this run only: that session is never written anywhere, and
/// `sessionRemembered()` says so.
class AccountStore : public QObject {
    Q_OBJECT
public:
    /// Everything the store talks to, so tests can use a memory secret store, a
    /// temporary defaults file, a loopback backend and a fixed clock.
    struct Dependencies {
        SecretStore* secrets = nullptr;
        /// Read for the provider switch and the backend base URL; never written.
        UserDefaults* defaults = nullptr;
        HttpClient* http = nullptr;
        std::function<QDateTime()> now;
        QStringList adminEmails;
        PasswordHash::Cost hashCost = PasswordHash::Cost::interactive;
        int requestTimeoutMs = 10'000;
        /// The product's store: the saved session is read when the store is made,
        /// and sign-out and every later write of the session run, on a worker, in
        /// order, so a keyring prompt never holds the GUI thread. Off, they run
        /// inline (a memory secret store in a test).
        bool keyringOffThread = false;
    };

    explicit AccountStore(Dependencies dependencies, QObject* parent = nullptr);
    ~AccountStore() override;

    /// The application's store, made on first use with the product's dependencies.
    static AccountStore& shared();

    const MacAccountSession& session() const { return m_session; }
    /// Replaces the session (views observe `changed`). Does not persist.
    void setSession(const MacAccountSession& session);

    bool isAuthenticated() const;
    bool isAdmin() const;
    /// The provider switch `oryn.auth.useRealProvider.v1`, false when absent.
    bool usesRealProvider() const;

    void signIn(const QString& email, const QString& displayName);
    AccountResult signInWithCredentials(const QString& usernameOrEmail, const QString& password);
    /// `signInWithCredentials` off the GUI thread; `done` runs on the main thread
    /// unless the attempt is cancelled or replaced by a newer one.
    void signInWithCredentialsAsync(const QString& usernameOrEmail, const QString& password,
                                    std::function<void(AccountResult)> done);
    /// `createAccount` off the GUI thread, as `signInWithCredentialsAsync`.
    void createAccountAsync(const QString& username, const QString& email, const QString& password,
                            const std::optional<QString>& displayName, std::function<void(AccountResult)> done);
    /// Stops the running attempt: its `done` never runs. A keyring prompt it opened
    /// stays the user's to answer or close.
    void cancelAttempt();
    bool attemptRunning() const;
    /// True while the keyring shows its own prompt for the running attempt.
    bool keyringPromptOpen() const { return m_keyringPromptOpen; }

    /// A password-less session for this run only, named after the identifier (an
    /// address is its e-mail). Never written to the keyring or anywhere else.
    AccountResult signInForThisRun(const QString& usernameOrEmail);
    /// The create-account checks, then a session for this run only; no credential is kept.
    AccountResult createAccountForThisRun(const QString& username, const QString& email, const QString& password);
    /// False for a session made for this run only: it is gone when ORYN quits.
    bool sessionRemembered() const { return !m_thisRunOnly; }
    void signInWithCredentialsRemote(const QString& usernameOrEmail, const QString& password,
                                     std::function<void(AccountResult)> done);
    AccountResult createAccount(const QString& username, const QString& email, const QString& password,
                                const std::optional<QString>& displayName = std::nullopt);
    void createAccountRemote(const QString& username, const QString& email, const QString& password,
                             const std::optional<QString>& displayName, std::function<void(AccountResult)> done);
    /// Gives the access token to use, refreshing it first when it has 300 s or
    /// less left (or `force`). Runs `done` once; from the event loop when a request was made.
    void refreshAccessTokenIfNeeded(bool force, std::function<void(std::optional<QString>)> done);

    /// Writes the session to the secret store; failures are logged only.
    void persist();
    /// Deletes the stored session from the secret store, then makes the session the
    /// empty one. When the store cannot delete it nothing changes and the reason is
    /// returned: a session left in the store would sign in again at the next launch.
    std::expected<void, QString> signOut();
    /// `signOut` without holding the GUI thread: the deletion waits behind the writes
    /// before it and runs on a worker (inline without `keyringOffThread`); `done`
    /// runs on the main thread with the result, after the session was emptied on success.
    void signOutAsync(std::function<void(std::expected<void, QString>)> done);
    /// True while the saved session is being read (see `keyringOffThread`).
    bool restoring() const { return m_restoring; }

    /// Seconds until the token's "exp" claim, negative once expired; none when unreadable.
    static std::optional<double> secondsUntilJWTExpiry(const QString& token, const QDateTime& now);
    /// The lower-case administrator addresses named by the environment.
    static QStringList seedAdminEmailsFrom(const QProcessEnvironment& environment);

    static constexpr const char* defaultsKey = "oryn.accountSession";
    static constexpr const char* kProviderSwitchKey = PersistedKeys::kUseRealProvider;
    static constexpr const char* kPlaceholderEmail = "guest@oryn.invalid";
    static constexpr qint64 kRefreshWindowSeconds = 300;

Q_SIGNALS:
    void changed();
    /// The keyring's own prompt for the running attempt opened or closed.
    void keyringPromptChanged(bool open);
    /// The keyring's prompt has been open longer than the secret store waits for a
    /// service that does not answer: the attempt goes on waiting for the user.
    void keyringPromptOutlastedBound();
    /// The saved session has been read (or could not be): `session()` is what it held,
    /// unless a sign-in came first.
    void restored();

public:
    /// What the off-thread work of one attempt gives back.
    struct Outcome;

private:
    struct Attempts;
    struct KeyringQueue;

    void restore();
    void restoreOffThread();
    /// Runs `write` on the keyring queue's worker after the writes before it (inline
    /// without `keyringOffThread`); `done(ok)` then runs on the main thread.
    void enqueueKeyringWrite(std::function<bool()> write, std::function<void(bool)> done);
    void startNextKeyringWrite();
    void adopt(const MacAccountSession& session, bool passwordProven);
    /// Takes a session that the work has already persisted.
    void assign(const MacAccountSession& session, bool passwordProven);
    void runAttempt(std::function<Outcome()> work, std::function<void(AccountResult)> done);
    void setKeyringPromptOpen(bool open);
    bool provenByPassword(const MacAccountSession& session) const;
    QUrl endpoint(const QString& path) const;

    Dependencies m_deps;
    std::unique_ptr<LocalCredentialStore> m_credentials;
    std::unique_ptr<BackendClient> m_backend;
    std::unique_ptr<Attempts> m_attempts;
    std::unique_ptr<KeyringQueue> m_keyring;
    MacAccountSession m_session;
    bool m_passwordProven = false;
    bool m_thisRunOnly = false;
    bool m_keyringPromptOpen = false;
    bool m_restoring = false;
    quint64 m_generation = 0;
};

} // namespace oryn
