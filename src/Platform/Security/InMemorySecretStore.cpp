/*
 * Keeps secrets in a mutex-guarded hash; an atomic flag, read before locking, makes save, load and
 * remove fail while the stored items stay in place.
 */
#include "Platform/Security/InMemorySecretStore.h"

namespace oryn {

bool InMemorySecretStore::save(const QString& key, const QByteArray& data)
{
    if (!m_available)
        return false;
    const QMutexLocker lock(&m_lock);
    m_items.insert(key, data);
    return true;
}

std::optional<QByteArray> InMemorySecretStore::load(const QString& key)
{
    if (!m_available)
        return std::nullopt;
    const QMutexLocker lock(&m_lock);
    const auto it = m_items.constFind(key);
    if (it == m_items.cend())
        return std::nullopt;
    // The copy is made under the lock; another thread's change could invalidate the iterator.
    return *it;
}

bool InMemorySecretStore::remove(const QString& key)
{
    if (!m_available)
        return false;
    const QMutexLocker lock(&m_lock);
    // Removing an absent key changes nothing and still succeeds.
    m_items.remove(key);
    return true;
}

qsizetype InMemorySecretStore::itemCount() const
{
    const QMutexLocker lock(&m_lock);
    return m_items.size();
}

} // namespace oryn
