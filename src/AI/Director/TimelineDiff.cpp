#include "AI/Director/TimelineDiff.h"

#include "AI/Director/DirectorShots.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/CountText.h"

#include <QRandomGenerator>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace oryn {

namespace {

/// Random (version 4) identifiers, their bits drawn from the process's seeded
/// generator a batch at a time: a diff of a long timeline makes tens of thousands.
class RandomIds {
public:
    QUuid next()
    {
        if (m_used + 4 > m_words.size()) {
            QRandomGenerator::global()->fillRange(m_words.data(), m_words.size());
            m_used = 0;
        }
        const quint32* w = m_words.data() + m_used;
        m_used += 4;
        QUuid uuid(w[0], quint16(w[1]), quint16(w[1] >> 16), uchar(w[2]), uchar(w[2] >> 8), uchar(w[2] >> 16),
                   uchar(w[2] >> 24), uchar(w[3]), uchar(w[3] >> 8), uchar(w[3] >> 16), uchar(w[3] >> 24));
        uuid.data3 = quint16((uuid.data3 & 0x0FFF) | 0x4000);
        uuid.data4[0] = uchar((uuid.data4[0] & 0x3F) | 0x80);
        return uuid;
    }
    QString nextText() { return next().toString(QUuid::WithoutBraces); }

private:
    std::array<quint32, 1024> m_words{};
    size_t m_used = m_words.size();
};

/// Arrays a diff fills, kept on this thread for the next diff. A diff of a long
/// timeline fills some megabytes of tables, and memory that fresh costs a page
/// fault and a page of zeros per 4 KiB: about a third of the whole diff of two
/// 50,000-clip snapshots. A few arrays of each kind are kept; the largest they
/// grew to is what a thread keeps.
template <class T>
class ReusedArray {
public:
    ReusedArray(size_t size, T fill)
    {
        std::vector<std::vector<T>>& spare = kept();
        if (!spare.empty()) {
            m_values = std::move(spare.back());
            spare.pop_back();
        }
        m_values.assign(size, fill);
    }
    /// `size` entries whose values are left as they come (a kept array's old ones,
    /// zeros past them), for an array the diff writes in full before reading it:
    /// filling it first would write megabytes twice.
    explicit ReusedArray(size_t size)
    {
        std::vector<std::vector<T>>& spare = kept();
        if (!spare.empty()) {
            m_values = std::move(spare.back());
            spare.pop_back();
        }
        m_values.resize(size);
    }
    ~ReusedArray()
    {
        std::vector<std::vector<T>>& spare = kept();
        if (spare.size() < kKept)
            spare.push_back(std::move(m_values));
    }
    ReusedArray(const ReusedArray&) = delete;
    ReusedArray& operator=(const ReusedArray&) = delete;

    T& operator[](size_t i) { return m_values[i]; }
    const T& operator[](size_t i) const { return m_values[i]; }
    size_t size() const { return m_values.size(); }
    void resize(size_t size) { m_values.resize(size); }
    void append(const T& value) { m_values.push_back(value); }
    void append(T&& value) { m_values.push_back(std::move(value)); }
    auto begin() { return m_values.begin(); }
    auto end() { return m_values.end(); }
    auto begin() const { return m_values.cbegin(); }
    auto end() const { return m_values.cend(); }

private:
    static constexpr size_t kKept = 8;
    static std::vector<std::vector<T>>& kept()
    {
        thread_local std::vector<std::vector<T>> spare;
        return spare;
    }
    std::vector<T> m_values;
};

/// An id's characters' address and its length in one word, for telling ids that
/// share their characters from a compact array instead of the entries holding
/// them; 0 (which no id matches) where they do not fit.
quint64 tagOf(const QString& id)
{
    const auto address = quint64(reinterpret_cast<quintptr>(id.constData()));
    if (address == 0 || (address >> 48) != 0 || id.size() >= 0xFFFF)
        return 0;
    return address | (quint64(id.size()) << 48);
}

/// Where the first entry of each id sits in a list of snapshot entries, and which
/// entries are those first ones.
///
/// The table is one array of 8-byte slots (32 bits of the id's hash and the
/// entry's index), so indexing 100,000 effects stays within a few megabytes and a
/// probe reads an entry's id only when 32 bits of the hash agree. Each entry's
/// hash is kept in list order, for the walk that pairs two lists without hashing
/// their ids again. The table is built when first asked for: the newer list of a
/// pairing mostly needs none (see Pairing).
template <class T>
class FirstEntries {
public:
    /// Takes the hashes of `list`'s ids, calling `visit(index, entry, key)` for
    /// each entry in order on the same pass, so the other figures a diff takes of
    /// a list cost no pass of their own. `hashAt(i, id)` gives entry i's hash; `kept` tells that
    /// it mostly comes from the capture's keys, without reading the id's characters.
    template <class HashAt, class Visit>
    FirstEntries(const QList<T>& list, QString T::*id, bool kept, HashAt&& hashAt, Visit&& visit)
        : m_list(list)
        , m_id(id)
        , m_keys(size_t(list.size()))
        , m_tags(size_t(list.size()))
        , m_first(0, 0)
        , m_slots(0, 0)
    {
        // Each id's characters are read from memory a few entries ahead of their
        // use, so the pass over a long list waits on memory little more than once.
        const qsizetype count = list.size();
        for (qsizetype i = 0; i < count; ++i) {
            if (!kept && i + kAhead < count)
                __builtin_prefetch((list[i + kAhead].*id).constData());
            const size_t key = hashAt(i, list[i].*id);
            m_keys[size_t(i)] = key;
            m_tags[size_t(i)] = tagOf(list[i].*id);
            visit(i, list[i], key);
        }
    }

    qsizetype size() const { return m_list.size(); }
    /// Entry `i`'s key: the hash of its id.
    size_t keyAt(qsizetype i) const { return m_keys[size_t(i)]; }
    bool isFirst(qsizetype i) const
    {
        index();
        return m_first[size_t(i)] != 0;
    }
    const QString& idAt(qsizetype i) const { return m_list[i].*m_id; }

    /// Whether entry `index` has the id `id`, whose key is `key`. Ids that share
    /// their characters settle it without reading them, or the entry.
    bool equal(qsizetype index, size_t key, const QString& id) const
    {
        if (m_keys[size_t(index)] != key)
            return false;
        const quint64 tag = m_tags[size_t(index)];
        return (tag != 0 && tag == tagOf(id)) || m_list[index].*m_id == id;
    }

    /// The index of the first entry with `id` (whose key is `key`), or -1.
    qsizetype find(const QString& id, size_t key) const
    {
        index();
        const quint64 tag = quint64(key) >> 32;
        for (size_t s = key & m_mask;; s = (s + 1) & m_mask) {
            const quint64 slot = m_slots[s];
            if (slot == 0)
                return -1;
            const qsizetype index = qsizetype(slot & 0xFFFFFFFFu) - 1;
            if ((slot >> 32) == tag && equal(index, key, id))
                return index;
        }
    }
    qsizetype find(const QString& id) const { return find(id, hashOf(id)); }

    static size_t hashOf(QStringView id) { return TimelineSnapshotKeys::hashOf(id); }

private:
    static constexpr qsizetype kAhead = 16;

    void index() const
    {
        if (m_indexed)
            return;
        m_indexed = true;
        const qsizetype count = m_list.size();
        m_first.resize(size_t(count));
        m_slots.resize(std::bit_ceil(size_t(std::max<qsizetype>(count, 4)) * 2));
        m_mask = m_slots.size() - 1;
        // Each slot is read from memory a few entries ahead of its use.
        for (qsizetype i = 0; i < count; ++i) {
            if (i + kAhead < count)
                __builtin_prefetch(&m_slots[m_keys[size_t(i + kAhead)] & m_mask], 1);
            const size_t key = m_keys[size_t(i)];
            const quint64 tag = quint64(key) >> 32;
            for (size_t s = key & m_mask;; s = (s + 1) & m_mask) {
                const quint64 slot = m_slots[s];
                if (slot == 0) {
                    m_slots[s] = (tag << 32) | quint64(i + 1);
                    m_first[size_t(i)] = 1;
                    break;
                }
                if ((slot >> 32) == tag && equal(qsizetype(slot & 0xFFFFFFFFu) - 1, key, m_list[i].*m_id))
                    break;
            }
        }
    }

    const QList<T>& m_list;
    QString T::*m_id;
    ReusedArray<size_t> m_keys; ///< per entry: the hash of its id
    ReusedArray<quint64> m_tags; ///< per entry: tagOf() its id
    mutable bool m_indexed = false;
    mutable ReusedArray<char> m_first; ///< per entry: 1 when it is the first of its id
    mutable ReusedArray<quint64> m_slots; ///< (hash >> 32) << 32 | (index + 1); 0 is empty
    mutable size_t m_mask = 0;
};

/// Pairs the first entries of two lists by id, the newer list's entries handed
/// in one at a time, in order, by the pass that reads them: `partners[i]` is the
/// index in the older list of the newer entry i's id (-1 when only the newer
/// list has it, and for entries that are not the first of their id),
/// `newerFirst[i]` whether the newer entry i is the first of its id, and
/// `matched[j]` whether the older entry j found a partner.
///
/// Two snapshots of one timeline mostly hold the same ids in the same order, so
/// each entry is first tried against the older entry at the offset of the last
/// pair, and only the rest are looked up in the older list's index. The newer list
/// needs no index of its own: an entry whose older partner is taken already
/// repeats an id before it, and only the ids the older list lacks are checked
/// against each other.
template <class T>
class Pairing {
public:
    ReusedArray<qsizetype> partners;
    ReusedArray<char> newerFirst;
    ReusedArray<char> matched;

    Pairing(const FirstEntries<T>& older, qsizetype newerCount)
        : partners(size_t(newerCount), -1)
        , newerFirst(size_t(newerCount), 0)
        , matched(size_t(older.size()), 0)
        , m_older(older)
    {
    }

    /// Pairs the newer entry `i`, whose id is `id` with the key `key`; true when it
    /// is the first of its id.
    bool add(qsizetype i, size_t key, const QString& id)
    {
        const qsizetype j = i + m_offset;
        qsizetype partner = -1;
        if (j >= 0 && j < m_older.size() && m_older.equal(j, key, id) && m_older.isFirst(j)) {
            partner = j;
        } else {
            partner = m_older.find(id, key);
            if (partner >= 0)
                m_offset = partner - i;
        }
        if (partner < 0) {
            const qsizetype before = m_unmatched.size();
            m_unmatched.insert(id);
            newerFirst[size_t(i)] = m_unmatched.size() > before ? 1 : 0;
        } else if (!matched[size_t(partner)]) {
            partners[size_t(i)] = partner;
            matched[size_t(partner)] = 1;
            newerFirst[size_t(i)] = 1;
        }
        return newerFirst[size_t(i)] != 0;
    }

private:
    const FirstEntries<T>& m_older;
    qsizetype m_offset = 0;
    QSet<QStringView> m_unmatched;
};

qint64 difference(qint64 a, qint64 b)
{
    qint64 d = 0;
    if (__builtin_sub_overflow(a, b, &d))
        return a > b ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return d;
}

qint64 lengthOf(const ClipSnapshot& clip)
{
    return difference(clip.endFrame, clip.startFrame);
}

QString n(qint64 value)
{
    return QString::number(value);
}

QString arrowed(qint64 older, qint64 newer)
{
    return n(older) + QStringLiteral(" → ") + n(newer);
}

/// Ids in the order of their entries' start frames, then by id. `index` is the
/// entry's own index, `partner` that of the same id in the other snapshot.
struct Placed {
    qint64 position;
    QStringView id;
    qsizetype index;
    qsizetype partner = -1;
    /// For a kept clip: the tests that fire (see changedKinds()); for a kept
    /// effect, the number of its changed parameters.
    unsigned kinds = 0;
    bool operator<(const Placed& other) const
    {
        return position != other.position ? position < other.position : id < other.id;
    }
};

bool speedDiffers(const ClipSnapshot& a, const ClipSnapshot& b)
{
    return std::abs(a.speed - b.speed) > 0.01;
}

bool lengthDiffers(const ClipSnapshot& a, const ClipSnapshot& b)
{
    return !(a.inPoint == b.inPoint && a.outPoint == b.outPoint && lengthOf(a) == lengthOf(b));
}

/// The four tests of a kept clip, in their order: bit k set when the change of
/// kind moved + k fires.
unsigned changedKinds(const ClipSnapshot& a, const ClipSnapshot& b)
{
    return (b.startFrame != a.startFrame ? 1u : 0u) | (lengthDiffers(a, b) ? 2u : 0u) | (speedDiffers(a, b) ? 4u : 0u)
        | (b.layer != a.layer ? 8u : 0u);
}

/// The changes of the kept clip at `a` in the older list and `b` in the newer one,
/// whose tests `kinds` fire.
void keptClipChanges(const std::shared_ptr<const ClipChange::Sides>& sides, qsizetype a, qsizetype b, unsigned kinds,
                     RandomIds& ids, QList<ClipChange>& changes)
{
    constexpr std::array<ClipChangeType, 4> kOrder{ClipChangeType::moved, ClipChangeType::trimmed,
                                                   ClipChangeType::retimed, ClipChangeType::relayered};
    for (size_t k = 0; k < kOrder.size(); ++k)
        if (kinds & (1u << k))
            changes.emplaceBack(ids.next(), kOrder[k], sides, a, b);
}

/// Asks for the memory that comparing `parameters` reads: at step 0 its shared
/// data, at step 1 (that data at hand) its first entry, at step 2 (the entry at
/// hand) the first entry's text and the second entry, at step 3 the second
/// entry's text.
void prefetchParameters(const QMap<QString, QString>& parameters, int step)
{
    if (step == 0) {
        // The map holds nothing but the pointer to its shared data; reading it
        // reads no more than the map itself.
        static_assert(sizeof(parameters) == sizeof(void*));
        const void* data = nullptr;
        std::memcpy(&data, static_cast<const void*>(&parameters), sizeof data);
        if (data)
            __builtin_prefetch(data);
        return;
    }
    if (parameters.isEmpty())
        return;
    auto entry = parameters.cbegin();
    if (step == 1) {
        __builtin_prefetch(&entry.key());
        return;
    }
    if (step == 2)
        __builtin_prefetch(entry.value().constData());
    if (++entry == parameters.cend())
        return;
    if (step == 2)
        __builtin_prefetch(&entry.key());
    else
        __builtin_prefetch(entry.value().constData());
}

/// Equal texts; texts that share their characters settle it without reading them.
bool sameText(const QString& a, const QString& b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

/// Appends to `out` the parameters whose texts differ between two effects, in key
/// order, and gives how many it appended.
qsizetype parametersBetween(const EffectSnapshot& a, const EffectSnapshot& b, RandomIds& ids,
                            std::vector<EffectParameterChange>& out)
{
    // One map value (captures of a stack no edit touched share it): nothing differs.
    if (a.parameters.isSharedWith(b.parameters))
        return 0;
    const size_t before = out.size();
    // Both maps are sorted by key: walk them together.
    auto ia = a.parameters.cbegin();
    auto ib = b.parameters.cbegin();
    while (ia != a.parameters.cend() || ib != b.parameters.cend()) {
        // Mostly both maps hold the same keys, which share their characters.
        const bool both = ia != a.parameters.cend() && ib != b.parameters.cend();
        if (both && sameText(ia.key(), ib.key())) {
            if (!sameText(ia.value(), ib.value()))
                out.push_back({ids.next(), ia.key(), ia.value(), ib.value()});
            ++ia;
            ++ib;
        } else if (ib == b.parameters.cend() || (ia != a.parameters.cend() && ia.key() < ib.key())) {
            out.push_back({ids.next(), ia.key(), ia.value(), std::nullopt});
            ++ia;
        } else if (ia == a.parameters.cend() || ib.key() < ia.key()) {
            out.push_back({ids.next(), ib.key(), std::nullopt, ib.value()});
            ++ib;
        } else {
            if (!sameText(ia.value(), ib.value()))
                out.push_back({ids.next(), ia.key(), ia.value(), ib.value()});
            ++ia;
            ++ib;
        }
    }
    return qsizetype(out.size() - before);
}

/// Merges the sorted runs [a, b) and [b, c) of `list`, stably, through an array
/// kept for the next diff: the standard merge takes a fresh buffer each time, and
/// on a heap full of a diff's small records a large request costs a sweep of them.
void mergeRuns(ReusedArray<Placed>& list, size_t a, size_t b, size_t c)
{
    if (a == b || b == c || !(list[b] < list[b - 1]))
        return;
    ReusedArray<Placed> first(0, {});
    first.resize(b - a);
    std::copy(list.begin() + a, list.begin() + b, first.begin());
    // The output never passes the second run's next entry: at most (b - a) of
    // the first run have been written ahead of it.
    size_t i = 0;
    size_t j = b;
    size_t out = a;
    while (i < first.size() && j < c)
        list[out++] = list[j] < first[i] ? list[j++] : first[i++];
    while (i < first.size())
        list[out++] = first[i++];
}

/// Sorts `list` by position, then id. Entries gathered in list order mostly come
/// in a few ascending runs (the storyline, then the connected clips), which are
/// merged; anything more disordered is sorted outright.
void sortPlaced(ReusedArray<Placed>& list)
{
    std::vector<size_t> runs{0};
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i] < list[i - 1]) {
            if (runs.size() >= 16) {
                std::sort(list.begin(), list.end());
                return;
            }
            runs.push_back(i);
        }
    }
    runs.push_back(list.size());
    while (runs.size() > 2) {
        std::vector<size_t> merged{0};
        for (size_t r = 0; r + 2 < runs.size(); r += 2) {
            mergeRuns(list, runs[r], runs[r + 1], runs[r + 2]);
            merged.push_back(runs[r + 2]);
        }
        if (runs.size() % 2 == 0)
            merged.push_back(runs.back());
        runs = std::move(merged);
    }
}

/// The figures of a snapshot's clips that the structural changes compare.
struct ClipTally {
    /// What placing the effects needs of each clip, kept in list order while the
    /// clip is at hand: a compact array read again instead of the clips.
    struct Brief {
        qint64 startFrame;
        qint64 effectCount;
        quint64 idTag;
    };

    explicit ClipTally(qsizetype clips)
        : briefs(size_t(clips))
    {
    }

    __int128 lengthSum = 0;
    qsizetype count = 0;
    QSet<qint64> layers;
    qint64 audioClips = 0;
    std::optional<qint64> lastLayer;
    ReusedArray<Brief> briefs;

    void operator()(qsizetype i, const ClipSnapshot& clip, size_t)
    {
        briefs[size_t(i)] = {clip.startFrame, clip.effectCount, tagOf(clip.clipID)};
        lengthSum += static_cast<__int128>(clip.endFrame) - static_cast<__int128>(clip.startFrame);
        ++count;
        // Neighbouring clips mostly share a lane.
        if (lastLayer != clip.layer)
            layers.insert(clip.layer);
        lastLayer = clip.layer;
        audioClips += clip.layer < 0 ? 1 : 0;
    }
    qint64 averageLength() const { return count == 0 ? 0 : static_cast<qint64>(lengthSum / count); }
};

/// The number of colour effects of a snapshot, where each effect sits on the
/// timeline: the start of the clip that holds it in the same snapshot (the latest
/// frame when that clip is missing), and the hash its parameter texts were given
/// at the capture. Effects follow their clips in a captured snapshot, so most are
/// placed by walking both lists together.
class EffectTally {
public:
    EffectTally(const TimelineSnapshot& snapshot, const FirstEntries<ClipSnapshot>& clips, const ClipTally& tally)
        : positions(size_t(snapshot.effects.size()))
        , parameterHashes(size_t(snapshot.effects.size()), kNoHash)
        , m_keys(snapshot.keys)
        , m_clips(snapshot.clips)
        , m_briefs(tally.briefs)
        , m_index(clips)
        , m_leftInClip(snapshot.clips.isEmpty() ? 0 : snapshot.clips[0].effectCount)
    {
    }

    void operator()(qsizetype, const EffectSnapshot& effect, size_t)
    {
        // The clips are read through their briefs (see ClipTally).
        const qsizetype clips = m_clips.size();
        while (m_leftInClip <= 0 && m_clip + 1 < clips)
            m_leftInClip = m_briefs[size_t(++m_clip)].effectCount;
        qint64 position = std::numeric_limits<qint64>::max();
        if (m_clip < clips && sameClip(m_clip, effect.clipID))
            position = m_briefs[size_t(m_clip)].startFrame;
        else if (const qsizetype owner = m_index.find(effect.clipID); owner >= 0)
            position = m_briefs[size_t(owner)].startFrame;
        // Read here, with the entry at hand: the pass that pairs effects then reads
        // no entry to tell the unchanged ones.
        if (const auto hash = m_keys.parametersHashAt(qsizetype(m_effect), effect.parameters))
            parameterHashes[m_effect] = *hash == kNoHash ? kNoHash - 1 : *hash;
        positions[m_effect++] = position;
        --m_leftInClip;
        colorEffects += isColor(effect.effectType) ? 1 : 0;
    }

    /// Each effect's position, in list order.
    ReusedArray<qint64> positions;
    /// Each effect's kept parameter hash, in list order; kNoHash where the capture
    /// kept none that still holds. A hash that happens to be kNoHash is read as
    /// the one below, which makes two such maps no likelier to pass as alike than
    /// any other two.
    static constexpr size_t kNoHash = 0;
    ReusedArray<size_t> parameterHashes;
    qint64 colorEffects = 0;

private:
    bool sameClip(qsizetype clip, const QString& id) const
    {
        const quint64 tag = m_briefs[size_t(clip)].idTag;
        return (tag != 0 && tag == tagOf(id)) || m_clips[clip].clipID == id;
    }

    // Effects of one kind share their type's characters, so the answers for the
    // last few types read settle most of the others without searching them again.
    bool isColor(const QString& type)
    {
        for (const Known& k : m_known)
            if (k.characters == type.constData() && k.size == type.size())
                return k.isColor;
        const bool color = type.contains(QLatin1String("color")) || type.contains(QLatin1String("grade"))
            || type.contains(EffectTypeName::lut.view());
        m_known[m_next] = {type.constData(), type.size(), color};
        m_next = (m_next + 1) % m_known.size();
        return color;
    }

    struct Known {
        const QChar* characters = nullptr;
        qsizetype size = -1;
        bool isColor = false;
    };
    const TimelineSnapshotKeys& m_keys;
    const QList<ClipSnapshot>& m_clips;
    const ReusedArray<ClipTally::Brief>& m_briefs;
    const FirstEntries<ClipSnapshot>& m_index;
    qsizetype m_clip = 0;
    qint64 m_leftInClip = 0;
    size_t m_effect = 0;
    std::array<Known, 8> m_known{};
    size_t m_next = 0;
};

QList<StructuralChange> structuralChangesOf(const TimelineSnapshot& older, const TimelineSnapshot& newer,
                                            double percent, const ClipTally& olderClips, const ClipTally& newerClips,
                                            qint64 olderColor, qint64 newerColor, RandomIds& ids)
{
    QList<StructuralChange> changes;
    const auto add = [&](StructuralChangeType type, QString description, double magnitude) {
        changes.append({ids.nextText(), type, std::move(description), std::isfinite(magnitude) ? magnitude : 1.0});
    };
    const qint64 d = difference(newer.totalDurationFrames, older.totalDurationFrames);
    if (d != 0)
        add(StructuralChangeType::durationChange,
            QStringLiteral("Timeline duration %1 by %2 %3 (%4%)")
                .arg(d > 0 ? QStringLiteral("increased") : QStringLiteral("decreased"),
                     QString::number(d < 0 ? -static_cast<quint64>(d) : quint64(d)), CountText::noun(d, u"frame"),
                     DirectorShots::fixed(std::abs(percent), 1)),
            std::min(std::abs(percent) / 50, 1.0));

    const qint64 a = olderClips.averageLength();
    const qint64 b = newerClips.averageLength();
    if (a >= 1) {
        const double c = (static_cast<double>(b) - static_cast<double>(a)) / static_cast<double>(a);
        if (std::abs(c) > 0.1)
            add(StructuralChangeType::pacingShift,
                c > 0 ? QStringLiteral("Average clip duration increased — pacing is slower")
                      : QStringLiteral("Average clip duration decreased — pacing is faster"),
                std::min(std::abs(c), 1.0));
    }

    const QSet<qint64>& olderLayers = olderClips.layers;
    const QSet<qint64>& newerLayers = newerClips.layers;
    if (olderLayers != newerLayers)
        add(StructuralChangeType::layerReorganize,
            QStringLiteral("Layer structure changed: %1 %2")
                .arg(arrowed(olderLayers.size(), newerLayers.size()),
                     CountText::noun(newerLayers.size(), u"active layer")),
            0.5);

    const qint64 olderAudio = olderClips.audioClips;
    const qint64 newerAudio = newerClips.audioClips;
    if (olderAudio != newerAudio)
        add(StructuralChangeType::audioRemix,
            QStringLiteral("Audio tracks changed: %1 %2")
                .arg(arrowed(olderAudio, newerAudio), CountText::noun(newerAudio, u"audio clip")),
            std::min(std::abs(static_cast<double>(newerAudio - olderAudio)) / 5, 1.0));

    if (olderColor != newerColor)
        add(StructuralChangeType::colorRegrade,
            QStringLiteral("Color grading changed: %1 %2")
                .arg(arrowed(olderColor, newerColor), CountText::noun(newerColor, u"color effect")),
            std::min(std::abs(static_cast<double>(newerColor - olderColor)) / 3, 1.0));
    return changes;
}

} // namespace

namespace {

/// The first entries of `olderList` that no newer entry pairs with, at the place
/// `placeOf` gives each.
template <typename Snapshot, typename PlaceOf>
void collectUnmatched(const QList<Snapshot>& olderList, const FirstEntries<Snapshot>& firsts,
                      const Pairing<Snapshot>& pairs, QString Snapshot::*idOf, const PlaceOf& placeOf,
                      ReusedArray<Placed>& into)
{
    for (qsizetype i = 0; i < olderList.size(); ++i)
        if (firsts.isFirst(i) && !pairs.matched[size_t(i)])
            into.append({placeOf(i), olderList[i].*idOf, i});
}

/// The clip changes in the order of their places: added, removed, then kept.
void listClipChanges(const std::shared_ptr<const ClipChange::Sides>& clipSides, ReusedArray<Placed>& added,
                     ReusedArray<Placed>& removed, ReusedArray<Placed>& kept, RandomIds& ids, QList<ClipChange>& out)
{
    sortPlaced(added);
    sortPlaced(removed);
    sortPlaced(kept);
    out.reserve(added.size() + removed.size() + kept.size());
    for (const Placed& p : std::as_const(added))
        out.emplaceBack(ids.next(), ClipChangeType::added, clipSides, -1, p.index);
    for (const Placed& p : std::as_const(removed))
        out.emplaceBack(ids.next(), ClipChangeType::removed, clipSides, p.index, -1);
    for (const Placed& p : std::as_const(kept))
        keptClipChanges(clipSides, p.partner, p.index, p.kinds, ids, out);
}

/// The parameters that differ in each kept pair of `toWalk`, into `parameterChanges`;
/// the pairs with any into `keptEffects`.
void walkKeptEffects(const TimelineSnapshot& older, const TimelineSnapshot& newer,
                     const ReusedArray<std::pair<qsizetype, qsizetype>>& toWalk,
                     const ReusedArray<qint64>& olderPositions, RandomIds& ids,
                     std::vector<EffectParameterChange>& parameterChanges, ReusedArray<Placed>& keptEffects)
{
    // Each pair's parameter maps are asked for from memory some pairs ahead, a step
    // at a time (the map, then its first entry, then that entry's text), so that
    // the walks of long lists wait on memory little more than once per pair.
    const auto ahead = [&](size_t k, int step) {
        if (k >= toWalk.size())
            return;
        prefetchParameters(older.effects[toWalk[k].first].parameters, step);
        prefetchParameters(newer.effects[toWalk[k].second].parameters, step);
    };
    for (size_t k = 0; k < toWalk.size(); ++k) {
        ahead(k + 24, 0);
        ahead(k + 16, 1);
        ahead(k + 8, 2);
        ahead(k + 3, 3);
        const auto [a, i] = toWalk[k];
        const EffectSnapshot& effect = newer.effects[i];
        // The parameters that differ, found in the one walk that also tells an
        // unchanged effect, which then has no place in the list to sort.
        const qsizetype first = qsizetype(parameterChanges.size());
        if (const qsizetype count = parametersBetween(older.effects[a], effect, ids, parameterChanges))
            keptEffects.append({olderPositions[size_t(a)], effect.effectID, a, first, unsigned(count)});
    }
}

/// The effect changes in the order of their places: added, removed, then modified.
void listEffectChanges(const std::shared_ptr<const EffectChange::Sides>& effectSides, ReusedArray<Placed>& addedEffects,
                       ReusedArray<Placed>& removedEffects, ReusedArray<Placed>& keptEffects, RandomIds& ids,
                       QList<EffectChange>& out)
{
    sortPlaced(addedEffects);
    sortPlaced(removedEffects);
    sortPlaced(keptEffects);
    out.reserve(addedEffects.size() + removedEffects.size() + keptEffects.size());
    for (const Placed& p : std::as_const(addedEffects))
        out.emplaceBack(ids.next(), EffectChangeType::added, effectSides, p.index);
    for (const Placed& p : std::as_const(removedEffects))
        out.emplaceBack(ids.next(), EffectChangeType::removed, effectSides, p.index);
    for (const Placed& p : std::as_const(keptEffects))
        out.emplaceBack(ids.next(), EffectChangeType::modified, effectSides, p.index, p.partner, qsizetype(p.kinds));
}

void countChangeKinds(const QList<ClipChange>& clipChanges, const QList<EffectChange>& effectChanges,
                      TimelineDiffSummary& summary)
{
    for (const ClipChange& change : std::as_const(clipChanges)) {
        summary.clipsMoved += change.changeType == ClipChangeType::moved ? 1 : 0;
        summary.clipsTrimmed += change.changeType == ClipChangeType::trimmed ? 1 : 0;
    }
    for (const EffectChange& change : std::as_const(effectChanges)) {
        summary.effectsAdded += change.changeType == EffectChangeType::added ? 1 : 0;
        summary.effectsRemoved += change.changeType == EffectChangeType::removed ? 1 : 0;
        summary.effectsModified += change.changeType == EffectChangeType::modified ? 1 : 0;
    }
}

/// How much the length changed, and how much of the older timeline the changes touch.
void measureChange(const TimelineSnapshot& older, const TimelineSnapshot& newer, qsizetype changeCount,
                   TimelineDiffSummary& summary)
{
    summary.durationDelta = difference(newer.totalDurationFrames, older.totalDurationFrames);
    summary.durationDeltaPercent = older.totalDurationFrames < 1
        ? 0.0
        : static_cast<double>(summary.durationDelta) / static_cast<double>(older.totalDurationFrames) * 100;
    const qsizetype size = older.clips.size() + older.effects.size();
    const double changes = static_cast<double>(changeCount);
    summary.overallChangeMagnitude = std::min(changes / static_cast<double>(size < 2 ? 1 : size), 1.0);
}

} // namespace

TimelineDiff TimelineDiff::between(const TimelineSnapshot& older, const TimelineSnapshot& newer)
{
    RandomIds ids;
    TimelineDiff diff;
    diff.id = ids.nextText();
    diff.fromVersion = older;
    diff.toVersion = newer;
    TimelineDiffSummary& summary = diff.summary;

    ClipTally olderClipTally(older.clips.size());
    ClipTally newerClipTally(newer.clips.size());
    const auto clipHashes = [](const TimelineSnapshot& s) {
        return [&s](qsizetype i, const QString& id) { return s.keys.clipHashAt(i, id); };
    };
    const FirstEntries<ClipSnapshot> olderClips(older.clips, &ClipSnapshot::clipID,
                                                older.keys.coversClips(older.clips.size()), clipHashes(older),
                                                olderClipTally);
    // The newer clips are paired and compared in the pass that reads them.
    Pairing<ClipSnapshot> clipPairs(olderClips, newer.clips.size());
    // Gathered in arrays kept for the next diff (see ReusedArray).
    ReusedArray<Placed> added(0, {});
    ReusedArray<Placed> kept(0, {});
    const FirstEntries<ClipSnapshot> newerClips(
        newer.clips, &ClipSnapshot::clipID, newer.keys.coversClips(newer.clips.size()), clipHashes(newer),
        [&](qsizetype i, const ClipSnapshot& clip, size_t key) {
            newerClipTally(i, clip, key);
            if (!clipPairs.add(i, key, clip.clipID))
                return;
            const qsizetype partner = clipPairs.partners[size_t(i)];
            // An unchanged clip has no place in the list; leave it out before sorting.
            if (partner < 0)
                added.append({clip.startFrame, clip.clipID, i});
            else if (const unsigned kinds = changedKinds(older.clips[partner], clip))
                kept.append({clip.startFrame, clip.clipID, i, partner, kinds});
        });
    ReusedArray<Placed> removed(0, {});
    collectUnmatched(
        older.clips, olderClips, clipPairs, &ClipSnapshot::clipID,
        [&](qsizetype i) { return older.clips[i].startFrame; }, removed);

    // Every change refers into the two clip lists, which they share.
    const auto clipSides = std::make_shared<const ClipChange::Sides>(ClipChange::Sides{older.clips, newer.clips});
    listClipChanges(clipSides, added, removed, kept, ids, diff.clipChanges);
    summary.clipsAdded = added.size();
    summary.clipsRemoved = removed.size();

    EffectTally olderEffectTally(older, olderClips, olderClipTally);
    EffectTally newerEffectTally(newer, newerClips, newerClipTally);
    const auto effectHashes = [](const TimelineSnapshot& s) {
        return [&s](qsizetype i, const QString& id) { return s.keys.effectHashAt(i, id); };
    };
    const FirstEntries<EffectSnapshot> olderEffects(older.effects, &EffectSnapshot::effectID,
                                                    older.keys.coversEffects(older.effects.size()), effectHashes(older),
                                                    olderEffectTally);
    const ReusedArray<qint64>& olderPositions = olderEffectTally.positions;
    const ReusedArray<qint64>& newerPositions = newerEffectTally.positions;
    ReusedArray<Placed> addedEffects(0, {});
    /// `partner`: the first of its entries in `parameterChanges`, `kinds` their number
    ReusedArray<Placed> keptEffects(0, {});
    // Every changed parameter of the diff, in one array that its changes share.
    std::vector<EffectParameterChange> parameterChanges;
    // The kept pairs whose texts may differ, in the newer list's order: two maps
    // whose texts hashed alike at the capture hold the same texts and need no
    // walk (nor does the walk read two maps that are one value). The newer effects
    // are paired and sorted out so in the pass that reads them.
    ReusedArray<std::pair<qsizetype, qsizetype>> toWalk(0, {});
    Pairing<EffectSnapshot> effectPairs(olderEffects, newer.effects.size());
    const FirstEntries<EffectSnapshot> newerEffects(
        newer.effects, &EffectSnapshot::effectID, newer.keys.coversEffects(newer.effects.size()), effectHashes(newer),
        [&](qsizetype i, const EffectSnapshot& effect, size_t key) {
            newerEffectTally(i, effect, key);
            if (!effectPairs.add(i, key, effect.effectID))
                return;
            const qsizetype a = effectPairs.partners[size_t(i)];
            if (a < 0) {
                addedEffects.append({newerPositions[size_t(i)], effect.effectID, i});
                return;
            }
            const size_t was = olderEffectTally.parameterHashes[size_t(a)];
            if (was == EffectTally::kNoHash || was != newerEffectTally.parameterHashes[size_t(i)])
                toWalk.append({a, i});
        });
    walkKeptEffects(older, newer, toWalk, olderPositions, ids, parameterChanges, keptEffects);
    ReusedArray<Placed> removedEffects(0, {});
    collectUnmatched(
        older.effects, olderEffects, effectPairs, &EffectSnapshot::effectID,
        [&](qsizetype i) { return olderPositions[size_t(i)]; }, removedEffects);

    const auto effectSides = std::make_shared<const EffectChange::Sides>(
        EffectChange::Sides{older.effects, newer.effects, std::move(parameterChanges)});
    listEffectChanges(effectSides, addedEffects, removedEffects, keptEffects, ids, diff.effectChanges);

    countChangeKinds(diff.clipChanges, diff.effectChanges, summary);
    measureChange(older, newer, diff.clipChanges.size() + diff.effectChanges.size(), summary);
    diff.structuralChanges =
        structuralChangesOf(older, newer, summary.durationDeltaPercent, olderClipTally, newerClipTally,
                            olderEffectTally.colorEffects, newerEffectTally.colorEffects, ids);
    return diff;
}

} // namespace oryn
