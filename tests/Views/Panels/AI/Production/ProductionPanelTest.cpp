#include "AI/Director/AIDirector.h"
#include "AI/Director/ProductionPanelModel.h"
#include "AI/Director/ProductionStageDefinition.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Creator/ChannelReferenceClient.h"
#include "Platform/Foundation/FutureSource.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Theme/OrynIcons.h"
#include "Tools/Standins/ChannelReferenceStandin.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/AI/Production/ORYNProductionPanel.h"
#include "support/TempDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// Makes a stage body that ignores its context and hands back a future that is already settled. The
// outcome is captured by value because the body runs long after this call has returned. Success
// and failure both fit, as an outcome can be built from a StageRunResult or from std::unexpected.
StageBody finished(StageOutcome outcome)
{
    return [outcome](const StageRunContext&) { return QtFuture::makeReadyFuture(outcome); };
}

class ProductionPanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        store = makeStore(test::project(
            {test::timeline(QStringLiteral("T"),
                            {test::clip(QStringLiteral("A"), 0, 300), test::clip(QStringLiteral("B"), 300, 300)})}));
        // Port 0 lets the system choose a free port, so the address can only be asked for after
        // listening. If this fails, SetUp stops here and the test body is not run, so no test
        // meets a null client.
        ASSERT_TRUE(server.listen(0));
        standin = std::make_unique<ChannelReferenceStandin>(server);
        ChannelReferenceClient::ChannelReferenceDependencies deps;
        // The dependencies are raw pointers to fixture members, which must outlive the client.
        deps.http = &http;
        deps.library = &library;
        deps.learning = &learning;
        deps.baseURL = server.url(QString()).toString();
        client = std::make_unique<ChannelReferenceClient>(deps);
    }
    std::unique_ptr<AIDirector> director(ProductionStageRunner::StageBodies bodies)
    {
        return std::make_unique<AIDirector>(ProductionStageRunner(std::move(bodies)));
    }
    // Showing the panel and waiting for exposure gives it a real size and layout. The first
    // snapshot is thrown away, and layout requests are delivered before and after it, so that late
    // layout changes are settled before the two saved images, at scale 1 and 2.
    void render(QWidget* panel, const QString& name)
    {
        panel->resize(600, 640);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(panel, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    // Processes events until the condition holds or 600 s have passed. Running out of time is not
    // reported here, so callers must check the state they waited for. The last pass delivers
    // events queued by the change that met the condition.
    static void turnUntil(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 600'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::processEvents();
    }
    template <class W>
    static W* child(QWidget& panel, const QString& name)
    {
        // The name must match the object name the panel sets. EXPECT is used because the ASSERT
        // macros need a function that returns void.
        W* found = panel.findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // False means either that the widget does not exist or that it is hidden, so a negative check
    // passes in both cases.
    static bool shown(QWidget& panel, const QString& name)
    {
        // Widgets added to a shown panel appear on the next turn of the event loop.
        QCoreApplication::processEvents();
        QWidget* found = panel.findChild<QWidget*>(name);
        return found && found->isVisibleTo(&panel);
    }

    QString out;
    std::unique_ptr<EditorStore> store;
    test::TempDefaults defaults;
    LoopbackHttpServer server;
    std::unique_ptr<ChannelReferenceStandin> standin;
    LocalCreatorStyleLibrary library{defaults.defaults.get()};
    LearningModuleStore learning{defaults.defaults.get()};
    HttpClient http;
    std::unique_ptr<ChannelReferenceClient> client;
};

TEST_F(ProductionPanel, BuilderChoicesChecklistAndReference)
{
    // No stage bodies are needed, because this test never launches a plan.
    auto d = director({});
    ORYNProductionPanel panel(store.get(), *d, *client);
    panel.syncNow();
    EXPECT_TRUE(child<QPushButton>(panel, QStringLiteral("styleCard_viralShort"))->isChecked());
    EXPECT_TRUE(child<QPushButton>(panel, QStringLiteral("platformPill_youtube"))->isChecked());
    EXPECT_TRUE(child<QPushButton>(panel, QStringLiteral("modePill_fullAuto"))->isChecked());
    EXPECT_FALSE(shown(panel, QStringLiteral("stageChecklist")));
    EXPECT_FALSE(shown(panel, QStringLiteral("styleDNAPreview")));
    EXPECT_FALSE(child<QPushButton>(panel, QStringLiteral("analyzeReference"))->isEnabled());
    render(&panel, QStringLiteral("production-builder"));

    child<QPushButton>(panel, QStringLiteral("styleCard_podcast"))->click();
    child<QPushButton>(panel, QStringLiteral("platformPill_shorts"))->click();
    child<QPushButton>(panel, QStringLiteral("modePill_selective"))->click();
    panel.syncNow();
    EXPECT_EQ(panel.model().selectedStyle(), ProductionStyle::podcast);
    EXPECT_FALSE(child<QPushButton>(panel, QStringLiteral("styleCard_viralShort"))->isChecked());
    EXPECT_TRUE(shown(panel, QStringLiteral("stageChecklist")));
    child<QPushButton>(panel, QStringLiteral("stageTick_roughCut"))->click();
    // Stages start out enabled, so one click on a tick removes the stage from the set.
    EXPECT_FALSE(panel.model().enabledStages().contains(QStringLiteral("roughCut")));
    QTest::keyClicks(child<QLineEdit>(panel, QStringLiteral("targetDuration")), QStringLiteral("0"));
    panel.syncNow();
    EXPECT_TRUE(shown(panel, QStringLiteral("targetDurationError")));
    render(&panel, QStringLiteral("production-builder-selective"));
    // Scrolls the builder so that the checklist is inside the area the next picture captures.
    child<QScrollArea>(panel, QStringLiteral("planBuilder"))
        ->ensureWidgetVisible(child<QWidget>(panel, QStringLiteral("stageChecklist")), 0, 0);
    render(&panel, QStringLiteral("production-builder-checklist"));

    // A reference that resolves: the card shows the channel's DNA.
    QTest::keyClicks(child<QLineEdit>(panel, QStringLiteral("youtubeReference")), QStringLiteral("@velara"));
    panel.syncNow();
    ASSERT_TRUE(child<QPushButton>(panel, QStringLiteral("analyzeReference"))->isEnabled());
    child<QPushButton>(panel, QStringLiteral("analyzeReference"))->click();
    // Both conditions are needed: the style must have arrived and the client must have finished
    // loading.
    turnUntil([&] { return client->currentStyleDNA().has_value() && !client->isLoading(); });
    panel.syncNow();
    ASSERT_TRUE(client->currentStyleDNA());
    EXPECT_TRUE(shown(panel, QStringLiteral("styleDNAPreview")));
    child<QPushButton>(panel, QStringLiteral("modePill_fullAuto"))->click();
    QLineEdit* duration = child<QLineEdit>(panel, QStringLiteral("targetDuration"));
    // keyClicks adds to the text already there, so the earlier 0 has to be cleared before 45 is
    // typed.
    duration->clear();
    QTest::keyClicks(duration, QStringLiteral("45"));
    panel.syncNow();
    EXPECT_FALSE(shown(panel, QStringLiteral("targetDurationError")));
    child<QScrollArea>(panel, QStringLiteral("planBuilder"))
        ->ensureWidgetVisible(child<QWidget>(panel, QStringLiteral("produceMyVideo")), 0, 0);
    render(&panel, QStringLiteral("production-builder-dna"));

    // A failing analysis says why under the row and keeps the earlier card.
    standin->setFailure(ChannelReferenceStandin::Failure::styleDNAServerError);
    child<QPushButton>(panel, QStringLiteral("analyzeReference"))->click();
    // The wait is on the error, not on the style, because the style from the first lookup is still
    // set and would end the wait at once.
    turnUntil([&] { return panel.model().referenceError().has_value(); });
    panel.syncNow();
    EXPECT_TRUE(shown(panel, QStringLiteral("referenceError")));
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("referenceError"))->text(), client->lastError().value_or(QString()));
    EXPECT_TRUE(shown(panel, QStringLiteral("styleDNAPreview")));
}

// A default EditorStore stands in for the fixture's store, which has a timeline. The refused
// launch must leave the stack on page 0, the builder, and the director idle.
TEST_F(ProductionPanel, LaunchWithoutATimelineSaysSoAndStaysOnTheBuilder)
{
    auto d = director({});
    EditorStore empty;
    ORYNProductionPanel panel(&empty, *d, *client);
    child<QPushButton>(panel, QStringLiteral("produceMyVideo"))->click();
    panel.syncNow();
    EXPECT_TRUE(shown(panel, QStringLiteral("launchMessage")));
    EXPECT_EQ(child<QStackedWidget>(panel, QString())->currentIndex(), 0);
    EXPECT_FALSE(d->isRunning());
}

TEST_F(ProductionPanel, MonitorFollowsTheRun)
{
    // Lets the test decide when the silence stage ends. It is declared before the director, so it
    // outlives the stage body that captures it by reference.
    auto pending = std::make_shared<FutureSource<StageOutcome>>();
    auto d =
        director({{QStringLiteral("ingestAnalysis"),
                   finished(StageRunResult{QStringLiteral("Analyzed 2 shots, 0 beats detected"), 0, {}})},
                  {QStringLiteral("roughCut"),
                   finished(StageRunResult{QStringLiteral("Rough cut applied: 2 clips arranged"), 2, {}})},
                  {QStringLiteral("silenceCleanup"),
                   [&pending](const StageRunContext& c) {
                       // Reports 0.4 and then returns a future that is not settled, which keeps
                       // the stage in flight. The wait below for progress above 0.3 is met by this
                       // value.
                       c.progress(0.4);
                       return pending->future();
                   }},
                  {QStringLiteral("captionGeneration"), finished(std::unexpected(StageRunError::noTranscript()))}});
    ORYNProductionPanel panel(store.get(), *d, *client);
    panel.model().setSelectedStyle(ProductionStyle::podcast);
    // In this mode the director pauses after a finished stage, which gives the test fixed points
    // at which to look at the controls.
    panel.model().setSelectedMode(InterventionMode::stageByStage);
    child<QPushButton>(panel, QStringLiteral("produceMyVideo"))->click();
    turnUntil([&] { return d->isPaused(); });
    panel.syncNow();
    EXPECT_EQ(child<QStackedWidget>(panel, QString())->currentIndex(), 1);
    EXPECT_TRUE(shown(panel, QStringLiteral("control_resume")));
    EXPECT_TRUE(shown(panel, QStringLiteral("control_skip")));
    EXPECT_FALSE(shown(panel, QStringLiteral("control_pause")));
    // Only the ingest stage has finished at the first pause; the podcast plan has nine stages in
    // all.
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("stageCount"))->text(), QStringLiteral("1/9 stages"));
    render(&panel, QStringLiteral("production-monitor-paused"));

    // Resume twice: the rough cut, then silence clean-up, which stays running.
    child<QPushButton>(panel, QStringLiteral("control_resume"))->click();
    // This wait relies on the resume click having ended the earlier pause already. Otherwise it
    // would return at once and the next click would come before the rough cut had run.
    turnUntil([&] { return d->isPaused(); });
    panel.syncNow();
    child<QPushButton>(panel, QStringLiteral("control_resume"))->click();
    turnUntil([&] { return d->stageProgress() > 0.3; });
    panel.syncNow();
    EXPECT_TRUE(shown(panel, QStringLiteral("control_pause")));
    EXPECT_TRUE(shown(panel, QStringLiteral("control_cancel")));
    EXPECT_TRUE(shown(panel, QStringLiteral("stageRow_silenceCleanup")));
    EXPECT_FALSE(shown(panel, QStringLiteral("stageRow_storyStructure"))); // not in a podcast plan
    render(&panel, QStringLiteral("production-monitor-running"));

    // Cancel: the running stage fails and the plan with it; Reset comes back.
    child<QPushButton>(panel, QStringLiteral("control_cancel"))->click();
    // The stage body does not watch for cancellation, so the test settles its future as a
    // cancelled stage would. Until then the stage counts as in flight and the wait below could not
    // end.
    pending->settle(std::unexpected(StageRunError::cancelled()));
    turnUntil([&] { return !d->isStageInFlight(); });
    panel.syncNow();
    EXPECT_EQ(d->activePlan()->state, ProductionState::failed);
    EXPECT_TRUE(shown(panel, QStringLiteral("control_reset")));
    render(&panel, QStringLiteral("production-monitor-failed"));

    child<QPushButton>(panel, QStringLiteral("control_reset"))->click();
    panel.syncNow();
    EXPECT_EQ(child<QStackedWidget>(panel, QString())->currentIndex(), 0);
    // Reset drops the run but keeps the builder's choices.
    EXPECT_EQ(panel.model().selectedStyle(), ProductionStyle::podcast);
}

TEST_F(ProductionPanel, ACompletedRunShowsResetAndNoCancel)
{
    auto d = director(
        {{QStringLiteral("roughCut"), finished(StageRunResult{QStringLiteral("Cut"), 3, {}})},
         {QStringLiteral("audioMix"),
          finished(StageRunResult{QStringLiteral("Audio mixed"), 2, {QStringLiteral("Denoise degraded: no")}})}});
    ORYNProductionPanel panel(store.get(), *d, *client);
    panel.model().setSelectedMode(InterventionMode::selective);
    // toggleStage flips a stage, so this relies on all of them being enabled at the start. Turning
    // off all but two leaves a plan with just the stages that have bodies here, which is why the
    // count ends at 2/2.
    for (const ProductionStageDefinition& definition : ProductionStageDefinition::all())
        if (definition.id != QLatin1String("roughCut") && definition.id != QLatin1String("audioMix"))
            panel.model().toggleStage(definition.id);
    child<QPushButton>(panel, QStringLiteral("produceMyVideo"))->click();
    // An idle director also meets this condition, so the check for a complete plan below is what
    // proves that the run took place.
    turnUntil([&] { return !d->isRunning(); });
    panel.syncNow();
    ASSERT_EQ(d->activePlan()->state, ProductionState::complete);
    EXPECT_TRUE(shown(panel, QStringLiteral("control_reset")));
    EXPECT_FALSE(shown(panel, QStringLiteral("control_cancel")));
    EXPECT_EQ(child<QLabel>(panel, QStringLiteral("stageCount"))->text(), QStringLiteral("2/2 stages"));
    render(&panel, QStringLiteral("production-monitor-complete"));
}

} // namespace
