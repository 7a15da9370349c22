/*
 * Compares rankings and timelines held as plain lists, and turns teacher outputs into the clip
 * list that editDelta takes as a proposal. Files are matched by their exact URL text, so two
 * spellings of one location count as two files. Nothing is kept between calls.
 */
#include "AI/Provider/LocalVisionMetrics.h"

#include <QSet>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn::LocalVisionMetrics {

namespace {

QSet<QString> distinctPrefix(const QList<LocalVisionTeacherRankingItem>& items, qint64 k)
{
    QSet<QString> files;
    const qsizetype count = std::min<qint64>(k, items.size());
    for (qsizetype i = 0; i < count; ++i)
        files.insert(items[i].mediaFileURL);
    return files;
}

} // namespace

double topKAgreement(const QList<LocalVisionTeacherRankingItem>& inHouse,
                     const QList<LocalVisionTeacherRankingItem>& teacher, qint64 k)
{
    if (k < 1)
        return 0.0;
    const QSet<QString> a = distinctPrefix(inHouse, k);
    const QSet<QString> t = distinctPrefix(teacher, k);
    if (a.isEmpty() && t.isEmpty())
        return 1.0;
    qint64 shared = 0;
    for (const auto& file : a)
        if (t.contains(file))
            ++shared;
    // For k = 3, files a, b, c against b, c, d share two and give 0.67. The divisor stays k for
    // shorter lists, so two identical lists of two files also give 0.67.
    return double(shared) / double(k);
}

double editDelta(const QList<LocalAnalysisTimelineClip>& referenceTimeline, const QList<LocalAIDraftClip>& proposal)
{
    if (referenceTimeline.isEmpty())
        return proposal.isEmpty() ? 0.0 : 1.0;
    if (proposal.isEmpty())
        return 1.0;
    QList<double> deltas;
    deltas.reserve(referenceTimeline.size());
    for (const auto& reference : referenceTimeline) {
        // Takes the proposal's first clip of that file, so several reference clips of one file are
        // measured against the same clip. The order of the clips is not compared.
        const auto match = std::find_if(proposal.begin(), proposal.end(), [&](const LocalAIDraftClip& clip) {
            return clip.mediaFileURL == reference.mediaFileURL;
        });
        if (match == proposal.end()) {
            deltas.append(1.0);
            continue;
        }
        const double d = std::max(reference.durationSeconds, 0.0001);
        const double p = std::max(match->sourceEnd - match->sourceStart, 0.0);
        // A reference starting at 2 and lasting 4 seconds, matched by a clip from 3 to 6, gives
        // 0.3 * 1 / 4 + 0.7 * 1 / 4 = 0.25. A file missing from the proposal costs 1, so a poor
        // match can cost more than none.
        deltas.append(
            std::min(0.3 * std::abs(match->sourceStart - reference.sourceStart) / d + 0.7 * std::abs(p - d) / d, 2.0));
    }
    std::sort(deltas.begin(), deltas.end());
    return deltas[deltas.size() / 2];
}

QString mediaNameFromURLText(const QString& urlText)
{
    const QUrl url(urlText, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return urlText;
    const QString name = url.fileName();
    return name.isEmpty() ? urlText : name;
}

QList<LocalAIDraftClip> proposalFromTeacherOutputs(const LocalVisionTeacherOutputs& outputs)
{
    QList<LocalAIDraftClip> clips;
    auto fresh = [] { return QUuid::createUuid(); };
    // A list that is present but empty falls through to the next source, as an absent one does.
    if (outputs.fullDraft && !outputs.fullDraft->isEmpty()) {
        for (const auto& clip : *outputs.fullDraft)
            clips.append({fresh(), clip.mediaFileURL, clip.mediaName, clip.sourceStart, clip.sourceEnd, clip.laneHint,
                          QStringLiteral("Teacher full draft proposal"), clip.confidence});
        return clips;
    }
    if (outputs.trimSuggestions && !outputs.trimSuggestions->isEmpty()) {
        for (const auto& trim : *outputs.trimSuggestions)
            clips.append({fresh(), trim.mediaFileURL, mediaNameFromURLText(trim.mediaFileURL), trim.sourceStart,
                          trim.sourceEnd, QStringLiteral("videoLane1"), QStringLiteral("Teacher trim suggestion"),
                          trim.confidence});
        return clips;
    }
    // Ranked items are given no times here, so each becomes the first 3 seconds of its file.
    for (const auto& item : outputs.rankings)
        clips.append({fresh(), item.mediaFileURL, item.mediaName, 0.0, 3.0, QStringLiteral("videoLane1"),
                      QStringLiteral("Teacher ranking-only projection"), item.score});
    return clips;
}

} // namespace oryn::LocalVisionMetrics
