#include "AI/Director/TimelineSnapshotKeys.h"

namespace oryn {

void TimelineSnapshotKeys::reserve(qsizetype clips, qsizetype effects)
{
    Keys& keys = ensure();
    keys.clips.reserve(size_t(clips));
    keys.effects.reserve(size_t(effects));
    keys.ids.reserve(clips + effects);
}

TimelineSnapshotKeys::Keys& TimelineSnapshotKeys::ensure()
{
    // Keys are made once, by the capture, before any copy of the snapshot exists.
    if (!m_shared)
        m_shared = std::make_shared<Keys>();
    return *m_shared;
}

void TimelineSnapshotKeys::add(std::vector<Key>& keys, const QString& id)
{
    m_shared->ids.append(id);
    keys.push_back({id.constData(), id.size(), hashOf(id)});
}

} // namespace oryn
