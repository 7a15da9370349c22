#include "Core/Store/Organization/ProjectAnalysisSummary.h"

#include "Core/Models/Timecode.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

const QString kAudioFix = QStringLiteral("phase4 audio_cleanup_chain_recommendations");
const QString kPacingFix = QStringLiteral("tighten pacing");
const QString kColourFix = QStringLiteral("phase4 cross_shot_color_match_suggestions");
const QString kFramingFix = QStringLiteral("subject reframe");

// A score that is not a finite number was not measured: it never passes a check.
bool atLeast(double score, double edge)
{
    return std::isfinite(score) && score >= edge;
}

} // namespace

double ProjectAnalysisSummary::overall(const PerceptionQualitySummary& q)
{
    return (((q.pacingScore + q.audioScore) + q.colorScore) + q.framingScore) * 0.25;
}

QList<std::pair<QString, std::pair<double, QString>>> ProjectAnalysisSummary::tiles(const PerceptionQualitySummary& q)
{
    return {{QStringLiteral("Pacing"), {q.pacingScore, QStringLiteral("timer")}},
            {QStringLiteral("Audio"), {q.audioScore, QStringLiteral("waveform")}},
            {QStringLiteral("Color"), {q.colorScore, QStringLiteral("circle.lefthalf.filled")}},
            {QStringLiteral("Framing"), {q.framingScore, QStringLiteral("person.crop.rectangle")}}};
}

QList<ProjectAnalysisSummary::AnalysisChecklistRow> ProjectAnalysisSummary::checklist(const PerceptionQualitySummary& q)
{
    return {{QStringLiteral("Audio levels in range"), atLeast(q.audioScore, 0.5), kAudioFix},
            {QStringLiteral("Pacing consistent"), atLeast(q.pacingScore, 0.4), kPacingFix},
            {QStringLiteral("Color graded"), atLeast(q.colorScore, 0.5), kColourFix},
            {QStringLiteral("Framing stable"), atLeast(q.framingScore, 0.5), kFramingFix}};
}

bool ProjectAnalysisSummary::showsFixes(const PerceptionQualitySummary& q)
{
    return !atLeast(q.pacingScore, 0.5) || !atLeast(q.audioScore, 0.5) || !atLeast(q.colorScore, 0.5)
        || !atLeast(q.framingScore, 0.5);
}

QList<ProjectAnalysisSummary::AnalysisFixSuggestion> ProjectAnalysisSummary::fixes(const PerceptionQualitySummary& q)
{
    QList<AnalysisFixSuggestion> list;
    if (!atLeast(q.pacingScore, 0.5))
        list.append({QStringLiteral("Tighten pacing"), QStringLiteral("timer"), kPacingFix});
    if (!atLeast(q.audioScore, 0.5))
        list.append({QStringLiteral("Audio cleanup"), QStringLiteral("waveform.badge.exclamationmark"), kAudioFix});
    if (!atLeast(q.colorScore, 0.5))
        list.append({QStringLiteral("Color consistency"), QStringLiteral("circle.lefthalf.filled"), kColourFix});
    // Framing alone below the line would otherwise leave a bare header.
    if (!atLeast(q.framingScore, 0.5))
        list.append({QStringLiteral("Reframe subjects"), QStringLiteral("person.crop.rectangle"), kFramingFix});
    return list;
}

ProjectAnalysisSummary::AnalysisStyleAlignment
ProjectAnalysisSummary::alignment(const PerceptionQualitySummary& q, const std::optional<LearningThresholds>& target)
{
    AnalysisStyleAlignment a;
    if (target) {
        const double pacingTarget = std::min(target->pacingTargetMultiplier / 1.6, 1.0);
        a.pacing = 1.0 - std::min(std::abs(q.pacingScore - pacingTarget), 1.0);
        const double raw = (target->loudnessTargetDB + 23.0) / 13.0;
        const double audioTarget = raw >= 0 ? std::min(raw, 1.0) : 0.0;
        a.audio = 1.0 - std::min(std::abs(q.audioScore - audioTarget), 1.0);
        a.colour = q.colorScore;
    }
    a.overall = ((a.audio + a.pacing) + a.colour) / 3.0;
    return a;
}

ProjectAnalysisSummary::ShotTone ProjectAnalysisSummary::shotTone(const PerceptionShot& shot)
{
    if (shot.tags.contains(QStringLiteral("hard_cut")))
        return ShotTone::hardCut;
    if (shot.tags.contains(QStringLiteral("dark")))
        return ShotTone::dark;
    if (shot.tags.contains(QStringLiteral("bright")))
        return ShotTone::bright;
    return ShotTone::plain;
}

qint64 ProjectAnalysisSummary::stripLength(const QList<PerceptionShot>& shots)
{
    return shots.isEmpty() ? 1 : std::max<qint64>(shots.last().endFrame, 1);
}

bool ProjectAnalysisSummary::isCurrentShot(const PerceptionShot& shot, qint64 currentFrame)
{
    return shot.startFrame <= currentFrame && currentFrame < shot.endFrame;
}

QList<std::pair<QString, qsizetype>> ProjectAnalysisSummary::subjectGroups(const QList<PerceptionSubject>& subjects)
{
    QMap<QString, qsizetype> counts;
    for (const PerceptionSubject& s : subjects)
        ++counts[s.label];
    QList<std::pair<QString, qsizetype>> groups;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        groups.append({it.key(), it.value()});
    return groups;
}

QString ProjectAnalysisSummary::frameLabel(qint64 frame, std::optional<double> frameRate)
{
    return Timecode::readout(frame, frameRate.value_or(30.0), u"m:ss");
}

bool ProjectAnalysisSummary::analyzeProject(EditorStore& store)
{
    const auto timeline = store.currentTimeline();
    if (!timeline || !store.project())
        return false;
    AnalysisResults& analysis = store.analysis();
    return analysis.analyzeProject(store.project()->id, *timeline, store.mediaAssetDict(), analysis.transcriptWords(),
                                   store.mutationCount());
}

} // namespace oryn
