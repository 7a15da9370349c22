#include "Platform/Media/DecodedCodeValues.h"

#include "Platform/Media/detail/FfmpegInput.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <QImage>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <list>
#include <mutex>
#include <utility>

namespace oryn::DecodedCodeValues {

class Attachment {
public:
    Attachment(std::shared_ptr<const PackedPlanes> values, std::function<void()> conversion)
        : m_values(std::move(values))
        , m_conversion(std::move(conversion))
    {
    }

    ~Attachment();

    const std::shared_ptr<const PackedPlanes>& values() const { return m_values; }

    bool awaits()
    {
        std::lock_guard lock(m_mutex);
        return bool(m_conversion);
    }

    void convert()
    {
        std::lock_guard lock(m_mutex);
        if (!m_conversion)
            return;
        std::function<void()> conversion = std::move(m_conversion);
        m_conversion = nullptr;
        conversion();
        finished();
    }

private:
    void finished();

    std::shared_ptr<const PackedPlanes> m_values;
    std::mutex m_mutex;
    std::function<void()> m_conversion; ///< until it has run
};

namespace {

// A plane's rows packed into `to`.
void packPlane(const uint8_t* from, int stride, int width, int height, quint8* to)
{
    for (int y = 0; y < height; ++y)
        std::memcpy(to + std::size_t(y) * std::size_t(width), from + qsizetype(y) * stride, std::size_t(width));
}

struct Entry {
    const void* owner = nullptr;
    qint64 key = 0;
    std::weak_ptr<Attachment> attachment;
    bool forgotten = false; ///< its decoder closed: found only for its conversion
};

struct Shelf {
    std::mutex mutex;
    /// Filed last first; an entry whose picture has gone is passed over and let go
    /// of when the next is filed.
    std::list<Entry> entries;

    std::shared_ptr<Attachment> find(qint64 key)
    {
        for (const Entry& e : entries)
            if (e.key == key)
                return e.attachment.lock();
        return nullptr;
    }
};

Shelf& shelf()
{
    static Shelf instance;
    return instance;
}

/// Pictures handed out unconverted and not converted yet, in this process: while
/// none waits, readers that make sure of a picture's pixels look nothing up.
std::atomic<qint64> waiting{0};
std::atomic<qint64> made{0};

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

Attachment::~Attachment()
{
    if (m_conversion)
        waiting.fetch_sub(1, std::memory_order_relaxed);
}

void Attachment::finished()
{
    waiting.fetch_sub(1, std::memory_order_relaxed);
    made.fetch_add(1, std::memory_order_relaxed);
}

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

std::shared_ptr<Attachment> attach(std::shared_ptr<const PackedPlanes> values, std::function<void()> conversion)
{
    if (values && values->isNull())
        values.reset();
    if (conversion)
        waiting.fetch_add(1, std::memory_order_relaxed);
    return std::make_shared<Attachment>(std::move(values), std::move(conversion));
}

void keep(const void* owner, qint64 imageKey, const std::shared_ptr<Attachment>& attachment)
{
    if (!attachment)
        return;
    std::list<Entry> dropped; // let go of once the lock is given back
    Shelf& s = shelf();
    std::lock_guard lock(s.mutex);
    for (auto it = s.entries.begin(); it != s.entries.end();) {
        const auto next = std::next(it);
        if (it->key == imageKey || it->attachment.expired())
            dropped.splice(dropped.end(), s.entries, it);
        it = next;
    }
    s.entries.push_front({owner, imageKey, attachment});
}

void forget(const void* owner)
{
    std::list<Entry> dropped;
    Shelf& s = shelf();
    std::lock_guard lock(s.mutex);
    for (auto it = s.entries.begin(); it != s.entries.end();) {
        const auto next = std::next(it);
        if (it->owner == owner) {
            // A picture that still waits stays findable for its conversion, with
            // no code values for anyone else.
            if (std::shared_ptr<Attachment> a = it->attachment.lock(); a && a->awaits()) {
                it->owner = nullptr;
                it->forgotten = true;
            } else {
                dropped.splice(dropped.end(), s.entries, it);
            }
        }
        it = next;
    }
}

std::shared_ptr<const PackedPlanes> find(qint64 imageKey)
{
    std::shared_ptr<Attachment> a;
    {
        Shelf& s = shelf();
        std::lock_guard lock(s.mutex);
        const auto it =
            std::find_if(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.key == imageKey; });
        if (it == s.entries.end() || it->forgotten)
            return nullptr;
        a = it->attachment.lock();
    }
    return a ? a->values() : nullptr;
}

namespace {

std::shared_ptr<Attachment> waitingFor(const QImage& picture)
{
    if (waiting.load(std::memory_order_relaxed) == 0 || picture.isNull())
        return nullptr;
    Shelf& s = shelf();
    std::lock_guard lock(s.mutex);
    return s.find(picture.cacheKey());
}

} // namespace

void convert(const QImage& picture)
{
    if (std::shared_ptr<Attachment> a = waitingFor(picture))
        a->convert(); // outside the shelf's lock: other pictures are filed meanwhile
}

bool awaitsConversion(const QImage& picture)
{
    const std::shared_ptr<Attachment> a = waitingFor(picture);
    return a && a->awaits();
}

qint64 conversionsMade()
{
    return made.load(std::memory_order_relaxed);
}

} // namespace oryn::DecodedCodeValues
