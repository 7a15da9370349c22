#pragma once

#include "Platform/Security/SecretStore.h"

#include <QHash>
#include <QMutex>

#include <atomic>

namespace oryn {

/// A secret store held in memory for unit tests: nothing reaches the disk.
/// `setAvailable(false)` makes it refuse every call, like a missing Secret Service.
/// Thread-safe, as the product's store is: account work runs off the GUI thread.
class InMemorySecretStore final : public SecretStore {
public:
    bool save(const QString& key, const QByteArray& data) override;
    std::optional<QByteArray> load(const QString& key) override;
    bool remove(const QString& key) override;

    void setAvailable(bool available) { m_available = available; }
    qsizetype itemCount() const;

private:
    mutable QMutex m_lock;
    QHash<QString, QByteArray> m_items;
    std::atomic<bool> m_available{true};
};

} // namespace oryn
