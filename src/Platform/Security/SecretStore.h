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
    /// True when the last call failed because the store could not be reached (no
    /// service, or none that answered in time); a caller can then tell "no such item"
    /// from "could not look".
    virtual bool lastCallUnreachable() const { return false; }
};

} // namespace oryn
