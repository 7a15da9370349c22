/*
 * Turns a typed command into an action by walking one static table of phrase tests and running the
 * first row that matches. install() hangs handle() on the command router as a hook; handle() picks
 * the row by the words outside quotes and passes the row the whole text. rowFor() and
 * matchingRow() make the same choice without running anything. Because the first match wins, the
 * place of a row in kRows is part of its meaning: a narrow phrase has to stand before a broader
 * one that would also accept it. Session, store and agent are reached through the router on
 * demand, so the workflow keeps no state but that reference.
 */
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"

#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/InHouseCommandReadings.h"
#include "App/Editor/AICommands/InHouseDraftDecisions.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseWorkflowRow.h"
#include "App/Editor/EditorSession.h"
#include "Core/Store/EditorStore.h"

#include <array>

namespace oryn {

namespace {

using T = AICommandText;
using namespace InHouseOperations;
using InHouseCommandReadings::withoutMarkerName;
using InHouseCommandReadings::withoutNamedCut;
using InHouseCommandReadings::withoutOptions;
using InHouseCommandReadings::withoutStyleName;
using InHouseCommandReadings::withoutSubdivision;
using InHouseCommandReadings::withoutSyncOffset;
using InHouseCommandReadings::withoutTitleWords;

// Holds when `a` is present together with at least one entry of `any`, wherever each stands in the
// text. Row 37 uses it with "upload" and "schedule", so both "upload schedule" and "schedule the
// upload" pass, while "upload" alone does not.
bool containsAll(const T& t, const char* a, std::initializer_list<const char*> any)
{
    return t.contains(a) && t.containsAny(any);
}

// Takes the literal bundle prefix as well as looser wording: "restore this old tape" lacks "tape
// restore" but has both "tape" and the stem "restor". The unnamed flag is there because the
// table's function pointer type requires it; beat markers play no part.
bool tapeRestore(const T& t, bool)
{
    return t.contains("tape restore") || (t.contains("tape") && t.contains("restor"));
}

/// "apply style cinematic", "apply vlog style": the style's whole name is a finishing style's.
bool namesFinishingStyle(const T& t, bool)
{
    // The two word tests run first, so the name is parsed only for a text that has both "apply"
    // and "style". When the lookup finds no finishing style the row fails and the "Inspired Edit"
    // row right after it, which accepts the same two words, takes the command; swapping those rows
    // would leave this one with nothing to match. The qualifier on finishingStyle matters, since
    // the table uses the unqualified name for the row's action.
    return t.contains("apply") && t.contains("style")
        && InHouseCommandReadings::finishingStyle(InHouseCommandReadings::styleName(t.normalized));
}

// clang-format off
const std::array kRows = {
    InHouseWorkflowRow{1, "Readiness Check", "check timeline readiness", [](const T& t, bool) { return t.containsAny({"check timeline readiness", "market check"}) || t.equals("check"); }, readinessCheck},
    InHouseWorkflowRow{2, "Quick Fix", "fix pacing", [](const T& t, bool) { return t.containsAny({"fix pacing", "quick fix", "fix color", "fix audio"}); }, quickFix},
    InHouseWorkflowRow{3, "Next Step", "suggest next edit", [](const T& t, bool) { return t.containsAny({"suggest next edit", "next step"}); }, nextStep},
    InHouseWorkflowRow{4, "Draft", "generate draft", [](const T& t, bool) { return t.containsAny({"draft alternate edit", "generate draft", "full studio draft"}); }, draft},
    InHouseWorkflowRow{5, "Apply Draft", "apply safe draft", [](const T& t, bool) { return t.containsAny({"apply safe draft", "apply ai draft"}); }, applyProposedDraft},
    InHouseWorkflowRow{5, "Reject Draft", "reject ai draft", [](const T& t, bool) { return t.containsAny({"reject ai draft", "reject draft"}); }, rejectAIDraft},
    // A title card's words ("that says Chapter One") are the card's, not a request for chapters.
    InHouseWorkflowRow{6, "Chapter Markers", "add chapter markers", [](const T& t, bool) { return t.contains("chapter") && !t.contains("title card"); }, chapterMarkers},
    InHouseWorkflowRow{7, "Title Card", "add title card", [](const T& t, bool) { return t.contains("title card"); }, titleCard, AICommandReads{"*", "", false, withoutTitleWords}},
    InHouseWorkflowRow{8, "Duck Music", "duck the music", [](const T& t, bool) { return t.contains("duck"); }, duckMusic, AICommandReads{"* music dialogue"}},
    InHouseWorkflowRow{9, "Export Captions", "export srt", [](const T& t, bool) { return t.containsAny({"export srt", "export captions", "export vtt", "export subtitles"}); }, exportCaptions},
    InHouseWorkflowRow{10, "Flag Long Takes", "flag long clips", [](const T& t, bool) { return t.containsAny({"flag long clips", "long takes", "detect long"}); }, flagLongTakes},
    InHouseWorkflowRow{11, "Clip Quality Scan", "analyze clip quality", [](const T& t, bool) { return t.containsAny({"clip quality", "quality scan", "review quality"}); }, qualityScan},
    InHouseWorkflowRow{12, "Freeze Frame", "freeze frame 3s", [](const T& t, bool) { return t.containsAny({"freeze frame", "freeze at", "hold frame"}); }, freezeFrame, AICommandReads{"* frame", "time"}},
    InHouseWorkflowRow{13, "Speed Up Low Motion", "speed up slow clips", [](const T& t, bool) { return t.containsAny({"speed ramp", "speed up slow", "tempo match", "variable speed"}); }, speedUpLowMotion},
    InHouseWorkflowRow{14, "Find Shorts", "find shorts", [](const T& t, bool) { return t.containsAny({"find shorts", "shorts segment"}); }, agentIntent},
    InHouseWorkflowRow{15, "Thumbnail Exporter", "extract thumbnail", [](const T& t, bool) { return t.containsAny({"extract thumbnail", "best thumbnail"}); }, openThumbnailExporter},
    InHouseWorkflowRow{16, "Retention Risks", "analyze retention", [](const T& t, bool) { return t.containsAny({"retention risk", "analyze retention"}); }, retentionRisks},
    InHouseWorkflowRow{17, "Predict Engagement", "predict engagement", [](const T& t, bool) { return t.containsAny({"predict engagement", "engagement score", "engagement prediction"}); }, agentIntent},
    InHouseWorkflowRow{18, "A/B Test Suggestions", "suggest test", [](const T& t, bool) { return t.containsAny({"ab test", "a/b test", "suggest test"}); }, agentIntent},
    InHouseWorkflowRow{19, "Content Structure", "analyze structure", [](const T& t, bool) { return t.containsAny({"content structure", "analyze structure"}); }, agentIntent},
    InHouseWorkflowRow{20, "Freeze Frame", "still frame", [](const T& t, bool) { return t.contains("still frame"); }, agentIntent, AICommandReads{"* frame"}},
    InHouseWorkflowRow{21, "Portrait Blur", "background blur", [](const T& t, bool) { return t.containsAny({"portrait blur", "background blur"}); }, agentIntent},
    InHouseWorkflowRow{22, "Social Cutdown", "social version", [](const T& t, bool) { return t.containsAny({"social cutdown", "social version", "platform version"}); }, agentIntent},
    InHouseWorkflowRow{23, "Fill Gaps", "close gaps", [](const T& t, bool) { return t.containsAny({"fill gap", "close gap", "remove gap"}); }, agentIntent},
    InHouseWorkflowRow{24, "Beat Sync", "beat sync", [](const T& t, bool) { return t.containsAny({"beat sync", "sync to beat", "cut on beat"}); }, agentIntent, AICommandReads{"*", "", false, withoutSubdivision}},
    InHouseWorkflowRow{25, "Normalize Audio", "normalize audio to -14 lufs", [](const T& t, bool) { return t.containsAny({"normalize audio", "loudness"}); }, agentIntent, AICommandReads{"*", "loudness", true}},
    InHouseWorkflowRow{26, "Smart Dialogue", "smart dialogue", [](const T& t, bool) { return t.containsAny({"smart dialogue", "dialogue edit", "speaker isolation"}); }, agentIntent, AICommandReads{"* dialogue"}},
    InHouseWorkflowRow{27, "Color Harmonize", "harmonize color", [](const T& t, bool) { return t.containsAny({"color harmonize", "match all color", "harmonize color"}); }, agentIntent},
    // Switching stabilization off must not stabilize once more.
    InHouseWorkflowRow{28, "Stabilize", "stabilize off", [](const T& t, bool) { return t.equals("stabilize off"); }, stabilizeOff},
    // The Video tab's noise reduction and sharpening.
    InHouseWorkflowRow{28, "Reduce Noise", "reduce noise strength:28", [](const T& t, bool) { return t.startsWith("reduce noise "); }, reduceNoiseStamp, AICommandReads{"*", "", false, withoutOptions}},
    InHouseWorkflowRow{28, "Sharpen", "sharpen edges:40", [](const T& t, bool) { return t.startsWith("sharpen edges:") || t.equals("sharpen off"); }, sharpenStamp, AICommandReads{"*", "", false, withoutOptions}},
    InHouseWorkflowRow{28, "Stabilize", "stabilize", [](const T& t, bool) { return t.containsAny({"stabilize", "smooth", "fix shake"}); }, agentIntent},
    InHouseWorkflowRow{29, "Highlight Reel", "best moments", [](const T& t, bool) { return t.containsAny({"highlight reel", "best moments", "auto highlight"}); }, agentIntent},
    // The tape bundle carries "denoise:" and would otherwise be the audio denoise's.
    InHouseWorkflowRow{59, "Tape Restoration", "tape restore denoise:70 tracking:true chroma:true sharpen:2", tapeRestore, tapeRestoreStamp, AICommandReads{"*", "", false, withoutOptions}},
    InHouseWorkflowRow{30, "Denoise Audio", "remove noise", [](const T& t, bool) { return t.containsAny({"denoise", "remove noise", "clean audio"}); }, agentIntent},
    InHouseWorkflowRow{31, "Auto Lower Thirds", "name tag", [](const T& t, bool) { return t.containsAny({"lower third", "name tag", "speaker name"}); }, agentIntent},
    InHouseWorkflowRow{32, "Audience Personas", "who watches this", [](const T& t, bool) { return t.containsAny({"audience persona", "model audience", "who watches"}); }, agentIntent},
    InHouseWorkflowRow{33, "Trend Alignment", "trending", [](const T& t, bool) { return t.containsAny({"trend align", "trending", "trend score"}); }, agentIntent},
    InHouseWorkflowRow{34, "Competitor Benchmark", "benchmark", [](const T& t, bool) { return t.containsAny({"competitor", "benchmark", "compare channel"}); }, agentIntent},
    InHouseWorkflowRow{35, "Thumbnail Score", "thumbnail score", [](const T& t, bool) { return containsAll(t, "thumbnail", {"score", "best", "analyze"}); }, agentIntent},
    InHouseWorkflowRow{36, "Title A/B Test", "title variants", [](const T& t, bool) { return containsAll(t, "title", {"a/b", "test", "variant", "suggestion"}); }, agentIntent},
    InHouseWorkflowRow{37, "Upload Timing", "upload schedule", [](const T& t, bool) { return containsAll(t, "upload", {"time", "timing", "schedule", "when"}); }, agentIntent},
    InHouseWorkflowRow{38, "Revenue Estimate", "cpm", [](const T& t, bool) { return t.containsAny({"revenue", "monetiz", "earnings", "cpm"}); }, agentIntent},
    InHouseWorkflowRow{39, "Cut Suggestions", "suggest cuts", [](const T& t, bool) { return t.containsAny({"suggest cut", "cut suggestion", "smart cut"}); }, cutPointSuggestions},
    InHouseWorkflowRow{40, "Add Transitions", "add transitions", [](const T& t, bool) { return t.containsAny({"add transition", "cross dissolve", "dissolve all", "smart transition"}); }, addTransitions, AICommandReads{"*", "", false, withoutNamedCut}},
    InHouseWorkflowRow{41, "B-Roll Markers", "insert b-roll", [](const T& t, bool) { return t.containsAny({"insert b-roll", "b-roll gap", "broll suggestion"}); }, brollMarkers},
    InHouseWorkflowRow{42, "Smart Trims", "auto trim", [](const T& t, bool) { return t.containsAny({"smart trim", "trim suggest", "auto trim"}); }, smartTrims},
    InHouseWorkflowRow{43, "Close All Gaps", "close all gaps", [](const T& t, bool) { return t.contains("close all gap"); }, closeAllGaps},
    InHouseWorkflowRow{44, "Learning Events", "show learning log", [](const T& t, bool) { return t.containsAny({"learning events", "learning log"}); }, openSettings},
    InHouseWorkflowRow{45, "Voiceover Timing", "align voiceover", [](const T& t, bool) { return t.containsAny({"align voiceover", "voiceover timing"}); }, voiceoverReview},
    InHouseWorkflowRow{46, "Clear Creator Style", "clear creator style", [](const T& t, bool) { return t.equals("clear style") || t.containsAny({"clear creator style", "remove style override"}); }, clearCreatorStyle},
    InHouseWorkflowRow{47, "Creator Style Library", "open the style library", [](const T& t, bool) { return t.containsAny({"show creator", "creator library", "style library"}); }, openCreatorLibrary},
    // A finishing style's name is not a creator's: it is graded here, not looked up in the library.
    InHouseWorkflowRow{48, "Finishing Style", "apply style cinematic", namesFinishingStyle, finishingStyle, AICommandReads{"*", "", false, withoutStyleName}},
    InHouseWorkflowRow{48, "Inspired Edit", "edit like a pro", [](const T& t, bool) { return t.containsAny({"edit like", "inspired by"}) || (t.contains("apply") && t.contains("style")); }, inspiredEdit, AICommandReads{"*", "", false, withoutStyleName}},
    InHouseWorkflowRow{49, "Color Code Clips", "color code clips by role", [](const T& t, bool) { return t.containsAny({"color code", "colour code", "group clips", "clip groups"}); }, colorCodeClips},
    InHouseWorkflowRow{50, "Remove Fillers", "remove um", [](const T& t, bool) { return t.containsAny({"filler", "clean dialogue", "remove um"}); }, removeFillers, AICommandReads{"* dialogue"}},
    InHouseWorkflowRow{51, "Normalize Levels", "normalize volume", [](const T& t, bool) { return containsAll(t, "normalize", {"audio", "level", "volume"}); }, normalizeLevels, AICommandReads{"*", "loudness", true}},
    InHouseWorkflowRow{52, "Copy Grade", "copy grade to all", [](const T& t, bool) { return t.containsAny({"match grade", "apply grade", "copy grade"}) && t.containsAny({"selection", "clips", "all"}); }, copyGrade},
    InHouseWorkflowRow{53, "Trim to Range", "trim to in out", [](const T& t, bool) { return (containsAll(t, "trim to", {"range", "in out", "io", "selection"}) || containsAll(t, "trim timeline to", {"range", "in out", "io"})); }, trimToMarks},
    InHouseWorkflowRow{54, "Add Marker", "add a marker at 2 seconds", [](const T& t, bool) { return t.startsWith("add marker") || t.startsWith("add a marker") || t.startsWith("mark ") || t.startsWith("add named marker") || t.startsWith("add a named marker"); }, namedMarker, AICommandReads{"*", "time", false, withoutMarkerName}},
    InHouseWorkflowRow{55, "Split at Markers", "split at markers", [](const T& t, bool) { return t.contains("split") && t.contains("marker"); }, splitAtMarkers},
    InHouseWorkflowRow{56, "Snap to Beats", "match beats", [](const T& t, bool beats) { return t.containsAny({"match", "sync"}) && t.containsAny({"beat", "pacing", "music"}) && beats; }, snapToBeats, AICommandReads{"* music"}},
    InHouseWorkflowRow{57, "Smart Rename", "smart rename", [](const T& t, bool) { return t.containsAny({"rename", "name clips"}) && t.containsAny({"smart", "transcript", "auto"}); }, smartRename},
    InHouseWorkflowRow{58, "AI Upscale", "upscale resolution:4k aspect:9:16", [](const T& t, bool) { return t.startsWith("upscale") || (t.contains("upscale") && t.contains("resolution")); }, upscaleStamp, AICommandReads{"*", "", false, withoutOptions}},
    InHouseWorkflowRow{60, "Sync Offset", "sync audio offset -3", [](const T& t, bool) { return t.contains("sync audio offset"); }, syncOffset, AICommandReads{"*", "", false, withoutSyncOffset}},
};
// clang-format on

T textOf(const QString& command, const QString& normalized)
{
    // The text is built from the command as typed, then its normalised form is replaced by the one
    // the caller supplies. That way the phrase tests judge exactly the string the router handed
    // over, even if from() would normalise the command differently. rowFor() has no typed command
    // and passes the normalised string for both.
    T text = T::from(command);
    text.normalized = normalized;
    return text;
}

} // namespace

// Passing the router as QObject parent does two jobs: the router deletes the workflow, which keeps
// m_router valid while commands are handled, and of() can find the workflow again among the
// router's children.
InHouseWorkflowRouter::InHouseWorkflowRouter(AICommandRouter& router)
    : QObject(&router)
    , m_router(router)
{
}

// When the router goes away, this runs from the child cleanup in its QObject base, after the
// AICommandRouter part has been destroyed. Cleanup added here must therefore not call through
// m_router.
InHouseWorkflowRouter::~InHouseWorkflowRouter() = default;

// Calling this again is harmless: of() returns the workflow that already exists and the hook is
// set anew on the same object.
InHouseWorkflowRouter& InHouseWorkflowRouter::install(AICommandRouter& router)
{
    InHouseWorkflowRouter& workflow = of(router);
    // The returned object is not needed at this point; applyPendingDraftToken() later reaches the
    // draft decisions through the same call.
    InHouseDraftDecisions::of(workflow);
    // The hook is stored in the router while the workflow is a separate object that may be
    // destroyed first. The guarded pointer turns null in that case, and the hook then answers
    // false, meaning the command was not taken, instead of calling a dead object.
    QPointer<InHouseWorkflowRouter> held(&workflow);
    router.setInHouseWorkflow([held](const QString& command, const QString& normalized) {
        return held && held->handle(command, normalized);
    });
    return workflow;
}

// The lookup goes by type among direct children, so a workflow nested deeper in the object tree is
// not picked up. This creates the workflow when needed but does not set the router's hook: until
// install() runs, the router does not pass typed commands to a workflow made here.
InHouseWorkflowRouter& InHouseWorkflowRouter::of(AICommandRouter& router)
{
    if (auto* workflow = router.findChild<InHouseWorkflowRouter*>(QString(), Qt::FindDirectChildrenOnly))
        return *workflow;
    // No owner is returned to the caller; the constructor's parent link is what frees this object.
    return *new InHouseWorkflowRouter(router);
}

std::span<const InHouseWorkflowRow> InHouseWorkflowRouter::rows()
{
    // A view of the static table, not a copy, so it and pointers to its rows stay valid while the
    // program runs.
    return kRows;
}

int InHouseWorkflowRouter::matchingRow(const QString& normalized, bool hasBeatMarkers)
{
    const InHouseWorkflowRow* row = rowFor(normalized, hasBeatMarkers);
    // 0 is free to mean no match because the table's ids start at 1. An id does not identify one
    // row: 5, 28 and 48 are each shared, for example by "Apply Draft" and "Reject Draft". Nor is
    // it a position, as row 59 stands between 29 and 30. Use rowFor() when the exact row matters,
    // and do not index the table by id.
    return row ? row->id : 0;
}

const InHouseWorkflowRow* InHouseWorkflowRouter::rowFor(const QString& normalized, bool hasBeatMarkers)
{
    // This must reduce the text the same way handle() does. If the two drifted apart, the row
    // reported here could differ from the one that runs.
    const T keys = textOf(normalized, normalized).keywordsOnly();
    // Iterating by reference is essential, since the address of the matching element is returned
    // and a loop copy would be gone by then. Table order settles overlaps: "best thumbnail"
    // satisfies row 15 by its phrase and row 35 by its two words, and row 15 is returned because
    // it comes first.
    for (const InHouseWorkflowRow& row : kRows)
        if (row.matches(keys, hasBeatMarkers))
            return &row;
    return nullptr;
}

bool InHouseWorkflowRouter::applyPendingDraftToken(AICommandRouter& router, const AICommandText&)
{
    // The text is left unread because the token alone says what to do. of() makes the workflow if
    // the router has none yet, so this does not depend on install() having run.
    InHouseDraftDecisions::of(of(router)).applyPendingDraft();
    return true;
}

bool InHouseWorkflowRouter::handle(const QString& command, const QString& normalized)
{
    const T text = textOf(command, normalized);
    // Read once before the walk, so every row is tested against the same answer, and an action
    // that changes the markers cannot affect which row was chosen.
    const bool beats = !store().beatMarkerFrames().isEmpty();
    // Rows are picked by the words outside quotes; each row reads the whole text.
    const T keys = text.keywordsOnly();
    for (const InHouseWorkflowRow& row : kRows) {
        if (row.matches(keys, beats)) {
            // The action gets `text`, not `keys`. For add marker "duck here" the quoted words are
            // missing from the keys, so row 54 is chosen and not the earlier row 8, which looks
            // for "duck"; namedMarker still receives the quoted name. Every table entry sets both
            // function pointers, which is why neither is checked for null; a new row must do the
            // same.
            row.run(*this, text);
            // Leaving at once keeps a command to one action. "normalize audio" satisfies rows 25
            // and 51, and both would run if the loop went on. "normalize volume" passes row 25 by
            // and reaches 51.
            return true;
        }
    }
    // Reached, for example, by "match beats" when the store holds no beat markers: row 56 needs
    // them and no other row accepts the phrase.
    return false;
}

// The const on these accessors covers only the reference member, so callers still get a session,
// store or agent they can change.
EditorSession& InHouseWorkflowRouter::session() const
{
    return m_router.session();
}

EditorStore& InHouseWorkflowRouter::store() const
{
    return m_router.session().store();
}

// Asked of the router on each call and not cached, so the in-house actions use whichever agent the
// router resolves at that moment.
AITimelineAgent& InHouseWorkflowRouter::agent() const
{
    return m_router.resolveAgent();
}

void InHouseWorkflowRouter::showStatus(const QString& message, WorkspaceActionTone tone) const
{
    m_router.session().showStatus(message, tone);
}

// Toasts go through the command router, while showStatus() goes straight to the session.
void InHouseWorkflowRouter::showToast(const AIEditResult& result) const
{
    m_router.showAIToast(result);
}

} // namespace oryn
