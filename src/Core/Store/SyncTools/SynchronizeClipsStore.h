#pragma once

#include "Core/Store/SyncTools/ClipSyncMethod.h"
#include "Core/Store/SyncTools/SyncClip.h"

#include <QList>
#include <QObject>

namespace oryn {

/// The synchronize clips panel's own list, method and options. It records the
/// configuration asked for and reports it in its status line and the "SyncClips"
/// log; it aligns no media and touches no project. Nothing is kept between
/// panels. Main thread only.
class SynchronizeClipsStore : public QObject {
    Q_OBJECT
public:
    explicit SynchronizeClipsStore(QObject* parent = nullptr);

    const QList<SyncClip>& clips() const { return m_clips; }
    ClipSyncMethod syncMethod() const { return m_syncMethod; }
    bool isSyncing() const { return m_isSyncing; }
    double syncProgress() const { return m_syncProgress; }
    bool synced() const { return m_synced; }
    bool useFirstClipAsSync() const { return m_useFirstClipAsSync; }
    bool disableAudioComponents() const { return m_disableAudioComponents; }
    bool createMulticam() const { return m_createMulticam; }
    const QString& status() const { return m_status; }
    /// The number of entries that take part in synchronize().
    qsizetype enabledCount() const;

    void setClips(QList<SyncClip> clips);
    /// Removes every entry with that id, keeping the order of the rest.
    void removeClip(const QString& id);
    void setSyncMethod(ClipSyncMethod method);
    void setUseFirstClipAsSync(bool on);
    void setDisableAudioComponents(bool on);
    void setCreateMulticam(bool on);

    /// Appends "Clip <count + 1>", a video entry without a duration.
    void addClip();
    /// Flips the first entry with that id; none: nothing happens.
    void toggleClip(const QString& id);
    /// Marks the entry with that id as the only master audio (none: no entry).
    void setMasterAudio(const QString& id);
    /// Needs two enabled entries; records the method and the enabled names.
    void synchronize();

    /// The line the last recorded configuration wrote to the log.
    static QString logLine(ClipSyncMethod method, const QStringList& names);

Q_SIGNALS:
    void changed();

private:
    template <class T>
    void assign(T& field, const T& value);

    QList<SyncClip> m_clips;
    ClipSyncMethod m_syncMethod = ClipSyncMethod::audioWaveform;
    bool m_isSyncing = false;
    double m_syncProgress = 0;
    bool m_synced = false;
    bool m_useFirstClipAsSync = true;
    bool m_disableAudioComponents = false;
    bool m_createMulticam = false;
    QString m_status;
};

} // namespace oryn
