#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <bit>
#include <utility>
#include <vector>

namespace oryn {

/// A lookup from clip id to a small value, for the passes that index every clip
/// of a long timeline on each edit.
///
/// One flat array, open addressing with linear probing, ids held as views: no
/// allocation per id and no reference counting, so indexing 100,000 clips costs
/// a fraction of a QHash<QString, V>. The viewed strings (the clips' ids or
/// parent ids) must outlive the table; it is meant to live inside one function.
/// The first value inserted for an id stays, like the "first clip of an id wins"
/// rule of the engine's lookups.
template <class Value>
class ClipIdTable {
public:
    explicit ClipIdTable(qsizetype expected = 0) { reserve(expected); }

    /// Room for `expected` ids without growing.
    void reserve(qsizetype expected)
    {
        const size_t wanted = std::bit_ceil(size_t(std::max<qsizetype>(expected, 4)) * 2);
        if (wanted > m_slots.size())
            rehash(wanted);
    }

    /// Adds the id when absent; returns false (and keeps the first value) when present.
    bool insert(QStringView id, const Value& value)
    {
        if (size_t(m_size + 1) * 2 > m_slots.size())
            rehash(std::max<size_t>(m_slots.size() * 2, 8));
        const size_t hash = hashOf(id);
        for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.size < 0) {
                slot = {hash, id.data(), id.size(), value};
                ++m_size;
                return true;
            }
            if (slot.hash == hash && QStringView(slot.data, slot.size) == id)
                return false;
        }
    }

    /// The value of the id, or null.
    const Value* find(QStringView id) const
    {
        if (m_size == 0)
            return nullptr;
        const size_t hash = hashOf(id);
        for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.size < 0)
                return nullptr;
            if (slot.hash == hash && QStringView(slot.data, slot.size) == id)
                return &slot.value;
        }
    }

    /// The value of the id for changing in place, or null.
    Value* find(QStringView id) { return const_cast<Value*>(std::as_const(*this).find(id)); }

    bool contains(QStringView id) const { return find(id) != nullptr; }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    /// Calls `f(QStringView id, const Value&)` for every entry, in no set order.
    template <class F>
    void forEach(F f) const
    {
        for (const Slot& slot : m_slots)
            if (slot.size >= 0)
                f(QStringView(slot.data, slot.size), slot.value);
    }

private:
    // Any seed but 0: with 0 Qt takes its portable hash, several times slower
    // than the one it uses with a seed on processors with AES instructions.
    static size_t hashOf(QStringView id) { return qHash(id, size_t(0x9E3779B97F4A7C15ULL)); }

    struct Slot {
        size_t hash = 0;
        const QChar* data = nullptr;
        qsizetype size = -1; ///< -1: empty slot
        Value value{};
    };

    void rehash(size_t capacity)
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(capacity, Slot{});
        m_mask = capacity - 1;
        for (const Slot& slot : old) {
            if (slot.size < 0)
                continue;
            size_t i = slot.hash & m_mask;
            while (m_slots[i].size >= 0)
                i = (i + 1) & m_mask;
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    qsizetype m_size = 0;
};

} // namespace oryn
