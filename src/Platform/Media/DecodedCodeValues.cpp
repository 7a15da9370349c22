#include "Platform/Media/DecodedCodeValues.h"

#include "Platform/Media/YCbCrFrame.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <utility>

namespace oryn::DecodedCodeValues {

namespace {

qint64 bytesOf(const YCbCrFrame& f)
{
    return qint64(f.luma.size() + f.cb.size() + f.cr.size()) * qint64(sizeof(quint16));
}

struct Shelf {
    std::mutex mutex;
    /// Filed last first.
    std::list<std::pair<qint64, std::shared_ptr<const YCbCrFrame>>> entries;
    qint64 bytes = 0;
};

Shelf& shelf()
{
    static Shelf instance;
    return instance;
}

} // namespace

void keep(qint64 imageKey, std::shared_ptr<const YCbCrFrame> values)
{
    if (!values || values->isNull())
        return;
    const qint64 size = bytesOf(*values);
    if (size > kMostBytes)
        return;
    // What is pushed out is freed after the lock is given back.
    std::list<std::pair<qint64, std::shared_ptr<const YCbCrFrame>>> dropped;
    Shelf& s = shelf();
    std::lock_guard lock(s.mutex);
    const auto same =
        std::find_if(s.entries.begin(), s.entries.end(), [&](const auto& e) { return e.first == imageKey; });
    if (same != s.entries.end()) {
        s.bytes -= bytesOf(*same->second);
        dropped.splice(dropped.end(), s.entries, same);
    }
    s.entries.emplace_front(imageKey, std::move(values));
    s.bytes += size;
    while (s.bytes > kMostBytes && s.entries.size() > 1) {
        s.bytes -= bytesOf(*s.entries.back().second);
        dropped.splice(dropped.end(), s.entries, std::prev(s.entries.end()));
    }
}

std::shared_ptr<const YCbCrFrame> find(qint64 imageKey)
{
    Shelf& s = shelf();
    std::lock_guard lock(s.mutex);
    const auto it =
        std::find_if(s.entries.begin(), s.entries.end(), [&](const auto& e) { return e.first == imageKey; });
    return it == s.entries.end() ? nullptr : it->second;
}

} // namespace oryn::DecodedCodeValues
