#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/Json.h"

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QSharedData>

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace oryn {

/// The clip lists of a timeline: a list of clip values that shares storage clip
/// by clip, not only list by list.
///
/// It reads and writes like QList<Clip> (same member names, value semantics,
/// conversion both ways), but each clip lives in its own shared node. Copying the
/// list copies pointers; changing one clip of a copy copies that clip alone:
///
///     before  [a b c d e]        a copy shares every node
///     after   [a b C d e]        after[2].selected = true copies only c
///
/// So an edit of one clip on a 100,000-clip storyline, and the undo snapshot
/// that keeps the timeline before it, cost a pointer array and one clip instead
/// of 100,000 clip copies.
///
/// Rules that keep the sharing safe:
///  - const access (at(), const operator[], cbegin(), a const range-for) never
///    copies anything;
///  - non-const element access (operator[], first(), last(), a non-const
///    iterator's dereference) makes that one clip private to this list first,
///    exactly like QList detaches its whole array;
///  - a reference taken from one list never shows a change made through another.
/// Iterating a non-const list by reference therefore copies every shared clip it
/// visits; read through std::as_const() or cbegin() when nothing is changed.
class ClipList {
    struct Node : QSharedData {
        Clip clip;
        explicit Node(const Clip& c)
            : clip(c)
        {
        }
        explicit Node(Clip&& c)
            : clip(std::move(c))
        {
        }
        // From a pool of large blocks (see ClipList.cpp): a ripple copies every
        // later clip, and fresh memory page by page costs more than the copies.
        static void* operator new(std::size_t size);
        static void operator delete(void* node, std::size_t size) noexcept;
    };
    using Ptr = QExplicitlySharedDataPointer<Node>;

public:
    using value_type = Clip;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using reference = Clip&;
    using const_reference = const Clip&;
    using pointer = Clip*;
    using const_pointer = const Clip*;

    class iterator;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = Clip;
        using difference_type = qsizetype;
        using pointer = const Clip*;
        using reference = const Clip&;

        const_iterator() = default;
        reference operator*() const { return m_p->constData()->clip; }
        pointer operator->() const { return &m_p->constData()->clip; }
        reference operator[](difference_type n) const { return m_p[n].constData()->clip; }
        const_iterator& operator++()
        {
            ++m_p;
            return *this;
        }
        const_iterator operator++(int)
        {
            auto old = *this;
            ++m_p;
            return old;
        }
        const_iterator& operator--()
        {
            --m_p;
            return *this;
        }
        const_iterator operator--(int)
        {
            auto old = *this;
            --m_p;
            return old;
        }
        const_iterator& operator+=(difference_type n)
        {
            m_p += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            m_p -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return a.m_p - b.m_p; }
        friend bool operator==(const_iterator a, const_iterator b) { return a.m_p == b.m_p; }
        friend std::strong_ordering operator<=>(const_iterator a, const_iterator b) { return a.m_p <=> b.m_p; }

    private:
        friend class ClipList;
        friend class iterator;
        explicit const_iterator(const Ptr* p)
            : m_p(p)
        {
        }
        const Ptr* m_p = nullptr;
    };

    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = Clip;
        using difference_type = qsizetype;
        using pointer = Clip*;
        using reference = Clip&;

        iterator() = default;
        /// Makes the clip private to this list, then hands it out for writing.
        reference operator*() const { return ClipList::writable(*m_p); }
        pointer operator->() const { return &ClipList::writable(*m_p); }
        reference operator[](difference_type n) const { return ClipList::writable(m_p[n]); }
        iterator& operator++()
        {
            ++m_p;
            return *this;
        }
        iterator operator++(int)
        {
            auto old = *this;
            ++m_p;
            return old;
        }
        iterator& operator--()
        {
            --m_p;
            return *this;
        }
        iterator operator--(int)
        {
            auto old = *this;
            --m_p;
            return old;
        }
        iterator& operator+=(difference_type n)
        {
            m_p += n;
            return *this;
        }
        iterator& operator-=(difference_type n)
        {
            m_p -= n;
            return *this;
        }
        friend iterator operator+(iterator it, difference_type n) { return it += n; }
        friend iterator operator+(difference_type n, iterator it) { return it += n; }
        friend iterator operator-(iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(iterator a, iterator b) { return a.m_p - b.m_p; }
        friend bool operator==(iterator a, iterator b) { return a.m_p == b.m_p; }
        friend std::strong_ordering operator<=>(iterator a, iterator b) { return a.m_p <=> b.m_p; }
        operator const_iterator() const { return const_iterator(m_p); }

    private:
        friend class ClipList;
        explicit iterator(Ptr* p)
            : m_p(p)
        {
        }
        Ptr* m_p = nullptr;
    };

    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    /// Bytes of clip nodes alive in the whole program (they come from a pool of
    /// their own, which heap statistics do not see).
    static std::size_t liveNodeBytes();

    ClipList() = default;
    ClipList(std::initializer_list<Clip> clips);
    // Implicit both ways, so code written against QList<Clip> keeps working.
    ClipList(const QList<Clip>& clips);
    template <std::input_iterator It>
    ClipList(It first, It last)
    {
        for (; first != last; ++first)
            append(*first);
    }
    operator QList<Clip>() const { return toList(); }
    QList<Clip> toList() const;

    // ---- size
    qsizetype size() const noexcept { return m_nodes.size(); }
    qsizetype count() const noexcept { return m_nodes.size(); }
    qsizetype length() const noexcept { return m_nodes.size(); }
    bool isEmpty() const noexcept { return m_nodes.isEmpty(); }
    bool empty() const noexcept { return m_nodes.isEmpty(); }
    qsizetype capacity() const { return m_nodes.capacity(); }
    void reserve(qsizetype size) { m_nodes.reserve(size); }
    void squeeze() { m_nodes.squeeze(); }
    void clear() { m_nodes.clear(); }
    /// Grows with default clips or drops clips from the end.
    void resize(qsizetype size);

    // ---- reading
    const Clip& at(qsizetype i) const { return m_nodes.at(i).constData()->clip; }
    const Clip& operator[](qsizetype i) const { return at(i); }
    Clip& operator[](qsizetype i) { return writable(m_nodes[i]); }
    const Clip& first() const { return at(0); }
    Clip& first() { return (*this)[0]; }
    const Clip& last() const { return at(size() - 1); }
    Clip& last() { return (*this)[size() - 1]; }
    const Clip& constFirst() const { return first(); }
    const Clip& constLast() const { return last(); }
    const Clip& front() const { return first(); }
    Clip& front() { return first(); }
    const Clip& back() const { return last(); }
    Clip& back() { return last(); }
    Clip value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : Clip(); }
    Clip value(qsizetype i, const Clip& fallback) const { return i >= 0 && i < size() ? at(i) : fallback; }
    qsizetype indexOf(const Clip& clip, qsizetype from = 0) const;
    qsizetype lastIndexOf(const Clip& clip, qsizetype from = -1) const;
    bool contains(const Clip& clip) const { return indexOf(clip) >= 0; }
    /// Shares the clips of the range with this list.
    ClipList mid(qsizetype pos, qsizetype length = -1) const;
    ClipList sliced(qsizetype pos) const { return mid(pos); }
    ClipList sliced(qsizetype pos, qsizetype n) const { return mid(pos, n); }
    ClipList first(qsizetype n) const { return mid(0, n); }
    ClipList last(qsizetype n) const { return mid(size() - n, n); }
    /// True when the `run.size()` clips from `from` on equal `run`; shared clips
    /// compare by identity, without looking at their fields.
    bool runEquals(qsizetype from, const ClipList& run) const;
    /// How many clips at the front and at the back this list shares with `other`,
    /// place for place; the two runs never overlap. What lies between them is all
    /// that can differ between two states of one list.
    struct SharedEnds {
        qsizetype head = 0;
        qsizetype tail = 0;
    };
    SharedEnds sharedEnds(const ClipList& other) const;
    /// True when the two lists are one list storage: copies of each other that
    /// neither changed since.
    bool sharesStorageWith(const ClipList& other) const
    {
        return m_nodes.size() == other.m_nodes.size() && m_nodes.constData() == other.m_nodes.constData();
    }
    /// True when clip `i` of this list and clip `j` of `other` are one shared clip.
    bool sharesClip(qsizetype i, const ClipList& other, qsizetype j) const
    {
        return m_nodes.at(i).constData() == other.m_nodes.at(j).constData();
    }

    // ---- changing
    void append(const Clip& clip) { m_nodes.append(Ptr(new Node(clip))); }
    void append(Clip&& clip) { m_nodes.append(Ptr(new Node(std::move(clip)))); }
    void append(const ClipList& clips) { m_nodes.append(clips.m_nodes); }
    /// Puts the clips in the order of `order` (a permutation of the positions);
    /// the clips keep their values and their sharing.
    void reorder(const std::vector<qsizetype>& order);
    /// Appends clip `i` of `other`, shared with it.
    void appendShared(const ClipList& other, qsizetype i) { m_nodes.append(other.m_nodes.at(i)); }
    void push_back(const Clip& clip) { append(clip); }
    void push_back(Clip&& clip) { append(std::move(clip)); }
    template <class... Args>
    Clip& emplaceBack(Args&&... args)
    {
        m_nodes.append(Ptr(new Node(Clip(std::forward<Args>(args)...))));
        return m_nodes.last().data()->clip;
    }
    template <class... Args>
    Clip& emplace_back(Args&&... args)
    {
        return emplaceBack(std::forward<Args>(args)...);
    }
    void prepend(const Clip& clip) { m_nodes.prepend(Ptr(new Node(clip))); }
    void prepend(Clip&& clip) { m_nodes.prepend(Ptr(new Node(std::move(clip)))); }
    void push_front(const Clip& clip) { prepend(clip); }
    void insert(qsizetype i, const Clip& clip) { m_nodes.insert(i, Ptr(new Node(clip))); }
    void insert(qsizetype i, Clip&& clip) { m_nodes.insert(i, Ptr(new Node(std::move(clip)))); }
    iterator insert(const_iterator before, const Clip& clip);
    void replace(qsizetype i, const Clip& clip) { m_nodes[i] = Ptr(new Node(clip)); }
    void replace(qsizetype i, Clip&& clip) { m_nodes[i] = Ptr(new Node(std::move(clip))); }
    void removeAt(qsizetype i) { m_nodes.removeAt(i); }
    void remove(qsizetype i, qsizetype n = 1) { m_nodes.remove(i, n); }
    void removeFirst() { m_nodes.removeFirst(); }
    void removeLast() { m_nodes.removeLast(); }
    void pop_front() { removeFirst(); }
    void pop_back() { removeLast(); }
    Clip takeAt(qsizetype i);
    Clip takeFirst() { return takeAt(0); }
    Clip takeLast() { return takeAt(size() - 1); }
    qsizetype removeAll(const Clip& clip);
    bool removeOne(const Clip& clip);
    /// Removes the clips `pred(const Clip&)` holds for; returns how many.
    template <class Pred>
    qsizetype removeIf(Pred pred)
    {
        return m_nodes.removeIf([&](const Ptr& node) { return pred(std::as_const(node.constData()->clip)); });
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last);
    void move(qsizetype from, qsizetype to) { m_nodes.move(from, to); }
    void swapItemsAt(qsizetype i, qsizetype j) { m_nodes.swapItemsAt(i, j); }
    void swap(ClipList& other) noexcept { m_nodes.swap(other.m_nodes); }

    ClipList& operator+=(const Clip& clip)
    {
        append(clip);
        return *this;
    }
    ClipList& operator+=(Clip&& clip)
    {
        append(std::move(clip));
        return *this;
    }
    ClipList& operator+=(const ClipList& clips)
    {
        append(clips);
        return *this;
    }
    ClipList& operator<<(const Clip& clip)
    {
        append(clip);
        return *this;
    }
    ClipList& operator<<(const ClipList& clips)
    {
        append(clips);
        return *this;
    }
    friend ClipList operator+(ClipList a, const ClipList& b)
    {
        a.append(b);
        return a;
    }

    /// Empties `lists`. When it is the last holder of the lists (and they of
    /// their clips), the clips are let go of in one walk that asks for the memory
    /// of each clip about to be freed some clips ahead: freeing the clips of an
    /// old undo step of a ripple waits for thousands of cold nodes and strings.
    /// Anything still shared elsewhere is only given back, as by clear().
    static void releaseAll(QList<ClipList>& lists);

    // ---- iterating
    const_iterator begin() const noexcept { return const_iterator(m_nodes.constData()); }
    const_iterator end() const noexcept { return begin() + size(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    const_iterator constBegin() const noexcept { return begin(); }
    const_iterator constEnd() const noexcept { return end(); }
    iterator begin() { return iterator(m_nodes.data()); }
    iterator end() { return begin() + size(); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const noexcept { return rbegin(); }
    const_reverse_iterator crend() const noexcept { return rend(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }

    /// Equal clips in the same order; shared clips are equal without a look at their fields.
    bool operator==(const ClipList& other) const;
    friend bool operator==(const ClipList& a, const QList<Clip>& b);

private:
    static Clip& writable(Ptr& node)
    {
        node.detach();
        return node.data()->clip;
    }

    QList<Ptr> m_nodes;
};

/// The same value as hashing the clips as a QList<Clip>.
size_t qHash(const ClipList& clips, size_t seed = 0);

Json toJson(const ClipList& clips);
/// Strict like a QList<Clip>: one unreadable clip fails the list.
JsonStatus fromJson(const Json& j, ClipList& out);

} // namespace oryn
