#include "AI/Agent/AgentGraphSource.h"

#include "AI/Provider/PerceptionGraphBuilder.h"
#include "AI/Provider/PerceptionMedia.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FutureThen.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

#include <optional>

namespace oryn {

/// The inputs a kept graph was built from; the graph stands for the timeline only
/// while all of them still hold.
struct AgentGraphSource::Kept {
    QPointer<const EditorStore> store;
    qint64 mutationCount = 0;
    QString projectID;
    Timeline timeline;
    QMap<QString, MediaAsset> assets;
    QList<TranscriptWord> words;
    PerceptionGraph graph;
};

struct AgentGraphSource::State {
    mutable QMutex lock;
    /// The last graph built without the transcript, and the last with it.
    std::optional<Kept> kept[2];
    int builds = 0;
};

AgentGraphSource::AgentGraphSource()
    : m_state(std::make_shared<State>())
{
}

AgentGraphSource::~AgentGraphSource() = default;

void AgentGraphSource::setMedia(std::shared_ptr<PerceptionMedia> media)
{
    m_media = std::move(media);
}

int AgentGraphSource::buildCount() const
{
    const QMutexLocker locker(&m_state->lock);
    return m_state->builds;
}

QFuture<PerceptionGraph> AgentGraphSource::graph(const Timeline& timeline, const EditorStore& store,
                                                 std::shared_ptr<std::atomic<bool>> cancel, bool words)
{
    const qint64 stamp = store.mutationCount();
    const bool isCurrent = store.currentTimeline() && store.currentTimeline()->id == timeline.id;

    // The store's own graph, when it was built from the timeline as it is now.
    const AnalysisResults& analysis = store.analysis();
    if (words && isCurrent && analysis.perceptionGraph() && analysis.perceptionGraphMutationCount() == stamp
        && analysis.perceptionGraph()->timelineID == timeline.id)
        return QtFuture::makeReadyFuture(*analysis.perceptionGraph());

    Kept inputs;
    inputs.store = &store;
    inputs.mutationCount = stamp;
    inputs.projectID = store.project() ? store.project()->id : QStringLiteral("tmp");
    inputs.timeline = timeline;
    inputs.assets = store.mediaAssetDict();
    if (words)
        inputs.words = analysis.transcriptWords();
    {
        const QMutexLocker locker(&m_state->lock);
        const auto& kept = m_state->kept[words ? 1 : 0];
        if (kept && kept->store == &store && kept->mutationCount == stamp && kept->projectID == inputs.projectID
            && kept->timeline == timeline && kept->assets == inputs.assets && kept->words == inputs.words)
            return QtFuture::makeReadyFuture(kept->graph);
        ++m_state->builds;
    }

    PerceptionBuildOptions options;
    options.media = m_media;
    options.cancel = cancel;
    QFuture<PerceptionGraph> built = PerceptionGraphBuilder::build(inputs.projectID, timeline.id, timeline,
                                                                   inputs.assets, inputs.words, std::move(options));
    // A build stopped early describes only part of the media: it is not kept.
    const std::weak_ptr<State> state = m_state;
    return FutureThen::after(built, [state, cancel, words, inputs = std::move(inputs)](PerceptionGraph graph) mutable {
        const auto alive = state.lock();
        if (alive && !(cancel && cancel->load(std::memory_order_relaxed))) {
            inputs.graph = graph;
            const QMutexLocker locker(&alive->lock);
            alive->kept[words ? 1 : 0] = std::move(inputs);
        }
        return graph;
    });
}

} // namespace oryn
