#pragma once

#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class MediaSearchCorpus;
struct MediaAsset;
struct Marker;
struct PerceptionScene;
struct TranscriptWord;

/// The search index of one editor store's project, kept on one serial worker.
///
/// Made on first use for a store (`of`), it reads the project's assets, the current
/// timeline's markers and rate and the perception graph, builds the corpus on the
/// worker and afterwards follows the store's notices, handing the worker only what
/// changed. Searches run on the same worker after every update queued before them,
/// so a search sees the store as it was when the search was asked for; results come
/// back on the main thread through the asker's JobSlot (the newest request wins).
///
/// Confined to the main thread; the corpus is touched only by the worker.
class MediaSearchHost : public QObject {
    Q_OBJECT

public:
    /// The host of `store`, made (and built) on first use; it lives as long as the store.
    static MediaSearchHost& of(EditorStore& store);
    /// A host over values a test sets by hand (no store).
    explicit MediaSearchHost(QObject* parent = nullptr);
    ~MediaSearchHost() override;

    /// The queue the corpus lives on: a JobSlot built over it runs after the updates.
    static JobRegistry& worker();

    /// Runs `work(corpus)` on the worker after the updates queued so far and hands
    /// its result to `deliver` on the main thread (through `slot`'s generation rule).
    template <class T, class Work, class Deliver>
    void run(JobSlot<T>& slot, Work work, Deliver deliver)
    {
        slot.start([corpus = m_corpus, work = std::move(work)](JobContext&) -> T { return work(*corpus); },
                   std::move(deliver));
    }

    // What the corpus is told; the store-following host calls these itself.
    void setAssets(const QList<MediaAsset>& assets);
    void setTimeline(bool hasTimeline, double frameRate, const QList<Marker>& markers);
    void setGraph(bool hasGraph, const QList<PerceptionScene>& scenes, const QList<TranscriptWord>& words);

private:
    explicit MediaSearchHost(EditorStore& store);
    void readAssets();
    void readTimeline();
    void readGraph();
    template <class Change>
    void post(Change change);

    EditorStore* m_store = nullptr;
    std::shared_ptr<MediaSearchCorpus> m_corpus;
};

} // namespace oryn
