#include "Core/Store/Audio/DetachedAudioModel.h"

#include "Core/Engine/Audio/DetachedAudioEdits.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/EditorStore.h"

#include <cmath>

namespace oryn {

DetachedAudioModel::DetachedAudioModel(EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &EditorStore::timelineChanged, this, &DetachedAudioModel::changed);
    connect(&m_store, &EditorStore::projectChanged, this, &DetachedAudioModel::changed);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, this, &DetachedAudioModel::changed);
}

QList<DetachedTrack> DetachedAudioModel::tracks() const
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    if (!timeline)
        return {};
    QList<DetachedTrack> list = DetachedAudioEdits::tracks(*timeline);
    for (DetachedTrack& t : list)
        t.isExpanded = m_expanded.contains(t.id);
    return list;
}

std::optional<DetachedTrack> DetachedAudioModel::track(const QString& id) const
{
    for (const DetachedTrack& t : tracks())
        if (t.id == id)
            return t;
    return std::nullopt;
}

void DetachedAudioModel::setSelected(std::optional<QString> id)
{
    if (m_selected == id)
        return;
    m_selected = std::move(id);
    Q_EMIT changed();
}

double DetachedAudioModel::frameRate() const
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    return timeline && timeline->frameRate > 0 && std::isfinite(timeline->frameRate) ? timeline->frameRate : 30.0;
}

QString DetachedAudioModel::frameLabel(qint64 frames) const
{
    return Timecode::readout(frames, frameRate(), u"hh:mm:ss");
}

bool DetachedAudioModel::run(const QString& name, const std::function<std::optional<Timeline>(const Timeline&)>& edit,
                             const QString& mergeKey)
{
    const std::optional<Timeline> before = m_store.currentTimeline();
    if (!before)
        return false;
    const std::optional<Timeline> after = edit(*before);
    if (!after || *after == *before)
        return false;
    m_store.execute(std::make_shared<const TimelineSnapshotCommand>(name, *before, *after, false), mergeKey);
    return true;
}

void DetachedAudioModel::reattach(const QString& id)
{
    const std::optional<DetachedTrack> t = track(id);
    if (!t)
        return;
    if (!run(QStringLiteral("Re-attach Audio"),
             [&](const Timeline& tl) { return DetachedAudioEdits::reattach(tl, id); }))
        return;
    m_expanded.remove(id);
    if (m_selected == id)
        m_selected.reset();
    m_status = QStringLiteral("Re-attached: ") + t->name;
    Q_EMIT changed();
}

void DetachedAudioModel::toggleEnabled(const QString& id)
{
    const std::optional<DetachedTrack> t = track(id);
    if (!t)
        return;
    const bool enable = !t->enabled;
    run(enable ? QStringLiteral("Enable Audio") : QStringLiteral("Disable Audio"),
        [&](const Timeline& tl) { return DetachedAudioEdits::setEnabled(tl, id, enable); });
}

void DetachedAudioModel::toggleExpand(const QString& id)
{
    if (!track(id))
        return;
    if (!m_expanded.remove(id))
        m_expanded.insert(id);
    Q_EMIT changed();
}

void DetachedAudioModel::setVolume(const QString& id, double volumeDB, const QString& mergeKey)
{
    if (!std::isfinite(volumeDB) || !track(id))
        return;
    run(
        QStringLiteral("Set Audio Volume"),
        [&](const Timeline& tl) { return DetachedAudioEdits::setVolumeDB(tl, id, volumeDB); }, mergeKey);
}

} // namespace oryn
