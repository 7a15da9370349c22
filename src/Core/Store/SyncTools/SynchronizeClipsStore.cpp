#include "Core/Store/SyncTools/SynchronizeClipsStore.h"
#include "Platform/Foundation/CountText.h"

#include <QLoggingCategory>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcSyncClips, "SyncClips")

} // namespace

SynchronizeClipsStore::SynchronizeClipsStore(QObject* parent)
    : QObject(parent)
{
}

template <class T>
void SynchronizeClipsStore::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

qsizetype SynchronizeClipsStore::enabledCount() const
{
    return std::ranges::count_if(m_clips, &SyncClip::isEnabled);
}

void SynchronizeClipsStore::setClips(QList<SyncClip> clips)
{
    assign(m_clips, clips);
}

void SynchronizeClipsStore::removeClip(const QString& id)
{
    QList<SyncClip> kept = m_clips;
    kept.removeIf([&](const SyncClip& c) { return c.id == id; });
    assign(m_clips, kept);
}

void SynchronizeClipsStore::setSyncMethod(ClipSyncMethod method)
{
    assign(m_syncMethod, method);
}

void SynchronizeClipsStore::setUseFirstClipAsSync(bool on)
{
    assign(m_useFirstClipAsSync, on);
}

void SynchronizeClipsStore::setDisableAudioComponents(bool on)
{
    assign(m_disableAudioComponents, on);
}

void SynchronizeClipsStore::setCreateMulticam(bool on)
{
    assign(m_createMulticam, on);
}

void SynchronizeClipsStore::addClip()
{
    SyncClip clip;
    clip.id = SyncClip::newId();
    clip.name = QStringLiteral("Clip %1").arg(m_clips.size() + 1);
    clip.duration = QStringLiteral("\u2014");
    m_clips.append(clip);
    Q_EMIT changed();
}

void SynchronizeClipsStore::toggleClip(const QString& id)
{
    for (SyncClip& clip : m_clips) {
        if (clip.id == id) {
            clip.isEnabled = !clip.isEnabled;
            Q_EMIT changed();
            return;
        }
    }
}

void SynchronizeClipsStore::setMasterAudio(const QString& id)
{
    QList<SyncClip> marked = m_clips;
    for (SyncClip& clip : marked)
        clip.isMasterAudio = clip.id == id;
    assign(m_clips, marked);
}

QString SynchronizeClipsStore::logLine(ClipSyncMethod method, const QStringList& names)
{
    // not a count: the method's name
    return QStringLiteral("Recorded: %1 clips: %2").arg(rawValue(method), names.join(QStringLiteral(", ")));
}

void SynchronizeClipsStore::synchronize()
{
    QStringList names;
    for (const SyncClip& clip : m_clips)
        if (clip.isEnabled)
            names.append(clip.name);
    if (names.size() < 2) {
        assign(m_status, QStringLiteral("Need at least 2 enabled clips."));
        return;
    }
    // The whole pass runs at once: the panel only ever draws the recorded state.
    m_isSyncing = true;
    m_syncProgress = 0;
    m_synced = false;
    m_status = QStringLiteral("Syncing using %1\u2026").arg(rawValue(m_syncMethod));
    m_isSyncing = false;
    m_syncProgress = 0;
    m_status = QStringLiteral("Sync configuration recorded (%1, %2) \u2014 waveform/TC matching pending.")
                   .arg(rawValue(m_syncMethod))
                   .arg(CountText::of(names.size(), u"clip"));
    qCInfo(lcSyncClips).noquote() << logLine(m_syncMethod, names);
    Q_EMIT changed();
}

} // namespace oryn
