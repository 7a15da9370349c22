/*
 * Measures a clip's audio in a background job and keeps the result under the clip's id. request()
 * marks the clip as running and queues the job; the delivery step clears the mark, stores a
 * complete measurement and signals the change. analysis() only reads what is stored and never
 * starts a job.
 */
#include "Media/ClipAudioAnalysisCache.h"

#include "Core/Engine/Audio/ClipAudioAnalyzer.h"
#include "Core/Store/EditorStore.h"
#include "Media/WaveformCache.h"
#include "Platform/Foundation/JobSlot.h"

namespace oryn {

ClipAudioAnalysisCache::ClipAudioAnalysisCache(QObject* parent)
    : ClipAudioAnalysisCache(
        [](const QString& path, const std::atomic<bool>& cancel) { return ClipAudioAnalyzer::analyze(path, &cancel); },
        parent)
{
}

ClipAudioAnalysisCache::ClipAudioAnalysisCache(Analyzer analyzer, QObject* parent)
    : QObject(parent)
    , m_analyzer(std::move(analyzer))
    , m_jobs(std::make_unique<JobSlot<std::optional<ClipAudioAnalysis>>>(JobRegistry::media()))
    , m_waveforms(new WaveformCache(this))
{
}

// The slot cancels the reads still running and drops what they return.
ClipAudioAnalysisCache::~ClipAudioAnalysisCache() = default;

ClipAudioAnalysisCache& ClipAudioAnalysisCache::of(EditorStore& store)
{
    if (auto* found = store.findChild<ClipAudioAnalysisCache*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    // Not a leak: the store is the parent, so it deletes the cache, and the next call finds it as
    // a direct child.
    return *new ClipAudioAnalysisCache(&store);
}

std::optional<ClipAudioAnalysis> ClipAudioAnalysisCache::analysis(const QString& clipID) const
{
    const auto found = m_results.constFind(clipID);
    return found == m_results.constEnd() ? std::nullopt : std::optional(*found);
}

void ClipAudioAnalysisCache::request(const QString& clipID, const QString& path)
{
    // The check goes by clip id alone: once a clip has a result, a request with another path is
    // ignored.
    if (clipID.isEmpty() || m_results.contains(clipID) || m_inFlight.contains(clipID))
        return;
    // Without media there is nothing to measure, and nothing is stored: a made-up
    // record would read as measured.
    if (path.isEmpty())
        return;
    // Marked before the signal, so a listener that calls isAnalyzing() already sees the clip as
    // running.
    m_inFlight.insert(clipID);
    Q_EMIT changed(clipID);
    m_jobs->setKey({clipID, QString(kJobKind)});
    // The job holds its own copies of the analyzer and path, so the worker reads no member of this
    // object.
    m_jobs->add(
        [analyzer = m_analyzer, path](JobContext& context) -> std::optional<ClipAudioAnalysis> {
            const auto cancel = context.cancelFlag();
            ClipAudioAnalysis measured = analyzer(path, *cancel);
            // Stopped part way: what it measured is not the clip's analysis.
            if (context.isCancelled())
                return std::nullopt;
            return measured;
        },
        [this, clipID](const std::optional<ClipAudioAnalysis>& result) {
            // Cleared even without a result, so a later request can measure the clip again.
            m_inFlight.remove(clipID);
            if (result)
                m_results.insert(clipID, *result);
            Q_EMIT changed(clipID);
        });
}

} // namespace oryn
