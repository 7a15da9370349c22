/*
 * Measures the skew of a clip's pictures in a background job and keeps the score with the
 * correction being edited. analyzeClip() raises the analyzing flag, the worker samples and
 * measures, and the finish handler stores the outcome and lowers the flag. The suggestion reaches
 * the configuration only through applySuggestion().
 */
#include "Core/Store/Video/RollingShutterStore.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Core/Engine/Analysis/RollingShutterAnalysis.h"
#include "Platform/Foundation/JobSlot.h"

namespace oryn {

RollingShutterStore::RollingShutterStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<std::expected<double, QString>>>(jobs))
{
    m_slot->setProgressHandler([this](float fraction) {
        // Reports that come in after the end or a cancel are ignored, as they would overwrite the
        // final progress.
        if (m_isAnalyzing && fraction != m_progress) {
            m_progress = fraction;
            Q_EMIT changed();
        }
    });
}

RollingShutterStore::~RollingShutterStore() = default;

void RollingShutterStore::analyzeClip(const std::optional<ClipAnalysisSource>& source)
{
    if (!source)
        return;
    m_isAnalyzing = true;
    m_progress = 0;
    m_result.reset();
    m_failure.reset();
    Q_EMIT changed();
    m_slot->start(
        [s = *source](JobContext& job) {
            // The sampler is made inside the job, so opening and reading the file stay off the GUI
            // thread.
            ClipPictureSampler pictures(s.filePath, s.startSeconds, s.durationSeconds,
                                        RollingShutterAnalysis::kPictureSize);
            const auto cancel = job.cancelFlag();
            return RollingShutterAnalysis::measure(
                pictures, s.frameInterval, [&](double f) { job.setProgress(float(f)); }, cancel.get());
        },
        [this](std::expected<double, QString> measured) {
            // Set on failure too: the run is over either way, and the last report may have been
            // below 1.
            m_progress = 1;
            if (measured) {
                // Score, suggestion and text all come from this one number, so they cannot
                // disagree.
                m_score = *measured;
                m_suggested = RollingShutterAnalysis::suggestion(*measured);
                m_result = RollingShutterAnalysis::resultText(*measured);
            } else {
                // A failed run also takes away the previous suggestion, after which
                // applySuggestion() does nothing.
                m_score.reset();
                m_suggested.reset();
                m_failure = measured.error();
            }
            m_isAnalyzing = false;
            Q_EMIT changed();
        });
}

void RollingShutterStore::setConfig(const RollingShutterConfig& config)
{
    if (config == m_config)
        return;
    m_config = config;
    Q_EMIT changed();
}

void RollingShutterStore::applySuggestion()
{
    if (!m_suggested)
        return;
    // Edits a copy, because setConfig() compares with the stored value and would see no change if
    // m_config were altered directly.
    RollingShutterConfig c = m_config;
    c.amount = *m_suggested;
    setConfig(c);
}

void RollingShutterStore::cancel()
{
    m_slot->cancel();
    // A dropped run does not reach the finish handler, so the flag is lowered here; without a run
    // nothing is signalled.
    if (m_isAnalyzing) {
        m_isAnalyzing = false;
        Q_EMIT changed();
    }
}

} // namespace oryn
