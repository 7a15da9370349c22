#include "Core/Store/Organization/ClipLabsStore.h"

#include "Core/Store/EditorStore.h"

#include <algorithm>

namespace oryn {

namespace {

double clamp(double x, double low, double high)
{
    return std::max(std::min(x, high), low);
}

QString emotionOf(const std::optional<QString>& mood)
{
    if (!mood)
        return QStringLiteral("Neutral");
    const QString m = mood->toLower();
    auto in = [&m](std::initializer_list<const char16_t*> names) {
        return std::any_of(names.begin(), names.end(), [&m](const char16_t* n) { return m == QStringView(n); });
    };
    if (in({u"happy", u"joyful", u"upbeat"}))
        return QStringLiteral("Joy");
    if (in({u"tense", u"intense", u"action"}))
        return QStringLiteral("Tension");
    if (in({u"calm", u"peaceful", u"establishing"}))
        return QStringLiteral("Calm");
    if (in({u"surprising", u"unexpected"}))
        return QStringLiteral("Surprise");
    return QStringLiteral("Neutral");
}

/// The words of a summary longer than three characters, capitalised.
QStringList tagWords(const QString& summary)
{
    QStringList words;
    QString piece;
    auto flush = [&] {
        if (piece.size() > 3)
            words.append(piece.left(1).toUpper() + piece.mid(1).toLower());
        piece.clear();
    };
    for (const QChar c : summary) {
        if (c.isLetterOrNumber() || c.isMark())
            piece.append(c);
        else
            flush();
    }
    flush();
    return words;
}

QStringList sortedUnique(QStringList list)
{
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

template <class T>
bool overlaps(const T& item, qint64 start, qint64 end)
{
    return item.startFrame < end && start < item.endFrame;
}

} // namespace

std::optional<ClipLabsTarget> ClipLabsTarget::resolve(const EditorStore& store, const QString& clipID)
{
    const auto timeline = store.currentTimeline();
    const auto& project = store.project();
    if (clipID.isEmpty() || !timeline || !project)
        return std::nullopt;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
        for (const Clip& clip : *list) {
            if (clip.id != clipID || !clip.assetId)
                continue;
            for (const MediaAsset& asset : project->mediaAssets)
                if (asset.id == *clip.assetId)
                    return ClipLabsTarget{clip, asset};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

ClipLabsStore::ClipLabsStore(QObject* parent)
    : QObject(parent)
{
}

PerceptionGraph ClipLabsStore::restricted(const PerceptionGraph& graph, qint64 start, qint64 end)
{
    PerceptionGraph part;
    part.projectID = graph.projectID;
    part.timelineID = graph.timelineID;
    part.quality = graph.quality;
    for (const auto& shot : graph.shots)
        if (overlaps(shot, start, end))
            part.shots.append(shot);
    for (const auto& scene : graph.scenes)
        if (overlaps(scene, start, end))
            part.scenes.append(scene);
    for (const auto& subject : graph.subjects)
        if (overlaps(subject, start, end))
            part.subjects.append(subject);
    for (const auto& speaker : graph.speakers)
        if (std::any_of(speaker.segments.cbegin(), speaker.segments.cend(),
                        [&](const SpeakerSegment& s) { return overlaps(s, start, end); }))
            part.speakers.append(speaker);
    for (const auto& beat : graph.beats)
        if (beat.frame >= start && beat.frame < end)
            part.beats.append(beat);
    return part;
}

ClipLabResult ClipLabsStore::compute(const std::optional<PerceptionGraph>& graph,
                                     std::optional<std::pair<qint64, qint64>> cutRange)
{
    static const PerceptionGraph kEmpty;
    const PerceptionGraph& g = graph ? *graph : kEmpty;
    const double P = graph ? g.quality.pacingScore : 0.0;
    const double A = graph ? g.quality.audioScore : 0.0;
    const double F = graph ? g.quality.framingScore : 0.0;

    ClipLabResult r;
    for (const char* name : {"Joy", "Tension", "Calm", "Surprise", "Neutral"})
        r.emotionScore.insert(QString::fromLatin1(name), 0.0);
    if (!g.scenes.isEmpty()) {
        for (const auto& scene : g.scenes)
            r.emotionScore[emotionOf(scene.mood)] += 1.0;
        double total = 0;
        for (const double v : r.emotionScore)
            total += v;
        for (double& v : r.emotionScore)
            v /= std::max(total, 1.0);
    } else {
        r.emotionScore[QStringLiteral("Neutral")] = 1.0;
    }
    double tensionFloor = 0.18;
    double motionMean = 0;
    if (!g.shots.isEmpty()) {
        double tension = 0;
        for (const auto& shot : g.shots) {
            tension += shot.tensionScore;
            motionMean += shot.motionLevel;
        }
        tensionFloor = 0.6 * (tension / double(g.shots.size()));
        motionMean /= double(g.shots.size());
    }
    double& tension = r.emotionScore[QStringLiteral("Tension")];
    tension = std::max(tension, tensionFloor);

    QStringList tags;
    for (qsizetype i = 0; i < std::min<qsizetype>(5, g.scenes.size()); ++i)
        tags += tagWords(g.scenes[i].summary).mid(0, 2);
    if (tags.isEmpty())
        tags = {QStringLiteral("Unanalyzed")};
    r.scenicTags = sortedUnique(tags).mid(0, 8);

    QStringList objects;
    for (const auto& subject : g.subjects)
        objects.append(subject.label);
    for (const auto& speaker : g.speakers)
        objects.append(speaker.label);
    r.objectsDetected = sortedUnique(objects);

    const double beatDensity =
        g.beats.isEmpty() ? 0.4 : std::min(double(g.beats.size()) / std::max(2.0 * double(g.shots.size()), 1.0), 1.0);
    const double motionTerm = g.shots.isEmpty() ? 0.1 : 0.25 * motionMean;
    const double rawHook =
        g.shots.isEmpty() ? 0.35 : 0.5 * g.shots.first().motionLevel + 0.5 * g.shots.first().tensionScore;

    r.musicFitScore = clamp(0.6 * A + 0.4 * beatDensity, 0.1, 1);
    r.pacingScore = clamp(P, 0.1, 1);
    r.viralityScore = clamp(0.3 * F + motionTerm + 0.25 * r.pacingScore + 0.2 * r.musicFitScore, 0.1, 1);
    const qsizetype sceneCount = g.scenes.size();
    const double variety = sceneCount < 3 ? 0.4 * 0.4 : 0.4 * std::max(0.8 - 0.05 * double(sceneCount), 0.0);
    r.engagementDecay = clamp(0.6 * (1 - r.pacingScore) + variety, 0, 1);
    r.hookScore = clamp(rawHook, 0.1, 1);

    for (const auto& beat : g.beats) {
        if (r.suggestedCuts.size() == 6)
            break;
        if (!(beat.strength > 0.7))
            continue;
        if (cutRange && !(beat.frame > cutRange->first && beat.frame < cutRange->second))
            continue;
        r.suggestedCuts.append(beat.frame);
    }
    return r;
}

void ClipLabsStore::analyze(const ClipLabsTarget& target, const std::optional<PerceptionGraph>& graph)
{
    m_isAnalyzing = true;
    m_result.reset();
    Q_EMIT changed();
    const qint64 start = target.clip.timelineStartFrame;
    const qint64 end = start + std::max<qint64>(target.clip.durationFrames, 0);
    std::optional<PerceptionGraph> part;
    if (graph)
        part = restricted(*graph, start, end);
    m_result = compute(part, std::pair{start, end});
    m_isAnalyzing = false;
    Q_EMIT changed();
}

} // namespace oryn
