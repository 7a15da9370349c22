// The AI tab's readings of the last analysis: narrative, moods and tension,
// score bands, feature readiness, footage bundles, the export check and long shots.

#include "AI/Inspector/AIInspectorTabModel.h"
#include "AI/Inspector/AIInspectorTabNumbers.h"

#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/ProjectAnalysisSummary.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn {

using namespace AIInspectorTabNumbers;
using namespace Qt::StringLiterals;

// ---- analysis

QString AIInspectorTabModel::aiNarrativeSummary(const PerceptionGraph& graph, qsizetype beatCount,
                                                qsizetype silenceCount)
{
    // The pacing branch adds a sentence in all three cases, so the summary is never empty; the
    // sentences after it depend on the data. With 12 shots, pacing 0.8 and audio 0.6 and nothing
    // else found, the text is just "Pacing is strong with 12 shots." A pacing score that is not a
    // number fails both comparisons and reads as moderate.
    QStringList sentences;
    const double p = graph.quality.pacingScore;
    const QString shots = QString::number(graph.shots.size());
    if (p >= 0.75)
        sentences.append(u"Pacing is strong with "_s + shots + u" shots."_s);
    else if (p < 0.45)
        sentences.append(u"Pacing needs work \u2014 "_s + shots + u" shots, consider tighter cuts."_s);
    else
        sentences.append(shots + u" shots detected, pacing is moderate."_s);
    // A score from 0.45 up to but not including 0.75 gets no sentence, and neither does one that
    // is not a number.
    const double a = graph.quality.audioScore;
    if (a >= 0.75)
        sentences.append(u"Audio quality is good."_s);
    else if (a < 0.45)
        sentences.append(u"Audio quality is low \u2014 consider noise reduction or level correction."_s);
    if (const qsizetype t = graph.transcriptWords.size(); t > 0)
        sentences.append(CountText::of(t, u"transcript word") + u" available for captions."_s);
    if (const qsizetype s = graph.subjects.size(); s > 0)
        sentences.append(plural(s, u" subject"_s) + u" tracked."_s);
    if (beatCount > 0)
        sentences.append(QString::number(beatCount) + u" beat markers for sync cuts."_s);
    // One or two silence regions are left out, while a single beat marker is enough for its
    // sentence.
    if (silenceCount >= 3)
        sentences.append(QString::number(silenceCount)
                         + u" silence regions \u2014 run Remove Silences to tighten pacing."_s);
    return sentences.join(u' ');
}

QString AIInspectorTabModel::aiNarrativeSummary(const PerceptionGraph& graph) const
{
    // Beats are counted from the store's marker frames, not from `graph.beats`, so this sentence
    // and the beat signal in phase4Readiness() draw on different data.
    return aiNarrativeSummary(graph, m_store.beatMarkerFrames().size(), m_store.analysis().silenceRegions().size());
}

QList<std::pair<SceneMood, qsizetype>> AIInspectorTabModel::countMoods(const PerceptionTensionCurve& curve)
{
    // One counter per mood, indexed by the enum's value. The values must run from 0 without gaps,
    // because the listing loop below indexes by case value with no bounds check.
    std::array<qsizetype, EnumTraits<SceneMood>::cases.size()> counts{};
    for (const PerceptionTensionScore& s : curve.scores) {
        const auto index = std::size_t(s.mood);
        // A mood outside the known cases is dropped, so the counts can add up to less than the
        // number of scores.
        if (index < counts.size())
            ++counts[index];
    }
    QList<std::pair<SceneMood, qsizetype>> list;
    for (const auto& c : EnumTraits<SceneMood>::cases)
        if (counts[std::size_t(c.value)] > 0)
            list.append({c.value, counts[std::size_t(c.value)]});
    // The stable sort keeps moods with equal counts in the enum's case order, so ties do not swap
    // places between calls.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return list;
}

double AIInspectorTabModel::avgTension(const PerceptionTensionCurve& curve)
{
    if (curve.scores.isEmpty())
        return 0;
    double sum = 0;
    // Each score is held to 0…1 before it is added, and one that is not a number still counts in
    // the divisor: 0.5, NaN and 1.4 give (0.5 + 0 + 1) / 3 = 0.5.
    for (const PerceptionTensionScore& s : curve.scores)
        sum += heldTension(s.tension);
    return sum / double(curve.scores.size());
}

QList<double> AIInspectorTabModel::tensionBars(const PerceptionTensionCurve& curve, qsizetype maxBars)
{
    const qsizetype n = curve.scores.size();
    if (n == 0 || maxBars <= 0)
        return {};
    // With no more bars than scores, each bar receives at least one score and none stays at 0 for
    // lack of data.
    const qsizetype bars = std::min(n, maxBars);
    QList<double> heights(bars, 0.0);
    for (qsizetype i = 0; i < n; ++i) {
        // Spreads the scores evenly over the bars: 10 scores on 4 bars form runs of 3, 2, 3 and 2.
        // The index stays below `bars` because i < n, and the floating-point product cannot
        // overflow as an integer one could.
        const qsizetype bar = qsizetype((long double)(i)*bars / n);
        heights[bar] = std::max(heights[bar], heldTension(curve.scores[i].tension));
    }
    return heights;
}

AIScoreBand AIInspectorTabModel::scoreBand(double value)
{
    // A value that is not a number fails both comparisons and lands in red.
    if (value >= 0.7)
        return AIScoreBand::green;
    if (value >= 0.4)
        return AIScoreBand::amber;
    return AIScoreBand::red;
}

QString AIInspectorTabModel::percentText(double fraction)
{
    // Tested first because percentOf() would turn NaN into 0 and show "0%". Infinities do go
    // through it, as 100% or 0%; 0.756 shows as 75%, cut off rather than rounded.
    if (std::isnan(fraction))
        return QStringLiteral("\u2014");
    return QString::number(percentOf(fraction)) + u'%';
}

bool AIInspectorTabModel::triggerAnalysis()
{
    return ProjectAnalysisSummary::analyzeProject(m_store);
}

AIPhase4Readiness AIInspectorTabModel::phase4Readiness(const QString& key) const
{
    return phase4Readiness(m_store.analysis().perceptionGraph(), key);
}

AIPhase4Readiness AIInspectorTabModel::phase4Readiness(const std::optional<PerceptionGraph>& graph, const QString& key)
{
    if (!graph)
        return {AIPhase4ReadinessLevel::low, 0};
    // clampSignal() turns a score that is not a number into 1, the opposite of heldTension(),
    // which makes it 0.
    const double P = clampSignal(graph->quality.pacingScore);
    const double A = clampSignal(graph->quality.audioScore);
    const double C = clampSignal(graph->quality.colorScore);
    const double F = clampSignal(graph->quality.framingScore);
    // Missing transcript, shots or beats count as 0.35 rather than 0, so they lower a feature
    // without ruling it out. When beats exist, their signal follows pacing within 0.45…0.9: pacing
    // 0.4 gives 0.36, raised to 0.45.
    const double T = graph->transcriptWords.isEmpty() ? 0.35 : 0.8;
    const double S = graph->shots.isEmpty() ? 0.35 : 0.78;
    const double B = graph->beats.isEmpty() ? 0.35 : std::clamp(P * 0.9, 0.45, 0.9);
    const auto is = [&key](const char* k) { return key == QLatin1String(k); };
    double raw = 0;
    // The weights of each branch add up to 1, which keeps `raw` in 0…1; keep that when changing
    // one. With shots but no transcript this branch gives 0.8 × 0.78 + 0.2 × 0.35 = 0.694, just
    // short of ready; a transcript lifts it to 0.784. A key no branch knows falls through to the
    // plain average of the four quality scores.
    if (is("smart_shot_scene_segmentation") || is("duplicate_clip_detection"))
        raw = 0.8 * S + 0.2 * T;
    else if (is("speech_to_edit_transcript_linking"))
        raw = 0.85 * T + 0.15 * A;
    else if (is("silence_filler_detection"))
        raw = 0.7 * A + 0.3 * T;
    else if (is("beat_synced_cut_suggestions"))
        raw = 0.8 * B + 0.2 * A;
    else if (is("subject_aware_reframing_suggestions"))
        raw = 0.8 * F + 0.2 * S;
    else if (is("auto_broll_insertion_suggestions"))
        raw = 0.5 * T + 0.5 * S;
    else if (is("caption_styling_placement_optimization"))
        raw = 0.6 * T + 0.4 * F;
    else if (is("auto_title_card_suggestions"))
        raw = 0.6 * T + 0.4 * B;
    else if (is("audio_cleanup_chain_recommendations"))
        raw = 0.9 * A + 0.1 * T;
    else if (is("loudness_normalization_recommendations"))
        raw = 0.95 * A + 0.05 * B;
    else if (is("cross_shot_color_match_suggestions"))
        raw = 0.85 * C + 0.15 * S;
    else if (is("auto_white_balance_suggestions"))
        raw = 0.9 * C + 0.1 * F;
    else if (is("low_quality_clip_warnings"))
        raw = 0.45 * F + 0.2 * C + 0.35 * A;
    else if (is("continuity_issue_detection"))
        raw = 0.2 * T + 0.45 * S + 0.35 * C;
    else if (is("export_readiness_deep_checks") || is("ai_quality_score_rationale_dashboard"))
        raw = (P + A + C + F + T + S) / 6;
    else if (is("social_cutdown_planner"))
        raw = 0.35 * F + 0.35 * B + 0.3 * T;
    else if (is("voiceover_timing_alignment"))
        raw = 0.6 * A + 0.25 * B + 0.15 * T;
    else if (is("learning_events_real_corrections_exports"))
        raw = 0.25 * (T + F + C + A);
    else
        raw = 0.25 * (P + A + C + F);
    const double score = std::clamp(raw, 0.0, 1.0);
    // The lower limit differs from scoreBand(): 0.45 is amber there but low here.
    const AIPhase4ReadinessLevel level = score >= 0.7 ? AIPhase4ReadinessLevel::ready
        : score >= 0.48                               ? AIPhase4ReadinessLevel::check
                                                      : AIPhase4ReadinessLevel::low;
    return {level, score};
}

QString AIInspectorTabModel::phase4Command(const QString& key)
{
    return u"phase4 "_s + key;
}

QString AIInspectorTabModel::phase4AllCommand()
{
    return u"phase4 all features"_s;
}

void AIInspectorTabModel::runPhase4Feature(const QString& key)
{
    dispatch(phase4Command(key));
}

void AIInspectorTabModel::runAllPhase4Features()
{
    // Sends one command for the whole set, so the history gains a single entry.
    dispatch(phase4AllCommand());
}

bool AIInspectorTabModel::legacyBundlesEnabled() const
{
    // The bundles are disabled only when nothing is selected and the current timeline's primary
    // storyline holds nothing but gaps, or is empty. Having no timeline at all leaves them
    // enabled.
    if (!m_store.selectedClipIDs().isEmpty())
        return true;
    const auto timeline = m_store.currentTimeline();
    if (!timeline)
        return true;
    return std::any_of(timeline->primaryStoryline.begin(), timeline->primaryStoryline.end(),
                       [](const Clip& c) { return !ClipKind::isGap(c.type); });
}

void AIInspectorTabModel::runLegacyBundle(const AILegacyBundle& bundle)
{
    // Restore goes out before upscale, and each takes its own entry of the ten the history keeps.
    dispatch(QString::fromUtf8(bundle.restore));
    dispatch(QString::fromUtf8(bundle.upscale));
}

// ---- export readiness and B-roll

void AIInspectorTabModel::runExportCheck()
{
    const auto timeline = m_store.currentTimeline();
    // Returning here keeps the findings of an earlier check and leaves the checked flag as it was.
    if (!timeline || !m_exportCheck)
        return;
    m_exportFindings =
        m_exportCheck(*timeline, m_store.analysis().perceptionGraph(), m_store.analysis().clipQualityReports());
    // Tells a check that found nothing from one that has not run: exportSummary() is all clear in
    // both cases, since the findings are empty.
    m_exportChecked = true;
    publish();
}

AIExportSummary AIInspectorTabModel::exportSummary() const
{
    return exportSummary(m_exportFindings);
}

AIExportSummary AIInspectorTabModel::exportSummary(const QList<AIExportFinding>& findings)
{
    AIExportSummary summary;
    qsizetype actionable = 0;
    for (const AIExportFinding& f : findings) {
        if (f.level == AIExportFindingLevel::ok)
            continue;
        ++actionable;
        // Titles are taken in the order of the findings, not by severity. Four warnings followed
        // by an error list three warnings and "2 more", yet the error is still counted in
        // `errors`.
        if (summary.listed.size() < kListedFindings)
            summary.listed.append(f);
        if (f.level == AIExportFindingLevel::error)
            ++summary.errors;
        else
            ++summary.warnings;
    }
    if (actionable > kListedFindings)
        summary.moreText = u"\u2026"_s + plural(actionable - kListedFindings, u" more issue"_s);
    return summary;
}

QList<AILongShotRow> AIInspectorTabModel::longShotRows() const
{
    const auto& graph = m_store.analysis().perceptionGraph();
    const auto timeline = m_store.currentTimeline();
    if (!graph || !timeline)
        return {};
    return longShotRows(*graph, timeline->frameRate);
}

QList<AILongShotRow> AIInspectorTabModel::longShotRows(const PerceptionGraph& graph, double frameRate)
{
    QList<AILongShotRow> rows;
    const double rate = rateOf(frameRate);
    // Three seconds in frames, 72 at 24 fps. It uses the given rate, not the one held to at least
    // 1, so a rate of zero or below makes the minimum zero or negative.
    const double minimum = 3.0 * (std::isfinite(frameRate) ? frameRate : 1.0);
    for (const PerceptionShot& shot : graph.shots) {
        const double length = double(shot.endFrame) - double(shot.startFrame);
        // The second test matters when the minimum is not positive: it still rejects empty and
        // reversed shots.
        if (!(length >= minimum) || length <= 0)
            continue;
        AILongShotRow row;
        // The position in this list, not in `graph.shots`, because shorter shots are skipped.
        row.index = rows.size();
        row.timeText = QString::asprintf("%.1fs shot at ", length / rate)
            + Timecode::readout(shot.startFrame, frameRate, u"mm:ss");
        row.tagsText = QStringList(shot.tags.mid(0, 2)).join(u" \u00b7 "_s);
        row.seekFrame = std::max<qint64>(0, shot.startFrame);
        rows.append(std::move(row));
        // Stops at the first five that qualify in graph order, which need not be the longest.
        if (rows.size() == kMaxLongShots)
            break;
    }
    return rows;
}

void AIInspectorTabModel::seekToShot(const AILongShotRow& row)
{
    // Held to 0 again because a row can also be filled in by the caller, not just by
    // longShotRows().
    m_store.seek(std::max<qint64>(0, row.seekFrame));
}

QString AIInspectorTabModel::insertBRollCommand()
{
    return u"insert b-roll suggestions"_s;
}

void AIInspectorTabModel::insertBRoll()
{
    // Uses send(), so unlike the feature and bundle commands this one does not appear in the
    // history.
    send(insertBRollCommand());
}

} // namespace oryn
