#include "AI/Agent/AgentStructureMarkers.h"

#include "AI/Agent/AgentMarkerClips.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace oryn::AgentStructureMarkers {
namespace {

using namespace AgentMarkerClips;

QString noScenes()
{
    return QStringLiteral("No scene data. Run Analyze Project first.");
}

/// The graph's words by start frame, keeping graph order among equal starts, so a
/// range of starts is found by bisection.
class WordIndex {
public:
    explicit WordIndex(const QList<TranscriptWord>& words)
        : m_words(words)
        , m_order(words.size())
    {
        std::iota(m_order.begin(), m_order.end(), qsizetype(0));
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](qsizetype a, qsizetype b) { return words[a].startFrame < words[b].startFrame; });
    }

    /// The texts of the first `count` words, in graph order, that start in [from, to).
    QStringList firstWords(qint64 from, qint64 to, qsizetype count) const
    {
        const auto startOf = [this](qsizetype i) { return m_words[i].startFrame; };
        auto it = std::lower_bound(m_order.cbegin(), m_order.cend(), from,
                                   [&](qsizetype i, qint64 frame) { return startOf(i) < frame; });
        QList<qsizetype> chosen;
        for (; it != m_order.cend() && startOf(*it) < to; ++it) {
            // Keep the `count` smallest graph positions seen so far.
            const auto at = std::lower_bound(chosen.begin(), chosen.end(), *it);
            if (chosen.size() < count)
                chosen.insert(at, *it);
            else if (at != chosen.end()) {
                chosen.insert(at, *it);
                chosen.removeLast();
            }
        }
        QStringList texts;
        for (const qsizetype i : chosen)
            texts << m_words[i].word;
        return texts;
    }

    /// The words in start order (equal starts in graph order).
    const QList<qsizetype>& order() const { return m_order; }
    const TranscriptWord& at(qsizetype i) const { return m_words[i]; }

private:
    const QList<TranscriptWord>& m_words;
    QList<qsizetype> m_order;
};

QList<const Clip*> nonGapClips(const Timeline& timeline)
{
    QList<const Clip*> clips;
    for (const Clip& clip : timeline.primaryStoryline)
        if (!ClipKind::isGap(clip.type))
            clips.append(&clip);
    return clips;
}

} // namespace

AIEditResult sceneSegmentation(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    const auto& graph = store.analysis().perceptionGraph();
    if (!graph || graph->scenes.isEmpty())
        return noData(intent, noScenes());
    const qint64 nearness = AgentTimelineQuery::wholeFps(timeline);
    QList<qint64> cuts;
    cuts.reserve(timeline.primaryStoryline.size());
    for (const Clip& clip : timeline.primaryStoryline)
        cuts.append(clip.timelineStartFrame);
    std::sort(cuts.begin(), cuts.end());
    // Is some cut less than `nearness` frames from `frame`?
    const auto nearCut = [&](qint64 frame) {
        const auto above = std::lower_bound(cuts.cbegin(), cuts.cend(), frame);
        if (above != cuts.cend() && frames::minus(*above, frame) < nearness)
            return true;
        return above != cuts.cbegin() && frames::minus(frame, *(above - 1)) < nearness;
    };
    const qint64 length = standardDuration(timeline);
    QList<Clip> markers;
    for (qsizetype i = 0; i < graph->scenes.size(); ++i) {
        const qint64 start = graph->scenes[i].startFrame;
        if (start < 1 || nearCut(start))
            continue;
        markers.append(markerClip(QStringLiteral("Scene ") + QString::number(i + 1), start, length, 3, std::nullopt,
                                  QStringLiteral("marker")));
    }
    return addAndReport(store, timeline, markers, intent, QStringLiteral("Added "), u"scene segment marker",
                        QStringLiteral("."));
}

AIEditResult transcriptLinking(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    const auto& graph = store.analysis().perceptionGraph();
    if (!graph || graph->transcriptWords.isEmpty())
        return noData(intent, QStringLiteral("No transcript data. Run Analyze Project first."));
    const WordIndex words(graph->transcriptWords);
    const qint64 length = standardDuration(timeline);
    QList<Clip> markers;
    for (const Clip* clip : nonGapClips(timeline)) {
        const QStringList first =
            words.firstWords(clip->timelineStartFrame, frames::plus(clip->timelineStartFrame, clip->durationFrames), 3);
        if (first.isEmpty())
            continue;
        markers.append(markerClip(first.join(u' '), clip->timelineStartFrame, length, 4, clip->id,
                                  QStringLiteral("transcript-link")));
    }
    return addAndReport(store, timeline, markers, intent, QStringLiteral("Linked transcript keywords to "), u"clip",
                        QStringLiteral("."));
}

AIEditResult voiceoverWindows(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    const qint64 window = qint64(AgentTimelineQuery::fps(timeline) * 2);
    const qint64 length = standardDuration(timeline);
    const QString role = QStringLiteral("voiceover-window");
    QList<Clip> markers;
    const QList<const Clip*> clips = nonGapClips(timeline);
    for (qsizetype i = 0; i + 1 < clips.size(); ++i) {
        const qint64 end = frames::plus(clips[i]->timelineStartFrame, clips[i]->durationFrames);
        if (frames::minus(clips[i + 1]->timelineStartFrame, end) >= window)
            markers.append(markerClip(QStringLiteral("Voiceover Window"), end, length, 3, std::nullopt, role));
    }
    const auto& graph = store.analysis().perceptionGraph();
    if (graph && !graph->transcriptWords.isEmpty()) {
        const WordIndex words(graph->transcriptWords);
        const QList<qsizetype>& order = words.order();
        for (qsizetype i = 0; i + 1 < order.size(); ++i) {
            const TranscriptWord& earlier = words.at(order[i]);
            if (frames::minus(words.at(order[i + 1]).startFrame, earlier.endFrame) >= window)
                markers.append(markerClip(QStringLiteral("VO Gap"), earlier.endFrame, length, 3, std::nullopt, role));
        }
    }
    return addAndReport(store, timeline, markers, intent, QStringLiteral("Found "), u"voiceover window",
                        QStringLiteral("."));
}

AIEditResult titleCards(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    const auto& graph = store.analysis().perceptionGraph();
    if (!graph || graph->scenes.isEmpty())
        return noData(intent, noScenes());
    const qint64 length = durationOf(timeline, 1.5);
    const double frequency = LearningModuleStore::shared().resolveThresholds().titleCardFrequency;
    // A frequency that is not a number counts as the rarest one.
    const double every = std::round(1.0 / (std::isnan(frequency) ? 0.1 : std::max(frequency, 0.1)));
    const qsizetype spacing = std::max<qsizetype>(1, qsizetype(every));
    const WordIndex words(graph->transcriptWords);
    QList<Clip> markers;
    for (qsizetype i = 0; i < graph->scenes.size(); i += spacing) {
        const PerceptionScene& scene = graph->scenes[i];
        QString label = words.firstWords(scene.startFrame, scene.endFrame, 3).join(u' ');
        if (label.isEmpty())
            label = scene.summary.isEmpty() ? QStringLiteral("Scene ") + QString::number(i + 1) : scene.summary;
        markers.append(markerClip(label, scene.startFrame, length, 2, std::nullopt, QStringLiteral("title-card")));
    }
    return addAndReport(store, timeline, markers, intent, QStringLiteral("Inserted "), u"title card",
                        QStringLiteral(" at scene boundaries."));
}

} // namespace oryn::AgentStructureMarkers
