#pragma once

#include "Platform/Security/SecretStore.h"

#include <atomic>

namespace oryn {

/// The product's secret store: items of the freedesktop Secret Service (GNOME
/// Keyring, KWallet) in the default collection, found by the attribute
/// "account" = key under the schema `schemaName`.
///
/// Every call waits for the Secret Service at most `timeoutMs` milliseconds: a
/// service that is locked behind a prompt nobody answers, hung, or missing makes the
/// call fail after that time instead of blocking its thread for ever, and
/// `lastCallUnreachable()` then says so. The failure is logged; nothing ever falls
/// back to a file.
class LibsecretStore final : public SecretStore {
public:
    static constexpr int kDefaultTimeoutMs = 4000;

    /// `schemaName` separates item sets; tests pass their own so they never touch
    /// the product's items, and a short `timeoutMs` for a service that never answers.
    explicit LibsecretStore(QString schemaName = QString::fromLatin1(kProductSchema),
                            int timeoutMs = kDefaultTimeoutMs);

    bool save(const QString& key, const QByteArray& data) override;
    std::optional<QByteArray> load(const QString& key) override;
    bool remove(const QString& key) override;
    bool lastCallUnreachable() const override { return m_unreachable.load(std::memory_order_relaxed); }

    /// True when a Secret Service answers on the session bus (within the default timeout).
    static bool serviceAvailable();

    static constexpr const char* kProductSchema = "org.oryn.Secret";

    /// The product store, shared by every component that keeps secrets.
    static LibsecretStore& shared();

private:
    QString m_schemaName;
    int m_timeoutMs;
    std::atomic<bool> m_unreachable{false};
};

} // namespace oryn
