#include "AI/Inspector/AIInspectorTabModel.h"

#include "AI/Provider/AILearningEventLog.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AIEditResult.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/ProjectAnalysisSummary.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/Uuid.h"

#include <QPointer>
#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn {

namespace {

using namespace Qt::StringLiterals;

constexpr std::array<AIQuickCommand, 12> kPrimary{{
    {"Silences", "speaker.slash", "remove silent pauses"},
    {"Dialogue", "waveform.badge.mic", "clean dialogue"},
    {"Fix Audio", "waveform.badge.exclamationmark", "fix audio"},
    {"Analyze", "magnifyingglass", "check timeline readiness"},
    {"Captions", "captions.bubble", "generate captions"},
    {"Chapters", "bookmark", "generate chapters"},
    {"Transitions", "rectangle.2.swap", "add smart transitions"},
    {"B-Roll", "film.stack", "insert b-roll suggestions"},
    {"Duck Music", "music.note.list", "duck music"},
    {"Quality", "checkmark.shield", "analyze clip quality"},
    {"Score Edit", "star.circle", "score my edit"},
    {"Creator Style", "person.crop.rectangle.stack", "show creator library"},
}};

constexpr std::array<AIQuickCommand, 21> kSecondary{{
    {"Transcript", "doc.text", "transcribe audio"},
    {"Normalize", "speaker.wave.2", "normalize audio levels"},
    {"Match Grade", "paintbrush.fill", "match grade to all selected clips"},
    {"Cut Points", "scissors", "suggest cut points"},
    {"Color Code", "circle.hexagonpath.fill", "color code clips by role"},
    {"Smart Trim", "wand.and.stars", "smart trim suggestions"},
    {"Add Fades", "arrow.left.arrow.right", "add fade in and fade out"},
    {"Select B-Roll", "film.stack", "select all broll"},
    {"Smart Rename", "pencil.line", "auto rename clips from transcript"},
    {"Trim to I/O", "crop", "trim timeline to in out range"},
    {"Mute Music", "speaker.slash", "mute all music"},
    {"Reset Grade", "paintbrush.pointed", "reset grade"},
    {"Export SRT", "doc.text", "export srt"},
    {"Export VTT", "doc.richtext", "export vtt"},
    {"Freeze Frame", "pause.rectangle", "freeze frame 2s"},
    {"Mark Here", "bookmark.fill", "add marker called Marker"},
    {"Long Takes", "clock.badge.exclamationmark", "flag long clips"},
    {"Edit Like\u2026", "sparkles.rectangle.stack", "edit like clean tech"},
    {"Go to Start", "backward.end.fill", "go to start"},
    {"Duplicate", "plus.square.on.square", "duplicate"},
    {"New Window", "macwindow.badge.plus", "__new_window__"},
}};

constexpr std::array<AIPhase4Feature, 20> kFeatures{{
    {"Shots", "smart_shot_scene_segmentation"},
    {"Speech Edit", "speech_to_edit_transcript_linking"},
    {"Silence", "silence_filler_detection"},
    {"Beat Cuts", "beat_synced_cut_suggestions"},
    {"Reframe", "subject_aware_reframing_suggestions"},
    {"B-Roll", "auto_broll_insertion_suggestions"},
    {"Caption Style", "caption_styling_placement_optimization"},
    {"Title Cards", "auto_title_card_suggestions"},
    {"Audio Chain", "audio_cleanup_chain_recommendations"},
    {"Loudness", "loudness_normalization_recommendations"},
    {"Color Match", "cross_shot_color_match_suggestions"},
    {"White Balance", "auto_white_balance_suggestions"},
    {"Duplicate", "duplicate_clip_detection"},
    {"Low Quality", "low_quality_clip_warnings"},
    {"Continuity", "continuity_issue_detection"},
    {"Deep Export", "export_readiness_deep_checks"},
    {"Social Cuts", "social_cutdown_planner"},
    {"VO Timing", "voiceover_timing_alignment"},
    {"Learning", "learning_events_real_corrections_exports"},
    {"Quality", "ai_quality_score_rationale_dashboard"},
}};

constexpr std::array<AILegacyBundle, 4> kBundles{{
    {"VHS to HD", "film.stack", "tape restore denoise:70 tracking:true chroma:true sharpen:40",
     "upscale resolution:1080p aspect:16:9"},
    {"Restore 4:3\u219216:9", "rectangle.arrowtriangle.2.outward",
     "tape restore denoise:50 tracking:false chroma:true sharpen:20", "upscale resolution:1080p aspect:16:9"},
    {"Archive to 4K", "4k.tv.fill", "tape restore denoise:80 tracking:true chroma:true sharpen:60",
     "upscale resolution:4K aspect:original"},
    {"SD Cleanup", "wand.and.stars", "tape restore denoise:40 tracking:false chroma:false sharpen:30",
     "upscale resolution:720p aspect:original"},
}};

constexpr std::array<AIInspectorActionTile, 10> kTiles{{
    {"wand.and.sparkles", "Auto-Grade", "enhance color clip ", true, true},
    {"paintpalette", "Match Scene", "color match scene ", true, true},
    {"waveform.badge.mic", "Improve Sound", "improve sound clip ", true, true},
    {"crop", "Subject Reframe", "subject reframe clip ", true, true},
    {"text.bubble", "Rm. Fillers", "remove fillers", false, true},
    {"mic", "Transcribe", "transcribe dialogue", false, true},
    {"pause.rectangle", "Freeze Frame", "freeze frame 2s", false, true},
    {"livephoto", "B-Roll Mark", "insert b-roll suggestions", false, true},
    {"sparkles.rectangle.stack", "Creator Style", "show creator library", false, false},
    {"chart.bar.xaxis", "Edit Score", "score my edit", false, false},
}};

/// The integer part of r × 100, held to 0…100 (a value that is not a number counts as 0).
qint64 percentOf(double r)
{
    if (!std::isfinite(r))
        return r > 0 ? 100 : 0;
    return qint64(std::trunc(std::clamp(r, 0.0, 1.0) * 100.0));
}

/// Held to 0…1; a value that is not a number, or 1 or more, is 1.
double clampSignal(double v)
{
    if (std::isnan(v) || v >= 1)
        return 1;
    return v < 0 ? 0 : v;
}

double rateOf(double frameRate)
{
    return std::isfinite(frameRate) && frameRate >= 1 ? frameRate : 1.0;
}

QString plural(qsizetype n, const QString& word)
{
    return QString::number(n) + word + (n == 1 ? QString() : u"s"_s);
}

} // namespace

QString AIExportSummary::errorsText() const
{
    return errors > 0 ? plural(errors, u" error"_s) : QString();
}

QString AIExportSummary::warningsText() const
{
    return warnings > 0 ? plural(warnings, u" warning"_s) : QString();
}

AIInspectorTabModel::AIInspectorTabModel(EditorStore& store, Scheduler& scheduler, CommandSink onAICommand,
                                         LearningModuleStore* learning, LocalCreatorStyleLibrary* styles,
                                         AILearningEventLog* events, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_scheduler(scheduler)
    , m_onAICommand(std::move(onAICommand))
    , m_learning(learning ? *learning : LearningModuleStore::shared())
    , m_styles(styles ? *styles : LocalCreatorStyleLibrary::shared())
    , m_events(events ? events : &AILearningEventLog::shared())
{
    const auto follow = [this](auto* sender, auto signal) {
        connect(sender, signal, this, &AIInspectorTabModel::publish);
    };
    follow(&store, &EditorStore::projectChanged);
    follow(&store, &EditorStore::timelineChanged);
    follow(&store, &EditorStore::selectedTimelineIDChanged);
    follow(&store, &EditorStore::selectedClipIDsChanged);
    follow(&store, &EditorStore::beatMarkerFramesChanged);
    AnalysisResults& analysis = store.analysis();
    follow(&analysis, &AnalysisResults::perceptionChanged);
    follow(&analysis, &AnalysisResults::pendingAIDraftChanged);
    follow(&analysis, &AnalysisResults::lastAIResultChanged);
    follow(&analysis, &AnalysisResults::transcriptWordsChanged);
    follow(&analysis, &AnalysisResults::silenceRegionsChanged);
    follow(&analysis, &AnalysisResults::clipQualityReportsChanged);
    connect(&m_learning, &LearningModuleStore::changed, this, [this] {
        readEventLog();
        publish();
    });
    follow(&m_learning, &LearningModuleStore::thresholdOverrideLabelChanged);
    follow(&m_styles, &LocalCreatorStyleLibrary::profilesChanged);
    readEventLog();
}

AIInspectorTabModel::~AIInspectorTabModel()
{
    if (m_runningTask)
        m_scheduler.cancel(m_runningTask);
}

void AIInspectorTabModel::publish()
{
    Q_EMIT changed();
}

void AIInspectorTabModel::readEventLog()
{
    if (!m_events)
        return;
    if (m_events->isLoaded()) {
        m_loggedEvents = m_events->eventCount();
        return;
    }
    // The file is read on the log's own queue; the count follows when it lands.
    m_events->preload();
    m_events->whenLoaded(this, [this] {
        m_loggedEvents = m_events->eventCount();
        publish();
    });
}

void AIInspectorTabModel::setSelectedClip(std::optional<Clip> clip)
{
    if (clip == m_selectedClip)
        return;
    m_selectedClip = std::move(clip);
    publish();
}

void AIInspectorTabModel::setTracker(QSet<QString> inFlight, QMap<QString, double> progress)
{
    if (inFlight == m_trackerInFlight && progress == m_trackerProgress)
        return;
    m_trackerInFlight = std::move(inFlight);
    m_trackerProgress = std::move(progress);
    publish();
}

// ---- layout and routes

bool AIInspectorTabModel::isShown(AIInspectorElement element) const
{
    const AnalysisResults& analysis = m_store.analysis();
    const auto& graph = analysis.perceptionGraph();
    switch (element) {
    case AIInspectorElement::proactiveSuggestions: return !proactiveSuggestions().isEmpty();
    case AIInspectorElement::lastAIResult: return analysis.lastAIResult().has_value();
    case AIInspectorElement::pacingAndMood: return graph && !graph->tensionCurve.scores.isEmpty();
    case AIInspectorElement::perClipQuality: return m_showClipQuality;
    case AIInspectorElement::socialCutdowns: return m_showSocial;
    case AIInspectorElement::brollSuggestions: return !longShotRows().isEmpty();
    case AIInspectorElement::objectTracker: return m_selectedClip && m_selectedClip->type == NLEClipType::video;
    case AIInspectorElement::pendingDraft: return analysis.pendingAIDraft().has_value();
    default: return true;
    }
}

QString AIInspectorTabModel::sectionTitle(AIInspectorElement element)
{
    switch (element) {
    case AIInspectorElement::proactiveSuggestions: return u"AI SUGGESTIONS"_s;
    case AIInspectorElement::lastAIResult: return u"LAST AI CHECK"_s;
    case AIInspectorElement::pacingAndMood: return u"PACING & MOOD"_s;
    case AIInspectorElement::featureReadiness: return u"AI FEATURE READINESS"_s;
    case AIInspectorElement::perClipQuality: return u"PER-CLIP QUALITY"_s;
    case AIInspectorElement::socialCutdowns: return u"SOCIAL CUTDOWNS"_s;
    case AIInspectorElement::legacyFootage: return u"LEGACY FOOTAGE"_s;
    case AIInspectorElement::sceneAnalysis: return u"SCENE ANALYSIS"_s;
    case AIInspectorElement::brollSuggestions: return u"B-ROLL SUGGESTIONS"_s;
    case AIInspectorElement::clipActions: return u"CLIP ACTIONS"_s;
    case AIInspectorElement::objectTracker: return u"OBJECT TRACKER"_s;
    case AIInspectorElement::pendingDraft: return u"PENDING DRAFT"_s;
    case AIInspectorElement::exportReadiness: return u"EXPORT READINESS"_s;
    case AIInspectorElement::commandHistory: return u"RECENT COMMANDS"_s;
    default: return {};
    }
}

std::span<const AIQuickCommand> AIInspectorTabModel::primaryQuickCommands()
{
    return kPrimary;
}

std::span<const AIQuickCommand> AIInspectorTabModel::secondaryQuickCommands()
{
    return kSecondary;
}

std::span<const AIPhase4Feature> AIInspectorTabModel::phase4Features()
{
    return kFeatures;
}

std::span<const AILegacyBundle> AIInspectorTabModel::legacyBundles()
{
    return kBundles;
}

std::span<const AIInspectorActionTile> AIInspectorTabModel::actionTiles()
{
    return kTiles;
}

void AIInspectorTabModel::dispatch(const QString& command)
{
    m_history.append(AIInspectorHistoryEntry{newUuidString(), command, QStringLiteral("Running\u2026"),
                                             QDateTime::currentDateTime()});
    if (m_history.size() > kHistoryLimit)
        m_history.removeFirst();
    publish();
    send(command);
}

void AIInspectorTabModel::send(const QString& command) const
{
    if (m_onAICommand)
        m_onAICommand(command);
}

void AIInspectorTabModel::clearHistory()
{
    if (m_history.isEmpty())
        return;
    m_history.clear();
    publish();
}

QList<AIInspectorHistoryEntry> AIInspectorTabModel::recentStrip() const
{
    return m_history.mid(std::max<qsizetype>(0, m_history.size() - 3));
}

QList<AIInspectorHistoryEntry> AIInspectorTabModel::historyList() const
{
    QList<AIInspectorHistoryEntry> list = m_history.mid(std::max<qsizetype>(0, m_history.size() - kHistoryLimit));
    std::reverse(list.begin(), list.end());
    return list;
}

// ---- view toggles

#define ORYN_TAB_TOGGLE(setter, field)                                                                                 \
    void AIInspectorTabModel::setter(bool shown)                                                                       \
    {                                                                                                                  \
        if (field == shown)                                                                                            \
            return;                                                                                                    \
        field = shown;                                                                                                 \
        publish();                                                                                                     \
    }
ORYN_TAB_TOGGLE(setShowMoreCommands, m_showMoreCommands)
ORYN_TAB_TOGGLE(setShowMoreFeatures, m_showMoreFeatures)
ORYN_TAB_TOGGLE(setShowCommandHistory, m_showCommandHistory)
ORYN_TAB_TOGGLE(setShowClipQualityPanel, m_showClipQuality)
ORYN_TAB_TOGGLE(setShowSocialPanel, m_showSocial)
#undef ORYN_TAB_TOGGLE

qsizetype AIInspectorTabModel::moduleEventCount() const
{
    return m_learning.activeModule().seedEvents.size() + m_loggedEvents;
}

// ---- last AI check

QString AIInspectorTabModel::formatTimestamp(const QDateTime& date)
{
    const QTime t = date.toLocalTime().time();
    return QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second());
}

QList<QString> AIInspectorTabModel::passChecklist(const AIEditResult& result)
{
    const QString n = QString::number(result.affectedClipIDs.size() + result.skippedClipIDs.size());
    const QString name = result.appliedCommandName.toLower();
    QList<QString> lines;
    if (name.contains(u"audio"_s) || name.contains(u"loudness"_s))
        lines.append(n + u" clip(s) inspected for audio presence + level"_s);
    if (name.contains(u"white balance"_s) || name.contains(u"color"_s))
        lines.append(n + u" clip(s) inspected for color cast"_s);
    if (name.contains(u"relayer"_s) || name.contains(u"lane"_s)) {
        lines.append(n + u" clip(s) already on their semantic lane"_s);
        return lines;
    }
    if (lines.isEmpty()) {
        // Nothing was changed and nothing checked by kind: say what happened to the
        // clips, which were skipped rather than passed as inspected.
        if (!result.skippedClipIDs.isEmpty() && result.affectedClipIDs.isEmpty())
            lines.append(QString::number(result.skippedClipIDs.size()) + u" clip(s) skipped"_s);
        else
            lines.append(n + u" clip(s) inspected; none flagged"_s);
    }
    return lines;
}

QString AIInspectorTabModel::opName(const AIEditOperation& operation)
{
    switch (operation.kind()) {
    case AIEditOperation::Kind::trim: return u"Trim"_s;
    case AIEditOperation::Kind::blade: return u"Blade"_s;
    case AIEditOperation::Kind::move: return u"Move"_s;
    case AIEditOperation::Kind::addCaption: return u"Caption"_s;
    case AIEditOperation::Kind::applyEffect: return u"Effect"_s;
    case AIEditOperation::Kind::addMarker: return u"Marker"_s;
    case AIEditOperation::Kind::reframe: return u"Reframe"_s;
    case AIEditOperation::Kind::colorMatch: return u"Color Match"_s;
    case AIEditOperation::Kind::audioClean: return u"Audio Clean"_s;
    case AIEditOperation::Kind::addTitle: return u"Title"_s;
    case AIEditOperation::Kind::addTransition: return u"Transition"_s;
    case AIEditOperation::Kind::exportCheck: return u"Export Check"_s;
    }
    return {};
}

AIResultStatus AIInspectorTabModel::resultStatus(const AIEditResult& result)
{
    if (!result.success)
        return AIResultStatus::failed;
    return result.affectedClipIDs.isEmpty() ? AIResultStatus::nothingAffected : AIResultStatus::applied;
}

// ---- analysis

QString AIInspectorTabModel::aiNarrativeSummary(const PerceptionGraph& graph, qsizetype beatCount,
                                                qsizetype silenceCount)
{
    QStringList sentences;
    const double p = graph.quality.pacingScore;
    const QString shots = QString::number(graph.shots.size());
    if (p >= 0.75)
        sentences.append(u"Pacing is strong with "_s + shots + u" shots."_s);
    else if (p < 0.45)
        sentences.append(u"Pacing needs work \u2014 "_s + shots + u" shots, consider tighter cuts."_s);
    else
        sentences.append(shots + u" shots detected, pacing is moderate."_s);
    const double a = graph.quality.audioScore;
    if (a >= 0.75)
        sentences.append(u"Audio quality is good."_s);
    else if (a < 0.45)
        sentences.append(u"Audio quality is low \u2014 consider noise reduction or level correction."_s);
    if (const qsizetype t = graph.transcriptWords.size(); t > 0)
        sentences.append(QString::number(t) + u" transcript words available for captions."_s);
    if (const qsizetype s = graph.subjects.size(); s > 0)
        sentences.append(plural(s, u" subject"_s) + u" tracked."_s);
    if (beatCount > 0)
        sentences.append(QString::number(beatCount) + u" beat markers for sync cuts."_s);
    if (silenceCount >= 3)
        sentences.append(QString::number(silenceCount)
                         + u" silence regions \u2014 run Remove Silences to tighten pacing."_s);
    return sentences.join(u' ');
}

QString AIInspectorTabModel::aiNarrativeSummary(const PerceptionGraph& graph) const
{
    return aiNarrativeSummary(graph, m_store.beatMarkerFrames().size(), m_store.analysis().silenceRegions().size());
}

QList<std::pair<SceneMood, qsizetype>> AIInspectorTabModel::countMoods(const PerceptionTensionCurve& curve)
{
    std::array<qsizetype, EnumTraits<SceneMood>::cases.size()> counts{};
    for (const PerceptionTensionScore& s : curve.scores) {
        const auto index = std::size_t(s.mood);
        if (index < counts.size())
            ++counts[index];
    }
    QList<std::pair<SceneMood, qsizetype>> list;
    for (const auto& c : EnumTraits<SceneMood>::cases)
        if (counts[std::size_t(c.value)] > 0)
            list.append({c.value, counts[std::size_t(c.value)]});
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return list;
}

namespace {
/// A score's tension held to 0…1; one that is not a number counts as 0.
double heldTension(double t)
{
    return std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : (t > 0 ? 1.0 : 0.0);
}
} // namespace

double AIInspectorTabModel::avgTension(const PerceptionTensionCurve& curve)
{
    if (curve.scores.isEmpty())
        return 0;
    double sum = 0;
    for (const PerceptionTensionScore& s : curve.scores)
        sum += heldTension(s.tension);
    return sum / double(curve.scores.size());
}

QList<double> AIInspectorTabModel::tensionBars(const PerceptionTensionCurve& curve, qsizetype maxBars)
{
    const qsizetype n = curve.scores.size();
    if (n == 0 || maxBars <= 0)
        return {};
    const qsizetype bars = std::min(n, maxBars);
    QList<double> heights(bars, 0.0);
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype bar = qsizetype((long double)(i)*bars / n);
        heights[bar] = std::max(heights[bar], heldTension(curve.scores[i].tension));
    }
    return heights;
}

AIScoreBand AIInspectorTabModel::scoreBand(double value)
{
    if (value >= 0.7)
        return AIScoreBand::green;
    if (value >= 0.4)
        return AIScoreBand::amber;
    return AIScoreBand::red;
}

QString AIInspectorTabModel::percentText(double fraction)
{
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
    const double P = clampSignal(graph->quality.pacingScore);
    const double A = clampSignal(graph->quality.audioScore);
    const double C = clampSignal(graph->quality.colorScore);
    const double F = clampSignal(graph->quality.framingScore);
    const double T = graph->transcriptWords.isEmpty() ? 0.35 : 0.8;
    const double S = graph->shots.isEmpty() ? 0.35 : 0.78;
    const double B = graph->beats.isEmpty() ? 0.35 : std::clamp(P * 0.9, 0.45, 0.9);
    const auto is = [&key](const char* k) { return key == QLatin1String(k); };
    double raw = 0;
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
    dispatch(phase4AllCommand());
}

bool AIInspectorTabModel::legacyBundlesEnabled() const
{
    if (!m_store.selectedClipIDs().isEmpty())
        return true;
    const auto timeline = m_store.currentTimeline();
    if (!timeline)
        return true;
    return std::any_of(timeline->primaryStoryline.begin(), timeline->primaryStoryline.end(),
                       [](const Clip& c) { return c.type != NLEClipType::gap; });
}

void AIInspectorTabModel::runLegacyBundle(const AILegacyBundle& bundle)
{
    dispatch(QString::fromUtf8(bundle.restore));
    dispatch(QString::fromUtf8(bundle.upscale));
}

// ---- export readiness and B-roll

void AIInspectorTabModel::runExportCheck()
{
    const auto timeline = m_store.currentTimeline();
    if (!timeline || !m_exportCheck)
        return;
    m_exportFindings =
        m_exportCheck(*timeline, m_store.analysis().perceptionGraph(), m_store.analysis().clipQualityReports());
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
    const double minimum = 3.0 * (std::isfinite(frameRate) ? frameRate : 1.0);
    for (const PerceptionShot& shot : graph.shots) {
        const double length = double(shot.endFrame) - double(shot.startFrame);
        if (!(length >= minimum) || length <= 0)
            continue;
        AILongShotRow row;
        row.index = rows.size();
        const double startSeconds = std::max(0.0, double(shot.startFrame) / rate);
        const qint64 whole = qint64(std::min(std::trunc(startSeconds), 9.0e15));
        row.timeText = QString::asprintf("%.1fs shot at ", length / rate)
            + QStringLiteral("%1:%2").arg(whole / 60, 2, 10, QChar(u'0')).arg(whole % 60, 2, 10, QChar(u'0'));
        row.tagsText = QStringList(shot.tags.mid(0, 2)).join(u" \u00b7 "_s);
        row.seekFrame = std::max<qint64>(0, shot.startFrame);
        rows.append(std::move(row));
        if (rows.size() == kMaxLongShots)
            break;
    }
    return rows;
}

void AIInspectorTabModel::seekToShot(const AILongShotRow& row)
{
    m_store.seek(std::max<qint64>(0, row.seekFrame));
}

QString AIInspectorTabModel::insertBRollCommand()
{
    return u"insert b-roll suggestions"_s;
}

void AIInspectorTabModel::insertBRoll()
{
    send(insertBRollCommand());
}

// ---- clip actions and the object tracker

bool AIInspectorTabModel::isTileEnabled(const AIInspectorActionTile& tile) const
{
    return !(tile.requiresClip && !m_selectedClip);
}

bool AIInspectorTabModel::isTileRunning(const AIInspectorActionTile& tile) const
{
    return m_runningLabel && *m_runningLabel == QString::fromUtf8(tile.label);
}

QString AIInspectorTabModel::tileToolTip(const AIInspectorActionTile& tile, bool enabled)
{
    const QString label = QString::fromUtf8(tile.label);
    return enabled ? label : u"Select a clip to use "_s + label;
}

QString AIInspectorTabModel::tileCommand(const AIInspectorActionTile& tile, const QString& clipID)
{
    const QString prefix = QString::fromUtf8(tile.prefix);
    return tile.appendsClipID ? prefix + clipID : prefix;
}

void AIInspectorTabModel::pressTile(const AIInspectorActionTile& tile)
{
    const QString clipID = m_selectedClip ? m_selectedClip->id : QString();
    if (tile.requiresClip && clipID.isEmpty())
        return;
    send(tileCommand(tile, clipID));
    if (m_runningTask)
        m_scheduler.cancel(m_runningTask);
    m_runningLabel = QString::fromUtf8(tile.label);
    QPointer<AIInspectorTabModel> self(this);
    m_runningTask = m_scheduler.schedule(kRunningMarkMs, [self] {
        if (!self)
            return;
        self->m_runningTask = 0;
        self->m_runningLabel.reset();
        self->publish();
    });
    publish();
}

AITrackerView AIInspectorTabModel::trackerView() const
{
    return trackerView(m_selectedClip, m_trackerInFlight, m_trackerProgress);
}

AITrackerView AIInspectorTabModel::trackerView(const std::optional<Clip>& clip, const QSet<QString>& inFlight,
                                               const QMap<QString, double>& progress)
{
    AITrackerView view;
    if (!clip || clip->type != NLEClipType::video)
        return view;
    if (inFlight.contains(clip->id)) {
        view.form = AITrackerForm::analysing;
        const double p = progress.value(clip->id, 0.0);
        view.progress = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
        view.progressText =
            (std::isnan(p) ? QStringLiteral("\u2014") : QString::number(percentOf(p))) + u"% complete"_s;
        return view;
    }
    const ClipDetails& details = clip->details();
    if (!details.objectTrackerData) {
        view.form = AITrackerForm::notAnalysed;
        return view;
    }
    view.form = AITrackerForm::tracked;
    view.trackPointCount = details.objectTrackerData->trackPointCount;
    view.linkedEffectIDs = details.objectTrackerData->linkedEffectIDs;
    const QSet<QString> linked(view.linkedEffectIDs.begin(), view.linkedEffectIDs.end());
    for (const Effect& e : details.effects)
        if (!linked.contains(e.id))
            view.linkable.append({e.id, e.type});
    return view;
}

QString AIInspectorTabModel::analyzeTrackerCommand(const QString& clipID)
{
    return u"analyze object tracker "_s + clipID;
}

QString AIInspectorTabModel::linkTrackerCommand(const QString& clipID, const QString& effectID)
{
    return u"apply_tracker_to_effect "_s + clipID + u' ' + effectID;
}

void AIInspectorTabModel::analyzeTracker()
{
    if (m_selectedClip)
        send(analyzeTrackerCommand(m_selectedClip->id));
}

void AIInspectorTabModel::linkTracker(const QString& effectID)
{
    if (m_selectedClip)
        send(linkTrackerCommand(m_selectedClip->id, effectID));
}

// ---- pending draft

AIDraftView AIInspectorTabModel::draftView(const std::optional<AIEditPlan>& plan)
{
    AIDraftView view;
    if (!plan)
        return view;
    view.shown = true;
    view.title = plan->title;
    const qsizetype n = plan->operations.size();
    view.countText = plural(n, u" operation"_s) + u" ready to apply"_s;
    for (qsizetype i = 0; i < std::min<qsizetype>(n, 3); ++i)
        view.chips.append(opName(plan->operations.at(i)));
    if (n >= 4)
        view.overflowText = u"+"_s + QString::number(n - 3) + u" more"_s;
    return view;
}

AIDraftView AIInspectorTabModel::draftView() const
{
    return draftView(m_store.analysis().pendingAIDraft());
}

QString AIInspectorTabModel::applyDraftCommand()
{
    return u"__apply_draft__"_s;
}

void AIInspectorTabModel::applyDraft()
{
    send(applyDraftCommand());
}

void AIInspectorTabModel::rejectDraft()
{
    if (m_rejectDraft && m_store.analysis().pendingAIDraft())
        m_rejectDraft();
}

} // namespace oryn
