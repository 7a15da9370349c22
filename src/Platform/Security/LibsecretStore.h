#pragma once

#include "Platform/Security/SecretStore.h"

namespace oryn {

/// The product's secret store: items of the freedesktop Secret Service (GNOME
/// Keyring, KWallet) in the default collection, found by the attribute
/// "account" = key under the schema `schemaName`.
///
/// Every call blocks its thread until the service has answered, so callers run it
/// off the GUI thread (a job). Two kinds of waiting are told apart:
/// - waiting for the service to answer a D-Bus call: at most `timeoutMs`, after which
///   the call is cancelled and `lastFailure()` is `unreachable` (a hung service, or a
///   name owner that drops calls);
/// - waiting for the user, while the service shows a prompt of its own (create a
///   keyring, unlock one): no bound at all, since the service has answered and a
///   person is reading. The bound starts afresh once the prompt is gone. Only calls
///   made inside a `SecretCallScope` wait so; one made without (the GUI thread,
///   which must not wait for a person) keeps its bound behind a prompt too.
/// The calling thread's `SecretCallScope` can stop a call at any time and is told when
/// a prompt opens and closes. A stopped call leaves an open prompt on screen for the
/// user to answer or close: dismissing it over D-Bus makes gnome-keyring 42 abort. A dismissed prompt
/// makes the call fail with `dismissed`. Failures are logged without their data;
/// nothing ever falls back to a file.
///
/// Thread-safe: each call uses a main context of its own on the calling thread.
class LibsecretStore final : public SecretStore {
public:
    /// How long the service may take to answer one D-Bus call before it counts as
    /// unreachable. Its own prompts are not counted.
    static constexpr int kDefaultTimeoutMs = 4000;

    /// `schemaName` separates item sets; tests pass their own so they never touch
    /// the product's items, and a short `timeoutMs` for a service that never answers.
    explicit LibsecretStore(QString schemaName = QString::fromLatin1(kProductSchema),
                            int timeoutMs = kDefaultTimeoutMs);

    bool save(const QString& key, const QByteArray& data) override;
    std::optional<QByteArray> load(const QString& key) override;
    bool remove(const QString& key) override;
    /// Of the last call this store made on the calling thread.
    Failure lastFailure() const override;
    bool lastCallUnreachable() const override { return lastFailure() == Failure::unreachable; }

    /// True when a Secret Service answers on the session bus (within the default timeout).
    static bool serviceAvailable();

    static constexpr const char* kProductSchema = "org.oryn.Secret";

    /// The product store, shared by every component that keeps secrets.
    static LibsecretStore& shared();

private:
    void setLastFailure(Failure failure);

    QString m_schemaName;
    int m_timeoutMs;
};

} // namespace oryn
