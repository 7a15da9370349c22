#pragma once

#include "Platform/Foundation/Json.h"

#include <QHashFunctions>
#include <QString>

namespace oryn {

/// One account that can sign in on this machine without a backend.
struct LocalCredential {
    /// "user-" or "admin-" and the first 8 characters of a new UUID.
    QString userId;
    QString username;
    QString email;
    QString displayName;
    /// Argon2id text with its own random salt (see PasswordHash).
    QString passwordHash;
    QString createdAtISO8601;

    bool operator==(const LocalCredential&) const = default;
};

size_t qHash(const LocalCredential& credential, size_t seed = 0);

Json toJson(const LocalCredential& credential);
JsonStatus fromJson(const Json& j, LocalCredential& out);

} // namespace oryn
