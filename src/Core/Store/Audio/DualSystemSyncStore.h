#pragma once

#include "Core/Models/Audio/DualSyncCandidate.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>

#include <optional>

namespace oryn {

struct MediaAsset;

/// The dual-system sync panel's state: which picture assets of the project match
/// which separately recorded sound files, and by how much they are shifted.
///
/// A detection tells picture from sound by what import probed (an asset of the
/// audio type is a sound file; a video asset with a picture is a picture asset;
/// stills take no part) and tries every picture asset against every sound file,
/// each picture asset as one job on the session's bounded pool, with progress over
/// all pairs and Cancel. A pair matches when the correlation's peak stands out (see
/// AudioSyncOffset), searching up to `searchRangeSeconds` either way; the best
/// match of a picture asset (highest confidence, the earlier file on a tie) becomes
/// its candidate, `synced`. A picture asset without a match stays `pending` with
/// the reason. The list is published whole when the run ends.
///
/// The method steers what the candidates say and what "Apply Sync" hands over:
/// Waveform Correlation gives the measured offsets; Manual Offset keeps the pairs
/// the detection made (every picture asset with a sound file to try, matched or
/// not) and gives each the offset set by hand. Timecode and clap detection are
/// not offered (`unavailableReason` says why) and cannot be chosen. GUI thread.
class DualSystemSyncStore : public QObject {
    Q_OBJECT
public:
    static constexpr double kDefaultRangeSeconds = 60.0;
    static constexpr double kMaxRangeSeconds = 180.0;

    explicit DualSystemSyncStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~DualSystemSyncStore() override;

    /// The candidates as the chosen method gives them.
    QList<DualSyncCandidate> candidates() const;
    bool isAutoDetecting() const { return m_detecting; }
    float progress() const;
    DualSyncMethod selectedMethod() const { return m_method; }
    double manualOffsetSeconds() const { return m_manual; }
    double searchRangeSeconds() const { return m_range; }
    bool muteCameraAudio() const { return m_muteCamera; }
    /// Candidates that are synced, in list order.
    QList<DualSyncCandidate> matched() const;

    /// Refuses (no change) a method that `unavailableReason` names.
    void setSelectedMethod(DualSyncMethod method);
    /// Why a method cannot be chosen; none for the methods that sync.
    static std::optional<QString> unavailableReason(DualSyncMethod method);
    void setManualOffsetSeconds(double seconds);
    /// Held to 1 … kMaxRangeSeconds.
    void setSearchRangeSeconds(double seconds);
    void setMuteCameraAudio(bool mute);

    void autoDetect(const QList<MediaAsset>& assets);
    void cancel();

    /// Picture assets and sound files of `assets`, in order.
    static QList<MediaAsset> pictureAssets(const QList<MediaAsset>& assets);
    static QList<MediaAsset> soundFiles(const QList<MediaAsset>& assets);
    /// The best candidate of one picture asset among `sounds`; blocks (a job's work).
    static DualSyncCandidate bestMatch(const MediaAsset& picture, const QList<MediaAsset>& sounds, double rangeSeconds,
                                       JobContext* job = nullptr);

Q_SIGNALS:
    void changed();

private:
    /// As the last detection found them.
    QList<DualSyncCandidate> m_candidates;
    QList<DualSyncCandidate> m_running;
    int m_pending = 0;
    bool m_detecting = false;
    DualSyncMethod m_method = DualSyncMethod::waveformCorrelation;
    double m_manual = 0;
    double m_range = kDefaultRangeSeconds;
    bool m_muteCamera = false;
    JobSlot<DualSyncCandidate> m_jobs;
};

} // namespace oryn
