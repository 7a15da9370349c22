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

bool containsAll(const T& t, const char* a, std::initializer_list<const char*> any)
{
    return t.contains(a) && t.containsAny(any);
}

bool tapeRestore(const T& t, bool)
{
    return t.contains("tape restore") || (t.contains("tape") && t.contains("restor"));
}

/// "apply style cinematic", "apply vlog style": the style's whole name is a finishing style's.
bool namesFinishingStyle(const T& t, bool)
{
    return t.contains("apply") && t.contains("style")
        && InHouseCommandReadings::finishingStyle(InHouseCommandReadings::styleName(t.normalized));
}

// clang-format off
const std::array kRows = {
    InHouseWorkflowRow{1, [](const T& t, bool) { return t.containsAny({"check timeline readiness", "market check"}) || t.equals("check"); }, readinessCheck},
    InHouseWorkflowRow{2, [](const T& t, bool) { return t.containsAny({"fix pacing", "quick fix", "fix color", "fix audio"}); }, quickFix},
    InHouseWorkflowRow{3, [](const T& t, bool) { return t.containsAny({"suggest next edit", "next step"}); }, nextStep},
    InHouseWorkflowRow{4, [](const T& t, bool) { return t.containsAny({"draft alternate edit", "generate draft", "full studio draft"}); }, draft},
    InHouseWorkflowRow{5, [](const T& t, bool) { return t.containsAny({"apply safe draft", "apply ai draft"}); }, applyProposedDraft},
    InHouseWorkflowRow{5, [](const T& t, bool) { return t.containsAny({"reject ai draft", "reject draft"}); }, rejectAIDraft},
    // A title card's words ("that says Chapter One") are the card's, not a request for chapters.
    InHouseWorkflowRow{6, [](const T& t, bool) { return t.contains("chapter") && !t.contains("title card"); }, chapterMarkers},
    InHouseWorkflowRow{7, [](const T& t, bool) { return t.contains("title card"); }, titleCard},
    InHouseWorkflowRow{8, [](const T& t, bool) { return t.contains("duck"); }, duckMusic},
    InHouseWorkflowRow{9, [](const T& t, bool) { return t.containsAny({"export srt", "export captions", "export vtt", "export subtitles"}); }, exportCaptions},
    InHouseWorkflowRow{10, [](const T& t, bool) { return t.containsAny({"flag long clips", "long takes", "detect long"}); }, flagLongTakes},
    InHouseWorkflowRow{11, [](const T& t, bool) { return t.containsAny({"clip quality", "quality scan", "review quality"}); }, qualityScan},
    InHouseWorkflowRow{12, [](const T& t, bool) { return t.containsAny({"freeze frame", "freeze at", "hold frame"}); }, freezeFrame},
    InHouseWorkflowRow{13, [](const T& t, bool) { return t.containsAny({"speed ramp", "speed up slow", "tempo match", "variable speed"}); }, speedUpLowMotion},
    InHouseWorkflowRow{14, [](const T& t, bool) { return t.containsAny({"find shorts", "shorts segment"}); }, agentIntent},
    InHouseWorkflowRow{15, [](const T& t, bool) { return t.containsAny({"extract thumbnail", "best thumbnail"}); }, openThumbnailExporter},
    InHouseWorkflowRow{16, [](const T& t, bool) { return t.containsAny({"retention risk", "analyze retention"}); }, retentionRisks},
    InHouseWorkflowRow{17, [](const T& t, bool) { return t.containsAny({"predict engagement", "engagement score", "engagement prediction"}); }, agentIntent},
    InHouseWorkflowRow{18, [](const T& t, bool) { return t.containsAny({"ab test", "a/b test", "suggest test"}); }, agentIntent},
    InHouseWorkflowRow{19, [](const T& t, bool) { return t.containsAny({"content structure", "analyze structure"}); }, agentIntent},
    InHouseWorkflowRow{20, [](const T& t, bool) { return t.contains("still frame"); }, agentIntent},
    InHouseWorkflowRow{21, [](const T& t, bool) { return t.containsAny({"portrait blur", "background blur"}); }, agentIntent},
    InHouseWorkflowRow{22, [](const T& t, bool) { return t.containsAny({"social cutdown", "social version", "platform version"}); }, agentIntent},
    InHouseWorkflowRow{23, [](const T& t, bool) { return t.containsAny({"fill gap", "close gap", "remove gap"}); }, agentIntent},
    InHouseWorkflowRow{24, [](const T& t, bool) { return t.containsAny({"beat sync", "sync to beat", "cut on beat"}); }, agentIntent},
    InHouseWorkflowRow{25, [](const T& t, bool) { return t.containsAny({"normalize audio", "loudness"}); }, agentIntent},
    InHouseWorkflowRow{26, [](const T& t, bool) { return t.containsAny({"smart dialogue", "dialogue edit", "speaker isolation"}); }, agentIntent},
    InHouseWorkflowRow{27, [](const T& t, bool) { return t.containsAny({"color harmonize", "match all color", "harmonize color"}); }, agentIntent},
    // Switching stabilization off must not stabilize once more.
    InHouseWorkflowRow{28, [](const T& t, bool) { return t.equals("stabilize off"); }, stabilizeOff},
    // The Video tab's noise reduction and sharpening.
    InHouseWorkflowRow{28, [](const T& t, bool) { return t.startsWith("reduce noise "); }, reduceNoiseStamp},
    InHouseWorkflowRow{28, [](const T& t, bool) { return t.startsWith("sharpen edges:") || t.equals("sharpen off"); }, sharpenStamp},
    InHouseWorkflowRow{28, [](const T& t, bool) { return t.containsAny({"stabilize", "smooth", "fix shake"}); }, agentIntent},
    InHouseWorkflowRow{29, [](const T& t, bool) { return t.containsAny({"highlight reel", "best moments", "auto highlight"}); }, agentIntent},
    // The tape bundle carries "denoise:" and would otherwise be the audio denoise's.
    InHouseWorkflowRow{59, tapeRestore, tapeRestoreStamp},
    InHouseWorkflowRow{30, [](const T& t, bool) { return t.containsAny({"denoise", "remove noise", "clean audio"}); }, agentIntent},
    InHouseWorkflowRow{31, [](const T& t, bool) { return t.containsAny({"lower third", "name tag", "speaker name"}); }, agentIntent},
    InHouseWorkflowRow{32, [](const T& t, bool) { return t.containsAny({"audience persona", "model audience", "who watches"}); }, agentIntent},
    InHouseWorkflowRow{33, [](const T& t, bool) { return t.containsAny({"trend align", "trending", "trend score"}); }, agentIntent},
    InHouseWorkflowRow{34, [](const T& t, bool) { return t.containsAny({"competitor", "benchmark", "compare channel"}); }, agentIntent},
    InHouseWorkflowRow{35, [](const T& t, bool) { return containsAll(t, "thumbnail", {"score", "best", "analyze"}); }, agentIntent},
    InHouseWorkflowRow{36, [](const T& t, bool) { return containsAll(t, "title", {"a/b", "test", "variant", "suggestion"}); }, agentIntent},
    InHouseWorkflowRow{37, [](const T& t, bool) { return containsAll(t, "upload", {"time", "timing", "schedule", "when"}); }, agentIntent},
    InHouseWorkflowRow{38, [](const T& t, bool) { return t.containsAny({"revenue", "monetiz", "earnings", "cpm"}); }, agentIntent},
    InHouseWorkflowRow{39, [](const T& t, bool) { return t.containsAny({"suggest cut", "cut suggestion", "smart cut"}); }, cutPointSuggestions},
    InHouseWorkflowRow{40, [](const T& t, bool) { return t.containsAny({"add transition", "cross dissolve", "dissolve all", "smart transition"}); }, addTransitions},
    InHouseWorkflowRow{41, [](const T& t, bool) { return t.containsAny({"insert b-roll", "b-roll gap", "broll suggestion"}); }, brollMarkers},
    InHouseWorkflowRow{42, [](const T& t, bool) { return t.containsAny({"smart trim", "trim suggest", "auto trim"}); }, smartTrims},
    InHouseWorkflowRow{43, [](const T& t, bool) { return t.contains("close all gap"); }, closeAllGaps},
    InHouseWorkflowRow{44, [](const T& t, bool) { return t.containsAny({"learning events", "learning log"}); }, openSettings},
    InHouseWorkflowRow{45, [](const T& t, bool) { return t.containsAny({"align voiceover", "voiceover timing"}); }, voiceoverReview},
    InHouseWorkflowRow{46, [](const T& t, bool) { return t.equals("clear style") || t.containsAny({"clear creator style", "remove style override"}); }, clearCreatorStyle},
    InHouseWorkflowRow{47, [](const T& t, bool) { return t.containsAny({"show creator", "creator library", "style library"}); }, openCreatorLibrary},
    // A finishing style's name is not a creator's: it is graded here, not looked up in the library.
    InHouseWorkflowRow{48, namesFinishingStyle, finishingStyle},
    InHouseWorkflowRow{48, [](const T& t, bool) { return t.containsAny({"edit like", "inspired by"}) || (t.contains("apply") && t.contains("style")); }, inspiredEdit},
    InHouseWorkflowRow{49, [](const T& t, bool) { return t.containsAny({"color code", "colour code", "group clips", "clip groups"}); }, colorCodeClips},
    InHouseWorkflowRow{50, [](const T& t, bool) { return t.containsAny({"filler", "clean dialogue", "remove um"}); }, removeFillers},
    InHouseWorkflowRow{51, [](const T& t, bool) { return containsAll(t, "normalize", {"audio", "level", "volume"}); }, normalizeLevels},
    InHouseWorkflowRow{52, [](const T& t, bool) { return t.containsAny({"match grade", "apply grade", "copy grade"}) && t.containsAny({"selection", "clips", "all"}); }, copyGrade},
    InHouseWorkflowRow{53, [](const T& t, bool) { return (containsAll(t, "trim to", {"range", "in out", "io", "selection"}) || containsAll(t, "trim timeline to", {"range", "in out", "io"})); }, trimToMarks},
    InHouseWorkflowRow{54, [](const T& t, bool) { return t.startsWith("add marker") || t.startsWith("add a marker") || t.startsWith("mark ") || t.startsWith("add named marker") || t.startsWith("add a named marker"); }, namedMarker},
    InHouseWorkflowRow{55, [](const T& t, bool) { return t.contains("split") && t.contains("marker"); }, splitAtMarkers},
    InHouseWorkflowRow{56, [](const T& t, bool beats) { return t.containsAny({"match", "sync"}) && t.containsAny({"beat", "pacing", "music"}) && beats; }, snapToBeats},
    InHouseWorkflowRow{57, [](const T& t, bool) { return t.containsAny({"rename", "name clips"}) && t.containsAny({"smart", "transcript", "auto"}); }, smartRename},
    InHouseWorkflowRow{58, [](const T& t, bool) { return t.startsWith("upscale") || (t.contains("upscale") && t.contains("resolution")); }, upscaleStamp},
    InHouseWorkflowRow{60, [](const T& t, bool) { return t.contains("sync audio offset"); }, syncOffset},
};
// clang-format on

T textOf(const QString& command, const QString& normalized)
{
    T text = T::from(command);
    text.normalized = normalized;
    return text;
}

} // namespace

InHouseWorkflowRouter::InHouseWorkflowRouter(AICommandRouter& router)
    : QObject(&router)
    , m_router(router)
{
}

InHouseWorkflowRouter::~InHouseWorkflowRouter() = default;

InHouseWorkflowRouter& InHouseWorkflowRouter::install(AICommandRouter& router)
{
    InHouseWorkflowRouter& workflow = of(router);
    InHouseDraftDecisions::of(workflow);
    QPointer<InHouseWorkflowRouter> held(&workflow);
    router.setInHouseWorkflow([held](const QString& command, const QString& normalized) {
        return held && held->handle(command, normalized);
    });
    return workflow;
}

InHouseWorkflowRouter& InHouseWorkflowRouter::of(AICommandRouter& router)
{
    if (auto* workflow = router.findChild<InHouseWorkflowRouter*>(QString(), Qt::FindDirectChildrenOnly))
        return *workflow;
    return *new InHouseWorkflowRouter(router);
}

std::span<const InHouseWorkflowRow> InHouseWorkflowRouter::rows()
{
    return kRows;
}

int InHouseWorkflowRouter::matchingRow(const QString& normalized, bool hasBeatMarkers)
{
    const T keys = textOf(normalized, normalized).keywordsOnly();
    for (const InHouseWorkflowRow& row : kRows)
        if (row.matches(keys, hasBeatMarkers))
            return row.id;
    return 0;
}

bool InHouseWorkflowRouter::applyPendingDraftToken(AICommandRouter& router, const AICommandText&)
{
    InHouseDraftDecisions::of(of(router)).applyPendingDraft();
    return true;
}

bool InHouseWorkflowRouter::handle(const QString& command, const QString& normalized)
{
    const T text = textOf(command, normalized);
    const bool beats = !store().beatMarkerFrames().isEmpty();
    // Rows are picked by the words outside quotes; each row reads the whole text.
    const T keys = text.keywordsOnly();
    for (const InHouseWorkflowRow& row : kRows) {
        if (row.matches(keys, beats)) {
            row.run(*this, text);
            return true;
        }
    }
    return false;
}

EditorSession& InHouseWorkflowRouter::session() const
{
    return m_router.session();
}

EditorStore& InHouseWorkflowRouter::store() const
{
    return m_router.session().store();
}

AITimelineAgent& InHouseWorkflowRouter::agent() const
{
    return m_router.resolveAgent();
}

void InHouseWorkflowRouter::showStatus(const QString& message, WorkspaceActionTone tone) const
{
    m_router.session().showStatus(message, tone);
}

void InHouseWorkflowRouter::showToast(const AIEditResult& result) const
{
    m_router.showAIToast(result);
}

} // namespace oryn
