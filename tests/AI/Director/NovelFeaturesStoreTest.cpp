/*
 * Tests the hub that runs features on their engines and condenses the results into a status line
 * and short summaries. A run first has its inputs checked, then either finishes inside the call or
 * goes to a worker and ends when the engine has published. While one run is pending another is
 * refused. The tests cover refusals, failures reported by the engines, runs that succeed, and
 * summaries read from engines filled directly. Hub and tests share the same engine objects, so
 * each can see what the other has done.
 */
#include "AI/Director/NovelFeaturesStore.h"
#include "AI/Director/AIDirectorSession.h"
#include "AI/Director/AudienceGhostCursorEngine.h"
#include "AI/Director/CollaborativeAIDirectionEngine.h"
#include "AI/Director/CreatorFingerprintProtection.h"
#include "AI/Director/EditLikeThisVideoEngine.h"
#include "AI/Director/EditLikeThisVideoServices.h"
#include "AI/Director/EmotionalArcComposer.h"
#include "AI/Director/EnergyBudgetSystem.h"
#include "AI/Director/MultiLanguageLocalizationEngine.h"
#include "AI/Director/NarrativeIntelligenceEngine.h"
#include "AI/Director/NarrativeSegment.h"
#include "AI/Director/NovelFeatureEngineSet.h"
#include "AI/Director/PredictiveRetentionOptimizer.h"
#include "AI/Director/VersionArchaeologyEngine.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"

#include <QSignalSpy>
#include <QThread>

#include <cmath>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using F = NovelFeatureID;
using Tone = NovelFeaturesStore::StatusTone;

// The hub is a member and the engines are a base, so the hub, which works through pointers to
// them, is destroyed first.
class NovelFeaturesStoreRuns : public test::StoreTest, protected test::NovelFeatureEngineSet {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        hub = std::make_unique<NovelFeaturesStore>(engines());
    }
    // Returns at once if the run is already over; otherwise each change signal leads to another
    // look at isProcessing, because a signal alone does not mean the end. A failed ASSERT leaves
    // just this helper, so after a timeout the calling test goes on to its own checks.
    void waitForTheRun()
    {
        QSignalSpy changed(hub.get(), &NovelFeaturesStore::changed);
        while (hub->isProcessing())
            ASSERT_TRUE(changed.wait(600'000));
    }
    // With false the project has no timeline at all. That separates "no editor" from "an editor
    // with nothing open", which the hub reports with different messages.
    std::unique_ptr<EditorStore> editorWith(bool timeline)
    {
        if (!timeline)
            return makeStore(test::project({}));
        return makeStore(
            test::project({test::timeline(QStringLiteral("T"), {test::clip(QStringLiteral("A"), 0, 300)})}));
    }

    std::unique_ptr<NovelFeaturesStore> hub;
};

TEST_F(NovelFeaturesStoreRuns, MissingInputsSayWhatIsMissingAndCallNoEngine)
{
    auto editor = editorWith(true);
    // The second case below depends on this: the editor exists but has no graph.
    ASSERT_FALSE(editor->analysis().perceptionGraph().has_value());
    // The spies are attached before the first run and include the engines' error signals. They
    // show that the refusal comes from the hub's own check and not from an engine that was called
    // and failed.
    QSignalSpy narrativeErrors(&narrative, &NarrativeIntelligenceEngine::lastErrorChanged);
    QSignalSpy energyErrors(&energy, &EnergyBudgetSystem::lastErrorChanged);
    QSignalSpy variants(&localization, &MultiLanguageLocalizationEngine::variantsChanged);
    QSignalSpy curve(&ghosts, &AudienceGhostCursorEngine::retentionCurveChanged);
    QSignalSpy risks(&retention, &PredictiveRetentionOptimizer::risksChanged);
    QSignalSpy readings(&emotional, &EmotionalArcComposer::currentReadingsChanged);
    struct Case {
        EditorStore* editor;
        const char* status;
    };
    // The editor is checked before the graph. With no editor there is no graph either, and the
    // first message is the one reported.
    const Case cases[] = {
        {nullptr, "Open a project first — no editor session."},
        {editor.get(), "Run Analyze Project first — no perception graph."},
    };
    for (const Case& c : cases) {
        for (F feature : {F::emotionalArc, F::ghostCursor, F::retentionOptimizer, F::narrativeIntel, F::energyBudget,
                          F::localization}) {
            SCOPED_TRACE(rawValue(feature).toStdString() + (c.editor ? " with editor" : " without editor"));
            hub->runFeature(feature, c.editor);
            EXPECT_EQ(hub->statusMessage(), QString::fromUtf8(c.status));
            EXPECT_EQ(hub->statusTone(), Tone::failure);
            // A run refused for a missing input is still recorded as the last one.
            EXPECT_EQ(hub->lastRunFeature(), feature);
            EXPECT_FALSE(hub->isProcessing());
        }
    }
    // Covers all twelve refusals, two cases times six features.
    for (QSignalSpy* spy : {&narrativeErrors, &energyErrors, &variants, &curve, &risks, &readings})
        EXPECT_EQ(spy->count(), 0);

    // This feature needs a timeline and no perception graph, so its second refusal differs from
    // the ones above.
    hub->runFeature(F::versionArchaeology, nullptr);
    EXPECT_EQ(hub->statusMessage(), u"Open a project first — no editor session.");
    auto noTimeline = editorWith(false);
    hub->runFeature(F::versionArchaeology, noTimeline.get());
    EXPECT_EQ(hub->statusMessage(), u"Open a timeline first — no current timeline.");
    EXPECT_TRUE(versions.snapshots().isEmpty());
}

TEST_F(NovelFeaturesStoreRuns, EnginesRunOnTheSessionsGraphAndReportTheirOwnErrors)
{
    auto editor = editorWith(true);
    // An empty graph still counts as present. The hub therefore starts the run and the engine is
    // the one to refuse it, which makes the status the engine's own error text.
    editor->analysis().setPerceptionGraph(PerceptionGraph{});
    hub->runFeature(F::narrativeIntel, editor.get());
    // The analysis runs on a worker; the run ends when the engine has published.
    EXPECT_TRUE(hub->isProcessing());
    waitForTheRun();
    ASSERT_FALSE(narrative.lastError().isEmpty());
    EXPECT_EQ(hub->statusMessage(), narrative.lastError());
    EXPECT_EQ(hub->statusTone(), Tone::failure);

    // Ends inside the call in a third way: neither a success that reads "complete" nor a failure,
    // hence the neutral tone.
    hub->runFeature(F::creatorFingerprint, editor.get());
    EXPECT_FALSE(hub->statusMessage().endsWith(u" complete"));
    EXPECT_EQ(hub->statusTone(), Tone::neutral);
    EXPECT_EQ(hub->lastRunFeature(), F::creatorFingerprint);

    // Runs twice because a diff needs two snapshots. The default labels count upwards, and the
    // summary names both of them in order.
    hub->runFeature(F::versionArchaeology, editor.get());
    hub->runFeature(F::versionArchaeology, editor.get());
    ASSERT_EQ(versions.snapshots().size(), 2);
    EXPECT_EQ(versions.snapshots()[0].label, u"Snapshot 1");
    EXPECT_EQ(versions.snapshots()[1].label, u"Snapshot 2");
    EXPECT_EQ(hub->statusMessage(), u"Version Diff complete");
    EXPECT_EQ(hub->statusTone(), Tone::success);
    EXPECT_TRUE(hub->versionDiffSummary().startsWith(u"Snapshot 1 -> Snapshot 2: "));
}

TEST_F(NovelFeaturesStoreRuns, CollaborateMakesANewSessionEachRun)
{
    hub->runFeature(F::collaborativeAI, nullptr);
    ASSERT_TRUE(collaborative.activeSession().has_value());
    // Keeps the identifier as a copy, since the next run replaces the active session it is read
    // from.
    const QString first = collaborative.activeSession()->id;
    // Collaboration needs no editor. Without one the session belongs to the project "default";
    // with one it takes the identifier of the open project, as checked below.
    EXPECT_EQ(collaborative.activeSession()->projectID, u"default");
    EXPECT_EQ(collaborative.activeSession()->stageOwnerships.size(), 4);
    EXPECT_EQ(hub->statusMessage(), u"Collaborate complete");
    auto editor = editorWith(true);
    hub->runFeature(F::collaborativeAI, editor.get());
    EXPECT_NE(collaborative.activeSession()->id, first);
    EXPECT_EQ(collaborative.activeSession()->projectID, editor->project()->id);
    const auto events = hub->collaborativeEvents();
    EXPECT_LE(events.size(), NovelFeaturesStore::kMaxEventLines);
    ASSERT_FALSE(events.isEmpty());
    // The hub's list is cut to a maximum but keeps the newest event in last place.
    EXPECT_EQ(events.last().description, collaborative.events().last().description);
}

TEST_F(NovelFeaturesStoreRuns, EditLikeThisNeedsAnAddressAndOneRunAtATime)
{
    hub->runFeature(F::editLikeThis, nullptr);
    EXPECT_EQ(hub->statusMessage(), u"Paste a YouTube URL first");
    EXPECT_EQ(hub->lastRunFeature(), F::editLikeThis);

    EditLikeThisVideoServices::ResolveDone held;
    QString resolvedURL;
    EditLikeThisVideoServices services;
    // Records the address and holds the callback, so the run stays pending until the test calls
    // held.
    services.resolveURL = [&](const QString& url, QObject*, EditLikeThisVideoServices::ResolveDone done) {
        resolvedURL = url;
        held = std::move(done);
    };
    // Does nothing, because this test fails the run at the resolving step and the analysis is not
    // reached.
    services.analyzeStyleDNA = [](const QString&, QObject*, EditLikeThisVideoServices::StyleDNADone) {};
    services.applyStyleDNA = [](const RemoteStyleDNA&) {};
    services.lastError = [] { return std::optional<QString>(); };
    services.installPlan = [](const ProductionPlan&, const QString&) {};
    editLike.setServices(services);

    hub->setEditLikeURL(QStringLiteral(" "));
    hub->runFeature(F::editLikeThis, nullptr);
    // The address arrives as it was set, with the space kept.
    EXPECT_EQ(resolvedURL, u" ");
    EXPECT_TRUE(hub->isProcessing());
    EXPECT_EQ(hub->statusMessage(), u"Running Edit Like This...");

    // A second run is refused while the first is pending, and calls nothing.
    hub->runFeature(F::collaborativeAI, nullptr);
    EXPECT_TRUE(hub->isProcessing());
    EXPECT_EQ(hub->statusMessage(), u"Edit Like This is still running — wait for it to finish.");
    EXPECT_EQ(hub->statusTone(), Tone::failure);
    // The absent session proves that the refused run did not touch the collaboration engine.
    EXPECT_FALSE(collaborative.activeSession().has_value());
    // A run refused because another is pending leaves the last feature alone, unlike one refused
    // for a missing input.
    EXPECT_EQ(hub->lastRunFeature(), F::editLikeThis);

    ASSERT_TRUE(held);
    // No value means the address could not be resolved. The run ends inside this call, and the hub
    // takes over the engine's progress message as its failure text.
    held(std::nullopt);
    EXPECT_FALSE(hub->isProcessing());
    EXPECT_EQ(hub->statusMessage(), editLike.progressMessage());
    EXPECT_FALSE(hub->statusMessage().isEmpty());
    EXPECT_EQ(hub->statusTone(), Tone::failure);
}

TEST_F(NovelFeaturesStoreRuns, SummariesWithoutResults)
{
    // With nothing analysed both scores are full, not zero, so an untouched project does not read
    // as a bad one.
    EXPECT_DOUBLE_EQ(hub->emotionalAlignmentScore(), 1.0);
    EXPECT_DOUBLE_EQ(hub->overallRetention(), 1.0);
    EXPECT_TRUE(hub->versionDiffSummary().isEmpty());
    EXPECT_TRUE(hub->versionClipChanges().isEmpty());
    EXPECT_TRUE(hub->collaborativeEvents().isEmpty());
}

TEST_F(NovelFeaturesStoreRuns, SummaryEdgesAndBounds)
{
    struct Percent {
        double fraction;
        const char* text;
    };
    // Truncates like the panel's percentages: 0.876 gives 87% and 0.29 gives 28%. NaN gives a
    // dash.
    for (const Percent& p : {Percent{0.29, "28%"}, Percent{0.876, "87%"}, Percent{1.0, "100%"}, Percent{0.0, "0%"},
                             Percent{std::nan(""), "—"}})
        EXPECT_EQ(NovelFeaturesStore::wholePercent(p.fraction), QString::fromUtf8(p.text)) << p.fraction;
    // Raises the first letter and lowers all the others, so the inner capitals of "callToAction"
    // are lost.
    EXPECT_EQ(NovelFeaturesStore::functionName(QStringLiteral("callToAction")), u"Calltoaction");
    EXPECT_EQ(NovelFeaturesStore::functionName(QStringLiteral("hook")), u"Hook");

    // Twelve clips added between two snapshots: the summary counts them all, the list shows eight.
    QList<Clip> clips;
    for (int i = 0; i < 12; ++i)
        clips.append(test::clip(QStringLiteral("C%1").arg(i), i * 100, 100));
    // Fills the engine directly, without a run. The second capture produces the diff against the
    // first, and the hub reads it from the same engine.
    versions.captureSnapshot(test::timeline(QStringLiteral("T"), {}), QStringLiteral("Before"), std::nullopt);
    versions.captureSnapshot(test::timeline(QStringLiteral("T"), clips), QStringLiteral("After"), std::nullopt);
    ASSERT_TRUE(versions.activeDiff().has_value());
    ASSERT_EQ(versions.activeDiff()->clipChanges.size(), 12);
    // Added clips may bring effect or structural changes with them, so the total is summed from
    // the diff's three lists and not assumed to be twelve.
    const qsizetype total =
        12 + versions.activeDiff()->effectChanges.size() + versions.activeDiff()->structuralChanges.size();
    EXPECT_EQ(hub->versionDiffSummary(), QStringLiteral("Before -> After: %1 changes").arg(total));
    const auto changes = hub->versionClipChanges();
    ASSERT_EQ(changes.size(), 8);
    EXPECT_EQ(changes.first().category, u"Added");
    // The rows keep the diff's order, so the first row matches the first change.
    EXPECT_EQ(changes.first().delta, versions.activeDiff()->clipChanges.first().details());
    const auto snapshots = hub->versionSnapshots();
    ASSERT_EQ(snapshots.size(), 2);
    EXPECT_EQ(snapshots[1].label, u"After");
    EXPECT_EQ(snapshots[1].clipCount, 12);

    // Seven events or more: the last five, oldest first.
    while (collaborative.events().size() < 7)
        collaborative.createSession(QStringLiteral("p"), QStringLiteral("plan"),
                                    {{QStringLiteral("s1"), QStringLiteral("Assembly")}}, QStringLiteral("Director"));
    const auto events = hub->collaborativeEvents();
    ASSERT_EQ(events.size(), 5);
    const auto& all = collaborative.events();
    // Lines up the hub's five with the tail of the full list: with seven events, index 0 here is
    // compared with index 2 there.
    for (qsizetype i = 0; i < 5; ++i)
        EXPECT_EQ(events[i].description, all[all.size() - 5 + i].description);
    ASSERT_FALSE(hub->collaborators().isEmpty());
    EXPECT_EQ(hub->collaborators().first().role, u"Director");
    // The session was created with a single stage, so there is one ownership row.
    ASSERT_EQ(hub->stageOwnership().size(), 1);
    EXPECT_EQ(hub->stageOwnership().first().stage, u"Assembly");

    // An unknown persona gives no value, which keeps it apart from a real reading of zero.
    EXPECT_FALSE(hub->attentionFor(QStringLiteral("nobody")).has_value());
    EXPECT_FALSE(hub->predictedDropFrame(QStringLiteral("nobody")).has_value());
    EXPECT_TRUE(hub->narrativeClassifications().isEmpty());
    EXPECT_TRUE(hub->locVariants().isEmpty());
}

TEST_F(NovelFeaturesStoreRuns, AnalysesRunOnAWorkerCopyAndPublishOnTheGuiThread)
{
    PerceptionGraph graph;
    for (int i = 0; i < 12; ++i) {
        PerceptionShot shot;
        shot.startFrame = i * 60;
        shot.endFrame = i * 60 + 60;
        // Motion repeats every five shots, density every three, and the tension steps through 0,
        // 0.7, 0.4, 0.1 and so on. Neighbouring shots therefore differ, which gives the analysis
        // something to divide into segments.
        shot.motionLevel = double(i % 5) / 4;
        shot.subjectDensity = double(i % 3) / 2;
        graph.shots << shot;
        PerceptionTensionScore score;
        score.startFrame = i * 60;
        score.endFrame = i * 60 + 60;
        score.tension = double((i * 7) % 10) / 10;
        graph.tensionCurve.scores << score;
    }
    auto editor = editorWith(true);
    editor->analysis().setPerceptionGraph(graph);
    const QThread* gui = QThread::currentThread();
    int publishedOffTheGuiThread = 0;
    // The direct connection is essential: the lambda then runs on whichever thread emits the
    // signal. An automatic one would queue an emission from the worker to the hub's thread, and
    // the count would stay 0 even if the engine had published from the wrong place.
    QObject::connect(
        &narrative, &NarrativeIntelligenceEngine::segmentsChanged, hub.get(),
        [&] { publishedOffTheGuiThread += QThread::currentThread() != gui ? 1 : 0; }, Qt::DirectConnection);
    QSignalSpy segments(&narrative, &NarrativeIntelligenceEngine::segmentsChanged);

    hub->runFeature(F::narrativeIntel, editor.get());
    // No event loop has run since the call, so the result cannot have been delivered yet and these
    // checks do not depend on the worker's speed.
    EXPECT_TRUE(hub->isProcessing());
    EXPECT_EQ(hub->statusMessage(), u"Running Narrative Intel...");
    EXPECT_TRUE(narrative.segments().isEmpty()) << "nothing is published before the worker ends";
    // The session's graph may change meanwhile: the run analyses the graph it started with.
    editor->analysis().setPerceptionGraph(PerceptionGraph{});
    waitForTheRun();
    EXPECT_EQ(hub->statusMessage(), u"Narrative Intel complete");
    ASSERT_FALSE(narrative.segments().isEmpty());
    // One signal for the whole run: the results arrive together and not piece by piece.
    EXPECT_EQ(segments.count(), 1);
    EXPECT_EQ(publishedOffTheGuiThread, 0);
    // Kept for comparison with the list after the next run, which uses the empty graph set above
    // and fails.
    const QList<NarrativeSegment> analysed = narrative.segments();

    // A refused graph keeps the earlier results, as the engine itself does.
    hub->runFeature(F::narrativeIntel, editor.get());
    waitForTheRun();
    EXPECT_EQ(hub->statusMessage(), narrative.lastError());
    EXPECT_FALSE(narrative.lastError().isEmpty());
    EXPECT_EQ(narrative.segments(), analysed);

    // The copy carries the engine's settings: one variant per chosen language.
    localization.setSelectedLanguages(
        {{QStringLiteral("de"), QStringLiteral("German"), QStringLiteral("Deutsch"), ScriptSystem::latin, 220, 1.3},
         {QStringLiteral("fr"), QStringLiteral("French"), QStringLiteral("Français"), ScriptSystem::latin, 230, 1.2}});
    // The full graph has to be put back first, since the session still holds the empty one.
    editor->analysis().setPerceptionGraph(graph);
    hub->runFeature(F::localization, editor.get());
    waitForTheRun();
    EXPECT_EQ(hub->statusMessage(), u"Localization complete");
    ASSERT_EQ(hub->locVariants().size(), 2);
    // Variants follow the order in which the languages were chosen, so French is second.
    EXPECT_EQ(hub->locVariants()[1].language, u"French");
    // Publishing the worker's result must leave the engine's own choice of languages in place.
    EXPECT_EQ(localization.selectedLanguages().size(), 2);
}

} // namespace
} // namespace oryn
