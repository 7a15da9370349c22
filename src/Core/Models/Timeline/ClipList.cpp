#include "Core/Models/Timeline/ClipList.h"
#include "Core/Models/Timeline/ClipPrefetch.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/WorkPools.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace oryn {

namespace {

// Under AddressSanitizer or ThreadSanitizer each node comes from the heap and
// goes back to it (nodesFromHeap below): a node parked in a free list and handed
// out again would hide from them a clip read after its last holder let go of it,
// or read on one thread while another frees it.
#if defined(__SANITIZE_THREAD__)
constexpr bool kUnderThreadSanitizer = true;
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

} // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Defined by AddressSanitizer's run-time library, loaded into a program built
// without it (scripts/run-journal-asan.sh runs the journal's tests so): its nodes
// come from the heap too, where the library sees each one's lifetime.
extern "C" void __asan_init() __attribute__((weak));
#endif

namespace {

/// Whether nodes come from the heap: decided once, before the first node.
bool nodesFromHeap()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#else
    static const bool heap = &__asan_init != nullptr;
    return heap;
#endif
}

/// Clip nodes come from 2 MiB blocks, and go back to a free list.
///
/// An edit that shifts 50,000 clips allocates 50,000 new nodes of some 300
/// bytes; from the general heap that is some 4,000 fresh pages, each faulted in
/// on its own, and as many frees that the heap consolidates: longer than copying
/// the clips. A block is faulted in at once, and freed nodes are kept for the next
/// edit. The blocks stay for the program's life, as most heap memory does.
///
/// Each thread keeps a list of free nodes of its own, so that taking or giving
/// back a node costs no lock. The lists trade with the shared pool in whole
/// batches of kBatch nodes, each a chain handed over by its head: nodes freed on
/// one thread (the crash-safe journal dropping the state it wrote) and allocated
/// on another (the next edit) pass between them without anyone walking a chain
/// of cold nodes. A thread that ends gives back all it holds.
class NodePool {
public:
    static NodePool& shared()
    {
        // Never destroyed: nodes of static timelines are freed after main returns.
        static NodePool* pool = new NodePool;
        return *pool;
    }

    void* allocate(std::size_t size)
    {
        if (nodesFromHeap()) {
            void* node = ::operator new(size);
            m_heapNodes.fetch_add(1, std::memory_order_relaxed);
            return node;
        }
        if (size > kNodeSize)
            return ::operator new(size);
        Local* local = Local::mine();
        if (!local || (!local->head && !refill(*local))) {
            // A thread past its end (static clips freed at exit), or no block to
            // be had: one node from the shared list, a block or the heap.
            std::lock_guard lock(m_mutex);
            FreeNode* node = nullptr;
            std::size_t n = 0;
            if (takeLoose(1, node, n) || carve(1, node, n))
                return node;
            ++m_carved; // counted like a carved node: it comes back to the free lists
            return ::operator new(kNodeSize);
        }
        FreeNode* node = local->head;
        local->head = node->next;
        // The free list runs through the free nodes themselves, which a ripple
        // takes thousands of in a row: the next one is asked for now, so that
        // taking it does not wait for its memory, nor does writing the clip
        // into it: all of its lines, which a copy of a clip fills.
        if (local->head) {
            const auto* next = reinterpret_cast<const char*>(local->head);
            for (std::size_t offset = 0; offset < kNodeSize; offset += 64)
                __builtin_prefetch(next + offset, 1);
        }
        --local->headCount;
        local->count.store(local->count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        return node;
    }

    void release(void* node, std::size_t size) noexcept
    {
        if (nodesFromHeap()) {
            m_heapNodes.fetch_sub(1, std::memory_order_relaxed);
            ::operator delete(node); // clang declares the sized form only with -fsized-deallocation
            return;
        }
        if (size > kNodeSize) {
            ::operator delete(node);
            return;
        }
        auto* freed = static_cast<FreeNode*>(node);
        Local* local = Local::mine();
        if (!local) {
            std::lock_guard lock(m_mutex);
            freed->next = m_loose;
            m_loose = freed;
            ++m_looseCount;
            return;
        }
        freed->next = local->head;
        local->head = freed;
        local->count.store(local->count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        if (++local->headCount < kBatch)
            return;
        // A full batch: kept as the spare, and the spare before it to the shared pool.
        if (local->spare) {
            std::lock_guard lock(m_mutex);
            m_batches.push_back(local->spare);
            local->count.store(local->count.load(std::memory_order_relaxed) - kBatch, std::memory_order_relaxed);
        }
        local->spare = local->head;
        local->head = nullptr;
        local->headCount = 0;
    }

    /// Nodes handed out and not given back, by any thread.
    std::size_t liveBytes()
    {
        if (nodesFromHeap())
            return m_heapNodes.load(std::memory_order_relaxed) * kNodeSize;
        std::lock_guard lock(m_mutex);
        std::size_t idle = m_looseCount + m_batches.size() * kBatch;
        for (const Local* local : m_locals)
            idle += local->count.load(std::memory_order_relaxed);
        return (m_carved - idle) * kNodeSize;
    }

private:
    struct FreeNode {
        FreeNode* next;
    };
    static constexpr std::size_t kBlockSize = std::size_t(2) << 20;
    // A whole number of cache lines that holds a node (its count and its clip).
    static constexpr std::size_t kNodeSize = (sizeof(QSharedData) + sizeof(Clip) + 8 + 63) / 64 * 64;
    static constexpr std::size_t kBatch = 256;

    /// One thread's free nodes; only its thread changes them. The count (every
    /// idle node of the thread) is atomic so that liveBytes() may read it from
    /// another thread.
    struct Local {
        FreeNode* head = nullptr;
        std::size_t headCount = 0;
        /// A chain of exactly kBatch nodes, or none.
        FreeNode* spare = nullptr;
        std::atomic<std::size_t> count{0};

        /// The calling thread's list; null once the thread is ending and its
        /// list was given back.
        static Local* mine()
        {
            struct Holder {
                Local local;
                Holder() { NodePool::shared().enlist(&local); }
                ~Holder()
                {
                    gone = true;
                    NodePool::shared().retire(&local);
                }
            };
            if (gone)
                return nullptr;
            thread_local Holder holder;
            return &holder.local;
        }
        // Plain data, so it stays readable after the holder is destroyed.
        static thread_local bool gone;
    };

    void enlist(Local* local)
    {
        std::lock_guard lock(m_mutex);
        m_locals.push_back(local);
    }

    void retire(Local* local)
    {
        std::lock_guard lock(m_mutex);
        if (local->spare)
            m_batches.push_back(std::exchange(local->spare, nullptr));
        while (local->head) {
            FreeNode* node = local->head;
            local->head = node->next;
            node->next = m_loose;
            m_loose = node;
            ++m_looseCount;
        }
        local->headCount = 0;
        local->count.store(0, std::memory_order_relaxed);
        m_locals.erase(std::find(m_locals.begin(), m_locals.end(), local));
    }

    /// Fills the thread's empty list: its spare batch, a shared batch, loose
    /// nodes or a block; false when no block could be had.
    bool refill(Local& local)
    {
        FreeNode* head = nullptr;
        std::size_t n = 0;
        if (local.spare) {
            head = std::exchange(local.spare, nullptr);
            n = kBatch;
            local.count.store(local.count.load(std::memory_order_relaxed) - n, std::memory_order_relaxed);
        } else {
            std::lock_guard lock(m_mutex);
            if (!m_batches.empty()) {
                head = m_batches.back();
                m_batches.pop_back();
                n = kBatch;
            } else if (!takeLoose(kBatch, head, n) && !carve(kBatch, head, n)) {
                return false;
            }
        }
        local.head = head;
        local.headCount = n;
        local.count.store(local.count.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
        return true;
    }

    // Under the mutex: up to `wanted` nodes of the loose list, as a chain.
    bool takeLoose(std::size_t wanted, FreeNode*& head, std::size_t& n)
    {
        if (!m_loose)
            return false;
        head = m_loose;
        FreeNode* last = head;
        n = 1;
        while (n < wanted && last->next) {
            last = last->next;
            ++n;
        }
        m_loose = last->next;
        last->next = nullptr;
        m_looseCount -= n;
        return true;
    }

    // Under the mutex: up to `wanted` new nodes cut from the current block (a
    // new block when it is used up), as a chain.
    bool carve(std::size_t wanted, FreeNode*& head, std::size_t& n)
    {
        if (m_left < kNodeSize) {
            std::byte* block = std::exchange(m_ready, nullptr);
            if (!block)
                block = newBlock();
            if (!block)
                return false;
            m_cursor = block;
            m_left = kBlockSize;
            prepareNextBlock();
        }
        head = nullptr;
        n = 0;
        while (n < wanted && m_left >= kNodeSize) {
            auto* node = reinterpret_cast<FreeNode*>(m_cursor);
            node->next = head;
            head = node;
            m_cursor += kNodeSize;
            m_left -= kNodeSize;
            ++n;
        }
        m_carved += n;
        return true;
    }

    // Under the mutex: has the block after the current one faulted in on a pool
    // thread, so that the edit that uses this block up does not wait for the
    // kernel to fault in the next (a ripple over a long storyline takes a block
    // every edit or two, and faulting one in costs a good share of the edit).
    void prepareNextBlock()
    {
        if (m_ready || m_preparing)
            return;
        m_preparing = true;
        DirectWork::startCompute([this] {
            std::byte* block = newBlock();
            std::lock_guard lock(m_mutex);
            m_preparing = false;
            if (m_ready && block)
                munmap(block, kBlockSize);
            else if (!m_ready)
                m_ready = block;
        });
    }

    static std::byte* newBlock()
    {
        // Faulted in by one call instead of page by page. Not huge pages: asking
        // for them makes the kernel compact memory on the spot when it has none
        // at hand, which on a busy machine took longer than the edit itself.
        void* mapped =
            mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        return mapped == MAP_FAILED ? nullptr : static_cast<std::byte*>(mapped);
    }

    std::mutex m_mutex;
    /// Full batches given back by threads, each a chain of kBatch nodes.
    std::vector<FreeNode*> m_batches;
    /// Single nodes from threads past their end and the rest of retired lists.
    FreeNode* m_loose = nullptr;
    std::size_t m_looseCount = 0;
    std::byte* m_cursor = nullptr;
    std::size_t m_left = 0;
    /// The next block, faulted in ahead of need; null while none is.
    std::byte* m_ready = nullptr;
    bool m_preparing = false;
    std::size_t m_carved = 0; ///< nodes ever cut from blocks or taken from the heap
    std::vector<Local*> m_locals;
    std::atomic<std::size_t> m_heapNodes{0}; ///< nodes taken from the heap (sanitizer builds)
};

thread_local bool NodePool::Local::gone = false;

} // namespace

void* ClipList::Node::operator new(std::size_t size)
{
    return NodePool::shared().allocate(size);
}

void ClipList::Node::operator delete(void* node, std::size_t size) noexcept
{
    NodePool::shared().release(node, size);
}

std::size_t ClipList::liveNodeBytes()
{
    return NodePool::shared().liveBytes();
}

ClipList::ClipList(std::initializer_list<Clip> clips)
{
    m_nodes.reserve(static_cast<qsizetype>(clips.size()));
    for (const Clip& clip : clips)
        append(clip);
}

ClipList::ClipList(const QList<Clip>& clips)
{
    m_nodes.reserve(clips.size());
    for (const Clip& clip : clips)
        append(clip);
}

QList<Clip> ClipList::toList() const
{
    QList<Clip> clips;
    clips.reserve(size());
    for (const Clip& clip : *this)
        clips.append(clip);
    return clips;
}

void ClipList::resize(qsizetype size)
{
    if (size < m_nodes.size()) {
        m_nodes.resize(size);
        return;
    }
    m_nodes.reserve(size);
    while (m_nodes.size() < size)
        append(Clip());
}

qsizetype ClipList::indexOf(const Clip& clip, qsizetype from) const
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < size(); ++i)
        if (at(i) == clip)
            return i;
    return -1;
}

qsizetype ClipList::lastIndexOf(const Clip& clip, qsizetype from) const
{
    if (from < 0 || from >= size())
        from = size() - 1;
    for (qsizetype i = from; i >= 0; --i)
        if (at(i) == clip)
            return i;
    return -1;
}

void ClipList::releaseAll(QList<ClipList>& lists)
{
    // The walk below writes into arrays it finds no other holder of, told by a
    // plain read of their counts; ThreadSanitizer cannot see the fence that
    // orders that read after another thread's last reads of the array, and
    // would take the two for a race. There the lists go as by clear().
    if (kUnderThreadSanitizer || !lists.isDetached()) {
        lists.clear();
        return;
    }
    // The nodes this walk frees, in list order; a list shared with another
    // holder keeps its nodes and is left to clear().
    qsizetype total = 0;
    for (const ClipList& list : std::as_const(lists))
        if (list.m_nodes.isDetached())
            total += list.size();
    if (total == 0) {
        lists.clear();
        return;
    }
    // A holder on another thread that let go of one of these arrays (the journal's
    // thread dropping a state it wrote, say) read it before its count went down:
    // those reads come before the writes of this walk.
    std::atomic_thread_fence(std::memory_order_acquire);
    std::vector<Ptr*> nodes;
    nodes.reserve(std::size_t(total));
    for (ClipList& list : lists)
        if (list.m_nodes.isDetached())
            for (Ptr& node : list.m_nodes)
                nodes.push_back(&node);
    // Three steps ahead of the one freed: a node's count (first line), then, if
    // this walk holds its last share, the rest of it, then the counts of what
    // the clip shares (its strings and details), which sit in those lines. A
    // count read ahead is only a guess (another thread may take or give back a
    // share meanwhile); it decides what is asked for, never what is freed.
    constexpr std::size_t kCountAhead = 16;
    constexpr std::size_t kNodeAhead = 8;
    constexpr std::size_t kSharesAhead = 4;
    const std::size_t n = nodes.size();
    const auto lastShare = [](const Ptr& node) {
        const Node* held = node.constData();
        return held && held->ref.loadRelaxed() == 1;
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kCountAhead < n)
            if (const Node* node = nodes[i + kCountAhead]->constData())
                __builtin_prefetch(node, 1);
        if (i + kNodeAhead < n && lastShare(*nodes[i + kNodeAhead])) {
            const char* first = reinterpret_cast<const char*>(nodes[i + kNodeAhead]->constData());
            for (std::size_t offset = 64; offset < sizeof(Node); offset += 64)
                __builtin_prefetch(first + offset);
            __builtin_prefetch(first + sizeof(Node) - 1);
        }
        if (i + kSharesAhead < n && lastShare(*nodes[i + kSharesAhead])) {
            // The counts its strings give back are those a copy would take.
            const Clip& clip = nodes[i + kSharesAhead]->constData()->clip;
            ClipPrefetch::copy(clip);
            // The details' count shares its line with the start of their fields.
            if (clip.holdsDetails())
                __builtin_prefetch(&clip.details(), 1);
        }
        nodes[i]->reset();
    }
    lists.clear();
}

ClipList ClipList::mid(qsizetype pos, qsizetype length) const
{
    // A short run (the undo history cuts lists into runs of a few clips) takes
    // a share of each of its nodes, an atomic count change that waits for the
    // node's cache line: the lines are asked for together first, so the waits
    // overlap.
    constexpr qsizetype kShortRun = 64;
    const qsizetype first = std::clamp<qsizetype>(pos, 0, size());
    const qsizetype last = length < 0 || length > size() - first ? size() : first + length;
    if (last - first <= kShortRun)
        for (qsizetype i = first; i < last; ++i)
            __builtin_prefetch(m_nodes.at(i).constData(), 1);
    ClipList result;
    result.m_nodes = m_nodes.mid(pos, length);
    return result;
}

bool ClipList::runEquals(qsizetype from, const ClipList& run) const
{
    if (from < 0 || from + run.size() > size())
        return false;
    for (qsizetype k = 0; k < run.size(); ++k) {
        const Node* mine = m_nodes.at(from + k).constData();
        const Node* theirs = run.m_nodes.at(k).constData();
        if (mine != theirs && mine->clip != theirs->clip)
            return false;
    }
    return true;
}

ClipList::SharedEnds ClipList::sharedEnds(const ClipList& other) const
{
    const qsizetype common = std::min(size(), other.size());
    SharedEnds ends;
    while (ends.head < common && sharesClip(ends.head, other, ends.head))
        ++ends.head;
    while (ends.tail < common - ends.head && sharesClip(size() - 1 - ends.tail, other, other.size() - 1 - ends.tail))
        ++ends.tail;
    return ends;
}

void ClipList::reorder(const std::vector<qsizetype>& order)
{
    QList<Ptr> reordered;
    reordered.reserve(static_cast<qsizetype>(order.size()));
    if (m_nodes.isDetached()) {
        // The array is this list's own: the pointers move, no clip's count is touched.
        Ptr* nodes = m_nodes.data();
        for (const qsizetype i : order)
            reordered.append(std::move(nodes[i]));
    } else {
        for (const qsizetype i : order)
            reordered.append(m_nodes.at(i));
    }
    m_nodes.swap(reordered);
}

ClipList::iterator ClipList::insert(const_iterator before, const Clip& clip)
{
    const qsizetype i = before.m_p - m_nodes.constData();
    insert(i, clip);
    return begin() + i;
}

Clip ClipList::takeAt(qsizetype i)
{
    Ptr node = m_nodes.takeAt(i);
    // The last owner may hand its clip over; a shared one is copied.
    if (node->ref.loadRelaxed() == 1)
        return std::move(node->clip);
    return node.constData()->clip;
}

qsizetype ClipList::removeAll(const Clip& clip)
{
    return removeIf([&](const Clip& c) { return c == clip; });
}

bool ClipList::removeOne(const Clip& clip)
{
    const qsizetype i = indexOf(clip);
    if (i < 0)
        return false;
    removeAt(i);
    return true;
}

ClipList::iterator ClipList::erase(const_iterator first, const_iterator last)
{
    const qsizetype i = first.m_p - m_nodes.constData();
    const qsizetype n = last.m_p - first.m_p;
    if (n > 0)
        m_nodes.remove(i, n);
    return begin() + i;
}

bool ClipList::operator==(const ClipList& other) const
{
    if (size() != other.size())
        return false;
    if (m_nodes.constData() == other.m_nodes.constData())
        return true;
    for (qsizetype i = 0; i < size(); ++i) {
        const Node* a = m_nodes.at(i).constData();
        const Node* b = other.m_nodes.at(i).constData();
        if (a != b && a->clip != b->clip)
            return false;
    }
    return true;
}

bool operator==(const ClipList& a, const QList<Clip>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!(a.at(i) == b.at(i)))
            return false;
    return true;
}

size_t qHash(const ClipList& clips, size_t seed)
{
    seed = hashFields(seed, static_cast<qint64>(clips.size()));
    for (const Clip& clip : clips)
        seed = hashFields(seed, clip);
    return seed;
}

namespace {

// Below this many clips one thread converts them sooner than several can start.
constexpr qsizetype kParallelClips = 2048;

/// How many runs a long list is cut into for the compute pool (1: no pool). Two
/// at most: on a busy machine each further thread costs more processor time
/// (caches and cores shared with other programs) than it saves in waiting.
int runsFor(qsizetype count)
{
    if (count < kParallelClips)
        return 1;
    return std::min(2, std::max(1, WorkPools::computeThreads()));
}

qsizetype runStart(qsizetype count, int runs, int run)
{
    return count * run / runs;
}

} // namespace

Json toJson(const ClipList& clips)
{
    // One thread: the text is written as the tree is made, and a file that goes
    // to disk in pieces waits for no second thread (which would cost processor
    // time on a busy machine without making the save shorter).
    Json array = Json::array();
    auto& elements = array.get_ref<Json::array_t&>();
    elements.reserve(static_cast<std::size_t>(clips.size()));
    for (const Clip& clip : clips)
        elements.push_back(toJson(clip));
    return array;
}

JsonStatus fromJson(const Json& j, ClipList& out)
{
    if (!j.is_array())
        return std::unexpected(jsonTypeMismatch("array", j));
    const qsizetype count = static_cast<qsizetype>(j.size());
    // A long list is read on the compute pool in runs; the result, and the
    // failure reported, are those of reading it in order.
    const int runs = runsFor(count);
    std::vector<ClipList> read(static_cast<std::size_t>(runs)); // one per run
    std::vector<std::optional<JsonError>> failures(static_cast<std::size_t>(runs)); // one per run: its first failure
    WorkPools::shareRuns(runs, [&](int run) {
        ClipList& clips = read[std::size_t(run)];
        const qsizetype begin = runStart(count, runs, run);
        const qsizetype end = runStart(count, runs, run + 1);
        clips.reserve(end - begin);
        for (qsizetype i = begin; i < end; ++i) {
            Clip clip;
            if (auto status = fromJson(j[std::size_t(i)], clip); !status) {
                failures[std::size_t(run)] = status.error().within(i);
                return;
            }
            clips.append(std::move(clip));
        }
    });
    ClipList result;
    result.reserve(count);
    for (int run = 0; run < runs; ++run) {
        if (failures[std::size_t(run)])
            return std::unexpected(*failures[std::size_t(run)]);
        result.append(read[std::size_t(run)]);
    }
    out = std::move(result);
    return {};
}

} // namespace oryn
