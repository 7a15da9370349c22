#include "Platform/Media/DecodedCodeValues.h"

#include "Platform/Media/detail/FfmpegInput.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <algorithm>
#include <cstring>
#include <iterator>
#include <list>
#include <mutex>
#include <utility>

namespace oryn::DecodedCodeValues {

namespace {

qint64 bytesOf(const PackedPlanes& f)
{
    return f.byteCount();
}

// A plane's rows packed into `to`.
void packPlane(const uint8_t* from, int stride, int width, int height, quint8* to)
{
    for (int y = 0; y < height; ++y)
        std::memcpy(to + std::size_t(y) * std::size_t(width), from + qsizetype(y) * stride, std::size_t(width));
}

struct Entry {
    const void* owner = nullptr;
    qint64 key = 0;
    std::shared_ptr<const PackedPlanes> values;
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

// The memory of planes let go, kept for the next frames': every frame of a clip
// needs the same few sizes, and fresh memory from the system costs as much again in
// page faults as the copy made into it. Bounded by bytes; safe from several threads.
class IdleBytes {
public:
    std::unique_ptr<quint8[]> take(qint64 size)
    {
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_idle.begin(); it != m_idle.end(); ++it)
                if (it->first == size) {
                    std::unique_ptr<quint8[]> bytes = std::move(it->second);
                    m_idle.erase(it);
                    m_bytes -= size;
                    return bytes;
                }
        }
        // Left uninitialised: whoever takes it writes every byte.
        return std::unique_ptr<quint8[]>(new quint8[std::size_t(size)]);
    }

    void giveBack(qint64 size, std::unique_ptr<quint8[]> bytes)
    {
        if (!bytes)
            return;
        std::lock_guard lock(m_mutex);
        if (m_bytes + size > kMostIdle)
            return; // freed as the lock is let go
        m_idle.emplace_back(size, std::move(bytes));
        m_bytes += size;
    }

private:
    static constexpr qint64 kMostIdle = qint64(64) << 20;
    std::mutex m_mutex;
    std::list<std::pair<qint64, std::unique_ptr<quint8[]>>> m_idle;
    qint64 m_bytes = 0;
};

IdleBytes& idleBytes()
{
    static IdleBytes instance;
    return instance;
}

} // namespace

std::shared_ptr<const PackedPlanes> PackedPlanes::of(const AVFrame* frame)
{
    if (!frame || frame->width <= 0 || frame->height <= 0 || frame->width > media_detail::kMaxDecodeDimension
        || frame->height > media_detail::kMaxDecodeDimension
        || qint64(frame->width) * frame->height > media_detail::kMaxDecodePixels)
        return nullptr;
    const auto format = static_cast<AVPixelFormat>(frame->format);
    if (format != AV_PIX_FMT_YUV420P && format != AV_PIX_FMT_YUVJ420P)
        return nullptr;
    if (!frame->data[0] || !frame->data[1] || !frame->data[2] || frame->linesize[0] < frame->width
        || frame->linesize[1] < (frame->width + 1) / 2 || frame->linesize[2] < (frame->width + 1) / 2)
        return nullptr;
    const YCbCrFrame tags = YCbCrFrame::tagsOf(frame);
    if (tags.transfer != YCbCrFrame::Transfer::standard)
        return nullptr;
    std::shared_ptr<PackedPlanes> p(new PackedPlanes, [](PackedPlanes* gone) {
        idleBytes().giveBack(gone->byteCount(), std::move(gone->bytes));
        delete gone;
    });
    p->width = frame->width;
    p->height = frame->height;
    p->fullRange = tags.fullRange;
    p->matrix = tags.matrix;
    p->bytes = idleBytes().take(p->byteCount());
    quint8* luma = p->bytes.get();
    quint8* cb = luma + std::size_t(p->width) * std::size_t(p->height);
    quint8* cr = cb + std::size_t(p->chromaWidth()) * std::size_t(p->chromaHeight());
    packPlane(frame->data[0], frame->linesize[0], p->width, p->height, luma);
    packPlane(frame->data[1], frame->linesize[1], p->chromaWidth(), p->chromaHeight(), cb);
    packPlane(frame->data[2], frame->linesize[2], p->chromaWidth(), p->chromaHeight(), cr);
    p->luma = luma;
    p->cb = cb;
    p->cr = cr;
    return p;
}

void keep(const void* owner, qint64 imageKey, std::shared_ptr<const PackedPlanes> values)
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

std::shared_ptr<const PackedPlanes> find(qint64 imageKey)
{
    Shelf& s = shelf();
    std::lock_guard lock(s.mutex);
    const auto it = std::find_if(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.key == imageKey; });
    return it == s.entries.end() ? nullptr : it->values;
}

} // namespace oryn::DecodedCodeValues
