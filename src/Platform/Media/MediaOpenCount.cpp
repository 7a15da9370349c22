/*
 * Keeps one process-wide list of the live counters, each paired with its own table of counts, and
 * adds one to every table when an open is noted. Construction adds an entry and destruction
 * removes it, both under one mutex. `liveCount` mirrors the list's size, so note() can leave
 * without locking.
 */
#include "Platform/Media/MediaOpenCount.h"

#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <vector>

namespace oryn {
namespace {

struct Counters {
    QMutex mutex;
    std::vector<std::pair<const MediaOpenCount*, QHash<QString, int>>> live;
    std::atomic<int> liveCount{0};
};

Counters& counters()
{
    static Counters instance;
    return instance;
}

// Symbolic links are not resolved: a file opened through a link counts under the link's path.
QString absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

MediaOpenCount::MediaOpenCount()
{
    Counters& c = counters();
    QMutexLocker lock(&c.mutex);
    c.live.emplace_back(this, QHash<QString, int>{});
    c.liveCount.store(int(c.live.size()), std::memory_order_relaxed);
}

MediaOpenCount::~MediaOpenCount()
{
    Counters& c = counters();
    QMutexLocker lock(&c.mutex);
    std::erase_if(c.live, [this](const auto& entry) { return entry.first == this; });
    c.liveCount.store(int(c.live.size()), std::memory_order_relaxed);
}

int MediaOpenCount::of(const QString& path) const
{
    return all().value(absolute(path));
}

QHash<QString, int> MediaOpenCount::all() const
{
    Counters& c = counters();
    QMutexLocker lock(&c.mutex);
    for (const auto& [counter, seen] : c.live)
        if (counter == this)
            return seen;
    return {};
}

void MediaOpenCount::note(const QString& path)
{
    Counters& c = counters();
    if (c.liveCount.load(std::memory_order_relaxed) == 0)
        return;
    const QString key = absolute(path);
    QMutexLocker lock(&c.mutex);
    // Counters whose lifetimes overlap each get the note.
    for (auto& entry : c.live)
        ++entry.second[key];
}

} // namespace oryn
