#pragma once

#include "Platform/Security/PasswordHash.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <functional>
#include <optional>

namespace oryn {

class LoopbackHttpServer;
struct LoopbackRequest;
struct LoopbackResponse;

/// A stand-in of the account backend on a loopback server, for local demos and
/// CI. It answers "auth/signin", "auth/create" and "auth/refresh" under `/`:
/// accounts live in memory with Argon2id password hashes; access tokens are
/// HS256-signed JWTs (random key per run) whose "exp" lies `tokenLifetimeSeconds`
/// ahead; refresh tokens are random, single-use and rotated on every refresh.
class AccountBackendStandin : public QObject {
    Q_OBJECT
public:
    struct Options {
        /// Longest token lifetime accepted: ten years.
        static constexpr qint64 kMaxTokenLifetimeSeconds = 10LL * 366 * 24 * 3600;
        qint64 tokenLifetimeSeconds = 900;
        /// The stand-in's clock; the real one when unset.
        std::function<QDateTime()> now;
        PasswordHash::Cost hashCost = PasswordHash::Cost::interactive;
    };

    AccountBackendStandin(LoopbackHttpServer& server, Options options, QObject* parent = nullptr);

    /// Adds an account directly (demo seeding); false when the name or e-mail is taken
    /// or a field is invalid.
    bool addUser(const QString& username, const QString& email, const QString& password,
                 const QString& displayName = {});

    /// The user id a valid access token names, with or without expiry checking.
    std::optional<QString> verifyAccessToken(const QString& token, bool allowExpired) const;

    int accountCount() const { return static_cast<int>(m_accounts.size()); }

private:
    struct Account {
        QString userId;
        QString username;
        QString email;
        QString displayName;
        QString passwordHash;
    };

    LoopbackResponse signIn(const LoopbackRequest& request);
    LoopbackResponse create(const LoopbackRequest& request);
    LoopbackResponse refresh(const LoopbackRequest& request);

    QString issueAccessToken(const QString& userId);
    QString issueRefreshToken(const QString& userId);
    const Account* findAccount(const QString& usernameOrEmail) const;
    QByteArray sessionReply(const Account& account);
    qint64 nowSeconds() const;

    Options m_options;
    QByteArray m_signingKey;
    /// Checked against for names without an account, so that a sign-in costs the
    /// same whether the name exists or not. Made at the first such sign-in.
    QString m_dummyHash;
    QList<Account> m_accounts;
    QHash<QString, QString> m_refreshTokens; // token -> user id
    qint64 m_nextUser = 1;
    qint64 m_tokenSerial = 0;
};

} // namespace oryn
