#pragma once

#include "AI/BeatSync/BeatSyncTarget.h"
#include "Core/Models/Audio/BeatSyncResult.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
struct MediaAsset;
template <class T>
class JobSlot;

/// The beat sync panel's settings and the beat analysis of one music file (see
/// BeatOnsetDetector). The analysis decodes the file as a job on the media pool
/// and publishes on the main thread; a newer analysis, `cancel` or the store's
/// end drops a running one. Nothing is saved.
///
/// Main thread only; `changed` follows every change.
class AIBeatSyncStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kNoTrackMessage =
        "No audio file found in the media library \u2014 import a music track before analyzing.";

    explicit AIBeatSyncStore(JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~AIBeatSyncStore() override;

    const QString& musicTrackName() const { return m_musicTrackName; }
    const std::optional<BeatSyncResult>& syncResult() const { return m_syncResult; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    BeatSyncStrategy strategy() const { return m_strategy; }
    BeatSyncTarget target() const { return m_target; }
    qint64 nudgeFrames() const { return m_nudgeFrames; }
    qint64 minimumClipLengthFrames() const { return m_minimumClipLengthFrames; }
    bool preserveIntentionalCuts() const { return m_preserveIntentionalCuts; }
    /// The asset the shown result was measured from.
    const std::optional<QString>& analysedAssetID() const { return m_analysedAssetID; }

    void setMusicTrackName(const QString& name);
    void setStrategy(BeatSyncStrategy strategy);
    void setTarget(BeatSyncTarget target);
    /// Clamped to −10 … 10.
    void setNudgeFrames(qint64 frames);
    /// Clamped to 3 … 60 and put on the step of 3.
    void setMinimumClipLengthFrames(qint64 frames);
    void setPreserveIntentionalCuts(bool preserve);

    /// Without an asset: the message, everything else kept. Otherwise clears the
    /// result and measures the asset's file.
    void analyze(const std::optional<MediaAsset>& musicAsset);
    /// Stops a running analysis; the store goes back to not analysing.
    void cancel();

    /// The library's first file with a music extension (mp3, m4a, wav, aiff, aif,
    /// flac, aac, case ignored), else its first asset; none for an empty library.
    static std::optional<MediaAsset> chooseMusicAsset(const QList<MediaAsset>& assets);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<BeatSyncResult>> m_job;
    QString m_musicTrackName;
    std::optional<BeatSyncResult> m_syncResult;
    bool m_isAnalyzing = false;
    std::optional<QString> m_errorMessage;
    BeatSyncStrategy m_strategy = BeatSyncStrategy::downbeatsOnly;
    BeatSyncTarget m_target = BeatSyncTarget::allClips;
    qint64 m_nudgeFrames = 0;
    qint64 m_minimumClipLengthFrames = 15;
    bool m_preserveIntentionalCuts = true;
    std::optional<QString> m_analysedAssetID;
};

} // namespace oryn
