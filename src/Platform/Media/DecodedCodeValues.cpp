#include "Platform/Media/DecodedCodeValues.h"

#include "Platform/Media/YCbCrFrame.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <mutex>
#include <utility>

namespace oryn::DecodedCodeValues {

namespace {

qint64 bytesOf(const YCbCrFrame& f)
{
    return qint64(f.luma.size() + f.cb.size() + f.cr.size()) * qint64(sizeof(quint16));
}

struct Entry {
    const void* owner = nullptr;
    qint64 key = 0;
    std::shared_ptr<const YCbCrFrame> values;
};

struct Shelf {
    std::mutex mutex;
    /// Filed last first.
    std::list<Entry> entries;
    qint64 bytes = 0;

    // Moves `it` into `dropped` (freed by the caller once the lock is given back).
    void drop(std::list<Entry>::iterator it, std::list<Entry>& dropped)
    {
        bytes -= bytesOf(*it->values);
        dropped.splice(dropped.end(), entries, it);
    }
};

Shelf& shelf()
{
    static Shelf instance;
    return instance;
}

} // namespace

void keep(const void* owner, qint64 imageKey, std::shared_ptr<const YCbCrFrame> values)
{
    if (!values || values->isNull())
        return;
    const qint64 size = bytesOf(*values);
    if (size > kMostBytes)
        return;
    std::list<Entry> dropped;
    Shelf& s = shelf();
    std::lock_guard lock(s.mutex);
    const auto same =
        std::find_if(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.key == imageKey; });
    if (same != s.entries.end())
        s.drop(same, dropped);
    s.entries.push_front({owner, imageKey, std::move(values)});
    s.bytes += size;
    while (s.bytes > kMostBytes && s.entries.size() > 1)
        s.drop(std::prev(s.entries.end()), dropped);
}

void forget(const void* owner)
{
    std::list<Entry> dropped;
    Shelf& s = shelf();
    std::lock_guard lock(s.mutex);
    for (auto it = s.entries.begin(); it != s.entries.end();) {
        const auto next = std::next(it);
        if (it->owner == owner)
            s.drop(it, dropped);
        it = next;
    }
}

std::shared_ptr<const YCbCrFrame> find(qint64 imageKey)
{
    Shelf& s = shelf();
    std::lock_guard lock(s.mutex);
    const auto it = std::find_if(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.key == imageKey; });
    return it == s.entries.end() ? nullptr : it->values;
}

} // namespace oryn::DecodedCodeValues
