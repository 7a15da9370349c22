/*
 * Backs the AI tab with fixed tables of commands and tiles, a little state of its own and the
 * texts its views show. Changes in the store, the analysis, the learning module and the style
 * library lead to publish(), as do the model's own setters, and views then reread what they need.
 * Actions leave as plain command text through send(); dispatch() also records them in the history
 * first. The static functions work out wording and status from their arguments alone, without
 * touching the model's state.
 */
#include "AI/Inspector/AIInspectorTabModel.h"
#include "AI/Inspector/AIInspectorTabNumbers.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/CountText.h"

#include "AI/Provider/AILearningEventLog.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/AIEditResult.h"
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

using namespace AIInspectorTabNumbers;

namespace {

using namespace Qt::StringLiterals;

// Each row is a label, an icon name and a command text. Several of these commands, here and in the
// next table, are also spelled out in the proactive suggestions, so a rewording has to be made in
// both places to keep them alike.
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

// Same layout as the table above. The last row's command is a marker in double underscores rather
// than a phrase, the form applyDraftCommand() also uses.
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

// The second text is an identifier, not a command. Labels such as "Duplicate", "Quality" and
// "B-Roll" also appear among the quick commands, so a label alone does not tell which table a row
// came from.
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

// Each row carries two commands after its label and icon name: a tape restore and an upscale.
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

// A prefix meant to be followed by a clip id ends in a space, because tileCommand() joins the two
// with nothing between. Labels must stay unique within the table: isTileRunning() recognises the
// running tile by its label.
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

} // namespace

// A count of zero gives an empty text rather than "0 errors", so a caller can leave the part out
// by testing for empty.
QString AIExportSummary::errorsText() const
{
    return errors > 0 ? plural(errors, u" error"_s) : QString();
}

QString AIExportSummary::warningsText() const
{
    return warnings > 0 ? plural(warnings, u" warning"_s) : QString();
}

// The learning store, the style library and the event log fall back to their shared instances when
// null is passed; the store and the scheduler have to be given. All of them are held by reference
// or pointer, not owned, so they must outlive the model.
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
    // Works for any sender and signal: publish() takes no arguments, and Qt lets a slot take fewer
    // than its signal sends. With `this` as the receiver, the connections end when the model is
    // destroyed.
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
    // Not a plain follow(): the logged count is a copy kept here, so it is read again before views
    // are told, or moduleEventCount() could still give the old sum.
    connect(&m_learning, &LearningModuleStore::changed, this, [this] {
        readEventLog();
        publish();
    });
    follow(&m_learning, &LearningModuleStore::thresholdOverrideLabelChanged);
    follow(&m_styles, &LocalCreatorStyleLibrary::profilesChanged);
    // Gives the first count without waiting for a change in the learning store.
    readEventLog();
}

AIInspectorTabModel::~AIInspectorTabModel()
{
    // A handle of 0 means that no mark is pending. Otherwise the timer set by pressTile() is
    // dropped, as there is no model left for it to update.
    if (m_runningTask)
        m_scheduler.cancel(m_runningTask);
}

void AIInspectorTabModel::publish()
{
    Q_EMIT changed();
}

// Copies the event count if the log is in memory; if not, asks for it to be loaded and takes the
// count later. Until then m_loggedEvents keeps its previous value.
void AIInspectorTabModel::readEventLog()
{
    if (!m_events)
        return;
    if (m_events->isLoaded()) {
        // Does not publish: the handler of the learning store does so right after this call, and
        // in the constructor nobody is connected yet.
        m_loggedEvents = m_events->eventCount();
        return;
    }
    // The file is read on the log's own queue; the count follows when it lands.
    m_events->preload();
    // Publishes for itself, because by the time the log is loaded the caller has long since
    // published with the old count.
    m_events->whenLoaded(this, [this] {
        m_loggedEvents = m_events->eventCount();
        publish();
    });
}

void AIInspectorTabModel::setSelectedClip(std::optional<Clip> clip)
{
    // The whole clip is compared, not just its id, so an edit to the selected clip gets through
    // while setting an identical one stays silent.
    if (clip == m_selectedClip)
        return;
    m_selectedClip = std::move(clip);
    publish();
}

void AIInspectorTabModel::setTracker(QSet<QString> inFlight, QMap<QString, double> progress)
{
    // A change in either one is enough to publish. Both are stored before the signal, so a view
    // never sees the new set beside the old progress.
    if (inFlight == m_trackerInFlight && progress == m_trackerProgress)
        return;
    m_trackerInFlight = std::move(inFlight);
    m_trackerProgress = std::move(progress);
    publish();
}

// ---- layout and routes

bool AIInspectorTabModel::isShown(AIInspectorElement element) const
{
    // Sections that depend on data or on a toggle have their own case; the rest fall to the
    // default and are always shown. An element added without a case is therefore visible at once.
    const AnalysisResults& analysis = m_store.analysis();
    const auto& graph = analysis.perceptionGraph();
    switch (element) {
    // Works out the full list just to test it for being empty, so its cost is that of
    // proactiveSuggestions().
    case AIInspectorElement::proactiveSuggestions: return !proactiveSuggestions().isEmpty();
    case AIInspectorElement::lastAIResult: return analysis.lastAIResult().has_value();
    case AIInspectorElement::pacingAndMood: return graph && !graph->tensionCurve.scores.isEmpty();
    case AIInspectorElement::perClipQuality: return m_showClipQuality;
    case AIInspectorElement::socialCutdowns: return m_showSocial;
    case AIInspectorElement::brollSuggestions: return !longShotRows().isEmpty();
    case AIInspectorElement::objectTracker: return m_selectedClip && ClipKind::isVideo(m_selectedClip->type);
    case AIInspectorElement::pendingDraft: return analysis.pendingAIDraft().has_value();
    default: return true;
    }
}

// Elements without a heading give an empty text. A new element also ends up there until it is
// named in this switch, and the default keeps the compiler from warning about it.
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

// The span points into a table with static storage, so a caller may keep it for as long as the
// program runs. The same holds for the four accessors that follow.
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
    // The entry is recorded as running before the command leaves, so the history shows it even if
    // the command ends at once.
    m_history.append(AIInspectorHistoryEntry{newUuidString(), command, QStringLiteral("Running\u2026"),
                                             QDateTime::currentDateTime()});
    // Each call adds one entry, so removing the oldest one is enough to stay within the limit.
    if (m_history.size() > kHistoryLimit)
        m_history.removeFirst();
    // Published before sending, so that a command handled within the call finds the views already
    // showing its entry.
    publish();
    send(command);
}

// Without a sink the command is dropped silently. Tiles, the tracker and the draft call this
// directly, so their commands leave no entry in the history.
void AIInspectorTabModel::send(const QString& command) const
{
    if (m_onAICommand)
        m_onAICommand(command);
}

void AIInspectorTabModel::clearHistory()
{
    // Nothing to clear means nothing changed, so no signal is sent.
    if (m_history.isEmpty())
        return;
    m_history.clear();
    publish();
}

QList<AIInspectorHistoryEntry> AIInspectorTabModel::recentStrip() const
{
    // The newest three, still oldest first. With five entries the slice starts at index 2; with
    // two, the start is held at 0 and both are returned.
    return m_history.mid(std::max<qsizetype>(0, m_history.size() - 3));
}

QList<AIInspectorHistoryEntry> AIInspectorTabModel::historyList() const
{
    // Taken from the newest end and then turned round, so the latest command comes first, the
    // opposite order to recentStrip().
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
// Each line defines one setter that stores the value and publishes only on a real change. The last
// two toggles also decide in isShown() whether their panels are visible.
ORYN_TAB_TOGGLE(setShowMoreCommands, m_showMoreCommands)
ORYN_TAB_TOGGLE(setShowMoreFeatures, m_showMoreFeatures)
ORYN_TAB_TOGGLE(setShowCommandHistory, m_showCommandHistory)
ORYN_TAB_TOGGLE(setShowClipQualityPanel, m_showClipQuality)
ORYN_TAB_TOGGLE(setShowSocialPanel, m_showSocial)
#undef ORYN_TAB_TOGGLE

qsizetype AIInspectorTabModel::moduleEventCount() const
{
    // The active module's seed events plus the events in the log, as last counted by
    // readEventLog().
    return m_learning.activeModule().seedEvents.size() + m_loggedEvents;
}

// ---- last AI check

QString AIInspectorTabModel::formatTimestamp(const QDateTime& date)
{
    // Converted first, so a date held in UTC reads as the user's own time; the hour is on the
    // 24-hour clock, as in 17:05:09.
    const QTime t = date.toLocalTime().time();
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QList<QString> AIInspectorTabModel::passChecklist(const AIEditResult& result)
{
    // Counts every clip the command looked at, changed or not: two affected and three skipped make
    // five.
    const QString n = CountText::of(result.affectedClipIDs.size() + result.skippedClipIDs.size(), u"clip");
    // Lowered once so that the tests below match whatever the capitals in the command name.
    const QString name = result.appliedCommandName.toLower();
    QList<QString> lines;
    if (name.contains(u"audio"_s) || name.contains(u"loudness"_s))
        lines.append(n + u" inspected for audio presence + level"_s);
    // Not an else: a name that mentions both audio and color gets both lines.
    if (name.contains(u"white balance"_s) || name.contains(u"color"_s))
        lines.append(n + u" inspected for color cast"_s);
    if (name.contains(u"relayer"_s) || name.contains(u"lane"_s)) {
        lines.append(n + u" already on their semantic lane"_s);
        return lines;
    }
    // Reached with an empty list when the name matched none of the words above. With no clip
    // affected and three skipped, the line says three were skipped; with one affected and three
    // skipped, it says four were inspected.
    if (lines.isEmpty()) {
        // Nothing was changed and nothing checked by kind: say what happened to the
        // clips, which were skipped rather than passed as inspected.
        if (!result.skippedClipIDs.isEmpty() && result.affectedClipIDs.isEmpty())
            lines.append(CountText::of(result.skippedClipIDs.size(), u"clip") + u" skipped"_s);
        else
            lines.append(n + u" inspected; none flagged"_s);
    }
    return lines;
}

QString AIInspectorTabModel::opName(const AIEditOperation& operation)
{
    // There is no default on purpose of safety by the compiler: a kind added to the enum can then
    // be warned about here. The empty text after the switch is left for a value outside the enum.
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
    // Failure is tested first, so a failed result is shown as failed even when it lists affected
    // clips.
    if (!result.success)
        return AIResultStatus::failed;
    return result.affectedClipIDs.isEmpty() ? AIResultStatus::nothingAffected : AIResultStatus::applied;
}

// ---- clip actions and the object tracker

bool AIInspectorTabModel::isTileEnabled(const AIInspectorActionTile& tile) const
{
    // Disabled only when the tile needs a clip and none is selected; other tiles stay enabled
    // throughout.
    return !(tile.requiresClip && !m_selectedClip);
}

bool AIInspectorTabModel::isTileRunning(const AIInspectorActionTile& tile) const
{
    // An empty optional means that no tile is marked, so nothing matches.
    return m_runningLabel && *m_runningLabel == QString::fromUtf8(tile.label);
}

QString AIInspectorTabModel::tileToolTip(const AIInspectorActionTile& tile, bool enabled)
{
    const QString label = QString::fromUtf8(tile.label);
    // A disabled tile explains itself: "Freeze Frame" reads "Select a clip to use Freeze Frame".
    return enabled ? label : u"Select a clip to use "_s + label;
}

QString AIInspectorTabModel::tileCommand(const AIInspectorActionTile& tile, const QString& clipID)
{
    const QString prefix = QString::fromUtf8(tile.prefix);
    // For the prefix "enhance color clip " and the id "A1" this gives "enhance color clip A1"; a
    // tile that takes no id sends its prefix unchanged, and `clipID` is ignored.
    return tile.appendsClipID ? prefix + clipID : prefix;
}

// Sends the tile's command and marks the tile as running for a fixed time. The mark is only a
// timed acknowledgement: it does not follow the command and may go before or after the work ends.
void AIInspectorTabModel::pressTile(const AIInspectorActionTile& tile)
{
    const QString clipID = m_selectedClip ? m_selectedClip->id : QString();
    // Tests the id rather than the selection, so a selected clip with an empty id is refused too.
    if (tile.requiresClip && clipID.isEmpty())
        return;
    send(tileCommand(tile, clipID));
    // Only one tile is marked at a time. Without the cancel, the timer of an earlier press would
    // run out first and clear the mark of the new one too soon.
    if (m_runningTask)
        m_scheduler.cancel(m_runningTask);
    m_runningLabel = QString::fromUtf8(tile.label);
    // Turns null when the model is destroyed, so a callback that still runs after that does
    // nothing.
    QPointer<AIInspectorTabModel> self(this);
    m_runningTask = m_scheduler.schedule(kRunningMarkMs, [self] {
        if (!self)
            return;
        // The task has run, so its handle is forgotten; otherwise the next press or the destructor
        // would cancel a handle that is no longer pending.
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
    // No clip, or one that is not video, leaves the view as it is by default.
    if (!clip || !ClipKind::isVideo(clip->type))
        return view;
    // Tested before the stored data, so a clip being analysed again shows its progress rather than
    // its earlier result.
    if (inFlight.contains(clip->id)) {
        view.form = AITrackerForm::analysing;
        // A clip in flight that has no progress yet counts as 0.
        const double p = progress.value(clip->id, 0.0);
        // std::clamp() would pass NaN through, since every comparison with it is false, so NaN is
        // turned into 0 for the bar; the text shows a dash in its place.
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
    // A set made from the linked ids, so each effect below is looked up directly instead of
    // searching the list again.
    const QSet<QString> linked(view.linkedEffectIDs.begin(), view.linkedEffectIDs.end());
    // What remains to be linked: the clip's effects that are not linked yet, in their own order.
    // With effects A, B and C and B linked, the view offers A and C.
    for (const Effect& e : details.effects)
        if (!linked.contains(e.id))
            view.linkable.append({e.id, e.type.name()});
    return view;
}

QString AIInspectorTabModel::analyzeTrackerCommand(const QString& clipID)
{
    return u"analyze object tracker "_s + clipID;
}

QString AIInspectorTabModel::linkTrackerCommand(const QString& clipID, const QString& effectID)
{
    // The two ids are parted by a single space, clip first, so swapping the arguments would name
    // the wrong things without any error here.
    return u"apply_tracker_to_effect "_s + clipID + u' ' + effectID;
}

void AIInspectorTabModel::analyzeTracker()
{
    // Without a selected clip there is no id to send, so the call does nothing; linkTracker()
    // keeps the same rule.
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
    // Set for any plan, even one with no operations, which then shows a count of zero and no
    // chips.
    view.shown = true;
    view.title = plan->title;
    const qsizetype n = plan->operations.size();
    view.countText = plural(n, u" operation"_s) + u" ready to apply"_s;
    // At most three operations are named, in the plan's order; the std::min() also keeps at()
    // within a shorter list.
    for (qsizetype i = 0; i < std::min<qsizetype>(n, 3); ++i)
        view.chips.append(opName(plan->operations.at(i)));
    // Picks up where the chips stop: five operations give three chips and "+2 more", while exactly
    // three give no extra text.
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
    // The draft itself is not touched here; applying it is left to whoever receives the command.
    send(applyDraftCommand());
}

void AIInspectorTabModel::rejectDraft()
{
    // Needs both a handler and a pending draft, so a second press after the draft is gone does
    // nothing. Unlike applying, rejecting goes through its own callback and not through the
    // command sink.
    if (m_rejectDraft && m_store.analysis().pendingAIDraft())
        m_rejectDraft();
}

} // namespace oryn
