/*
 * Keeps the freeze-frame choices and fills in the best frame found by a background job.
 * detectBestFrame() raises the detecting flag and starts the slot; the finish handler writes the
 * result or the failure and lowers the flag. Progress, result and cancel() all meet in that flag,
 * and listeners learn of each step through `changed`.
 */
#include "Core/Store/Video/FreezeFrameStore.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Vision/SubjectDetector.h"

namespace oryn {

FreezeFrameStore::FreezeFrameStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<std::expected<BestFrameSearch::BestFrame, QString>>>(jobs))
    , m_config(startConfig())
{
    m_slot->setProgressHandler([this](float fraction) {
        // Progress counts only while a run is on, so a late report after the end or a cancel
        // cannot move the bar. Equal fractions are not signalled again.
        if (m_isDetecting && fraction != m_progress) {
            m_progress = fraction;
            Q_EMIT changed();
        }
    });
}

FreezeFrameStore::~FreezeFrameStore() = default;

FreezeFrameConfig FreezeFrameStore::startConfig()
{
    FreezeFrameConfig c;
    c.source = FreezeFrameConfig::FrameSource::atPlayhead;
    c.insertPosition = FreezeFrameConfig::InsertPosition::after;
    c.durationSeconds = 2.0;
    c.dissolveInSeconds = 0;
    c.dissolveOutSeconds = 0;
    c.addZoomEffect = false;
    c.zoomAmount = 1.05;
    return c;
}

void FreezeFrameStore::setConfig(const FreezeFrameConfig& config)
{
    if (config == m_config)
        return;
    m_config = config;
    Q_EMIT changed();
}

void FreezeFrameStore::detectBestFrame(const std::optional<ClipAnalysisSource>& source)
{
    if (!source || m_config.source != FreezeFrameConfig::FrameSource::aiBestFrame)
        return;
    m_isDetecting = true;
    m_progress = 0;
    m_failure.reset();
    Q_EMIT changed();
    // The worker gets its own copy of the source and no pointer to the store; members are touched
    // only in the second function, when the result is handed back.
    m_slot->start(
        [s = *source](JobContext& job) {
            ClipPictureSampler pictures(s.filePath, s.startSeconds, s.durationSeconds, BestFrameSearch::kPictureSize);
            // Kept in a local so the raw pointer given to find() stays valid for the whole search.
            const auto cancel = job.cancelFlag();
            return BestFrameSearch::find(
                pictures, *SubjectDetector::shared(), [&](double f) { job.setProgress(float(f)); }, cancel.get());
        },
        [this](std::expected<BestFrameSearch::BestFrame, QString> best) {
            if (best) {
                m_config.detectedBestFrameSeconds = best->secondsIntoClip;
                m_config.detectedBestFrameScore = best->score;
            } else {
                // Clears what an earlier run found, so a failed search does not leave an old frame
                // to be inserted.
                m_config.detectedBestFrameSeconds.reset();
                m_config.detectedBestFrameScore.reset();
                m_failure = best.error();
            }
            m_isDetecting = false;
            Q_EMIT changed();
        });
}

void FreezeFrameStore::cancel()
{
    m_slot->cancel();
    if (m_isDetecting) {
        m_isDetecting = false;
        Q_EMIT changed();
    }
}

void FreezeFrameStore::insertFreezeFrame(const Insert& insert)
{
    // The flag turns away a second insert made from inside the callback or from a `changed`
    // listener.
    if (m_isInserting || !insert)
        return;
    m_isInserting = true;
    Q_EMIT changed();
    // A copy, so the callback's argument stays the same even if it calls setConfig() meanwhile.
    const FreezeFrameConfig config = m_config;
    insert(config);
    m_isInserting = false;
    Q_EMIT changed();
}

} // namespace oryn
