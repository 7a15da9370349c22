/*
 * Mirrors one store's searchable data into a corpus that lives on a worker. When the store gives
 * notice, the matching read method takes the current values from it, and a setter queues a job
 * that applies them to the corpus. Searches queued later on the same worker therefore find these
 * updates applied.
 */
#include "AI/Search/MediaSearchHost.h"

#include "AI/Search/MediaSearchCorpus.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"

namespace oryn {
namespace {

constexpr const char* kObjectName = "oryn.mediaSearchHost";

} // namespace

JobRegistry& MediaSearchHost::worker()
{
    return JobRegistry::serial(QStringLiteral("oryn.mediaSearch"));
}

MediaSearchHost& MediaSearchHost::of(EditorStore& store)
{
    if (auto* existing =
            store.findChild<MediaSearchHost*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly))
        return *existing;
    // The result is not leaked: the constructor makes the store its QObject parent, which deletes
    // it.
    return *new MediaSearchHost(store);
}

MediaSearchHost::MediaSearchHost(QObject* parent)
    : QObject(parent)
    , m_corpus(std::make_shared<MediaSearchCorpus>())
{
}

MediaSearchHost::MediaSearchHost(EditorStore& store)
    : QObject(&store)
    , m_store(&store)
    , m_corpus(std::make_shared<MediaSearchCorpus>())
{
    // `of` finds the host by this name; without it each call would make another host for the same
    // store.
    setObjectName(QString::fromLatin1(kObjectName));
    readAssets();
    readTimeline();
    readGraph();
    connect(&store, &EditorStore::projectChanged, this, [this] {
        readAssets();
        readTimeline();
    });
    connect(&store, &EditorStore::selectedTimelineIDChanged, this, &MediaSearchHost::readTimeline);
    connect(&store, &EditorStore::timelineChanged, this, [this](const QString& timelineID, const TimelineChange&) {
        // Edits to a timeline other than the current one change nothing the corpus holds, so they
        // are ignored.
        const std::optional<Timeline> current = m_store->currentTimeline();
        if (current && current->id == timelineID)
            readTimeline();
    });
    connect(&store.analysis(), &AnalysisResults::perceptionChanged, this, &MediaSearchHost::readGraph);
}

MediaSearchHost::~MediaSearchHost() = default;

// The job holds its own reference to the corpus, so one still queued when the host is destroyed
// has a live object to change. `change` must carry its data by value, as it may run after the
// caller has returned.
template <class Change>
void MediaSearchHost::post(Change change)
{
    // Updates are not cancelled: a later search must see every one of them.
    worker().start([corpus = m_corpus, change = std::move(change)](JobContext&) { change(*corpus); });
}

void MediaSearchHost::setAssets(const QList<MediaAsset>& assets)
{
    post([assets](MediaSearchCorpus& corpus) { corpus.setAssets(assets); });
}

void MediaSearchHost::setTimeline(bool hasTimeline, double frameRate, const QList<Marker>& markers)
{
    post([=](MediaSearchCorpus& corpus) { corpus.setTimeline(hasTimeline, frameRate, markers); });
}

void MediaSearchHost::setGraph(bool hasGraph, const QList<PerceptionScene>& scenes, const QList<TranscriptWord>& words)
{
    post([=](MediaSearchCorpus& corpus) { corpus.setGraph(hasGraph, scenes, words); });
}

void MediaSearchHost::readAssets()
{
    // The list is shared with the project (copy-on-write): the worker compares it
    // with what it indexed and reads again only the assets that differ.
    setAssets(m_store->mediaAssets());
}

void MediaSearchHost::readTimeline()
{
    // Without a timeline an empty marker list is sent, so markers of the previous timeline stop
    // matching.
    const std::optional<Timeline> timeline = m_store->currentTimeline();
    if (timeline)
        setTimeline(true, timeline->frameRate, timeline->markers);
    else
        setTimeline(false, 30.0, {});
}

void MediaSearchHost::readGraph()
{
    const std::optional<PerceptionGraph>& graph = m_store->analysis().perceptionGraph();
    if (graph)
        setGraph(true, graph->scenes, graph->transcriptWords);
    else
        setGraph(false, {}, {});
}

} // namespace oryn
