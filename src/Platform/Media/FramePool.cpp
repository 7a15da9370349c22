#include "Platform/Media/FramePool.h"

#include <QColorSpace>
#include <QMutex>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace oryn::FramePool {

namespace {

/// Pixels a cache line apart from the header that remembers their size.
constexpr std::size_t kAlign = 64;

struct PoolBlock {
    std::size_t bytes = 0;
    std::size_t mapped = 0; ///< the bytes mapped for it; 0 for a block from the heap
    /// Who wrote the pixels it holds (see `takeBlock`); 0 for a picture's maker.
    std::uint64_t writer = 0;
};

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kPage = 4096;

std::size_t roundUp(std::size_t value, std::size_t step)
{
    return (value + step - 1) / step * step;
}

// A block of a few huge pages or more is mapped on its own, starting at a huge
// page, so that where the system backs memory with huge pages as it is touched
// (transparent huge pages "always") a picture written from end to end faults in a
// few hundred times rather than once every 4 KB. The kernel is not asked for huge
// pages (no MADV_HUGEPAGE): with the usual "madvise" defrag setting, that advice
// makes every fault of the block wait while the kernel compacts memory to find a
// free huge page, and on a busy machine those stalls cost more kernel time than
// the small pages' faults they save (an export's blocks are taken once and kept by
// the pool, so their faults are paid once). Smaller blocks come from the heap.
PoolBlock* allocateBlock(std::size_t bytes)
{
    const std::size_t total = kAlign + roundUp(bytes, kAlign);
    if (total < kHugePage) {
        void* memory = std::aligned_alloc(kAlign, total);
        return memory ? new (memory) PoolBlock{bytes, 0, 0} : nullptr;
    }
    const std::size_t mapped = roundUp(total, kPage);
    void* area = mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    const auto areaStart = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t start = roundUp(areaStart, kHugePage);
    const std::uintptr_t areaEnd = areaStart + mapped + kHugePage;
    if (start > areaStart)
        munmap(area, start - areaStart);
    if (areaEnd > start + mapped)
        munmap(reinterpret_cast<void*>(start + mapped), areaEnd - (start + mapped));
    return new (reinterpret_cast<void*>(start)) PoolBlock{bytes, mapped, 0};
}

void freeBlock(PoolBlock* block)
{
    if (block->mapped)
        munmap(block, block->mapped);
    else
        std::free(block);
}

uchar* pixelsOf(PoolBlock* block)
{
    return reinterpret_cast<uchar*>(block) + kAlign;
}

/// Keeps blocks given back for the next picture of their size: at most
/// kMostKeptBytes, and so much that what the pool keeps and what is out together
/// never pass the most that was ever out at once by more than a quarter (or
/// kKeptBytes), so the process holds little more than it needed at its busiest.
/// The quarter lets pictures of several sizes at that busiest moment (decoded
/// pictures, working frames, finished output) find their own blocks, rather than
/// each size pushing another's out to be mapped, and faulted in, afresh. An export
/// with gigabytes out at once (frames drawn side by side, each of four 2160p
/// layers) still finds the pages the frames before touched: what it gives back
/// between one frame and the next is kept up to kMostKeptBytes, whatever it holds
/// besides.
class BlockPool {
public:
    /// A block of `bytes` for `writer` (0: anyone), one it wrote last if the pool
    /// keeps one, else the one given back last; `ownPixels` says which.
    PoolBlock* take(std::size_t bytes, std::uint64_t writer = 0, bool* ownPixels = nullptr)
    {
        std::vector<PoolBlock*> freed;
        {
            const QMutexLocker lock(&m_mutex);
            m_out += bytes;
            m_peakOut = std::max(m_peakOut, m_out);
            std::size_t found = m_free.size();
            for (std::size_t i = m_free.size(); i-- > 0;) {
                if (m_free[i]->bytes != bytes)
                    continue;
                if (found == m_free.size())
                    found = i;
                if (writer == 0 || m_free[i]->writer == writer) {
                    found = i;
                    break;
                }
            }
            if (found < m_free.size()) {
                PoolBlock* block = m_free[found];
                m_free.erase(m_free.begin() + std::ptrdiff_t(found));
                m_kept -= bytes;
                if (ownPixels)
                    *ownPixels = writer != 0 && block->writer == writer;
                block->writer = writer;
                return block;
            }
            // A new block: kept blocks of other sizes go first where the pool
            // and what is out would pass the peak.
            while (!m_free.empty() && m_kept + m_out > room()) {
                freed.push_back(m_free.front());
                m_kept -= m_free.front()->bytes;
                m_free.erase(m_free.begin());
            }
        }
        for (PoolBlock* old : freed)
            freeBlock(old);
        PoolBlock* block = allocateBlock(bytes);
        if (!block) {
            const QMutexLocker lock(&m_mutex);
            m_out -= bytes;
            return nullptr;
        }
        if (ownPixels)
            *ownPixels = false;
        block->writer = writer;
        return block;
    }

    void give(PoolBlock* block)
    {
        std::vector<PoolBlock*> freed;
        {
            const QMutexLocker lock(&m_mutex);
            m_out -= std::min(m_out, block->bytes);
            const auto fits = [&] {
                return m_kept + m_out + block->bytes <= room() && m_kept + block->bytes <= kMostKeptBytes;
            };
            if (block->bytes <= kMostKeptBytes) {
                // The oldest kept blocks make room for the size in use now (a
                // preview resized leaves the old size behind).
                while (!m_free.empty() && (!fits() || m_free.size() >= kKeptBlocks)) {
                    freed.push_back(m_free.front());
                    m_kept -= m_free.front()->bytes;
                    m_free.erase(m_free.begin());
                }
                if (fits()) {
                    m_free.push_back(block);
                    m_kept += block->bytes;
                    block = nullptr;
                }
            }
        }
        for (PoolBlock* old : freed)
            freeBlock(old);
        if (block)
            freeBlock(block);
    }

    std::size_t kept()
    {
        const QMutexLocker lock(&m_mutex);
        return m_kept;
    }

private:
    /// The most the pool and the pictures out may hold together.
    std::size_t room() const { return std::max(m_peakOut + m_peakOut / kRoomAbovePeak, kKeptBytes); }

    /// Some six 1080p working frames, one 4K one: kept whatever the peak.
    static constexpr std::size_t kKeptBytes = std::size_t(100) << 20;
    /// Some fifteen 2160p working frames of 16 bits a channel.
    static constexpr std::size_t kMostKeptBytes = std::size_t(1) << 30;
    static constexpr std::size_t kKeptBlocks = 128;
    /// Room above the peak: a quarter of it.
    static constexpr std::size_t kRoomAbovePeak = 4;
    QMutex m_mutex;
    std::vector<PoolBlock*> m_free;
    std::size_t m_kept = 0;
    std::size_t m_out = 0; ///< bytes of the blocks taken and not given back
    std::size_t m_peakOut = 0; ///< the most m_out has been
};

BlockPool& pool()
{
    // Never destroyed: pictures may outlive every static object.
    static BlockPool* const shared = new BlockPool;
    return *shared;
}

void giveBack(void* block)
{
    pool().give(static_cast<PoolBlock*>(block));
}

/// A block and what goes with its picture.
struct Accompanied {
    PoolBlock* block = nullptr;
    std::shared_ptr<const void> companion;
};

void giveBackAccompanied(void* info)
{
    auto* accompanied = static_cast<Accompanied*>(info);
    pool().give(accompanied->block);
    delete accompanied; // the companion after the pixels, which it may describe
}

int bytesPerPixel(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied: return 4;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied: return 8;
    default: return 0;
    }
}

} // namespace

QImage take(QSize size, QImage::Format format)
{
    const int depth = bytesPerPixel(format);
    if (size.isEmpty() || depth == 0)
        return QImage(size, format); // formats the pool does not keep
    // Rows of whole 32-bit words, as QImage lays them out.
    return takeWithStride(size, format, qsizetype(size.width()) * depth, 0);
}

QImage takeWithStride(QSize size, QImage::Format format, qsizetype stride, std::size_t slack)
{
    return takeWithStride(size, format, stride, slack, nullptr);
}

QImage takeWithStride(QSize size, QImage::Format format, qsizetype stride, std::size_t slack,
                      std::shared_ptr<const void> companion)
{
    const int depth = bytesPerPixel(format);
    if (size.isEmpty() || depth == 0)
        return {};
    // No picture larger than QImage itself would make.
    const qint64 line = qint64(size.width()) * depth;
    if (line > std::numeric_limits<int>::max() || stride < line || stride % 4 != 0
        || stride > std::numeric_limits<int>::max() || slack > (std::size_t(1) << 30))
        return {};
    const qint64 bytes = qint64(stride) * size.height() + qint64(slack);
    if (qint64(stride) * size.height() > (qint64(1) << 31))
        return {};
    PoolBlock* block = pool().take(std::size_t(bytes));
    if (!block)
        return {};
    if (!companion)
        return QImage(pixelsOf(block), size.width(), size.height(), stride, format, giveBack, block);
    auto* accompanied = new Accompanied{block, std::move(companion)};
    QImage picture(pixelsOf(block), size.width(), size.height(), stride, format, giveBackAccompanied, accompanied);
    if (picture.isNull())
        giveBackAccompanied(accompanied);
    return picture;
}

QImage takeLike(const QImage& picture)
{
    if (picture.isNull() || bytesPerPixel(picture.format()) == 0)
        return {};
    QImage own = take(picture.size(), picture.format());
    if (own.isNull())
        return own;
    own.setColorSpace(picture.colorSpace());
    own.setDotsPerMeterX(picture.dotsPerMeterX());
    own.setDotsPerMeterY(picture.dotsPerMeterY());
    own.setDevicePixelRatio(picture.devicePixelRatio());
    own.setOffset(picture.offset());
    for (const QString& key : picture.textKeys())
        own.setText(key, picture.text(key));
    return own;
}

void detach(QImage& picture)
{
    if (picture.isNull() || picture.isDetached())
        return;
    QImage own = takeLike(picture);
    if (own.isNull())
        return; // QImage copies it as ever
    const qsizetype line = std::min(own.bytesPerLine(), picture.bytesPerLine());
    uchar* const bits = own.bits();
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(bits + own.bytesPerLine() * y, picture.constScanLine(y), size_t(line));
    picture = std::move(own);
}

void* takeBlock(std::size_t bytes, std::uint64_t writer, bool& ownPixels)
{
    ownPixels = false;
    if (bytes == 0 || bytes > (std::size_t(1) << 31))
        return nullptr;
    PoolBlock* block = pool().take(bytes, writer, &ownPixels);
    return block ? pixelsOf(block) : nullptr;
}

void giveBlock(void* block)
{
    if (block)
        giveBack(static_cast<uchar*>(block) - kAlign);
}

std::size_t keptBytes()
{
    return pool().kept();
}

} // namespace oryn::FramePool
