/*
 * Tests the hub panel of ten features together with the engines behind it. A press on a card or
 * button goes to the hub store, which runs an engine, possibly on a worker; the panel then reads
 * the result back from the store and the engines. The tests check both ends: the engine's own
 * state and the widgets that show it. Since a run finishes later, settle() has to come between a
 * press and the checks. Most of the setup is private to the fixture, while one test goes through
 * the registered window factory and the shared instances.
 */
#include "AI/Director/AIDirector.h"
#include "AI/Director/AudienceGhostCursorEngine.h"
#include "AI/Director/CollaborativeAIDirectionEngine.h"
#include "AI/Director/CreatorFingerprintProtection.h"
#include "AI/Director/EditLikeThisVideoEngine.h"
#include "AI/Director/EmotionalArcComposer.h"
#include "AI/Director/EnergyBudgetSystem.h"
#include "AI/Director/MultiLanguageLocalizationEngine.h"
#include "AI/Director/NarrativeIntelligenceEngine.h"
#include "AI/Director/NovelFeatureEngineSet.h"
#include "AI/Director/NovelFeaturesPanelModel.h"
#include "AI/Director/NovelFeaturesStore.h"
#include "AI/Director/PredictiveRetentionOptimizer.h"
#include "AI/Director/VersionArchaeologyEngine.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/ZODColor.h"
#include "Creator/ChannelReferenceClient.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Theme/OrynIcons.h"
#include "Tools/Standins/ChannelReferenceStandin.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/AI/NovelFeatures/EditLikeThisVideoBinding.h"
#include "Views/Panels/AI/NovelFeatures/NovelFeatureCard.h"
#include "Views/Panels/AI/NovelFeatures/ORYNNovelFeaturesPanel.h"
#include "support/TempDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;
using namespace Qt::StringLiterals;

namespace {

using F = NovelFeatureID;

/// Two minutes at 30 fps: forty shots of varied measure and a tension score every 3 s.
PerceptionGraph hubGraph()
{
    // Forty shots that start 90 frames apart cover 3600 frames, or 120 seconds at 30 fps. The
    // values come from remainders of the index, so they vary from shot to shot but are the same on
    // each run.
    PerceptionGraph graph;
    for (int i = 0; i < 40; ++i) {
        PerceptionShot shot;
        shot.startFrame = i * 90;
        // Shots last 90, 80 or 70 frames in turn, which leaves gaps: shot 1 runs from 90 to 170
        // and shot 2 starts at 180.
        shot.endFrame = i * 90 + 90 - (i % 3) * 10;
        // The remainder runs from 0 to 10, so the level stays within 0 and 1. Shot 4 gives 12 % 11
        // = 1 and a level of 0.1.
        shot.motionLevel = double((i * 3) % 11) / 10;
        shot.subjectDensity = double((i * 7) % 11) / 10;
        // Every fourth shot, starting with shot 1, has no sound: 10 of the 40.
        shot.audioPresent = i % 4 != 1;
        // The remainder takes the values 0, 5 and so on up to 35, so the levels lie between -12
        // and -47. Shots marked as silent carry a level too.
        shot.audioRMS = -12 - double((i * 5) % 40);
        shot.luminanceBand = LuminanceBand((i * 2) % 5);
        shot.lipSyncFlag = PerceptionLipSyncFlag((i * 3) % 4);
        // Runs from -0.4 to 0.4, so that cool and warm shots both occur.
        shot.dominantWarmth = double(i % 9) / 10 - 0.4;
        graph.shots << shot;
        PerceptionTensionScore score;
        // The scores take the full 90 frames and so also cover the gaps that the shorter shots
        // leave.
        score.startFrame = i * 90;
        score.endFrame = i * 90 + 90;
        // Stays below 1 and wraps around: score 7 is 0.91, and score 8 drops to 0.04.
        score.tension = double((i * 13) % 100) / 100;
        graph.tensionCurve.scores << score;
    }
    return graph;
}

// The engines come from the second base class, so tests can read versions, narrative, retention
// and the others directly. Bases are constructed before members and destroyed after them, so the
// engines outlive the hub that works on them.
class NovelFeaturesPanel : public test::StoreTest, protected test::NovelFeatureEngineSet {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        // The hub gets this fixture's engines, so a run in one test leaves the shared hub and the
        // results of other tests alone.
        hub = std::make_unique<NovelFeaturesStore>(engines());
        // Two clips of 1800 frames follow each other and make 3600 frames, the same length that
        // hubGraph() describes.
        editor = makeStore(test::project(
            {test::timeline(QStringLiteral("T"),
                            {test::clip(QStringLiteral("A"), 0, 1800), test::clip(QStringLiteral("B"), 1800, 1800)})}));
        ASSERT_TRUE(server.listen(0));
        standin = std::make_unique<ChannelReferenceStandin>(server);
        ChannelReferenceClient::ChannelReferenceDependencies deps;
        // The dependencies are plain pointers to members of the fixture, which therefore have to
        // live as long as the client.
        deps.http = &http;
        deps.library = &library;
        deps.learning = &learning;
        // The address is read after listen(), when the server is already reachable.
        deps.baseURL = server.url(QString()).toString();
        client = std::make_unique<ChannelReferenceClient>(deps);
        // The director gets a stage runner without stage bodies, so the tests can look at the plan
        // it holds without production work being carried out.
        director = std::make_unique<AIDirector>(ProductionStageRunner(ProductionStageRunner::StageBodies{}));
        // Connects the Edit Like This engine to the client and the director, so it can run only
        // after both have been built.
        editLike.setServices(EditLikeThisVideoBinding::services(*client, *director));
    }

    std::unique_ptr<ORYNNovelFeaturesPanel> makePanel()
    {
        auto panel = std::make_unique<ORYNNovelFeaturesPanel>(*hub, editor.get());
        panel->resize(460, 560);
        panel->show();
        // An EXPECT and not an ASSERT, because ASSERT macros return without a value and cannot be
        // used in a function that returns the panel.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        settle(*panel);
        return panel;
    }
    /// Turns the event loop until the hub's run (an analysis on a worker) has ended.
    void settle(ORYNNovelFeaturesPanel& panel)
    {
        // The run has to end before the panel is synced, or the widgets would show the busy state.
        // The event turns on either side of syncNow() let queued results in and carry out what the
        // sync itself posted.
        turnUntil([this] { return !hub->isProcessing(); });
        QCoreApplication::processEvents();
        panel.syncNow();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    void render(ORYNNovelFeaturesPanel& panel, const QString& name)
    {
        // Since this waits for the run to end, it cannot picture a running state. The Edit Like
        // This test saves that image directly instead.
        settle(panel);
        (void)WidgetSnapshot::render(&panel, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(&panel, out + QStringLiteral("/novel-features-%1-1x.png").arg(name), 1.0,
                                            Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(&panel, out + QStringLiteral("/novel-features-%1-2x.png").arg(name), 2.0,
                                            Qt::black));
    }
    template <class W>
    static W* child(QWidget& panel, const QString& name)
    {
        W* found = panel.findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Pages keep their widgets while hidden, so counts are taken from the ones that would be
    // visible within the panel.
    static QList<QWidget*> shownNamed(QWidget& panel, const QString& name)
    {
        QList<QWidget*> found;
        for (QWidget* w : panel.findChildren<QWidget*>(name))
            if (w->isVisibleTo(&panel))
                found << w;
        return found;
    }
    /// The features of the grid's visible cards, row by row.
    static QList<F> gridFeatures(QWidget& panel)
    {
        // findChildren() follows the object tree and not the screen, so the cards are sorted by
        // grid cell. With two columns, row 1 and column 0 give key 2, and row 1 and column 1 give
        // key 3.
        QMap<int, F> byCell;
        auto* grid = panel.findChild<QWidget*>(QStringLiteral("featureGrid"));
        for (NovelFeatureCard* card : grid->findChildren<NovelFeatureCard*>(QStringLiteral("featureCard"))) {
            if (!card->isVisibleTo(&panel))
                continue;
            auto* layout = qobject_cast<QGridLayout*>(card->parentWidget()->layout());
            int row = 0, column = 0, rows = 0, columns = 0;
            layout->getItemPosition(layout->indexOf(card), &row, &column, &rows, &columns);
            // The card's feature property must hold a valid raw name, as the converted value is
            // used without a check.
            byCell.insert(row * 2 + column, *enumFromRaw<F>(card->property("feature").toString()));
        }
        return byCell.values();
    }
    // Finds a card by its feature even when it is filtered out or behind the detail page, and
    // gives null when there is none.
    static NovelFeatureCard* card(QWidget& panel, F feature)
    {
        for (NovelFeatureCard* c : panel.findChildren<NovelFeatureCard*>(QStringLiteral("featureCard")))
            if (c->property("feature").toString() == rawValue(feature))
                return c;
        return nullptr;
    }
    // A missing label reads as an empty string and not as a failure, and a hidden one still gives
    // its text.
    static QString text(QWidget& panel, const QString& name)
    {
        auto* label = panel.findChild<QLabel*>(name);
        return label ? label->text() : QString();
    }
    // Gives up after ten minutes without reporting it, so a run that hangs shows up in the checks
    // that follow.
    static void turnUntil(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 600'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::processEvents();
    }

    QString out;
    std::unique_ptr<NovelFeaturesStore> hub;
    std::unique_ptr<EditorStore> editor;
    // Stands before the library and the learning store because members are initialised in the
    // order of declaration and both take this pointer in their initialisers.
    test::TempDefaults defaults;
    LoopbackHttpServer server;
    std::unique_ptr<ChannelReferenceStandin> standin;
    LocalCreatorStyleLibrary library{defaults.defaults.get()};
    LearningModuleStore learning{defaults.defaults.get()};
    HttpClient http;
    // Declared after the HTTP client, the library and the learning store it points to, so it is
    // destroyed before them.
    std::unique_ptr<ChannelReferenceClient> client;
    std::unique_ptr<AIDirector> director;
};

TEST_F(NovelFeaturesPanel, TheGridFiltersByTierAndACardOpensItsDetail)
{
    auto panel = makePanel();
    for (const char* name : {"pill_All", "pill_Flagship", "pill_Intelligence", "pill_Production"})
        ASSERT_NE(panel->findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(child<QPushButton>(*panel, QStringLiteral("pill_All"))->property("selected").toBool());
    // Compares the order as well as the content, so the cards have to follow the catalogue row by
    // row.
    EXPECT_EQ(gridFeatures(*panel), NovelFeatureCatalogue::all());
    EXPECT_FALSE(child<QWidget>(*panel, QStringLiteral("backToAll"))->isVisibleTo(panel.get()));
    EXPECT_FALSE(child<QWidget>(*panel, QStringLiteral("statusLine"))->isVisibleTo(panel.get()));
    render(*panel, QStringLiteral("grid-all"));

    struct Case {
        const char* pill;
        QList<F> features;
    };
    // The three groups hold 3, 3 and 4 features and together make up the ten of the unfiltered
    // grid.
    const Case cases[] = {
        {"Flagship", {F::ghostCursor, F::editLikeThis, F::retentionOptimizer}},
        {"Intelligence", {F::emotionalArc, F::narrativeIntel, F::creatorFingerprint}},
        {"Production", {F::energyBudget, F::localization, F::versionArchaeology, F::collaborativeAI}},
    };
    for (const Case& c : cases) {
        child<QPushButton>(*panel, u"pill_"_s + QString::fromLatin1(c.pill))->click();
        settle(*panel);
        EXPECT_EQ(gridFeatures(*panel), c.features) << c.pill;
        EXPECT_FALSE(child<QPushButton>(*panel, QStringLiteral("pill_All"))->property("selected").toBool());
        render(*panel, u"grid-"_s + QString::fromLatin1(c.pill).toLower());
    }

    // The loop ended on the Production filter, which includes localization, so this card is one
    // the user can see.
    card(*panel, F::localization)->click();
    settle(*panel);
    EXPECT_EQ(hub->selectedFeature(), F::localization);
    // Page 0 is the grid and page 1 the detail.
    EXPECT_EQ(child<QStackedWidget>(*panel, QString())->currentIndex(), 1);
    EXPECT_TRUE(child<QWidget>(*panel, QStringLiteral("backToAll"))->isVisibleTo(panel.get()));
    child<QPushButton>(*panel, QStringLiteral("pill_Flagship"))->click();
    settle(*panel);
    EXPECT_EQ(hub->selectedFeature(), F::localization) << "the filter changes only the grid behind the detail";
    child<QPushButton>(*panel, QStringLiteral("backToAll"))->click();
    settle(*panel);
    EXPECT_FALSE(hub->selectedFeature().has_value());
    // The filter chosen while the detail was open takes effect on the grid once the user goes
    // back.
    EXPECT_EQ(gridFeatures(*panel), (QList<F>{F::ghostCursor, F::editLikeThis, F::retentionOptimizer}));

    // A panel opened later shows the store's open feature, with a filter of its own.
    hub->setSelectedFeature(F::narrativeIntel);
    // The open feature lives in the shared store, while the filter belongs to the panel. The first
    // panel still stands on Flagship, but the new one starts on All.
    auto later = makePanel();
    EXPECT_EQ(child<QStackedWidget>(*later, QString())->currentIndex(), 1);
    EXPECT_TRUE(child<QPushButton>(*later, QStringLiteral("pill_All"))->property("selected").toBool());
}

TEST_F(NovelFeaturesPanel, RunsReadTheSessionAndTheStatusColourFollowsTheOutcome)
{
    hub->setSelectedFeature(F::versionArchaeology);
    auto panel = makePanel();
    EXPECT_EQ(text(*panel, QStringLiteral("snapshotCount")), u"0 captured");
    child<QPushButton>(*panel, QStringLiteral("runButton"))->click();
    settle(*panel);
    // Reads the engine itself, which shows that the run reached it and that the label above the
    // result is not just a counter of presses.
    EXPECT_EQ(versions.snapshots().size(), 1) << "the run captured the session's timeline";
    EXPECT_EQ(text(*panel, QStringLiteral("snapshotCount")), u"1 captured");
    EXPECT_EQ(text(*panel, QStringLiteral("statusLine")), u"Version Diff complete");
    EXPECT_EQ(child<QLabel>(*panel, QStringLiteral("statusLine"))->palette().color(QPalette::WindowText),
              ZODColor::green());
    child<QPushButton>(*panel, QStringLiteral("action_Capture Snapshot"))->click();
    settle(*panel);
    // One snapshot comes from the run and one from the button. The timeline did not change between
    // them, so the summary reports no changes.
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("snapshot")).size(), 2);
    EXPECT_EQ(text(*panel, QStringLiteral("diffSummary")), u"Snapshot 1 -> Snapshot 2: 0 changes");

    hub->setSelectedFeature(F::narrativeIntel);
    settle(*panel);
    child<QPushButton>(*panel, QStringLiteral("runButton"))->click();
    settle(*panel);
    // This test sets no perception graph, so the narrative run is refused with a request to
    // analyse first.
    EXPECT_EQ(text(*panel, QStringLiteral("statusLine")), u"Run Analyze Project first — no perception graph.");
    EXPECT_EQ(child<QLabel>(*panel, QStringLiteral("statusLine"))->palette().color(QPalette::WindowText),
              ZODColor::red())
        << "a refusal never reads in the success colour";
    // A refused run must leave the engine without results, not with segments made up from nothing.
    EXPECT_TRUE(narrative.segments().isEmpty());

    child<QPushButton>(*panel, QStringLiteral("backToAll"))->click();
    settle(*panel);
    // The outline marks the feature that ran last, whatever the outcome: narrative analysis was
    // refused and still has it, while the successful version run before it has lost it.
    EXPECT_EQ(card(*panel, F::narrativeIntel)->outline(), ZODColor::withOpacity(ZODColor::green(), 0.4))
        << "the card that ran last has the green outline";
    EXPECT_EQ(card(*panel, F::versionArchaeology)->outline(), ZODColor::borderSoft());
}

TEST_F(NovelFeaturesPanel, EditLikeThisRunsAgainstTheChannelReferenceService)
{
    hub->setSelectedFeature(F::editLikeThis);
    auto panel = makePanel();
    auto* field = child<QLineEdit>(*panel, QStringLiteral("editLikeURL"));
    EXPECT_EQ(field->placeholderText(), u"Paste YouTube URL");
    EXPECT_TRUE(shownNamed(*panel, QStringLiteral("editLikeMessage")).isEmpty());
    QTest::keyClicks(field, QStringLiteral("https://www.youtube.com/watch?v=abc123"));
    // The address reaches the store while it is being typed, without Enter or a press on Analyze.
    EXPECT_EQ(hub->editLikeURL(), u"https://www.youtube.com/watch?v=abc123");
    render(*panel, QStringLiteral("edit-like-this-empty"));

    child<QPushButton>(*panel, QStringLiteral("analyzeButton"))->click();
    // syncNow() is called directly because settle() would wait for the run to end, and the busy
    // state checked below would be gone.
    panel->syncNow();
    EXPECT_TRUE(hub->isProcessing());
    // Both buttons start the same run, so both have to be off while it is under way.
    EXPECT_FALSE(child<QPushButton>(*panel, QStringLiteral("analyzeButton"))->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*panel, QStringLiteral("runButton"))->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(
        WidgetSnapshot::savePng(panel.get(), out + u"/novel-features-edit-like-this-running-2x.png"_s, 2.0, Qt::black));
    turnUntil([&] { return !hub->isProcessing(); });
    settle(*panel);

    // The service must receive the address exactly as it was typed.
    EXPECT_EQ(standin->lastResolvedAddress(), u"https://www.youtube.com/watch?v=abc123");
    EXPECT_EQ(hub->statusMessage(), u"Edit Like This complete");
    ASSERT_TRUE(director->activePlan().has_value()) << "the plan waits in the director";
    ASSERT_TRUE(director->activePlan()->remoteStyleDNA.has_value());
    // The ids are compared to show that the plan's style comes from the channel that was resolved
    // in this run.
    EXPECT_EQ(director->activePlan()->remoteStyleDNA->channelId, standin->lastChannelId());
    EXPECT_EQ(director->activePlan()->projectId, editor->project()->id);
    // Asserted before the log is read, since first() needs an entry.
    ASSERT_EQ(director->logs().size(), 1);
    EXPECT_EQ(director->logs().first().stageId, u"director");
    EXPECT_TRUE(director->logs().first().message.startsWith(u"Production plan created: "));
    ASSERT_TRUE(client->currentStyleDNA().has_value()) << "the channel's style was adopted";

    EXPECT_EQ(text(*panel, QStringLiteral("editLikeMessage")), editLike.progressMessage());
    QStringList parameters;
    // The names are collected from the visible widgets, and mid(10) cuts off the ten characters of
    // parameter_ so that the bare name remains.
    for (QWidget* w : panel->findChildren<QWidget*>())
        if (w->objectName().startsWith(u"parameter_") && w->isVisibleTo(panel.get()))
            parameters << w->objectName().mid(10);
    // The first and last names below also check that the sixteen rows appear in the expected
    // order.
    ASSERT_EQ(parameters.size(), 16);
    EXPECT_EQ(parameters.first(), u"avgCutRatePerMinute");
    EXPECT_EQ(parameters.last(), u"transitionStyle");
    render(*panel, QStringLiteral("edit-like-this-complete"));

    // A channel the service cannot resolve: the failure reads in red and the style
    // DNA of the earlier run is hidden.
    standin->setFailure(ChannelReferenceStandin::Failure::resolveNotFound);
    // The address from the first run is still in the field, so this press repeats the same request
    // and now meets the failure. It uses the general run button, where the first run used Analyze.
    child<QPushButton>(*panel, QStringLiteral("runButton"))->click();
    turnUntil([&] { return !hub->isProcessing(); });
    settle(*panel);
    EXPECT_TRUE(hub->statusMessage().startsWith(u"Failed: ")) << hub->statusMessage().toStdString();
    EXPECT_EQ(child<QLabel>(*panel, QStringLiteral("statusLine"))->palette().color(QPalette::WindowText),
              ZODColor::red());
    parameters.clear();
    for (QWidget* w : panel->findChildren<QWidget*>())
        if (w->objectName().startsWith(u"parameter_") && w->isVisibleTo(panel.get()))
            parameters << w->objectName();
    EXPECT_TRUE(parameters.isEmpty());
    render(*panel, QStringLiteral("edit-like-this-failed"));
}

TEST_F(NovelFeaturesPanel, EveryDetailShowsItsEngineAfterARunOnTheSession)
{
    // With a graph in the session, the engines that need an analysis have something to work on and
    // are not refused.
    editor->analysis().setPerceptionGraph(hubGraph());
    // Two Latin scripts and one CJK script with different reading speeds and length factors, so
    // that the variants do not all follow the same rules.
    localization.setSelectedLanguages(
        {{QStringLiteral("de"), QStringLiteral("German"), QStringLiteral("Deutsch"), ScriptSystem::latin, 220, 1.3},
         {QStringLiteral("es"), QStringLiteral("Spanish"), QStringLiteral("Español"), ScriptSystem::latin, 240, 1.2},
         {QStringLiteral("ja"), QStringLiteral("Japanese"), QStringLiteral("日本語"), ScriptSystem::cjk, 400, 0.6}});
    auto panel = makePanel();
    const QList<F> features = NovelFeatureCatalogue::all();
    for (F feature : features) {
        SCOPED_TRACE(rawValue(feature).toStdString());
        card(*panel, feature)->click();
        settle(*panel);
        // This run needs an address and is tested separately above. Skipping the rest also skips
        // the back button, so the next card is clicked while the detail is open, which works
        // because card() does not ask for visibility.
        if (feature == F::editLikeThis)
            continue;
        render(*panel, rawValue(feature) + u"-before"_s);
        child<QPushButton>(*panel, QStringLiteral("runButton"))->click();
        settle(*panel);
        if (feature == F::versionArchaeology) {
            // A second capture of an edited cut shows the diff.
            Timeline edited = *editor->currentTimeline();
            // Works on a copy, so the session's timeline stays as it was. The second clip goes
            // from 1800 to 1500 frames, and that is the change the diff has to find.
            edited.primaryStoryline[1].durationFrames -= 300;
            // Goes straight to the engine, because the panel's own capture would take the unedited
            // timeline from the session.
            versions.captureSnapshot(edited, QStringLiteral("Snapshot 2"), std::nullopt);
        }
        settle(*panel);
        EXPECT_FALSE(hub->isProcessing());
        render(*panel, rawValue(feature));
        child<QPushButton>(*panel, QStringLiteral("backToAll"))->click();
        settle(*panel);
    }
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("featureCard")).size(), 10);

    // Opens a detail through the store and not through a card, so the checks below read the
    // results of the earlier runs without starting new ones.
    const auto open = [&](F feature) {
        hub->setSelectedFeature(feature);
        settle(*panel);
    };
    open(F::emotionalArc);
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("channel_curiosity")).size(), 1);
    open(F::ghostCursor);
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("noAttention")).size(), 0) << "the playhead's sample shows";
    open(F::retentionOptimizer);
    // The total comes from the engine, so the check holds however many risks the graph leads to.
    // None has been fixed yet.
    EXPECT_EQ(text(*panel, QStringLiteral("fixedCount")), u"0/%1 fixed"_s.arg(retention.risks().size()));
    open(F::narrativeIntel);
    // A long list shows its first rows and says how many there are.
    const qsizetype segments = narrative.segments().size();
    // The graph must give more segments than the detail shows; otherwise the limit and the note
    // below would not be put to the test.
    ASSERT_GT(segments, NovelFeaturesPanelModel::kMaxDetailRows);
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("narrativeSegment")).size(), NovelFeaturesPanelModel::kMaxDetailRows);
    EXPECT_EQ(text(*panel, QStringLiteral("overflowNote")),
              u"Showing %1 of %2"_s.arg(NovelFeaturesPanelModel::kMaxDetailRows).arg(segments));
    open(F::localization);
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("variant")).size(), localization.variants().size());
    open(F::versionArchaeology);
    EXPECT_EQ(text(*panel, QStringLiteral("diffSummary")), hub->versionDiffSummary());
    // At least one change has to be listed, for the clip that was shortened above.
    EXPECT_GE(shownNamed(*panel, QStringLiteral("clipChange")).size(), 1);
    open(F::collaborativeAI);
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("collaborator")).size(), 1);
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("stageOwnership")).size(), 4);
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("sessionEvent")).size(), 1);
    open(F::creatorFingerprint);
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("brandWithinTolerance")).size(), 1);
    EXPECT_EQ(hub->statusMessage().isEmpty(), false);
}

TEST_F(NovelFeaturesPanel, GhostRowsSayNothingBeforeAnAnalysisAndFollowThePlayhead)
{
    hub->setSelectedFeature(F::ghostCursor);
    auto panel = makePanel();
    // Each of the five personas says that it has no attention data, instead of showing an invented
    // value.
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("noAttention")).size(), 5) << "no canned attention";
    EXPECT_EQ(text(*panel, QStringLiteral("scoreValue")), u"100%");

    editor->analysis().setPerceptionGraph(hubGraph());
    child<QPushButton>(*panel, QStringLiteral("runButton"))->click();
    settle(*panel);
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("noAttention")).size(), 0);
    // Asks the model again on each call, so the same expression gives the value at the current
    // playhead.
    const auto attention = [&] { return panel->model().personaRows().first().attention; };
    const std::optional<double> atStart = attention();
    // Frame 3000 is 100 seconds in and lies in shot 33, which runs from 2970 to 3060, far from the
    // opening shot.
    editor->seek(3000);
    settle(*panel);
    // Checked first because an empty value would also differ from the one at the start and would
    // let the next line pass.
    ASSERT_TRUE(attention().has_value());
    EXPECT_NE(attention(), atStart) << "the bars follow the playhead";
}

TEST_F(NovelFeaturesPanel, TheWindowsFactoryOpensTheSharedHubWithEditLikeThisBound)
{
    FakeScheduler clock;
    JobRegistry jobs;
    // The context carries the fixture's own editor, so the checks below can tell whether the
    // factory passed the session on to the panel.
    const PanelContext context{*editor, clock,
                               jobs,    QStringLiteral("showNovelFeaturesPanel"),
                               [] {},   [this] { return PanelApplyContext{*editor, QString(), {}, {}}; },
                               nullptr};
    const PanelRegistry& registry = LandedFloatingPanels::registry();
    const PanelDescriptor* descriptor = registry.find(QStringLiteral("showNovelFeaturesPanel"));
    ASSERT_NE(descriptor, nullptr);
    EXPECT_LE(descriptor->width, 600) << "the floating host's limit";
    // The panel comes back as a bare QWidget without a parent, so it is owned here, and the cast
    // below finds out whether it is the right kind.
    std::unique_ptr<QWidget> built(registry.build(context));
    auto* panel = qobject_cast<ORYNNovelFeaturesPanel*>(built.get());
    ASSERT_NE(panel, nullptr);
    // The window has to use the shared hub and not one of its own, so that reopening it finds the
    // same selection and results.
    EXPECT_EQ(&panel->model().store(), &NovelFeaturesStore::shared());
    EXPECT_EQ(panel->model().editor(), editor.get()) << "runs receive the session's store";
    EXPECT_TRUE(EditLikeThisVideoEngine::shared().hasServices())
        << "Edit Like This reaches the channel-reference service and the director";
}

TEST_F(NovelFeaturesPanel, BrandGuardListsEachMetricOutsideTheChannelsStyle)
{
    // A check against a channel whose cuts, colour and framing differ from the edit's.
    ChannelStyleProfile profile;
    // The targets are set far from the edit on purpose: the average cut is 0.5 seconds against
    // shots of 70 to 90 frames, and the warmth is -0.8 while the graph stays between -0.4 and 0.4.
    profile.pacingMultiplier = 3;
    profile.avgCutLengthSecs = 0.5;
    profile.colorWarmth = -0.8;
    profile.subjectDensityTarget = 0.95;
    // The spy is attached before the check starts, so a signal sent during the call is counted as
    // well.
    QSignalSpy finished(&fingerprint, &CreatorFingerprintProtection::checkFinished);
    fingerprint.check(hubGraph(), *editor->currentTimeline(), profile, {});
    // wait() sees only signals that arrive from now on, so the count is looked at first in case
    // the check has already finished.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(600'000));
    ASSERT_FALSE(fingerprint.deviations().isEmpty()) << fingerprint.lastError().toStdString();

    hub->setSelectedFeature(F::creatorFingerprint);
    auto panel = makePanel();
    const QList<NovelFeaturesPanelModel::DeviationRow> rows = panel->model().deviationRows();
    EXPECT_EQ(shownNamed(*panel, QStringLiteral("deviation")).size(), rows.size());
    EXPECT_TRUE(shownNamed(*panel, QStringLiteral("brandWithinTolerance")).isEmpty());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Rows and deviations are matched by index, which requires the model to keep the engine's
        // order.
        const double sigma = fingerprint.deviations()[i].deviationSigma;
        EXPECT_EQ(rows[i].label, rawValue(fingerprint.deviations()[i].metric));
        EXPECT_EQ(rows[i].iconColor, NovelFeaturesPanelModel::sigmaColor(sigma));
        // The badge appears strictly above 2 sigma: a deviation of exactly 2 has none, one of 2.1
        // has it.
        EXPECT_EQ(rows[i].badge.isEmpty(), !(sigma > 2)) << sigma;
    }
    // The score on screen goes through the same formatting function as the expected text, so the
    // check is about the value and not about rounding.
    EXPECT_EQ(text(*panel, QStringLiteral("scoreValue")),
              NovelFeaturesPanelModel::percentText(fingerprint.overallConsistency()));
    render(*panel, QStringLiteral("creator_fingerprint-deviations"));
}

} // namespace
