#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

namespace oryn::CachedByFile {

/// The cached value of any key read from `url`, or null: caches that read a file
/// once for every asset of it keep each key's file beside the values by key.
template <typename Value>
const Value* find(const QHash<QString, QUrl>& fileOf, const QHash<QString, Value>& cache, const QUrl& url)
{
    for (auto it = fileOf.cbegin(); it != fileOf.cend(); ++it) {
        if (it.value() != url)
            continue;
        if (const auto found = cache.constFind(it.key()); found != cache.cend())
            return &*found;
    }
    return nullptr;
}

} // namespace oryn::CachedByFile
