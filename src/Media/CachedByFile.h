#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace oryn {

/// Which file each key of a cache was read from, and the keys read from each file:
/// caches that read a file once for every asset of it find a file's value through
/// any key of it, without a look at every other key (an import of a thousand files
/// asks once for each).
class CachedByFile {
public:
    void insert(const QString& key, const QUrl& url)
    {
        remove(key);
        m_fileOf.insert(key, url);
        m_keysOf[url].append(key);
    }

    void remove(const QString& key)
    {
        const auto found = m_fileOf.constFind(key);
        if (found == m_fileOf.cend())
            return;
        const auto keys = m_keysOf.find(found.value());
        if (keys != m_keysOf.end()) {
            keys->removeOne(key);
            if (keys->isEmpty())
                m_keysOf.erase(keys);
        }
        m_fileOf.erase(found);
    }

    /// The cached value of any key read from `url`, or null.
    template <typename Value>
    const Value* find(const QHash<QString, Value>& cache, const QUrl& url) const
    {
        const auto keys = m_keysOf.constFind(url);
        if (keys == m_keysOf.cend())
            return nullptr;
        for (const QString& key : *keys)
            if (const auto found = cache.constFind(key); found != cache.cend())
                return &*found;
        return nullptr;
    }

private:
    QHash<QString, QUrl> m_fileOf;
    QHash<QUrl, QStringList> m_keysOf;
};

} // namespace oryn
