#pragma once

#include "Platform/Security/SecretStore.h"

#include <QSemaphore>
#include <QThread>

#include <atomic>

namespace oryn::test {

/// A secret store in front of another whose reads wait until the test lets them
/// go: `entered` is released when a read has started (on whatever thread), and
/// the read goes on to the store behind once `release` is released.
class HeldSecretStore : public SecretStore {
public:
    explicit HeldSecretStore(SecretStore& behind)
        : m_behind(behind)
    {
    }

    bool save(const QString& key, const QByteArray& data) override { return m_behind.save(key, data); }
    std::optional<QByteArray> load(const QString& key) override
    {
        readThread.store(QThread::currentThread());
        entered.release();
        release.acquire();
        return m_behind.load(key);
    }
    bool remove(const QString& key) override { return m_behind.remove(key); }

    QSemaphore entered;
    QSemaphore release;
    std::atomic<QThread*> readThread{nullptr};

private:
    SecretStore& m_behind;
};

} // namespace oryn::test
