#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// Password hashing for stored credentials: Argon2id with a random salt per hash,
/// in libsodium's self-describing text form ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"),
/// so the cost can rise later without breaking stored hashes.
namespace PasswordHash {

/// How much work one hash costs. `interactive` is the product's setting;
/// `minimal` exists so unit tests that make many hashes stay quick.
enum class Cost { interactive, minimal };

/// A new hash of the password's UTF-8 bytes; none only when memory runs out.
std::optional<QString> make(const QString& password, Cost cost = Cost::interactive);

/// True when `hash` is an Argon2id text made from exactly this password.
/// Anything else (another format, a truncated text) never verifies.
bool verify(const QString& hash, const QString& password);

} // namespace PasswordHash

} // namespace oryn
