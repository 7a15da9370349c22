/*
 * Checks how the timeline agent passes each edit intent to its operation and what follows from the
 * answer: the result, the undo step and the learning event. The fixture opens one timeline with
 * clips A and B in the primary storyline and K connected to A. Some tests install SpyOperations,
 * which records the dispatch and changes nothing; the others keep the agent's own operations, so
 * that edits reach the store. The spy has to be installed before the run it is meant to record.
 */
#include "AgentFixtures.h"

#include "AI/Agent/AgentOperations.h"
#include "AI/Agent/AgentResults.h"
#include "Core/Models/Timeline/ProtectedRange.h"

using namespace oryn;
using namespace oryn::test;

namespace {

// The text doubles as the id, so words of one transcript need different texts to be told apart. It
// is read as Latin-1.
TranscriptWord word(const char* text, qint64 start, qint64 end)
{
    TranscriptWord w;
    w.id = QString::fromLatin1(text);
    w.word = QString::fromLatin1(text);
    w.startFrame = start;
    w.endFrame = end;
    return w;
}

/// Records which operation each case reached, with what, and changes nothing.
class SpyOperations : public AgentOperations {
public:
    // Holds copies, so that a call can still be compared once the request it came from is gone.
    struct Call {
        AIEditType edit;
        QString intentName;
        QString timelineID;
    };
    QList<Call> calls;

// The agent reaches an operation through the overload for the edit's own type, so there is one
// override for each type. Wrapping the typed edit in an AIEditType again keeps a trace of which
// overload ran: its case index and parameters can be compared with the intent. The future is
// already finished when returned, and its message is the fixed "spied", by which a test knows the
// answer came from here.
#define ORYN_SPY(Kind)                                                                                                 \
    QFuture<AgentApply> prepare(const AIEditKinds::Kind& edit, const AgentRequest& request) override                   \
    {                                                                                                                  \
        calls.append({AIEditType{edit}, request.intent.humanReadableName, request.timeline.id});                       \
        return AgentResults::ready(AgentResults::success(QStringLiteral(#Kind), QStringLiteral("spied")));             \
    }
    // The order of these lines has no effect. Because of override, a line for a type the interface
    // does not take will not compile.
    ORYN_SPY(RemoveSilentPauses)
    ORYN_SPY(InsertBRoll)
    ORYN_SPY(Resequence)
    ORYN_SPY(TrimToTargetDuration)
    ORYN_SPY(ApplyDraftTimeline)
    ORYN_SPY(GenerateCaptions)
    ORYN_SPY(ColorMatch)
    ORYN_SPY(SmartReframe)
    ORYN_SPY(RemoveFillersFromTranscript)
    ORYN_SPY(NaturalLanguage)
    ORYN_SPY(AudioSpeechDuck)
    ORYN_SPY(ApplyCreatorColorStyle)
    ORYN_SPY(SpeedRamp)
    ORYN_SPY(SetSpeed)
    ORYN_SPY(ExtractThumbnails)
    ORYN_SPY(ObjectRemoval)
    ORYN_SPY(SkyReplacement)
    ORYN_SPY(FreezeFrame)
    ORYN_SPY(SocialCutdown)
    ORYN_SPY(PortraitBlur)
    ORYN_SPY(FillGaps)
    ORYN_SPY(BeatSyncCuts)
    ORYN_SPY(NormalizeAudio)
    ORYN_SPY(SmartDialogueEdit)
    ORYN_SPY(AutoColorHarmonize)
    ORYN_SPY(Stabilize)
    ORYN_SPY(HighlightReel)
    ORYN_SPY(DenoiseAudio)
    ORYN_SPY(AutoLowerThirds)
    ORYN_SPY(BenchmarkCompetitors)
    ORYN_SPY(TitleABTest)
    ORYN_SPY(EstimateRevenue)
    ORYN_SPY(SetTransition)
    ORYN_SPY(AddTitleMotion)
    ORYN_SPY(AddMusicTrack)
    ORYN_SPY(ApplyStylePreset)
    ORYN_SPY(AutoVoiceover)
    ORYN_SPY(OptimizeForPlatform)
    ORYN_SPY(VideoAgentEdit)
    ORYN_SPY(AutoChapters)
    ORYN_SPY(FindShortsSegments)
    ORYN_SPY(PredictEngagement)
    ORYN_SPY(SuggestABTests)
    ORYN_SPY(AnalyzeContentStructure)
    ORYN_SPY(ModelAudience)
    ORYN_SPY(CheckTrendAlignment)
    ORYN_SPY(ScoreThumbnails)
    ORYN_SPY(UploadTiming)
#undef ORYN_SPY
};

class AITimelineAgentTest : public AgentTest {
protected:
    // A covers frames 0 to 100 and B 100 to 200. They meet exactly at 100, which the protected
    // range test relies on.
    void SetUp() override
    {
        AgentTest::SetUp();
        open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("B"), 100, 100)},
                       {connected(QStringLiteral("K"), 20, 30, QStringLiteral("A"))})});
    }
};

TEST_F(AITimelineAgentTest, EveryCaseReachesItsOwnOperationWithItsParameters)
{
    // Ownership is shared with the agent, so the test can go on reading the recorded calls after
    // handing the spy over.
    auto spy = std::make_shared<SpyOperations>();
    agent->setOperations(spy);
    // Position i holds the case with index i, which the loop checks, so a new case goes in at its
    // own index. Many values carry that number too, such as 103 for case 3 and "query-9" for case
    // 9, so a parameter that is dropped or comes from another case compares unequal.
    const QList<AIEditType::Payload> payloads{
        AIEditKinds::RemoveSilentPauses{qint64(100)},
        AIEditKinds::InsertBRoll{
            QList<QString>{QStringLiteral("sourceAssetIDs-a"), QStringLiteral("sourceAssetIDs-b")},
            QList<QString>{QStringLiteral("overDialogueClipIDs-a"), QStringLiteral("overDialogueClipIDs-b")}},
        AIEditKinds::Resequence{
            QList<QString>{QStringLiteral("newOrderClipIDs-a"), QStringLiteral("newOrderClipIDs-b")}},
        AIEditKinds::TrimToTargetDuration{qint64(103)},
        AIEditKinds::ApplyDraftTimeline{QList<Clip>{clip(QStringLiteral("D1"), 0, 10)}},
        AIEditKinds::GenerateCaptions{QList<TranscriptWord>{word("w5", 5, 10)}},
        AIEditKinds::ColorMatch{QStringLiteral("sourceClipID-6"),
                                QList<QString>{QStringLiteral("targetClipIDs-a"), QStringLiteral("targetClipIDs-b")}},
        AIEditKinds::SmartReframe{QList<QString>{QStringLiteral("clipIDs-a"), QStringLiteral("clipIDs-b")},
                                  ReframeSubjectType::body},
        AIEditKinds::RemoveFillersFromTranscript{QList<TranscriptWord>{word("w8", 8, 13)}},
        AIEditKinds::NaturalLanguage{QStringLiteral("query-9")},
        AIEditKinds::AudioSpeechDuck{10.5, 10.5, 10.5},
        AIEditKinds::ApplyCreatorColorStyle{QStringLiteral("profileID-11")},
        AIEditKinds::SpeedRamp{QStringLiteral("clipID-12"),
                               QList<SpeedRampSegment>{{0.1, 0.9, 2.0, SpeedRampEasing::easeIn}}},
        AIEditKinds::SetSpeed{QList<QString>{QStringLiteral("clipIDs-a"), QStringLiteral("clipIDs-b")}, 13.5, true},
        AIEditKinds::ExtractThumbnails{qint64(114)},
        AIEditKinds::ObjectRemoval{QStringLiteral("clipID-15"), ObjectFillMethod::clone, true},
        AIEditKinds::SkyReplacement{QStringLiteral("clipID-16"), QStringLiteral("preset-16"), 16.5},
        AIEditKinds::FreezeFrame{qint64(117), qint64(117)},
        AIEditKinds::SocialCutdown{QList<QString>{QStringLiteral("platforms-a"), QStringLiteral("platforms-b")}},
        AIEditKinds::PortraitBlur{QList<QString>{QStringLiteral("clipIDs-a"), QStringLiteral("clipIDs-b")}, 19.5,
                                  BlurType::motion},
        AIEditKinds::FillGaps{AIIntentGapFillMode::slug},
        AIEditKinds::BeatSyncCuts{qint64(121), BeatSubdivision::eighth},
        AIEditKinds::NormalizeAudio{22.5, 22.5},
        AIEditKinds::SmartDialogueEdit{std::optional<QString>(QStringLiteral("isolateSpeaker-23"))},
        AIEditKinds::AutoColorHarmonize{std::optional<QString>(QStringLiteral("referenceClipID-24"))},
        AIEditKinds::Stabilize{QList<QString>{QStringLiteral("clipIDs-a"), QStringLiteral("clipIDs-b")}, 25.5, true},
        AIEditKinds::HighlightReel{26.5, AIIntentHighlightStyle::cinematic},
        AIEditKinds::DenoiseAudio{QList<QString>{QStringLiteral("clipIDs-a"), QStringLiteral("clipIDs-b")}, 27.5},
        AIEditKinds::AutoLowerThirds{
            QList<QString>{QStringLiteral("speakerNames-a"), QStringLiteral("speakerNames-b")}},
        AIEditKinds::BenchmarkCompetitors{
            QList<QString>{QStringLiteral("competitorIDs-a"), QStringLiteral("competitorIDs-b")}},
        AIEditKinds::TitleABTest{QStringLiteral("currentTitle-30")},
        AIEditKinds::EstimateRevenue{31.5, qint64(131)},
        AIEditKinds::SetTransition{QStringLiteral("clipID-32"), QStringLiteral("transitionType-32"), qint64(132)},
        AIEditKinds::AddTitleMotion{QMap<QString, QString>{{QStringLiteral("text"), QStringLiteral("t33")}},
                                    qint64(133)},
        AIEditKinds::AddMusicTrack{QStringLiteral("mood-34"), 34.5, 34.5},
        AIEditKinds::ApplyStylePreset{QStringLiteral("presetID-35")},
        AIEditKinds::AutoVoiceover{QStringLiteral("script-36"), QStringLiteral("voiceID-36")},
        AIEditKinds::OptimizeForPlatform{QStringLiteral("platform-37")},
        AIEditKinds::VideoAgentEdit{QStringLiteral("goal-38"), QStringLiteral("platform-38"),
                                    std::optional<qint64>(238),
                                    std::optional<QString>(QStringLiteral("aspectRatio-38"))},
        AIEditKinds::AutoChapters{},
        AIEditKinds::FindShortsSegments{},
        AIEditKinds::PredictEngagement{},
        AIEditKinds::SuggestABTests{},
        AIEditKinds::AnalyzeContentStructure{},
        AIEditKinds::ModelAudience{},
        AIEditKinds::CheckTrendAlignment{},
        AIEditKinds::ScoreThumbnails{},
        AIEditKinds::UploadTiming{},
    };
    // A case without an entry would go untested unnoticed, so a list of the wrong length stops the
    // test.
    ASSERT_EQ(payloads.size(), AIEditType::kCaseCount);
    for (qsizetype i = 0; i < payloads.size(); ++i) {
        const AIEditIntent intent = intentOf(QStringLiteral("Intent %1").arg(i), payloads.at(i));
        SCOPED_TRACE(intent.editType.caseName().toStdString());
        const AIEditResult result = run(intent);
        // One more call per intent rules out both a dispatch that reached nothing and one that
        // reached two operations. It is an ASSERT because last() needs an element.
        ASSERT_EQ(spy->calls.size(), i + 1);
        EXPECT_EQ(spy->calls.last().edit, intent.editType);
        // The edit above is compared with the intent, which came from the same list, so it cannot
        // show two entries in swapped places. The index can.
        EXPECT_EQ(spy->calls.last().edit.caseIndex(), i);
        EXPECT_EQ(spy->calls.last().intentName, intent.humanReadableName);
        EXPECT_EQ(spy->calls.last().timelineID, QStringLiteral("T"));
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.message, QStringLiteral("spied"));
    }
}

// Every case that once answered that it was not built yet now runs its own operation.
TEST_F(AITimelineAgentTest, CasesOnceLaterNowRunTheirOwnOperations)
{
    using namespace AIEditKinds;
    const QList<AIEditType::Payload> once{FillGaps{},
                                          BeatSyncCuts{},
                                          NormalizeAudio{-14, -1},
                                          HighlightReel{30, AIIntentHighlightStyle::energetic},
                                          AddMusicTrack{},
                                          VideoAgentEdit{},
                                          NaturalLanguage{QStringLiteral("phase4 all_features")}};
    for (const auto& payload : once) {
        const AIEditResult result = run(payload);
        // Success is not asserted, since an operation may have reasons to turn down such bare
        // parameters. Only the answer for an edit that cannot be made is ruled out.
        EXPECT_NE(result.message, QStringLiteral("This build cannot make this AI edit."));
    }
}

TEST_F(AITimelineAgentTest, WithoutATimelineNothingRunsAndNothingIsLogged)
{
    // With consent agreed, the empty log at the end can only come from the missing timeline.
    consent = AILearningConsentState::agreed;
    auto spy = std::make_shared<SpyOperations>();
    // Used instead of the fixture's agent because this one is never given a store before the first
    // run.
    AITimelineAgent detached;
    detached.setOperations(spy);
    detached.setLearningLog(log.get(), [this] { return consent; });
    const AIEditResult result =
        awaited(detached.applyIntent(intentOf(QStringLiteral("x"), AIEditKinds::AutoChapters{})));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("No active timeline."));
    EXPECT_TRUE(result.appliedCommandName.isEmpty());
    EXPECT_TRUE(spy->calls.isEmpty());
    EXPECT_TRUE(log->recent(10).isEmpty());

    // A store that holds no timeline has to give the same answer as having no store at all.
    EditorStore empty(std::nullopt, m_defaults.get());
    detached.setStore(&empty);
    EXPECT_EQ(awaited(detached.applyIntent(intentOf(QStringLiteral("x"), AIEditKinds::AutoChapters{}))).message,
              QStringLiteral("No active timeline."));
}

TEST_F(AITimelineAgentTest, SetTransitionSetsTheClipsOutTransitionAsTheStoresOwnStep)
{
    // No spy is installed here, so the agent's own operation runs and its effect is read back from
    // the store.
    const AIEditResult result =
        run(intentOf(QStringLiteral("Transition"),
                     AIEditKinds::SetTransition{QStringLiteral("A"), QStringLiteral("dip_black"), 12}));
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Set Transition (dip_black)"));
    EXPECT_EQ(result.message, QStringLiteral("Applied dip to black transition (12 frames) to clip."));
    EXPECT_EQ(result.affectedClipIDs, (QList<QString>{QStringLiteral("A")}));
    const Clip a = current().primaryStoryline.at(0);
    // The transition belongs in transitionOut; a second record among the effects would be a copy
    // that could disagree with it.
    EXPECT_TRUE(a.details().effects.isEmpty());
    ASSERT_TRUE(a.details().transitionOut.has_value());
    EXPECT_EQ(a.details().transitionOut->type, QStringLiteral("dip_black"));
    EXPECT_EQ(a.details().transitionOut->durationFrames, 12);
    EXPECT_EQ(a.details().transitionOut->parameters.value(QStringLiteral("label")),
              CodableValue(QStringLiteral("Dip to Black")));
    // A single step means that one undo takes the whole edit back.
    ASSERT_EQ(store->undoStack().size(), 1);
    // The agent's step is named for the edit and marked as the AI's.
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Set Transition (dip_black)"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());

    const AIEditResult missing = run(AIEditKinds::SetTransition{QStringLiteral("Z"), QStringLiteral("crossfade"), 12});
    EXPECT_FALSE(missing.success);
    EXPECT_EQ(missing.message, QStringLiteral("Clip Z not found on timeline."));
    // A clip that cannot be found is named among the skipped ones as well as in the message, so a
    // caller need not parse text.
    EXPECT_EQ(missing.skippedClipIDs, (QList<QString>{QStringLiteral("Z")}));
    // A negative length is refused outright, although the clip exists and the type is known.
    EXPECT_FALSE(run(AIEditKinds::SetTransition{QStringLiteral("A"), QStringLiteral("crossfade"), -5}).success);
    // Still the one step of the first edit: neither refusal may add another.
    EXPECT_EQ(store->undoStack().size(), 1);
}

TEST_F(AITimelineAgentTest, OnlyAgreedConsentAndAChangedDocumentLogAnEvent)
{
    // Both conditions are needed. The first three rows change the document without agreement, the
    // last has agreement without a change, and only the fourth has both.
    struct Row {
        AILearningConsentState consent;
        bool changes;
        qsizetype logged;
    } rows[] = {
        {AILearningConsentState::notAsked, true, 0}, {AILearningConsentState::declined, true, 0},
        {AILearningConsentState::revoked, true, 0},  {AILearningConsentState::agreed, true, 1},
        {AILearningConsentState::agreed, false, 0},
    };
    // It is raised before use, so the four changing rows ask for 5, 6, 7 and 8 frames. With a
    // fixed length the first row would already have set the transition, and the agreed row would
    // find nothing to change and so nothing to log.
    qint64 length = 4;
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.consent));
        consent = row.consent;
        // Emptied for each row, so that the count below is that row's alone.
        log->purge(nullptr, {});
        // A trim that is already within target reports without changing anything.
        // A new length each time, so each run changes the pictures.
        const AIEditResult result = row.changes
            ? run(AIEditKinds::SetTransition{QStringLiteral("A"), QStringLiteral("crossfade"), ++length})
            : run(AIEditKinds::TrimToTargetDuration{100'000});
        // The storyline is 200 frames long, well within 100'000, so the trim succeeds as well.
        // Success alone therefore does not tell whether anything changed.
        ASSERT_TRUE(result.success);
        const QList<AILearningEvent> events = log->recent(10);
        ASSERT_EQ(events.size(), row.logged);
        if (row.logged) {
            EXPECT_EQ(events.at(0).eventType, AILearningEventType::draftAccepted);
            EXPECT_EQ(events.at(0).projectID, QStringLiteral("PROJECT-1"));
            // The event refers to the clips by the ids the result reported, so the two have to
            // agree.
            EXPECT_EQ(events.at(0).operationIDs, result.affectedClipIDs);
            EXPECT_TRUE(events.at(0).compactSignal.isEmpty());
        }
    }
}

TEST_F(AITimelineAgentTest, ProtectedRangesMarkOnlyTheClipsTheyOverlapWhenAsked)
{
    // A local copy: the range counts only once replaceTimeline has put the copy into the store.
    Timeline t = current();
    ProtectedRange range;
    range.startFrame = 100; // A ends exactly here: touching is not overlapping
    // Frames 100 to 120 lie within B, so B is the one clip to be marked.
    range.endFrame = 120;
    t.protectedRanges.append(range);
    store->replaceTimeline(t);
    // Adds the timeline to what the spy keeps, for the one edit this test sends. Declaring prepare
    // here hides the other overloads by name, but calls made through AgentOperations are virtual
    // and still find them.
    struct Seen : SpyOperations {
        QList<Timeline> timelines;
        QFuture<AgentApply> prepare(const AIEditKinds::Stabilize& edit, const AgentRequest& request) override
        {
            timelines.append(request.timeline);
            // The qualified name is needed: a plain prepare(edit, request) would call this same
            // override again without end.
            return SpyOperations::prepare(edit, request);
        }
    };
    auto seen = std::make_shared<Seen>();
    agent->setOperations(seen);
    // The second argument says whether the request should carry protection marks, so the two runs
    // differ in nothing else.
    run(AIEditKinds::Stabilize{}, false);
    run(AIEditKinds::Stabilize{}, true);
    ASSERT_EQ(seen->timelines.size(), 2);
    // current() is read after both runs. Being equal to the unmarked request, it also shows that
    // the marks of the second run stayed in that request and did not reach the store.
    EXPECT_EQ(seen->timelines.at(0), current());
    const Timeline& marked = seen->timelines.at(1);
    EXPECT_FALSE(marked.primaryStoryline.at(0).details().constraints.has_value());
    // Checked with ASSERT first, because the next line reads through the optional.
    ASSERT_TRUE(marked.primaryStoryline.at(1).details().constraints.has_value());
    EXPECT_TRUE(marked.primaryStoryline.at(1).details().constraints->protectedRegion);
}

} // namespace
