/*
 * Keeps the beat sync settings and runs beat detection in a job slot, reporting through one shared
 * signal. Each setter compares first, so writing the value already held stays silent. An analysis
 * clears the old result before it starts, and its finish callback stores the new result together
 * with the asset's id, so the two stay paired.
 */
#include "AI/BeatSync/AIBeatSyncStore.h"

#include "AI/BeatSync/BeatOnsetDetector.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JobSlot.h"

#include <QFileInfo>

#include <algorithm>

namespace oryn {

AIBeatSyncStore::AIBeatSyncStore(JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_job(std::make_unique<JobSlot<BeatSyncResult>>(jobs ? *jobs : JobRegistry::media()))
{
}

// Defaulted here because the header only forward-declares JobSlot, and unique_ptr needs the
// complete type to delete it.
AIBeatSyncStore::~AIBeatSyncStore() = default;

void AIBeatSyncStore::setMusicTrackName(const QString& name)
{
    if (name == m_musicTrackName)
        return;
    m_musicTrackName = name;
    Q_EMIT changed();
}

void AIBeatSyncStore::setStrategy(BeatSyncStrategy strategy)
{
    if (strategy == m_strategy)
        return;
    m_strategy = strategy;
    Q_EMIT changed();
}

void AIBeatSyncStore::setTarget(BeatSyncTarget target)
{
    if (target == m_target)
        return;
    m_target = target;
    Q_EMIT changed();
}

void AIBeatSyncStore::setNudgeFrames(qint64 frames)
{
    frames = std::clamp<qint64>(frames, -10, 10);
    if (frames == m_nudgeFrames)
        return;
    m_nudgeFrames = frames;
    Q_EMIT changed();
}

void AIBeatSyncStore::setMinimumClipLengthFrames(qint64 frames)
{
    // Integer division rounds down to a multiple of 3: 16 becomes 15, 2 becomes 3, 100 becomes 60.
    // Both limits are multiples of 3, so rounding cannot leave the range.
    frames = std::clamp<qint64>(frames, 3, 60) / 3 * 3;
    if (frames == m_minimumClipLengthFrames)
        return;
    m_minimumClipLengthFrames = frames;
    Q_EMIT changed();
}

void AIBeatSyncStore::setPreserveIntentionalCuts(bool preserve)
{
    if (preserve == m_preserveIntentionalCuts)
        return;
    m_preserveIntentionalCuts = preserve;
    Q_EMIT changed();
}

void AIBeatSyncStore::analyze(const std::optional<MediaAsset>& musicAsset)
{
    m_errorMessage.reset();
    if (!musicAsset) {
        // This path leaves the job slot alone, so an analysis already running carries on.
        m_errorMessage = QString::fromUtf8(kNoTrackMessage);
        Q_EMIT changed();
        return;
    }
    m_isAnalyzing = true;
    m_syncResult.reset();
    m_analysedAssetID.reset();
    Q_EMIT changed();
    // Copied so that the worker's closure holds only the path and never touches the store.
    const QString path = musicAsset->filePath;
    const QString id = musicAsset->id;
    m_job->start([path](JobContext& job) { return BeatOnsetDetector::detect(path, &job); },
                 [this, id](const BeatSyncResult& result) {
                     m_syncResult = result;
                     m_analysedAssetID = id;
                     m_isAnalyzing = false;
                     Q_EMIT changed();
                 });
}

void AIBeatSyncStore::cancel()
{
    // The flag is lowered by hand below, since a dropped job does not reach the finish callback.
    m_job->cancel();
    if (!m_isAnalyzing)
        return;
    m_isAnalyzing = false;
    Q_EMIT changed();
}

std::optional<MediaAsset> AIBeatSyncStore::chooseMusicAsset(const QList<MediaAsset>& assets)
{
    static const QStringList music{QStringLiteral("mp3"),  QStringLiteral("m4a"), QStringLiteral("wav"),
                                   QStringLiteral("aiff"), QStringLiteral("aif"), QStringLiteral("flac"),
                                   QStringLiteral("aac")};
    for (const MediaAsset& a : assets)
        if (music.contains(QFileInfo(a.filePath).suffix().toLower()))
            return a;
    if (assets.isEmpty())
        return std::nullopt;
    return assets.first();
}

} // namespace oryn
