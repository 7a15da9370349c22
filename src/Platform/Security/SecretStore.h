#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace oryn {

/// A per-user secure store of small byte strings, each named by one account
/// name: replace-by-name and read-by-name. Tokens and credential lists live here
/// and nowhere else; there is deliberately no clear-text implementation.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    /// Stores `data` under `key`, replacing any earlier item of that name.
    /// False when the store is unavailable or refused; nothing is then kept.
    virtual bool save(const QString& key, const QByteArray& data) = 0;
    /// The bytes stored under `key`; none when there is no item or the store refuses.
    virtual std::optional<QByteArray> load(const QString& key) = 0;
    /// Deletes the item named `key`. True when no item of that name remains.
    virtual bool remove(const QString& key) = 0;
    /// Why the last call on this thread failed, so a caller can tell "no such item"
    /// from "could not look", and say which.
    enum class Failure {
        none,
        /// No service, or none that answered in time.
        unreachable,
        /// The service asked the user (to unlock, to create a keyring) and they dismissed it.
        dismissed,
        /// Stopped by the caller (`SecretCallScope`) before it ended.
        cancelled,
        /// The service answered with an error.
        refused,
    };
    virtual Failure lastFailure() const { return lastCallUnreachable() ? Failure::unreachable : Failure::none; }
    /// True when the last call failed because the store could not be reached (no
    /// service, or none that answered in time).
    virtual bool lastCallUnreachable() const { return false; }
};

} // namespace oryn
