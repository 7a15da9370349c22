#pragma once

#include "Platform/Foundation/Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace oryn {

class EditorOverlayStore;
class EditorStore;
struct BeatDetectionResult;
template <class T>
class JobSlot;

/// The beat sync strip's state while it is shown: the music clip's beats, the tap
/// tempo and its flash.
///
/// The beats are measured from the music clip's own sound (ORYNBeatDetector, on a
/// worker); a tempo set by the slider or by tapping lays the grid again from the
/// first detected beat at 60 / BPM over the clip's source range. Each tempo set is
/// also the timeline's tempo, as the undo step "Set BPM". The taps of one run are one
/// step: the tempo is recorded when the run ends (no tap for the tap window) or when
/// the strip goes away. Taps are timed on the scheduler's monotonic clock. Main
/// thread only.
class BeatSyncModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kTapWindowMs = 5000;
    static constexpr qint64 kFlashMs = 100;

    /// Picks the overlay's music clip, or the timeline's first clip of the role
    /// "music" (else its first sound clip) when it has none, and starts measuring it;
    /// the measured tempo is taken until the user sets one.
    BeatSyncModel(EditorStore& store, Scheduler& scheduler, QObject* parent = nullptr);
    ~BeatSyncModel() override;

    double bpm() const;
    /// The slider moved (no tempo is recorded; see commitBPM).
    void setBPM(double bpm);
    /// A tempo the user set (slider drag start and end, a tap): clamped to 40 … 300,
    /// the grid laid again and the timeline's tempo recorded.
    void commitBPM(double bpm);
    void handleTap();
    bool tapFlash() const { return m_flash; }
    const QList<qint64>& tapTimes() const { return m_taps; }

    /// Moves the storyline's cuts onto the beats: `syncCuts` (the timeline agent's
    /// beat sync) slides each cut to its nearest beat and marks the beats, and the
    /// grid becomes the timeline's beat frames, all as the one undo step "Sync to
    /// Beat". False, and nothing changed, when there are no beats.
    using SyncCuts = std::function<void(EditorStore& store, const QList<qint64>& beatFrames)>;
    bool apply(const SyncCuts& syncCuts);

    /// Beat positions on the timeline, in frames, ascending.
    const QList<qint64>& beatFrames() const { return m_beats; }
    bool isDetecting() const { return m_detecting; }
    const QString& musicClipID() const;

    /// The tempo a run of taps gives (taps in milliseconds, oldest first, only those
    /// younger than the window kept, `now` the last): none with fewer than two;
    /// 40 below 40 (or not a number), else min(raw, 300) rounded half away from zero.
    static std::optional<double> tapTempo(QList<qint64>& taps, qint64 now);
    /// A grid from `firstBeatSeconds` (in the file) every 60 / `bpm` seconds over the
    /// source span [sourceInSeconds, sourceOutSeconds), placed on the timeline from
    /// `timelineStartFrame` at `fps`.
    static QList<qint64> beatGrid(double firstBeatSeconds, double bpm, double sourceInSeconds, double sourceOutSeconds,
                                  qint64 timelineStartFrame, double fps);

    /// The file's detected first beat in seconds, when measured.
    std::optional<double> firstBeatSeconds() const { return m_firstBeat; }
    /// The music clip's asset, for the markers "Apply Beat Sync" places.
    std::optional<QString> musicAssetID() const;
    /// The grid as seconds in the analysed file.
    QList<double> beatSeconds() const;

Q_SIGNALS:
    void changed();

private:
    void detect();
    void regrid();
    void setTempo(double bpm);
    void recordTempo();

    EditorStore& m_store;
    EditorOverlayStore& m_overlay;
    Scheduler& m_scheduler;
    QList<qint64> m_taps;
    bool m_flash = false;
    Scheduler::TaskId m_flashTask = 0;
    Scheduler::TaskId m_recordTask = 0;
    bool m_recordPending = false;
    QList<qint64> m_beats;
    std::optional<double> m_firstBeat;
    bool m_detecting = false;
    QString m_mergeKey;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<JobSlot<std::optional<std::pair<double, double>>>> m_job;
    bool m_userTempo = false;
};

} // namespace oryn
