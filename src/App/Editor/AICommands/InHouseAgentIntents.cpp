/*
 * Turns a typed command that matched a row of the in-house workflow table into an intent for the
 * timeline agent. agentIntent() finds the row, settles the cases that must not reach the agent,
 * has intentFor() build the intent from the row, the text and the store, and then shows the
 * analysis strip until the agent answers. The small helpers read options such as a fill mode or a
 * beat subdivision out of the text, with a default when it names none. Row numbers are the link
 * between matchingRow(), intentFor() and the special cases here, so they have to change together.
 */
#include "App/Editor/AICommands/InHouseAgentIntents.h"

#include "AI/Agent/AITimelineAgent.h"
#include "App/Editor/AICommands/AICommandGrammar.h"
#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AILoudnessPass.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FutureThen.h"

#include <QPointer>

#include <cmath>

namespace oryn {

namespace InHouseAgentIntents {

namespace {

using namespace AIEditKinds;

// Builds the intents of all rows, so each of them asks the agent to respect protected regions.
AIEditIntent intent(const char* name, AIEditType::Payload payload)
{
    AIEditIntent made;
    made.humanReadableName = QString::fromUtf8(name);
    made.editType.payload = std::move(payload);
    made.respectProtectedRegions = true;
    return made;
}

/// The selected clips in timeline order (storyline, then connected clips); ids
/// no longer on the timeline follow in a stable order.
QList<QString> selection(const EditorStore& store)
{
    // The selection is a QSet, whose iteration order is not fixed, so the order comes from walking
    // the timeline. With a and c on the timeline in that order and x gone from it, a selection of
    // x, c and a gives a, c, x.
    const QSet<QString>& selected = store.selectedClipIDs();
    QList<QString> ordered;
    if (const std::optional<Timeline> timeline = store.currentTimeline())
        for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
            for (const Clip& clip : *list)
                if (selected.contains(clip.id) && !ordered.contains(clip.id))
                    ordered.append(clip.id);
    QList<QString> rest;
    for (const QString& id : selected)
        if (!ordered.contains(id))
            rest.append(id);
    // Without the sort, these leftovers could come in a different order from one run to the next.
    std::sort(rest.begin(), rest.end());
    return ordered + rest;
}

// The frame rate cut to a whole number and never below 1: 29.97 gives 29, and no timeline gives
// 30.
qint64 wholeRate(const EditorStore& store)
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return 30;
    const double rate = timeline->frameRate;
    // The range is tested before the cast, because converting a double that is not finite or too
    // large for qint64 is undefined. Values outside the range give 1.
    return std::isfinite(rate) && rate >= 1 && rate < 1e6 ? qint64(rate) : 1;
}

// The first match wins, so a text with both "freeze" and "color" gives a freeze frame; a text with
// none of the words fills with black.
AIIntentGapFillMode fillMode(const AICommandText& t)
{
    if (t.contains("freeze"))
        return AIIntentGapFillMode::freezeFrame;
    if (t.contains("slug"))
        return AIIntentGapFillMode::slug;
    if (t.contains("color"))
        return AIIntentGapFillMode::customColor;
    return AIIntentGapFillMode::black;
}

// Quarter notes unless the text names another subdivision. When it names several, the order of the
// tests decides, not their order in the text.
BeatSubdivision subdivision(const AICommandText& t)
{
    if (t.containsAny({"eighth", "1/8"}))
        return BeatSubdivision::eighth;
    if (t.containsAny({"sixteenth", "1/16"}))
        return BeatSubdivision::sixteenth;
    if (t.contains("triplet"))
        return BeatSubdivision::triplet;
    return BeatSubdivision::quarter;
}

AIIntentHighlightStyle highlightStyle(const AICommandText& t)
{
    if (t.contains("energetic"))
        return AIIntentHighlightStyle::energetic;
    if (t.contains("cinematic"))
        return AIIntentHighlightStyle::cinematic;
    return AIIntentHighlightStyle::balanced;
}

// The platforms a cut-down is asked for: those the command names (the cut-down
// panel sends "generate social cutdown for TikTok"), else the usual four.
QList<QString> cutdownPlatforms(const AICommandText& t)
{
    // The phrase to look for and the name handed to the agent. The result follows the order of
    // this table: "reels and tiktok" gives TikTok, then Reels.
    static constexpr std::pair<const char*, const char*> kNamed[] = {
        {"tiktok", "TikTok"}, {"reels", "Reels"}, {"youtube shorts", "YouTube Shorts"}, {"linkedin", "LinkedIn"}};
    QList<QString> named;
    for (const auto& [phrase, name] : kNamed)
        if (t.contains(phrase))
            named << QString::fromLatin1(name);
    if (!named.isEmpty())
        return named;
    return {QStringLiteral("YouTube"), QStringLiteral("Shorts"), QStringLiteral("Instagram"), QStringLiteral("TikTok")};
}

} // namespace

// Builds the intent of a row without running or checking anything; none for a row that has no
// agent intent. Preconditions such as a selection for row 21 are the caller's to test, as
// agentIntent() does.
std::optional<AIEditIntent> intentFor(int row, const AICommandText& t, const EditorStore& store)
{
    switch (row) {
    case 14: return intent("Find Shorts", FindShortsSegments{});
    case 17: return intent("Predict Engagement", PredictEngagement{});
    case 18: return intent("A/B Test Suggestions", SuggestABTests{});
    case 19: return intent("Content Structure", AnalyzeContentStructure{});
    case 20:
        // Three seconds from the playhead, counted in whole-rate frames: 90 at 30 fps, 87 at
        // 29.97.
        return intent("Freeze Frame", FreezeFrame{store.playheadFrame(), 3 * std::max<qint64>(1, wholeRate(store))});
    case 21: return intent("Portrait Blur", PortraitBlur{selection(store), 25, BlurType::gaussian});
    case 22: return intent("Social Cutdown", SocialCutdown{cutdownPlatforms(t)});
    case 23: return intent("Fill Gaps", FillGaps{fillMode(t)});
    case 24: return intent("Beat Sync", BeatSyncCuts{0, subdivision(t)});
    case kNormalizeAudioRow:
        // A number the user typed wins over the learned target.
        return intent("Normalize Audio",
                      NormalizeAudio{AILoudnessPass::typedTarget(t.normalized)
                                         .value_or(LearningModuleStore::shared().resolveThresholds().loudnessTargetDB),
                                     -1.0});
    case 26: return intent("Smart Dialogue", SmartDialogueEdit{std::nullopt});
    case 27: return intent("Color Harmonize", AutoColorHarmonize{std::nullopt});
    case 28: return intent("Stabilize", Stabilize{selection(store), 0.7, true});
    case 29: return intent("Highlight Reel", HighlightReel{60, highlightStyle(t)});
    case 30: return intent("Denoise Audio", DenoiseAudio{selection(store), 0.6});
    case 31: return intent("Auto Lower Thirds", AutoLowerThirds{{}});
    case 32: return intent("Audience Personas", ModelAudience{});
    case 33: return intent("Trend Alignment", CheckTrendAlignment{});
    case 34: return intent("Competitor Benchmark", BenchmarkCompetitors{{}});
    case 35: return intent("Thumbnail Score", ScoreThumbnails{});
    case 36:
        // The project's name serves as the title to test, with a fixed one when no project is
        // open.
        return intent("Title A/B Test",
                      TitleABTest{store.project() ? store.project()->name : QStringLiteral("My Video")});
    case 37: return intent("Upload Timing", UploadTiming{});
    case 38: return intent("Revenue Estimate", EstimateRevenue{10000, 4});
    default: return std::nullopt;
    }
}

} // namespace InHouseAgentIntents

namespace InHouseOperations {

void agentIntent(InHouseWorkflowRouter& router, const AICommandText& text)
{
    EditorStore& store = router.store();
    // Whether the timeline has beat markers is part of the matching, so the same text can lead to
    // different rows.
    int row = InHouseWorkflowRouter::matchingRow(text.normalized, !store.beatMarkerFrames().isEmpty());
    // "normalize the audio to -16" names a loudness: it is the loudness run, not the level pass.
    if (row == InHouseAgentIntents::kNormalizeLevelsRow)
        row = InHouseAgentIntents::kNormalizeAudioRow;
    // Must come before the general path: an agent intent for this row carries a target but no
    // clips, so the names in the text would be lost.
    if (row == InHouseAgentIntents::kNormalizeAudioRow && store.currentTimeline()
        && AICommandGrammarSupport::namedClips(*store.currentTimeline(), text).named) {
        // The agent's run normalizes every clip; the clips the command names are the
        // measuring pass's, which works on those alone.
        AICommandGrammar::normalizeLoudness(AICommandRouter::of(router.session()), text);
        return;
    }
    if (row == InHouseAgentIntents::kNormalizeAudioRow) {
        // typedTarget() gives nothing for a number that is refused, and intentFor() would then
        // fall back to the learned target. Stopping here tells the user why instead of normalizing
        // to a loudness they did not type.
        if (const QString refusal = AICommandNumbers::loudness(text.normalized).refusal; !refusal.isEmpty()) {
            router.showStatus(refusal, WorkspaceActionTone::blocked);
            return;
        }
    }
    const std::optional<AIEditIntent> asked = InHouseAgentIntents::intentFor(row, text, store);
    if (!asked)
        return;
    // This test and the next stand before the strip is started, since only the agent's answer ends
    // it; returning after startAnalysis() would leave it showing.
    if (row == 21 && store.selectedClipIDs().isEmpty()) {
        router.showStatus(QStringLiteral("Select clips to apply portrait blur."), WorkspaceActionTone::warning);
        return;
    }
    if (row == 14 && !store.currentTimeline())
        return;
    // The agent answers later: the strip says it works, so that whoever watches
    // (the command bar) waits for its answer instead of judging the document now.
    BackgroundProgress& progress = router.session().progress();
    progress.startAnalysis(asked->humanReadableName + QChar(0x2026));
    // Kept so that the answer ends this very run of the strip and not one started in the meantime.
    const quint64 strip = progress.analysisRun();
    // The router may be gone by the time the agent answers; the answer is then dropped.
    QPointer<InHouseWorkflowRouter> held(&router);
    FutureThen::onLater(router.agent().applyIntent(*asked), &router, [held, row, strip](const AIEditResult& result) {
        if (!held)
            return;
        held->session().progress().endAnalysis(strip);
        // Row 14 shows its whole result as a toast; the other rows put only the message in the
        // status, as a warning when the agent failed.
        if (row == 14)
            held->showToast(result);
        else
            held->showStatus(result.message, result.success ? WorkspaceActionTone::info : WorkspaceActionTone::warning);
    });
}

} // namespace InHouseOperations

} // namespace oryn
