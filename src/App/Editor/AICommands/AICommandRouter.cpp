#include "App/Editor/AICommands/AICommandRouter.h"

#include "AI/Agent/AITimelineAgent.h"
#include "AI/Controls/AIConsentGate.h"
#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/AICommands/AICommandClipNames.h"
#include "App/Editor/AICommands/AICommandClipsAsTyped.h"
#include "App/Editor/AICommands/AICommandContinuations.h"
#include "App/Editor/AICommands/AICommandGrammar.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AICommandUnusedWords.h"
#include "App/Editor/AICommands/AICommandVerbs.h"
#include "App/Editor/AICommands/AIFreeTextTask.h"
#include "App/Editor/AICommands/AILoudnessPass.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/AICommands/InHouseWorkflowRow.h"
#include "App/Editor/AICommands/LearningFeedback.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/ProjectBootstrap.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Engine/Audio/SilenceScan.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Audio/SilenceDetectionResult.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/EditorStore.h"
#include "Creator/UserStyleProfiler.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/UserDefaults.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn {

namespace {

using G = AICommandText;

/// Silences shorter than this many frames are not listed.
constexpr qint64 kSilenceMinimumFrames = 15;

constexpr std::pair<const char*, const char*> kFeaturePhrases[] = {
    {"smart_shot_scene_segmentation", "analyze project"},
    {"speech_to_edit_transcript_linking", "transcribe"},
    {"silence_filler_detection", "remove silent pauses"},
    {"beat_synced_cut_suggestions", "suggest cut points"},
    {"subject_aware_reframing_suggestions", "subject reframe"},
    {"auto_broll_insertion_suggestions", "insert b-roll suggestions"},
    {"caption_styling_placement_optimization", "generate captions"},
    {"auto_title_card_suggestions", "add chapter markers"},
    {"audio_cleanup_chain_recommendations", "clean dialogue"},
    {"loudness_normalization_recommendations", "fix audio"},
    {"cross_shot_color_match_suggestions", "color match shots"},
    {"auto_white_balance_suggestions", "fix white balance all clips"},
    {"duplicate_clip_detection", "check timeline readiness"},
    {"low_quality_clip_warnings", "analyze clip quality"},
    {"continuity_issue_detection", "check timeline readiness"},
    {"export_readiness_deep_checks", "check export readiness"},
    {"social_cutdown_planner", "generate social cutdown for youtube"},
    {"voiceover_timing_alignment", "align voiceover timing"},
    {"learning_events_real_corrections_exports", "show learning events"},
    {"ai_quality_score_rationale_dashboard", "analyze clip quality"},
    {"all features", "fix pacing color and audio safely"},
};

bool routeFeature(AICommandRouter& router, const AICommandText& text)
{
    QString key = text.normalized;
    key.remove(QStringLiteral("phase4 "));
    QString phrase = QStringLiteral("check timeline readiness");
    for (const auto& [name, routed] : kFeaturePhrases)
        if (key == QLatin1String(name))
            phrase = QString::fromLatin1(routed);
    router.handleAICommand(phrase);
    return true;
}

bool askConsent(AICommandRouter& router, const AICommandText& text)
{
    return router.consentGate().hold(text.command);
}

bool inHouse(AICommandRouter& router, const AICommandText& text)
{
    return router.runInHouseWorkflow(text.command, text.normalized);
}

/// The in-house workflow's phrases; its beat snap's only while the timeline has beat markers.
bool workflowClaims(const G& t)
{
    return InHouseWorkflowRouter::matchingRow(t.normalized, t.hasBeatMarkers) != 0;
}

using namespace AICommandGrammar;

// Each text is claimed by one row at most (claimingRows()): where two rows'
// words meet, the looser row leaves the other's texts alone, so the table's
// order never picks the command.
bool selectsByRating(const G& t)
{
    return t.contains("select") && t.containsAny({"star", "rated", "reject", "best", "favourite", "favorite"});
}

bool resetsGrade(const G& t)
{
    return t.containsAny({"reset", "remove", "clear"}) && t.contains("grade");
}

// Destructive rows (lock, speed, removals, mute) test whole words, so "clock",
// "double check" or "add a cut after 10s" never edit clips.
const std::array kRows = {
    AICommandRow{1, "", [](const G& t) { return t.normalized.isEmpty(); },
                 [](AICommandRouter&, const G&) { return true; }, AICommandTier::token},
    AICommandRow{2, "Apply Draft", [](const G& t) { return t.equals("__apply_draft__"); },
                 InHouseWorkflowRouter::applyPendingDraftToken, AICommandTier::token},
    AICommandRow{3, "New Window", [](const G& t) { return t.equals("__new_window__"); }, newWindow,
                 AICommandTier::token},
    AICommandRow{4, "Object Tracker", [](const G& t) { return t.startsWith("analyze object tracker "); },
                 analyzeObjectTracker, AICommandTier::token},
    AICommandRow{5, "Apply Tracker", [](const G& t) { return t.startsWith("apply_tracker_to_effect "); },
                 applyTrackerToEffect, AICommandTier::token},
    AICommandRow{6, "", [](const G& t) { return t.startsWith("phase4"); }, routeFeature, AICommandTier::token},
    AICommandRow{7, "Creator Color Style",
                 [](const G& t) {
                     // Another token's text may hold the words: that token takes it.
                     return (t.contains("creator color") || t.equals("apply creator color style"))
                         && !t.startsWith("phase4") && !t.startsWith("apply_tracker_to_effect ")
                         && !t.startsWith("analyze object tracker ");
                 },
                 creatorColorStyle, AICommandTier::token},
    AICommandRow{8, "", nullptr, askConsent, AICommandTier::consentGate},
    AICommandRow{49, "Not Yet", namesActionNotYetAvailable, notYet, AICommandTier::notYet},
    AICommandRow{9, "", workflowClaims, inHouse, AICommandTier::workflow},
    AICommandRow{46, "AI Panel Analysis", isAgentPanelButton, agentPanelButton, AICommandTier::grammar, AICommandReads{"*", "", false}},
    AICommandRow{47, "Open Tool", opensToolPanel, openToolPanel, AICommandTier::grammar, AICommandReads{"*", "", false}},
    AICommandRow{10, "Beat Sync",
                 [](const G& t) {
                     return t.containsAny({"beat", "sync to", "bpm"});
                 },
                 beatSync, AICommandTier::grammar, AICommandReads{"beat beats sync snap align match cut cuts bpm music song tempo rhythm detect find analyze analyse", "", false}},
    AICommandRow{11, "Tighten Pacing", [](const G& t) { return t.equals("tighten pacing"); }, tightenPacing, AICommandTier::grammar, AICommandReads{"tighten pacing", "", false}},
    AICommandRow{12, "Remove Silence",
                 [](const G& t) {
                     // "dialogue" alone names no cut: "make the dialogue louder" is no silence scan.
                     return (t.containsAny({"clean", "pause", "silence"})
                             || (t.contains("dialogue") && t.hasAnyWord({"tighten", "trim", "remove", "cut", "tidy"})))
                         && !t.contains("transcri") && !t.containsAny({"cleanup chain", "audio cleanup"});
                 },
                 silenceScan, AICommandTier::grammar, AICommandReads{"clean up pause pauses silence silences silent dialogue tighten trim remove cut tidy scan find detect dead air gaps", "", false}},
    AICommandRow{13, "Edit Score",
                 [](const G& t) {
                     return t.contains("score") && t.containsAny({"edit", "project", "my"});
                 },
                 editScore, AICommandTier::grammar, AICommandReads{"score edit project my show rate what", "", false}},
    AICommandRow{14, "Copy Grade",
                 [](const G& t) { return t.contains("copy grade") || (t.contains("copy") && t.contains("grade")); },
                 copyGrade, AICommandTier::grammar, AICommandReads{"copy grade color colour look", "", false}},
    AICommandRow{15, "Paste Grade",
                 [](const G& t) { return t.contains("paste grade") || (t.contains("paste") && t.contains("grade")); },
                 pasteGrade, AICommandTier::grammar, AICommandReads{"paste grade color colour look onto", "", false}},
    AICommandRow{16, "Sample Color", [](const G& t) { return t.contains("sample color"); }, sampleColor, AICommandTier::grammar, AICommandReads{"sample color colour match clip clips", "", true}},
    AICommandRow{17, "Color Match",
                 [](const G& t) {
                     return t.containsAny({"apply color match", "color match"}) || t.startsWith(kMatchColorToPlayhead);
                 },
                 colorMatch, AICommandTier::grammar, AICommandReads{"apply color colour match scene shots shot selected clip clips reference playhead all", "", true}},
    AICommandRow{18, "Subject Reframe",
                 [](const G& t) {
                     return t.containsAny({"subject reframe", "center subject", "track face"});
                 },
                 subjectReframe, AICommandTier::grammar, AICommandReads{"subject reframe center centre track face faces clip clips", "", true}},
    AICommandRow{19, "Rolling Shutter", [](const G& t) { return t.contains("rolling shutter"); }, rollingShutter, AICommandTier::grammar, AICommandReads{"rolling shutter off on fix correct correction remove clip clips", "", true}},
    AICommandRow{45, "Balance Color",
                 [](const G& t) {
                     return t.containsAny({"balance color", "balance colour"});
                 },
                 balanceColor, AICommandTier::grammar, AICommandReads{"balance color colour colors colours selected auto automatic clip clips", "", true}},
    AICommandRow{20, "Enhance Color",
                 [](const G& t) {
                     return t.containsAny({"enhance color", "enhance light"});
                 },
                 enhanceColor, AICommandTier::grammar, AICommandReads{"enhance color colour colors colours light lighting selected auto automatic clip clips", "", true}},
    AICommandRow{21, "Improve Sound",
                 [](const G& t) {
                     return t.containsAny({"improve sound", "enhance audio"});
                 },
                 improveSound, AICommandTier::grammar, AICommandReads{"improve enhance sound audio selected auto automatic clip clips", "", true}},
    AICommandRow{22, "Rough Cut Variants",
                 [](const G& t) {
                     return t.containsAny({"generate variant", "rough cut", "rough-cut"});
                 },
                 roughCutVariants, AICommandTier::grammar, AICommandReads{"generate make create variant variants rough cut cuts", "", false}},
    AICommandRow{23, "Select by Rating", selectsByRating, selectByRating, AICommandTier::grammar, AICommandReads{"select star stars rated rating reject rejected rejects best favourite favorite favourites favorites excellent great good worst clip clips all", "rating", false}},
    AICommandRow{24, "Select by Role",
                 [](const G& t) {
                     return t.containsAny({"select all", "select every"});
                 },
                 selectByRole, AICommandTier::grammar, AICommandReads{"* b-roll broll dialogue dialog interview talking music bed score sfx effects title text caption", "", false}},
    AICommandRow{25, "Normalize Loudness",
                 [](const G& t) {
                     return t.containsAny({"normalize", "loudness", "lufs", "fix volume"});
                 },
                 normalizeLoudness, AICommandTier::grammar, AICommandReads{"normalize normalise loudness lufs lkfs fix volume level levels target audio sound integrated between minus negative plus clip clips all everything every", "loudness", true}},
    AICommandRow{48, "Volume",
                 [](const G& t) {
                     return t.hasAnyWord({"volume", "gain", "louder", "quieter"})
                         && (t.hasAnyWord({"raise", "increase", "boost", "lower", "reduce", "decrease", "set", "turn",
                                           "louder", "quieter", "drop", "cut", "by", "to"})
                             || t.contains("db"))
                         // "normalize the volume to -16 lufs" asks for a loudness target.
                         && !t.containsAny({"normalize", "normalise", "lufs", "lkfs"});
                 },
                 changeVolume, AICommandTier::grammar, AICommandReads{"volume gain louder quieter raise increase boost lower reduce decrease set turn up down drop cut change make level minus negative plus between clip clips", "volume", true}},
    AICommandRow{26, "Fades",
                 [](const G& t) {
                     return t.containsAny({"fade in", "fade out", "crossfade", "add fade"});
                 },
                 addFades, AICommandTier::grammar, AICommandReads{"add apply fade fades in out crossfade crossfades cross fade over slow fast quick short long gentle smooth smoothly soft both ends clip clips", "time", true}},
    AICommandRow{27, "Nudge",
                 // "remove … frames" holds "move" but asks for no nudge.
                 [](const G& t) { return t.contains("nudge") || (t.hasWord("move") && t.contains("frame")); }, nudge, AICommandTier::grammar, AICommandReads{"nudge move left right back forward earlier later selected clip clips frame frames", "time", true}},
    AICommandRow{28, "Zoom to Selection",
                 [](const G& t) {
                     return t.contains("zoom to") && t.containsAny({"select", "clip"});
                 },
                 zoomToSelection, AICommandTier::grammar, AICommandReads{"zoom selected selection clip clips", "", false}},
    AICommandRow{29, "Mute",
                 [](const G& t) {
                     return (t.hasAnyWord({"mute", "unmute", "silence"}) && t.containsAny({"music", "audio", "all"}))
                         || (t.hasAnyWord({"mute", "unmute"}) && t.containsAny({"clip", "dialogue", "dialog", "effects", "sfx"}));
                 },
                 muteClips, AICommandTier::grammar, AICommandReads{"mute unmute silence music audio sound all clip clips dialogue dialog effects sfx", "", true}},
    AICommandRow{30, "Speed",
                 [](const G& t) {
                     return t.hasAnyWord({"speed", "speeds"}) || t.containsAny({"slow mo", "fast mo", "slow down"})
                         || (t.hasAnyWord({"double", "half"}) && t.hasWord("time"))
                         || AICommandNumbers::namesSpeedFactor(t.normalized);
                 },
                 setSpeed, AICommandTier::grammar, AICommandReads{"speed speeds set change make play slow mo motion fast down up double half twice quarter normal faster slower as times time between minus negative plus percent clip clips", "speed", true}},
    AICommandRow{31, "Reset Grade", resetsGrade, resetGrade, AICommandTier::grammar, AICommandReads{"reset remove clear grade grades color colour clip clips", "", true}},
    AICommandRow{32, "Go to Start",
                 [](const G& t) {
                     return t.containsAny({"go to start", "go to beginning", "jump to start"}) || t.equals("start");
                 },
                 goToStart, AICommandTier::grammar, AICommandReads{"go jump start beginning", "", false}},
    AICommandRow{33, "Go to End",
                 [](const G& t) {
                     return t.containsAny({"go to end", "jump to end"}) || t.equals("end");
                 },
                 goToEnd, AICommandTier::grammar, AICommandReads{"go jump end", "", false}},
    AICommandRow{34, "Navigate",
                 [](const G& t) {
                     return (t.startsWith("go to ") || t.startsWith("jump to ") || t.startsWith("seek ")
                             || t.startsWith("navigate to "))
                         && !t.contains("start") && !t.contains("end");
                 },
                 goToTime, AICommandTier::grammar, AICommandReads{"go jump seek navigate frame frames playhead timecode", "time", false}},
    AICommandRow{35, "Select Clip",
                 [](const G& t) {
                     // "select every …" picks by role, "select replace sky" opens a tool.
                     return (t.startsWith("select clip")
                             || (t.startsWith("select ") && !t.containsAny({"all", "select every"})))
                         && !selectsByRating(t) && !opensToolPanel(t);
                 },
                 selectByName, AICommandTier::grammar, AICommandReads{"*", "", true, withoutClipName}},
    AICommandRow{36, "Copy Timecode",
                 [](const G& t) {
                     return t.containsAny({"copy timecode", "copy time"});
                 },
                 copyTimecode, AICommandTier::grammar, AICommandReads{"copy timecode time playhead current", "", false}},
    AICommandRow{37, "Lock",
                 [](const G& t) {
                     return t.hasAnyWord({"lock", "unlock"});
                 },
                 lockClips, AICommandTier::grammar, AICommandReads{"lock unlock clip clips all", "", true}},
    AICommandRow{38, "Detach Audio", [](const G& t) { return t.containsAny({"detach audio", "separate audio"}); },
                 detachAudio, AICommandTier::grammar, AICommandReads{"detach separate audio sound clip clips", "", true}},
    // Finding duplicates is an analysis, never a copy.
    AICommandRow{39, "Duplicate",
                 [](const G& t) { return t.contains("duplicate") && !t.containsAny({"detect", "find", "dupe"}); },
                 duplicateClips, AICommandTier::grammar, AICommandReads{"duplicate clip clips time times twice once thrice copies copy", "copies", true}},
    AICommandRow{40, "Remove After",
                 [](const G& t) { return t.hasAnyWord({"remove", "delete"}) && t.hasWord("after") && !resetsGrade(t); },
                 removeAfter, AICommandTier::grammar, AICommandReads{"remove delete clip clips everything all after", "time", false}},
    AICommandRow{
        41, "Remove Short Clips",
        [](const G&
               t) { return t.hasWord("remove") && (t.hasAnyWord({"shorter", "under"}) || t.contains("less than")); },
        removeShort, AICommandTier::grammar, AICommandReads{"remove clip clips shorter than under less short", "time", false}},
    AICommandRow{
        42, "Project Summary",
        [](const G& t) { return t.containsAny({"describe", "summarize", "tell me about"}) || t.equals("about"); },
        projectSummary, AICommandTier::grammar, AICommandReads{"describe summarize summarise tell about project timeline edit", "", false}},
    AICommandRow{
        43, "Transcript",
        [](const G& t) { return t.containsAny({"transcri", "caption", "subtitle"}) && !namesActionNotYetAvailable(t); },
        transcriptPanel, AICommandTier::grammar, AICommandReads{"transcri* caption* subtitle* show open panel dialogue audio double check generate create make", "", false}},
    AICommandRow{50, "Delete", deletesNamedClips, deleteNamedClips, AICommandTier::grammar, AICommandReads{"delete remove clip clips", "", true}},
    AICommandRow{51, "Split", splitsNamedClips, splitNamedClips, AICommandTier::grammar, AICommandReads{"split blade cut clip clips", "time", true}},
    AICommandRow{52, "Trim", trimsNamedClips, trimNamedClips, AICommandTier::grammar, AICommandReads{"trim shorten clip clips length long", "time", true}},
    AICommandRow{53, "Reverse", reversesClips, reverseClips, AICommandTier::grammar, AICommandReads{"reverse reversed backwards backward play playing make set clip clips", "", true}},
    AICommandRow{44, "AI Command", nullptr, freeText, AICommandTier::fallback},
};

} // namespace

AICommandRouter::AICommandRouter(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_scheduler(session.scheduler())
    , m_gate(std::make_unique<AIConsentGate>([this](const QString& command) { handleAICommand(command); },
                                             &session.defaults()))
    , m_freeText(new AIFreeTextTask(*this))
    , m_loudness(new AILoudnessPass(*this))
    , m_continuations(new AICommandContinuations(*this))
    , m_silenceScan(std::make_unique<JobSlot<QList<SilenceDetectionResult>>>(session.jobs()))
{
    InHouseWorkflowRouter::install(*this);
    // The window shows the consent sheet while the gate holds a command; the sheet
    // going away any other way than through an answer (Escape, a click beside it)
    // is the gate's dismissal.
    connect(m_gate.get(), &AIConsentGate::sheetShownChanged, this, [this](bool shown) {
        m_session.updateWindowState([shown](EditorWindowState& w) { w.showAIConsentSheet = shown; });
    });
    connect(&session.windowNotices(), &EditorWindowNotices::sheetsChanged, this, [this] {
        if (m_gate->showAIConsentSheet() && !m_session.windowState().showAIConsentSheet)
            m_gate->dismiss();
        // The removal question closed without an answer is answered "keep".
        if (m_freeText->removal() && !m_session.windowState().showAIRemovalConfirmation)
            m_freeText->answerRemoval(false);
    });
    m_silenceScan->setProgressHandler([this](float f) {
        if (m_session.progress().analysisRun() == m_silenceStrip)
            m_session.progress().setAnalysisProgress(f);
    });
    // The strip's Stop ends a scan; nothing is opened or said then.
    connect(&session.progress(), &BackgroundProgress::analysisChanged, this, [this] {
        const BackgroundProgress& progress = m_session.progress();
        if (m_silenceScan->isRunning() && !progress.analysisRunning() && progress.endedAnalysisRun() == m_silenceStrip)
            m_silenceScan->cancel();
    });
}

AICommandRouter::~AICommandRouter()
{
    if (m_toastTask)
        m_scheduler.cancel(m_toastTask);
}

AICommandRouter& AICommandRouter::of(EditorSession& session)
{
    if (auto* router = session.findChild<AICommandRouter*>(QString(), Qt::FindDirectChildrenOnly))
        return *router;
    return *new AICommandRouter(session, &session);
}

std::function<void(const QString&)> AICommandRouter::handlerFor(EditorSession& session)
{
    return [weak = QPointer<EditorSession>(&session)](const QString& command) {
        if (weak)
            AICommandRouter::of(*weak).handleAICommand(command);
    };
}

std::span<const AICommandRow> AICommandRouter::rows()
{
    return kRows;
}

namespace {

const AICommandRow& rowWithID(int id)
{
    for (const AICommandRow& row : kRows)
        if (row.id == id)
            return row;
    return kRows.back();
}

QList<int> claimsIn(AICommandTier tier, const AICommandText& keys)
{
    QList<int> claims;
    for (const AICommandRow& row : kRows)
        if (row.tier == tier && row.matches && row.matches(keys))
            claims.append(row.id);
    return claims;
}

/// Whether the one built-in command that claims `keys` is what a request the
/// workflow's phrase test also holds for means. The workflow's phrases are matched
/// on a word of theirs anywhere in the text, and its commands work on the whole
/// timeline or the selection: where the request names clips ("add a smooth fade in
/// to clip 2") and the built-in command reads clips and uses every word of it, or
/// where the built-in command uses every word but the workflow phrase's own ("set
/// clip 2 to 2x speed smoothly": the workflow's stabilize takes its "smooth", the
/// speed command every other word), the built-in command claims it, and refuses
/// what it cannot use.
bool builtInMeant(const AICommandText& keys, int builtIn)
{
    const AICommandReads& reads = rowWithID(builtIn).reads;
    // A command that reads any word (a name) uses every word of anything.
    if (!reads.words || AICommandUnusedWords::takesAnyWord(reads))
        return false;
    const AICommandUnusedWords::Unused unused = AICommandUnusedWords::of(reads, keys, nullptr);
    if (AICommandUnusedWords::namesClips(keys) && reads.clips && unused.parts.isEmpty())
        return true;
    if (unused.parts.isEmpty())
        return false;
    // The workflow's phrase: the words without which its row's test would not hold.
    const InHouseWorkflowRow* workflow = InHouseWorkflowRouter::rowFor(keys.normalized, keys.hasBeatMarkers);
    const QStringList words = keys.normalized.split(u' ', Qt::SkipEmptyParts);
    QStringList phrase;
    for (qsizetype i = 0; workflow && i < words.size(); ++i) {
        QStringList less = words;
        less.removeAt(i);
        if (!workflow->matches(AICommandText::from(less.join(u' ')).keywordsOnly(), keys.hasBeatMarkers))
            phrase.append(words.at(i));
    }
    // The built-in command uses every word but the phrase's, and none of them.
    QStringList left;
    for (const QString& part : unused.parts)
        left.append(part.split(u' ', Qt::SkipEmptyParts));
    std::sort(left.begin(), left.end());
    std::sort(phrase.begin(), phrase.end());
    return !phrase.isEmpty() && left == phrase;
}

/// The rows that claim `keys`: those of the first tier with any claim, except
/// where a workflow phrase stands inside a request for a built-in command
/// (builtInMeant()).
QList<int> claimsOf(const AICommandText& keys)
{
    for (const AICommandTier tier :
         {AICommandTier::token, AICommandTier::notYet, AICommandTier::workflow, AICommandTier::grammar}) {
        const QList<int> claims = claimsIn(tier, keys);
        if (claims.isEmpty())
            continue;
        if (tier == AICommandTier::workflow) {
            const QList<int> grammar = claimsIn(AICommandTier::grammar, keys);
            if (grammar.size() == 1 && builtInMeant(keys, grammar.first()))
                return grammar;
        }
        return claims;
    }
    return {};
}

} // namespace

namespace {

AICommandText keysOf(const QString& command, bool hasBeatMarkers)
{
    AICommandText keys = AICommandText::from(command).keywordsOnly();
    keys.hasBeatMarkers = hasBeatMarkers;
    return keys;
}

} // namespace

int AICommandRouter::matchingRow(const QString& command, bool hasBeatMarkers)
{
    const QList<int> claims = claimsOf(keysOf(command, hasBeatMarkers));
    return claims.isEmpty() ? kFreeTextRow : claims.first();
}

QList<int> AICommandRouter::claimingRows(const QString& command, bool hasBeatMarkers)
{
    return claimsOf(keysOf(command, hasBeatMarkers));
}

int AICommandRouter::handleAICommand(const QString& command)
{
    // Feature keys route a phrase once more; deeper recursion is never needed.
    if (m_depth > 1)
        return kNoRow;
    // A line of several requests, unless it is one of the window's tokens.
    const bool beats = !m_session.store().beatMarkerFrames().isEmpty();
    if (m_depth == 0) {
        const QList<int> claims = claimingRows(command, beats);
        const bool token = !claims.isEmpty() && rowWithID(claims.first()).tier == AICommandTier::token;
        if (const QStringList requests = token ? QStringList() : requestsIn(command); !requests.isEmpty()) {
            ++m_depth;
            const int taken = m_gate->hold(command) ? kConsentRow : runRequests(command, requests);
            --m_depth;
            Q_EMIT routed(command, taken);
            return taken;
        }
    }
    ++m_depth;
    AICommandText text = AICommandText::from(command);
    text.asTyped = m_asTyped;
    // Rows are picked by the words outside quotes; each row reads the whole text.
    // The row that claims the text runs it (a claim tests no place in the table);
    // tokens run before the learning question, everything else after it.
    const QList<int> claims = claimsOf(keysOf(command, beats));
    const bool token = !claims.isEmpty() && rowWithID(claims.first()).tier == AICommandTier::token;
    int taken = kNoRow;
    if (!token && rowWithID(kConsentRow).run(*this, text))
        taken = kConsentRow;
    // Every claiming row is offered the text in the table's order; the first whose
    // command uses all of it runs, and when none does the closest one refuses.
    const std::optional<Timeline> timeline = m_session.store().currentTimeline();
    const Timeline* readOn = m_asTyped ? &m_asTyped->timeline : timeline ? &*timeline : nullptr;
    const Offer offered = offer(claims, text, readOn, beats);
    if (taken == kNoRow && refusedForUnusedValues(offered))
        taken = offered.best;
    // A verb of the command's own mistyped ("lwer the volume") is read as that verb.
    // While a command of the grammar runs, the timeline before it is held: its toast
    // of success names the clips the edit changed, found against that timeline.
    for (qsizetype i = 0; taken == kNoRow && i < offered.takers.size(); ++i) {
        const AICommandRow& row = rowWithID(offered.takers.at(i));
        const Timeline* const outer = m_namingFrom;
        m_namingFrom = row.tier == AICommandTier::grammar && timeline ? &*timeline : nullptr;
        const bool ran = row.run(*this, AICommandVerbs::mended(row.reads, text));
        m_namingFrom = outer;
        if (ran)
            taken = offered.takers.at(i);
    }
    // A line no row claims whose one word is a verb mistyped is offered spelt
    // right; it is never run unasked, nor sent on as free text.
    if (taken == kNoRow && !token && claims.isEmpty())
        if (const QStringList fixes = AICommandVerbs::corrections(text, readOn, beats); !fixes.isEmpty()) {
            AIEditResult result;
            result.success = false;
            result.appliedCommandName = QStringLiteral("AI Command");
            result.message = AICommandVerbs::offer(fixes);
            showAIToast(result);
            taken = kDidYouMeanRow;
        }
    if (taken == kNoRow && !token && rowWithID(kFreeTextRow).run(*this, text))
        taken = kFreeTextRow;
    --m_depth;
    if (m_depth == 0)
        Q_EMIT routed(command, taken);
    return taken;
}

AITimelineAgent& AICommandRouter::resolveAgent()
{
    if (m_agent)
        return *m_agent;
    ensureProjectAndTimeline(m_session);
    m_agent = std::make_unique<AITimelineAgent>(&m_session.store());
    m_agent->setJobRegistry(m_session.jobs());
    UserDefaults* defaults = &m_session.defaults();
    m_agent->setLearningLog(nullptr, [defaults] { return AILearningConsentStore::load(*defaults); });
    // The style profiler and the thresholds the agent reads are the application's,
    // kept in the shared defaults: a session on defaults of its own (a test, a
    // tool) must not teach them.
    if (UserDefaults::isShared(defaults))
        LearningFeedback::attach(*m_agent, UserStyleProfiler::shared(), LearningModuleStore::shared());
    return *m_agent;
}

void AICommandRouter::startSilenceScan()
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    QHash<QString, QString> paths;
    for (const MediaAsset& a : store.mediaAssets())
        if (!a.filePath.isEmpty())
            paths.insert(a.id, a.filePath);
    const double threshold = LearningModuleStore::shared().resolveThresholds().silenceDBThreshold;
    const double thresholdDB = std::isfinite(threshold) ? threshold : -40.0;
    m_session.progress().startAnalysis(QStringLiteral("Looking for silences…"));
    m_silenceStrip = m_session.progress().analysisRun();
    m_silenceScan->start(
        [t = *timeline, paths, thresholdDB](JobContext& job) {
            return SilenceScan::scan(t, paths, thresholdDB, kSilenceMinimumFrames, [&job](double f) {
                job.setProgress(float(f));
                return !job.isCancelled();
            });
        },
        [this](const QList<SilenceDetectionResult>& found) {
            m_session.progress().endAnalysis(m_silenceStrip);
            if (found.isEmpty()) {
                AIEditResult result;
                result.success = false;
                result.appliedCommandName = QStringLiteral("Remove Silence");
                result.message = QStringLiteral("No silent stretches found.");
                showAIToast(result);
                return;
            }
            EditorOverlayStore::of(m_session.store()).setSilenceResults(found);
            m_session.updateWindowState(
                [](EditorWindowState& w) { w.setFlag(QStringLiteral("showSilencePanel"), true); });
        });
}

bool AICommandRouter::isScanningForSilences() const
{
    return m_silenceScan->isRunning();
}

bool AICommandRouter::openReferenceWindow() const
{
    return m_openReferenceWindow && m_openReferenceWindow();
}

bool AICommandRouter::copyGrade() const
{
    if (!m_copyGrade)
        return false;
    m_copyGrade();
    return true;
}

bool AICommandRouter::runClipAction(const QString& clipID, const ClipContextAction& action) const
{
    if (!m_clipAction)
        return false;
    m_clipAction(clipID, action);
    return true;
}

bool AICommandRouter::pasteGrade() const
{
    if (!m_pasteGrade)
        return false;
    m_pasteGrade();
    return true;
}

bool AICommandRouter::runInHouseWorkflow(const QString& command, const QString& normalized) const
{
    return m_inHouse && m_inHouse(command, normalized);
}

void AICommandRouter::showAIToast(const AIEditResult& shown)
{
    // Names and messages may echo what was typed or what a service said: bounded.
    AIEditResult result = shown;
    if (m_namingFrom && result.success)
        if (const std::optional<Timeline> now = m_session.store().currentTimeline())
            result.message =
                AICommandClipNames::withNames(result.message, AICommandClipNames::changed(*m_namingFrom, *now));
    result.appliedCommandName = AIFreeTextTask::summaryName(shown.appliedCommandName, shown.appliedCommandName);
    if (result.message.size() > kMaxToastMessageLength) {
        result.message.truncate(kMaxToastMessageLength - 1);
        if (result.message.back().isHighSurrogate())
            result.message.chop(1);
        result.message += QChar(0x2026);
    }
    m_session.updateWindowState([&](EditorWindowState& w) {
        w.aiToastResult = result;
        w.aiToastVisible = true;
    });
    m_session.store().analysis().setLastAIResult(result);
    ActivityCenter::shared().log(result.success ? ActivityEntry::Kind::aiAction : ActivityEntry::Kind::error,
                                 result.appliedCommandName, result.message);
    // Each toast gets its full time: an earlier toast's timer never hides a later one.
    if (m_toastTask)
        m_session.scheduler().cancel(m_toastTask);
    m_toastTask = scheduleFor(m_session.scheduler(), kToastMs, this, [this] {
        m_toastTask = 0;
        m_session.updateWindowState([](EditorWindowState& w) { w.aiToastVisible = false; });
    });
    Q_EMIT resultShown(result);
}

} // namespace oryn
