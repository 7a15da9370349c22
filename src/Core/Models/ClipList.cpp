/*
 * Keeps clips in an array of pointers to reference-counted nodes, so lists can share clips instead
 * of copying them. Comparisons use this: two entries that point to the same node are equal without
 * looking at the clip. Read paths go through at() or constData(), while the changing methods work
 * on the pointer array and return iterators rebuilt from an index. The JSON functions at the end
 * treat the list as a plain array of clips.
 */
#include "Core/Models/ClipList.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>

namespace oryn {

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

// Shrinking drops clips from the end; growing appends default clips, one append each, until the
// size is reached.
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
    // A negative `from` starts at 0; it does not count back from the end as in QList.
    for (qsizetype i = std::max<qsizetype>(from, 0); i < size(); ++i)
        if (at(i) == clip)
            return i;
    return -1;
}

qsizetype ClipList::lastIndexOf(const Clip& clip, qsizetype from) const
{
    // Any `from` outside the list means the last clip. For an empty list this gives -1, so the
    // loop does not run and the result is -1.
    if (from < 0 || from >= size())
        from = size() - 1;
    for (qsizetype i = from; i >= 0; --i)
        if (at(i) == clip)
            return i;
    return -1;
}

ClipList ClipList::mid(qsizetype pos, qsizetype length) const
{
    ClipList result;
    // Copies pointers only, so the new list shares its nodes with this one.
    result.m_nodes = m_nodes.mid(pos, length);
    return result;
}

bool ClipList::runEquals(qsizetype from, const ClipList& run) const
{
    // An empty run passes at any position from 0 up to and including size().
    if (from < 0 || from + run.size() > size())
        return false;
    for (qsizetype k = 0; k < run.size(); ++k) {
        const Node* mine = m_nodes.at(from + k).constData();
        const Node* theirs = run.m_nodes.at(k).constData();
        // The pointer test comes first because it spares the member-by-member comparison of a
        // shared clip.
        if (mine != theirs && !(mine->clip == theirs->clip))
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
    // Bounded by what the head left over, so head and tail cannot overlap in the shorter list. If
    // [a,b,c,d,e] is compared with the same list without c, head stops at 2, tail may reach 4 - 2
    // = 2, and only c lies between them.
    while (ends.tail < common - ends.head && sharesClip(size() - 1 - ends.tail, other, other.size() - 1 - ends.tail))
        ++ends.tail;
    return ends;
}

// order[k] is the old index of the clip that ends up at k: {2,0,1} turns [a,b,c] into [c,a,b].
// Each index must be in range and appear once, since the first branch moves the pointer out and a
// second use would find it emptied. An index left out drops its clip.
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
    // Turned into an index first, because inserting can reallocate the array and leave `before`
    // dangling.
    const qsizetype i = before.m_p - m_nodes.constData();
    insert(i, clip);
    return begin() + i;
}

Clip ClipList::takeAt(qsizetype i)
{
    // The pointer leaves the array before the count is read, so a count of 1 means that this local
    // is the only owner.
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
    // An empty range skips the removal, and the position of `first` is returned.
    if (n > 0)
        m_nodes.remove(i, n);
    return begin() + i;
}

bool ClipList::operator==(const ClipList& other) const
{
    if (size() != other.size())
        return false;
    // Copies that still share one array are equal without visiting a clip.
    if (m_nodes.constData() == other.m_nodes.constData())
        return true;
    for (qsizetype i = 0; i < size(); ++i) {
        const Node* a = m_nodes.at(i).constData();
        const Node* b = other.m_nodes.at(i).constData();
        if (a != b && !(a->clip == b->clip))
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
    // The length goes in first, then the clips in list order.
    seed = hashFields(seed, static_cast<qint64>(clips.size()));
    for (const Clip& clip : clips)
        seed = hashFields(seed, clip);
    return seed;
}

Json toJson(const ClipList& clips)
{
    Json array = Json::array();
    array.get_ref<Json::array_t&>().reserve(static_cast<std::size_t>(clips.size()));
    for (const Clip& clip : clips)
        array.push_back(toJson(clip));
    return array;
}

JsonStatus fromJson(const Json& j, ClipList& out)
{
    if (!j.is_array())
        return std::unexpected(jsonTypeMismatch("array", j));
    ClipList result;
    result.reserve(static_cast<qsizetype>(j.size()));
    qsizetype index = 0;
    for (const auto& element : j) {
        Clip clip;
        // The error is tagged with the element's index, so a bad third clip is reported under
        // index 2. One bad clip refuses the whole list, and `out` is left as it was.
        if (auto status = fromJson(element, clip); !status)
            return std::unexpected(status.error().within(index));
        result.append(std::move(clip));
        ++index;
    }
    out = std::move(result);
    return {};
}

} // namespace oryn
