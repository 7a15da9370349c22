#include "Media/ClipAudioAnalysisCache.h"

#include "Core/Engine/Audio/ClipAudioAnalyzer.h"
#include "Core/Store/EditorStore.h"
#include "Media/WaveformCache.h"
#include "Platform/Foundation/MainThreadDelivery.h"
#include "Platform/Media/MediaWorkPool.h"

#include <QPointer>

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
    , m_waveforms(new WaveformCache(this))
{
}

ClipAudioAnalysisCache::~ClipAudioAnalysisCache()
{
    m_cancel->store(true);
}

ClipAudioAnalysisCache& ClipAudioAnalysisCache::of(EditorStore& store)
{
    if (auto* found = store.findChild<ClipAudioAnalysisCache*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    return *new ClipAudioAnalysisCache(&store);
}

std::optional<ClipAudioAnalysis> ClipAudioAnalysisCache::analysis(const QString& clipID) const
{
    const auto found = m_results.constFind(clipID);
    return found == m_results.constEnd() ? std::nullopt : std::optional(*found);
}

void ClipAudioAnalysisCache::request(const QString& clipID, const QString& path)
{
    if (clipID.isEmpty() || m_results.contains(clipID) || m_inFlight.contains(clipID))
        return;
    // Without media there is nothing to measure, and nothing is stored: a made-up
    // record would read as measured.
    if (path.isEmpty())
        return;
    m_inFlight.insert(clipID);
    Q_EMIT changed(clipID);
    MainThreadDelivery::later(
        MediaWorkPool::run([analyzer = m_analyzer, path, cancel = m_cancel] { return analyzer(path, *cancel); }),
        [self = QPointer(this), clipID](const ClipAudioAnalysis& result) {
            if (!self)
                return;
            self->m_inFlight.remove(clipID);
            self->m_results.insert(clipID, result);
            Q_EMIT self->changed(clipID);
        });
}

} // namespace oryn
