/*
 * Turns a LUT reference into a file by trying the built-in looks, then each registered lookup,
 * then the stored path if it resolves inside the library folder. Registration and searching share
 * one list behind a mutex. A lookup added while a search is running counts from the next search
 * on.
 */
#include "Core/Engine/Picture/LutLocator.h"

#include "Core/Engine/Picture/BuiltInLooks.h"

#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QMutex>

#include <vector>

namespace oryn::LutLocator {
namespace {

struct Lookups {
    QMutex mutex;
    std::vector<Lookup> list;
};

Lookups& lookups()
{
    static Lookups l;
    return l;
}

} // namespace

void addLookup(Lookup lookup)
{
    Lookups& l = lookups();
    QMutexLocker lock(&l.mutex);
    l.list.push_back(std::move(lookup));
}

std::optional<QString> fileFor(const QString& id, const std::optional<QString>& filePath)
{
    if (id == u"lut_none" || (id.isEmpty() && !filePath))
        return std::nullopt;
    // Copied under the lock and called after its release, so a lookup may itself call `addLookup`
    // or `fileFor` without a deadlock.
    std::vector<Lookup> list;
    {
        Lookups& l = lookups();
        QMutexLocker lock(&l.mutex);
        list = l.list;
    }
    if (!id.isEmpty()) {
        if (auto builtIn = BuiltInLooks::fileFor(id))
            return builtIn;
        for (const Lookup& lookup : list)
            if (auto found = lookup(id))
                return found;
    }
    if (filePath && !filePath->isEmpty()) {
        const QString folder = libraryFolder();
        if (!folder.isEmpty() && RegularFile::resolvesInside(*filePath, folder))
            return *filePath;
    }
    return std::nullopt;
}

QString libraryFolder()
{
    return StandardLocations::applicationSupport(u"Luts").value_or(QString());
}

} // namespace oryn::LutLocator
