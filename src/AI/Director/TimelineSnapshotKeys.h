#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace oryn {

/// The hashes of a snapshot's clip and effect ids, worked out while the capture
/// read the ids anyway, for the diff that indexes both lists by id: hashing
/// them there would read every id's characters again, each in an allocation of
/// its own.
///
/// Derived data, not part of the record: it is neither written out nor compared
/// (two snapshots with equal fields are equal whatever their keys), and a
/// snapshot read back from a file has none. A key holds only while its entry
/// still has the very id the capture read: the keys keep those ids, so an id
/// changed since has characters of its own and is hashed afresh (see hashAt()).
class TimelineSnapshotKeys {
public:
    /// Hashes `id` as the diff indexes ids.
    static size_t hashOf(QStringView id) { return qHash(id, size_t(0x9E3779B97F4A7C15ULL)); }

    /// Starts a set of keys for `clips` clip ids and `effects` effect ids.
    void reserve(qsizetype clips, qsizetype effects);
    void addClip(const QString& id) { add(ensure().clips, id); }
    void addEffect(const QString& id) { add(ensure().effects, id); }

    /// The hash of `id`, the clip id at `index`: the kept one when it is the very
    /// id the capture read there, or worked out now.
    size_t clipHashAt(qsizetype index, const QString& id) const { return hashAt(clipKeys(), index, id); }
    size_t effectHashAt(qsizetype index, const QString& id) const { return hashAt(effectKeys(), index, id); }
    /// Whether there is a kept key for each of `count` clip (effect) ids.
    bool coversClips(qsizetype count) const { return clipKeys() && qsizetype(clipKeys()->size()) == count; }
    bool coversEffects(qsizetype count) const { return effectKeys() && qsizetype(effectKeys()->size()) == count; }

    bool operator==(const TimelineSnapshotKeys&) const { return true; }

private:
    struct Key {
        const QChar* characters;
        qsizetype length;
        size_t hash;
    };
    struct Keys {
        std::vector<Key> clips;
        std::vector<Key> effects;
        /// The ids the keys were made from: kept so that their characters stay
        /// theirs alone (a write to a shared id gives it characters of its own).
        QList<QString> ids;
    };

    Keys& ensure();
    const std::vector<Key>* clipKeys() const { return m_shared ? &m_shared->clips : nullptr; }
    const std::vector<Key>* effectKeys() const { return m_shared ? &m_shared->effects : nullptr; }
    static size_t hashAt(const std::vector<Key>* keys, qsizetype index, const QString& id)
    {
        if (keys && index >= 0 && size_t(index) < keys->size()) {
            const Key& key = (*keys)[size_t(index)];
            if (key.characters == id.constData() && key.length == id.size())
                return key.hash;
        }
        return hashOf(id);
    }
    void add(std::vector<Key>& keys, const QString& id);

    std::shared_ptr<Keys> m_shared;
};

} // namespace oryn
