#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace oryn {

/// The hashes of a snapshot's clip and effect ids, worked out while the capture
/// read the ids anyway, for the diff that indexes both lists by id: hashing
/// them there would read every id's characters again, each in an allocation of
/// its own. Beside them, the hash of each effect's parameter texts, made while
/// the capture has just written them: the diff tells an effect whose texts are
/// all the same from these alone, without walking two maps of texts that each
/// live in allocations of their own.
///
/// Derived data, not part of the record: it is neither written out nor compared
/// (two snapshots with equal fields are equal whatever their keys), and a
/// snapshot read back from a file has none. A key holds only while its entry
/// still has the very id the capture read: the keys keep those ids, so an id
/// changed since has characters of its own and is hashed afresh (see hashAt()).
/// Likewise a parameter hash holds only while the effect still has the very map
/// of texts the capture hashed, which the keys keep too.
class TimelineSnapshotKeys {
public:
    /// Hashes `id` as the diff indexes ids.
    static size_t hashOf(QStringView id) { return qHash(id, size_t(0x9E3779B97F4A7C15ULL)); }

    /// Starts a set of keys for `clips` clip ids and `effects` effect ids.
    void reserve(qsizetype clips, qsizetype effects);
    void addClip(const QString& id) { add(ensure().clips, id); }
    void addEffect(const QString& id) { add(ensure().effects, id); }
    /// Adds the effect with `id` and its parameter texts.
    void addEffect(const QString& id, const QMap<QString, QString>& parameters);

    /// The hash of `id`, the clip id at `index`: the kept one when it is the very
    /// id the capture read there, or worked out now.
    size_t clipHashAt(qsizetype index, const QString& id) const { return hashAt(clipKeys(), index, id); }
    size_t effectHashAt(qsizetype index, const QString& id) const { return hashAt(effectKeys(), index, id); }
    /// Whether there is a kept key for each of `count` clip (effect) ids.
    bool coversClips(qsizetype count) const { return clipKeys() && qsizetype(clipKeys()->size()) == count; }
    bool coversEffects(qsizetype count) const { return effectKeys() && qsizetype(effectKeys()->size()) == count; }

    /// Hashes parameter texts as the capture does: equal maps hash equal, and maps
    /// that differ in any key or text hash apart but for a chance of one in 2^64.
    static size_t hashOfParameters(const QMap<QString, QString>& parameters);
    /// The kept hash of `parameters`, the parameters of the effect at `index`, when
    /// they are the very map the capture hashed there; none otherwise.
    std::optional<size_t> parametersHashAt(qsizetype index, const QMap<QString, QString>& parameters) const
    {
        if (!m_shared || index < 0 || size_t(index) >= m_shared->parameters.size())
            return std::nullopt;
        const ParameterKey& key = m_shared->parameters[size_t(index)];
        if (!key.parameters.isSharedWith(parameters))
            return std::nullopt;
        return key.hash;
    }

    bool operator==(const TimelineSnapshotKeys&) const { return true; }

private:
    struct Key {
        const QChar* characters;
        qsizetype length;
        size_t hash;
    };
    struct ParameterKey {
        /// The map hashed, kept so that it stays this one (a write to a shared map
        /// gives it data of its own).
        QMap<QString, QString> parameters;
        size_t hash;
    };
    struct Keys {
        std::vector<Key> clips;
        std::vector<Key> effects;
        /// One per effect when the capture added them with their parameters, else
        /// none.
        std::vector<ParameterKey> parameters;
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
