#pragma once

#include "AI/Search/MediaSearchIndex.h"
#include "Core/Models/AI/PerceptionScene.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Marker.h"

#include <QHash>
#include <QList>

#include <optional>

namespace oryn {

/// A transcript window of the semantic search: the words of about five seconds.
struct PerceptionGraph;

struct TranscriptSearchWindow {
    double startSeconds = 0;
    /// The lower-cased words joined with single spaces.
    QString text;
    double meanConfidence = 0;
    bool operator==(const TranscriptSearchWindow&) const = default;
};

/// What the project's searches look through: the media assets, the current
/// timeline's markers and rate, the perception graph's scenes and transcript (as
/// five-second windows), each list beside its texts in a MediaSearchIndex.
///
/// Changes are applied piecewise: only the assets, markers, scenes or windows that
/// differ are indexed again. Not thread-safe; the search worker owns it.
class MediaSearchCorpus {
public:
    MediaSearchCorpus();

    void setAssets(const QList<MediaAsset>& assets);
    /// Markers and rate of the current timeline, or none without one.
    void setTimeline(bool hasTimeline, double frameRate, const QList<Marker>& markers);
    /// The graph's scenes and words; `hasGraph` false without a graph.
    void setGraph(bool hasGraph, const QList<PerceptionScene>& scenes, const QList<TranscriptWord>& words);

    const QList<MediaAsset>& assets() const { return m_assets; }
    const QList<Marker>& markers() const { return m_markers; }
    const QList<PerceptionScene>& scenes() const { return m_scenes; }
    const QList<TranscriptWord>& words() const { return m_words; }
    const QList<TranscriptSearchWindow>& windows() const { return m_windows; }
    bool hasTimeline() const { return m_hasTimeline; }
    bool hasGraph() const { return m_hasGraph; }
    /// The rate the searches divide frames by: the timeline's, at least 1, or 30.
    double searchRate() const;
    double timelineRate() const { return m_frameRate; }
    const MediaSearchIndex& index() const { return m_index; }
    /// The graph's scenes and words as a graph (the rest of the graph is not kept).
    PerceptionGraph graphForAnalysis() const;
    /// The first asset with a keyword entry that, lower-cased and not empty, lies
    /// inside `keyword` (already lower-cased).
    std::optional<qsizetype> firstAssetWithKeywordInside(const QString& keyword) const;

    /// The windows of the semantic search over `words` at `fps` (sorted by start).
    static QList<TranscriptSearchWindow> windowsOf(const QList<TranscriptWord>& words, double fps);
    static QString keywordText(const MediaAsset& asset);
    static QString markerText(const Marker& marker);
    static QString sceneText(const PerceptionScene& scene);

private:
    void indexWindows();
    void own(qsizetype position, const MediaAsset& asset, bool add);

    MediaSearchIndex m_index;
    QList<MediaAsset> m_assets;
    /// Lower-cased keyword entry -> positions of the assets that have it, ascending.
    QHash<QString, QList<qsizetype>> m_keywordOwners;
    QList<Marker> m_markers;
    QList<PerceptionScene> m_scenes;
    QList<TranscriptWord> m_words;
    QList<TranscriptSearchWindow> m_windows;
    bool m_hasTimeline = false;
    bool m_hasGraph = false;
    double m_frameRate = 30;
};

} // namespace oryn
