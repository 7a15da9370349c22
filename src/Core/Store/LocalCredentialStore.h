#pragma once

#include "Core/Store/LocalCredential.h"
#include "Platform/Security/PasswordHash.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

namespace oryn {

class SecretStore;

/// The list of local credentials, kept as one JSON array in the secret store
/// under `kItemName`. Every call reads the store afresh; the list only grows.
class LocalCredentialStore {
public:
    explicit LocalCredentialStore(SecretStore& secrets, PasswordHash::Cost cost = PasswordHash::Cost::interactive);

    /// The stored credentials in stored order; empty when none or unreadable (logged).
    QList<LocalCredential> all() const;
    /// The first credential whose user name or e-mail equals the lower-cased text.
    std::optional<LocalCredential> find(const QString& usernameOrEmail) const;
    /// Appends and stores the list. Failures are logged, never reported.
    void add(const LocalCredential& credential);

    /// A salted Argon2id hash of the password (empty only when memory runs out).
    QString hash(const QString& password) const;
    /// Whether the password matches the credential's hash.
    static bool verify(const LocalCredential& credential, const QString& password);

    /// First sign-in with an administrator address: finds or enrols its
    /// credential, with `password` as its password. `adminEmails` is the set of
    /// lower-case addresses; none when the identifier names none of them.
    std::optional<LocalCredential> bootstrapSeedAdminIfApplicable(const QString& identifier, const QString& password,
                                                                  const QStringList& adminEmails, const QDateTime& now);

    static constexpr const char* kItemName = "oryn.localCredentials.v1";

private:
    SecretStore* m_secrets;
    PasswordHash::Cost m_cost;
};

/// "<prefix>-" and the first 8 characters of a new random UUID.
QString makeAccountId(const QString& prefix);
/// ISO-8601 in UTC with whole seconds and a trailing Z.
QString isoTimestamp(const QDateTime& time);

} // namespace oryn
