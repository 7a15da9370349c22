#pragma once

#include "Platform/Security/SecretStore.h"

namespace oryn {

/// The product's secret store: items of the freedesktop Secret Service (GNOME
/// Keyring, KWallet) in the default collection, found by the attribute
/// "account" = key under the schema `schemaName`. Calls block briefly on D-Bus.
/// Without a reachable Secret Service every call fails and the failure is logged;
/// nothing ever falls back to a file.
class LibsecretStore final : public SecretStore {
public:
    /// `schemaName` separates item sets; tests pass their own so they never touch
    /// the product's items.
    explicit LibsecretStore(QString schemaName = QString::fromLatin1(kProductSchema));

    bool save(const QString& key, const QByteArray& data) override;
    std::optional<QByteArray> load(const QString& key) override;
    bool remove(const QString& key) override;

    /// True when a Secret Service answers on the session bus.
    static bool serviceAvailable();

    static constexpr const char* kProductSchema = "org.oryn.Secret";

    /// The product store, shared by every component that keeps secrets.
    static LibsecretStore& shared();

private:
    QString m_schemaName;
};

} // namespace oryn
