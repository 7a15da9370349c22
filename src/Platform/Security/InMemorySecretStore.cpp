#include "Platform/Security/InMemorySecretStore.h"

namespace oryn {

bool InMemorySecretStore::save(const QString& key, const QByteArray& data)
{
    if (!m_available)
        return false;
    m_items.insert(key, data);
    return true;
}

std::optional<QByteArray> InMemorySecretStore::load(const QString& key)
{
    if (!m_available)
        return std::nullopt;
    const auto it = m_items.constFind(key);
    if (it == m_items.cend())
        return std::nullopt;
    return *it;
}

bool InMemorySecretStore::remove(const QString& key)
{
    if (!m_available)
        return false;
    m_items.remove(key);
    return true;
}

} // namespace oryn
