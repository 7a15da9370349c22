/*
 * Drives applyPendingDraft() with drafts of edit operations and a FakeRunner in the agent's place.
 * The runner keeps each intent with an unfinished promise; answer() finishes the oldest one and
 * runs the pending events, which lets the draft move on to its next operation. waitFor() then
 * takes the report out of the returned future. The tests also look at the store: a draft that
 * changes something becomes one undo entry, while a failure restores the timeline.
 */
#include "Actions/Apply/AIDraftApply.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Actions/PanelHandlerFixture.h"
#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditOperation.h"
#include "Core/Store/IntentRunner.h"
#include "Core/Store/RecordedCommand.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPromise>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

/// Records what it is asked and answers when the test says so, so a test can see
/// that no operation is passed on before the one before it has finished.
class FakeRunner : public IntentRunner {
public:
    QFuture<AIEditResult> run(const AIEditIntent& intent) override
    {
        asked.append(intent);
        // The promise stays open until the test answers, which holds the draft at this operation.
        // QPromise cannot be copied, so it is kept through a pointer.
        pending.push_back(std::make_unique<QPromise<AIEditResult>>());
        pending.back()->start();
        return pending.back()->future();
    }
    /// A success names a changed clip, as the agent's do when they change something.
    void answer(bool success)
    {
        // An intent must be waiting when this is called, as the front of the list is taken without
        // a check.
        AIEditResult result;
        result.success = success;
        if (success)
            result.affectedClipIDs = {QStringLiteral("A")};
        // Taken out of the list before it is finished, because the continuation may call run()
        // again and append the next promise to the same list.
        auto promise = std::move(pending.front());
        pending.erase(pending.begin());
        promise->addResult(result);
        promise->finish();
        QCoreApplication::processEvents(); // the continuation runs on the main thread
    }
    QList<AIEditIntent> asked;
    std::vector<std::unique_ptr<QPromise<AIEditResult>>> pending;
};

// Runs an event loop until the future ends, so continuations that need the main thread can run
// meanwhile. The signal is connected before the future is set, as otherwise the end could be
// missed.
template <class T>
T waitFor(QFuture<T> future)
{
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    // A future that is already finished needs no loop, as for drafts that are over before
    // applyPendingDraft() returns.
    if (!future.isFinished())
        loop.exec();
    return future.result();
}

class AIDraftApplyTest : public PanelHandlerTest { };

TEST_F(AIDraftApplyTest, EveryKindWithAnIntentReachesTheAgentInOrderOneAtATime)
{
    open(timeline(u"T"_s, {clip(u"A"_s, 0, 30), clip(u"B"_s, 30, 30)}));
    const QList<AIEditOperation> draft{
        TrimOperation{u"1"_s, u"A"_s, 0, 10},
        ReframeOperation{u"2"_s, u"A"_s, u"9:16"_s, {}},
        AudioCleanOperation{u"3"_s, u"B"_s, 0.4, -16.0},
        ColorMatchOperation{u"4"_s, u"A"_s, {u"B"_s, u"C"_s}},
        AddCaptionOperation{u"5"_s, u"hi"_s, 0, 10},
        AddTransitionOperation{u"6"_s, u"A"_s, u"B"_s, u"crossfade"_s, 12},
        AddTitleOperation{u"7"_s, u"Hello"_s, 5, 40, u"Lower Third"_s},
        BladeOperation{u"8"_s, u"A"_s, 10},
        AddMarkerOperation{u"9"_s, 3, u"M"_s, std::nullopt},
    };
    FakeRunner runner;
    QFuture<AIDraftApply::Report> done = AIDraftApply::applyPendingDraft(context(), draft, runner);
    // The trim at the head of the draft has no intent and is passed over at once, so the one
    // request made here is already the reframe.
    ASSERT_EQ(runner.asked.size(), 1) << "the next operation waits for the first";
    runner.answer(true);
    ASSERT_EQ(runner.asked.size(), 2);
    // Six operations reach the agent and the first has been answered, so five answers remain.
    for (int i = 0; i < 5; ++i)
        runner.answer(true);
    const AIDraftApply::Report report = waitFor(done);
    // Six intents and the marker; the trim and the blade are not carried out.
    EXPECT_EQ(report, (AIDraftApply::Report{7, 2, 0, {}, {}}));

    using namespace AIEditKinds;
    ASSERT_EQ(runner.asked.size(), 6);
    const QStringList names{u"Subject Reframe"_s,   u"Audio Clean"_s,    u"Color Match"_s,
                            u"Generate Captions"_s, u"Add Transition"_s, u"Add Title"_s};
    for (qsizetype i = 0; i < 6; ++i) {
        EXPECT_EQ(runner.asked.at(i).humanReadableName, names.at(i));
        EXPECT_TRUE(runner.asked.at(i).respectProtectedRegions);
        // Both optional fields stay unset: the clips to work on travel inside the edit type.
        EXPECT_FALSE(runner.asked.at(i).naturalLanguageQuery || runner.asked.at(i).targetClipIDs);
    }
    EXPECT_EQ(*runner.asked.at(0).editType.as<SmartReframe>(), (SmartReframe{{u"A"_s}, ReframeSubjectType::automatic}));
    EXPECT_EQ(*runner.asked.at(1).editType.as<DenoiseAudio>(), (DenoiseAudio{{u"B"_s}, 0.4}));
    EXPECT_EQ(*runner.asked.at(2).editType.as<ColorMatch>(), (ColorMatch{u"A"_s, {u"B"_s, u"C"_s}}));
    // The text "hi" of the caption operation is not passed on as a transcript word.
    EXPECT_TRUE(runner.asked.at(3).editType.as<GenerateCaptions>()->fromTranscript.isEmpty())
        << "no perception graph: an empty word list";
    EXPECT_EQ(*runner.asked.at(4).editType.as<SetTransition>(), (SetTransition{u"A"_s, u"crossfade"_s, 12}));
    EXPECT_EQ(runner.asked.at(5).editType.as<AddTitleMotion>()->atFrame, 5);
    EXPECT_EQ(runner.asked.at(5).editType.as<AddTitleMotion>()->config.value(u"text"_s), u"Hello"_s);
    // Compares the whole list, so a message for each single operation would fail.
    EXPECT_EQ(statuses,
              (QList<std::pair<QString, WorkspaceActionTone>>{
                  {u"AI draft: 7 applied, 2 skipped."_s, WorkspaceActionTone::success}}));
    // Seven applied operations, the marker among them, are undone together.
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().constLast()->name(), u"Apply AI Draft"_s);
}

TEST_F(AIDraftApplyTest, AFailingOperationStopsTheDraftAndLeavesTheTimelineAsItWas)
{
    open(timeline(u"T"_s, {clip(u"A"_s, 0, 30), clip(u"B"_s, 30, 30)}));
    // A full copy, since the marker changes the timeline before the failure and has to be gone
    // again afterwards.
    const Timeline before = *store->currentTimeline();
    const QList<AIEditOperation> draft{
        AddMarkerOperation{u"1"_s, 3, u"M"_s, std::nullopt},
        ReframeOperation{u"2"_s, u"A"_s, u"9:16"_s, {}},
        AudioCleanOperation{u"3"_s, u"B"_s, 0.4, -16.0},
        AddTitleOperation{u"4"_s, u"Hello"_s, 5, 40, u"Lower Third"_s},
    };
    FakeRunner runner;
    QFuture<AIDraftApply::Report> done = AIDraftApply::applyPendingDraft(context(), draft, runner);
    // Answers the reframe. The marker before it does not go through the runner and needs no
    // answer.
    runner.answer(true);
    // answer() cannot carry a message, so the refusal is built by hand. Pending events are not run
    // here because waitFor() does that.
    AIEditResult refused;
    refused.message = u"No audio to clean."_s;
    auto promise = std::move(runner.pending.front());
    runner.pending.erase(runner.pending.begin());
    promise->addResult(refused);
    promise->finish();
    const AIDraftApply::Report report = waitFor(done);
    // The 2 counts the marker and the reframe as carried out before the failure, even though their
    // changes are rolled back.
    EXPECT_EQ(report, (AIDraftApply::Report{2, 0, 1, u"Audio Clean"_s, u"No audio to clean."_s}));
    // The second request is the audio clean that failed; the title after it is never asked for.
    EXPECT_EQ(runner.asked.size(), 2) << "nothing runs after the failure";
    EXPECT_EQ(*store->currentTimeline(), before);
    EXPECT_TRUE(store->undoStack().isEmpty());
    // Zero shows that the transaction is closed on the failing path as well.
    EXPECT_EQ(store->transactionDepth(), 0);
    EXPECT_EQ(
        statuses.last(),
        std::pair(u"AI draft not applied: Audio Clean failed — No audio to clean."_s, WorkspaceActionTone::warning));
}

TEST_F(AIDraftApplyTest, ADraftWithNothingForTheAgentReportsItAtOnce)
{
    open(timeline(u"T"_s, {clip(u"A"_s, 0, 30)}));
    FakeRunner runner;
    const auto report =
        waitFor(AIDraftApply::applyPendingDraft(context(), {TrimOperation{u"1"_s, u"A"_s, 0, 10}}, runner));
    EXPECT_EQ(report, (AIDraftApply::Report{0, 1, 0, {}, {}}));
    // Nothing was asked, so the future has to finish without the runner; otherwise the wait above
    // would not return.
    EXPECT_TRUE(runner.asked.isEmpty());
    EXPECT_EQ(statuses.last(), std::pair(u"AI draft: 0 applied, 1 skipped."_s, WorkspaceActionTone::success));
    // A draft that changes nothing leaves no empty undo entry.
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(AIDraftApplyTest, CaptionsWithoutATimelineAreSkipped)
{
    // Replaces the store by one without a project. The caption, which reaches the agent when a
    // timeline is open, now counts as skipped and not as failed.
    store = makeStore(std::nullopt);
    FakeRunner runner;
    const auto report =
        waitFor(AIDraftApply::applyPendingDraft(context(), {AddCaptionOperation{u"1"_s, u"x"_s, 0, 1}}, runner));
    EXPECT_EQ(report, (AIDraftApply::Report{0, 1, 0, {}, {}}));
    EXPECT_TRUE(runner.asked.isEmpty());
}

TEST_F(AIDraftApplyTest, TheColourMatchTargetIsAFreshEffectEachTime)
{
    const Effect first = AIDraftApply::colorMatchTarget(u"REF"_s);
    const Effect second = AIDraftApply::colorMatchTarget(u"REF"_s);
    EXPECT_EQ(first.type, EffectTypeName::aiColorMatchTarget);
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.parameters, (PanelApply::Parameters{{u"source_clip_id"_s, CodableValue(u"REF"_s)}}));
    // Two calls for the same reference clip must differ in id, so that both effects can sit side
    // by side and be told apart.
    EXPECT_NE(first.id, second.id);
}

} // namespace
} // namespace oryn::test
