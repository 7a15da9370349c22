#include "AI/Director/TimelineSnapshotKeys.h"

namespace oryn {

void TimelineSnapshotKeys::reserve(qsizetype clips, qsizetype effects)
{
    Keys& keys = ensure();
    keys.clips.reserve(size_t(clips));
    keys.effects.reserve(size_t(effects));
    keys.parameters.reserve(size_t(effects));
    keys.ids.reserve(clips + effects);
}

TimelineSnapshotKeys::Keys& TimelineSnapshotKeys::ensure()
{
    // Keys are made once, by the capture, before any copy of the snapshot exists.
    if (!m_shared)
        m_shared = std::make_shared<Keys>();
    return *m_shared;
}

void TimelineSnapshotKeys::addEffect(const QString& id, const QMap<QString, QString>& parameters)
{
    Keys& keys = ensure();
    // Parameter keys either cover every effect or none.
    if (keys.parameters.size() == keys.effects.size())
        keys.parameters.push_back({parameters, hashOfParameters(parameters)});
    add(keys.effects, id);
}

size_t TimelineSnapshotKeys::hashOfParameters(const QMap<QString, QString>& parameters)
{
    // Each text is hashed on its own and folded in, in key order, with a 64-bit
    // multiply and shift mix: a key or text moved from one entry to the next, or
    // split differently, gives other terms in other places.
    const auto fold = [](quint64 h, quint64 term) {
        h ^= term + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ULL;
        return h ^ (h >> 31);
    };
    quint64 h = fold(0x94D049BB133111EBULL, quint64(parameters.size()));
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        h = fold(h, qHash(QStringView(it.key()), size_t(0x2545F4914F6CDD1DULL)));
        h = fold(h, qHash(QStringView(it.value()), size_t(0x9E3779B97F4A7C15ULL)));
    }
    return size_t(h);
}

void TimelineSnapshotKeys::add(std::vector<Key>& keys, const QString& id)
{
    m_shared->ids.append(id);
    keys.push_back({id.constData(), id.size(), hashOf(id)});
}

} // namespace oryn
