#pragma once

#include "Platform/Security/SecretStore.h"

#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <atomic>

namespace oryn::test {

/// A secret store in front of another whose reads wait until the test lets them
/// go: `entered` is released when a read has started (on whatever thread), and
/// the read goes on to the store behind once `release` is released. With
/// `holdSaves` set, writes wait the same way on `saveEntered`/`saveRelease`, and
/// the data of every write is kept in `written`, in order.
class HeldSecretStore : public SecretStore {
public:
    explicit HeldSecretStore(SecretStore& behind)
        : m_behind(behind)
    {
    }

    bool save(const QString& key, const QByteArray& data) override
    {
        if (holdSaves) {
            saveThread.store(QThread::currentThread());
            saveEntered.release();
            saveRelease.acquire();
        }
        {
            const QMutexLocker lock(&m_writtenLock);
            m_written.append(data);
        }
        return m_behind.save(key, data);
    }
    QList<QByteArray> written() const
    {
        const QMutexLocker lock(&m_writtenLock);
        return m_written;
    }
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
    std::atomic<bool> holdSaves{false};
    QSemaphore saveEntered;
    QSemaphore saveRelease;
    std::atomic<QThread*> saveThread{nullptr};

private:
    SecretStore& m_behind;
    mutable QMutex m_writtenLock;
    QList<QByteArray> m_written;
};

} // namespace oryn::test
