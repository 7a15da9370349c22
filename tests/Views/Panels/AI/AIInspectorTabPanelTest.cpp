/*
 * Drives the AI inspector tab through its named child widgets and checks what it shows, what it
 * sends and what it remembers. The fixture puts an editor store under the tab, swaps in its own
 * shared learning and style stores, and gives the tab a sink that records commands. Widgets change
 * only when the tab syncs, so the tests edit the store or model, sync, then look controls up again
 * by name. Time-based marks follow a fake clock. The later tests reach the tab through the
 * inspector panel and check rebuilding while hidden and the symbol names.
 */
#include "AI/Inspector/AIInspectorTabModel.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Export/SocialCutdown/SocialCutdownRequests.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/AI/Inspector/AIInspectorTabKit.h"
#include "Views/Panels/AI/Inspector/AITabButton.h"
#include "Views/Panels/AI/Inspector/ORYNAIInspectorTab.h"
#include "Views/Panels/AI/SmartFinishing/ORYNSmartFinishingQuickPanel.h"
#include "Views/Panels/Export/SocialCutdown/ORYNSocialCutdownPanel.h"
#include "support/StoredEffectType.h"
#include <QPushButton>

#include <QLabel>
#include <QPromise>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <QPointer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using test::clip;

class AIInspectorTabPanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the stores below are built on its m_defaults.
        test::StoreTest::SetUp();
        OrynSymbols::installTheme();
        learning = std::make_unique<LearningModuleStore>(m_defaults.get());
        styles = std::make_unique<LocalCreatorStyleLibrary>(m_defaults.get());
        // Only raw pointers are handed over; the fixture keeps ownership, so TearDown must set
        // them back to null before these objects are destroyed.
        LearningModuleStore::setShared(learning.get());
        LocalCreatorStyleLibrary::setShared(styles.get());
        flags = std::make_unique<InspectorSectionFlags>(m_defaults.get());
    }
    void TearDown() override
    {
        // The tab holds a reference to the store, so it goes before the store, and both go before
        // the shared libraries are withdrawn.
        tab.reset();
        store.reset();
        LearningModuleStore::setShared(nullptr);
        LocalCreatorStyleLibrary::setShared(nullptr);
        test::StoreTest::TearDown();
    }

    // Replaces the store and the tab. A nullopt project gives a store with nothing open, withSink
    // = false passes an empty sink, and an empty predicate is the default for command
    // availability.
    ORYNAIInspectorTab& make(std::optional<Project> p, bool withSink = true,
                             ORYNAIInspectorTab::CommandAvailability available = {})
    {
        // A second call would destroy the old store on the next assignment, while the old tab
        // still refers to it.
        tab.reset();
        store = makeStore(std::move(p));
        ORYNAIInspectorTab::CommandSink sink;
        if (withSink)
            sink = [this](const QString& c) { sent.append(c); };
        // The tab shares the fixture's flags object, so a section toggled in the widget can be
        // read back from flags.
        tab = std::make_unique<ORYNAIInspectorTab>(*store, clock, sink, std::move(available), flags.get());
        tab->resize(280, 400);
        tab->syncNow();
        return *tab;
    }
    // Call this before rendering, or before reading geometry: it syncs first, because the height
    // depends on which sections the sync has built.
    void layout()
    {
        tab->syncNow();
        // As the inspector's scroll area lays it out: its height for the column's width.
        tab->resize(280, tab->hasHeightForWidth() ? tab->heightForWidth(280) : tab->sizeHint().height());
        // Layout requests are posted events and no event loop is running here, so they are
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // Presses a control by name as a user could: a missing or disabled one fails the test. The
    // closing sync may replace widgets, so pointers taken before a click should be looked up
    // again. A failed ASSERT leaves only this helper, not the calling test.
    void click(const QString& name)
    {
        QAbstractButton* b = tab->control(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        ASSERT_TRUE(b->isEnabled()) << name.toStdString();
        b->click();
        tab->syncNow();
    }
    // An absent or hidden label gives an empty string, so a comparison fails instead of
    // dereferencing null. isVisibleTo ignores that the tab itself may never have been shown.
    QString labelText(const QString& name) const
    {
        const auto* l = tab->findChild<QLabel*>(name);
        return l && l->isVisibleTo(tab.get()) ? l->text() : QString();
    }
    // Three clips back to back: a covers frames 0 to 300, b 300 to 450 and c 450 to 510. Only a
    // carries an effect.
    static Project editedProject()
    {
        Clip v = clip(u"a"_s, 0, 300);
        v.editDetails().effects = {Effect{u"fx1"_s, test::storedEffectType(u"Gaussian Blur"_s)}};
        return test::project({test::timeline(u"T"_s, {v, clip(u"b"_s, 300, 150), clip(u"c"_s, 450, 60)})});
    }
    // Fills the store with a finished analysis, a last result and a pending draft. It writes to
    // the current store, so make() has to come first.
    void analysed()
    {
        PerceptionGraph g;
        // Shown as rounded percentages: the first value is read back as Pacing 82% and the third
        // as Color 38%.
        g.quality = {0.82, 0.52, 0.38, 0.7, {}};
        for (int i = 0; i < 6; ++i) {
            PerceptionShot s;
            s.id = u"s%1"_s.arg(i);
            s.startFrame = i * 100;
            // Odd shots last 120 frames and even ones 60, so the long ones are shots 1, 3 and 5,
            // starting at frames 100, 300 and 500.
            s.endFrame = i * 100 + (i % 2 ? 120 : 60);
            s.tags = {u"wide"_s, u"exterior"_s, u"day"_s};
            g.shots.append(s);
        }
        g.subjects = QList<PerceptionSubject>(2);
        const SceneMood moods[] = {SceneMood::calm, SceneMood::tense, SceneMood::calm, SceneMood::energetic};
        // The scores are 0.2, 0.4, 0.6 and 0.8; their mean of 0.5 is the "avg tension: 50%"
        // checked later.
        for (int i = 0; i < 4; ++i)
            g.tensionCurve.scores.append(PerceptionTensionScore{{}, 0, 0, 0.2 + 0.2 * i, 0, moods[i]});
        store->analysis().setPerceptionGraph(g);
        store->analysis().setLastAIResult(AIEditResult{
            true, u"Fix Audio Levels"_s, {}, {u"a"_s, u"b"_s}, u"Two clips were already at their target level."_s});
        AIEditPlan plan;
        plan.id = u"d1"_s;
        plan.title = u"Tighter opening"_s;
        // Five operations, trims at even places and blades at odd ones. The explicit wrapping
        // gives both branches of the conditional the same type.
        for (int i = 0; i < 5; ++i)
            plan.operations.append(i % 2 ? AIEditOperation(BladeOperation{}) : AIEditOperation(TrimOperation{}));
        store->analysis().setPendingAIDraft(plan);
    }

    FakeScheduler clock;
    // Members are destroyed in reverse order, so the tab, declared after everything it points to,
    // would also go first without TearDown.
    std::unique_ptr<LearningModuleStore> learning;
    std::unique_ptr<LocalCreatorStyleLibrary> styles;
    std::unique_ptr<InspectorSectionFlags> flags;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNAIInspectorTab> tab;
    // Commands in the order the sink received them; tests clear it between steps so that each
    // comparison covers one step.
    QStringList sent;
};

TEST_F(AIInspectorTabPanel, WithoutAProjectOrASinkNothingIsOffered)
{
    ORYNAIInspectorTab& t = make(std::nullopt, false);
    layout();
    // The buttons stay in place but are disabled, whereas the draft and tracker parts are not
    // built at all. The ASSERT guards the dereference that follows.
    ASSERT_NE(t.control(u"quick_Silences"_s), nullptr);
    EXPECT_FALSE(t.control(u"quick_Silences"_s)->isEnabled());
    EXPECT_FALSE(t.control(u"runAll"_s)->isEnabled());
    EXPECT_FALSE(t.control(u"analyzeProject"_s)->isEnabled());
    EXPECT_FALSE(t.control(u"tile_Auto-Grade"_s)->isEnabled());
    EXPECT_EQ(t.control(u"draftApply"_s), nullptr);
    EXPECT_EQ(t.findChild<QWidget*>(u"trackerNotAnalysed"_s), nullptr);
    test::renderToGallery(&t, u"ai-tab-no-project"_s);
}

TEST_F(AIInspectorTabPanel, ControlsSendTheirCommandsByTheirRoutes)
{
    // The predicate refuses a single token, which is what disables "New Window" further down while
    // "Trim to I/O" stays enabled.
    ORYNAIInspectorTab& t = make(editedProject(), true, [](const QString& c) { return c != u"__new_window__"_s; });
    // The selected clip's id ends up in the tile's command: "enhance color clip a".
    store->setSelectedClipIDs({u"a"_s});
    layout();
    click(u"quick_Silences"_s);
    click(u"tile_Auto-Grade"_s);
    EXPECT_EQ(sent, (QStringList{u"remove silent pauses"_s, u"enhance color clip a"_s}));
    // Quick commands and tiles reach the sink without entering the history; the feature and the
    // bundle below do enter it.
    EXPECT_TRUE(t.model().commandHistory().isEmpty());
    EXPECT_TRUE(t.control(u"tile_Auto-Grade"_s)->property("running").toBool());
    layout();
    test::renderToGallery(&t, u"ai-tab-tile-running"_s);
    // The running mark ends after exactly this much fake time, and the button's property is read
    // after a sync.
    clock.advance(AIInspectorTabModel::kRunningMarkMs);
    t.syncNow();
    EXPECT_FALSE(t.control(u"tile_Auto-Grade"_s)->property("running").toBool());

    sent.clear();
    EXPECT_EQ(t.control(u"feature_loudness_normalization_recommendations"_s), nullptr) << "among the twelve more";
    // Expanding the list must come first: the feature's button does not exist until then, and
    // click() syncs so that the next lookup finds it.
    click(u"moreFeatures"_s);
    click(u"feature_loudness_normalization_recommendations"_s);
    click(u"bundle_VHS to HD"_s);
    EXPECT_EQ(sent,
              (QStringList{u"phase4 loudness_normalization_recommendations"_s,
                           u"tape restore denoise:70 tracking:true chroma:true sharpen:40"_s,
                           u"upscale resolution:1080p aspect:16:9"_s}));
    // One entry for the feature and two for the bundle, which sends its two commands separately.
    EXPECT_EQ(t.model().commandHistory().size(), 3);
    // The strip re-runs without recording.
    sent.clear();
    // Entry 0 is the loudness command, the first of the three sent and not the latest.
    click(u"recent_0"_s);
    EXPECT_EQ(sent, QStringList{u"phase4 loudness_normalization_recommendations"_s});
    EXPECT_EQ(t.model().commandHistory().size(), 3);

    click(u"moreCommands"_s);
    ASSERT_NE(t.control(u"quick_New Window"_s), nullptr);
    EXPECT_FALSE(t.control(u"quick_New Window"_s)->isEnabled()) << "no handler opens a reference window";
    EXPECT_TRUE(t.control(u"quick_Trim to I/O"_s)->isEnabled());

    // The tracker offers analysis for the selected video clip.
    sent.clear();
    click(u"trackerAnalyze"_s);
    EXPECT_EQ(sent, QStringList{u"analyze object tracker a"_s});

    click(u"historyToggle"_s);
    // Still three rows: neither the re-run nor the tracker analysis added one.
    EXPECT_EQ(tab->findChildren<QLabel*>(u"historyRow"_s).size(), 3);
    click(u"historyClear"_s);
    // Clearing removes the recent strip and also the Clear button itself.
    EXPECT_EQ(t.control(u"recent_0"_s), nullptr);
    EXPECT_EQ(t.control(u"historyClear"_s), nullptr);
}

TEST_F(AIInspectorTabPanel, AnAnalysedProjectShowsScoresMoodsResultDraftAndTracker)
{
    ORYNAIInspectorTab& t = make(editedProject());
    analysed();
    store->setSelectedClipIDs({u"a"_s});
    // Progress is cut down, not rounded: 0.999 shows as 99%, so 100% never appears before the work
    // is done.
    t.setTracker({u"a"_s}, {{u"a"_s, 0.999}});
    layout();
    EXPECT_EQ(labelText(u"score_Pacing"_s), u"82%"_s);
    EXPECT_EQ(labelText(u"score_Color"_s), u"38%"_s);
    EXPECT_TRUE(labelText(u"narrative"_s).startsWith(u"Pacing is strong with 6 shots."_s));
    EXPECT_EQ(labelText(u"avgTension"_s), u"avg tension: 50%"_s);
    EXPECT_NE(t.findChild<QWidget*>(u"mood_calm"_s), nullptr);
    EXPECT_EQ(labelText(u"trackerProgress"_s), u"99% complete"_s);
    EXPECT_EQ(labelText(u"draftCount"_s), u"5 operations ready to apply"_s);
    // Three of the five operations are listed, which leaves two for the overflow line.
    EXPECT_EQ(labelText(u"draftOverflow"_s), u"+2 more"_s);
    EXPECT_EQ(tab->findChildren<QLabel*>(u"checkLine"_s).size(), 1);
    // Without the window's decisions Reject is off; Apply sends the token.
    EXPECT_FALSE(t.control(u"draftReject"_s)->isEnabled());
    click(u"draftApply"_s);
    EXPECT_EQ(sent.last(), u"__apply_draft__"_s);
    // Long shots: the 120-frame ones, each with a Seek.
    click(u"seek_1"_s);
    EXPECT_EQ(store->playheadFrame(), 300);
    test::renderToGallery(&t, u"ai-tab-analysed-clip"_s);

    store->setSelectedClipIDs({});
    // Empties both the clips being analysed and their progress, so that no tracker spinner can
    // remain.
    t.setTracker({}, {});
    layout();
    EXPECT_EQ(t.findChild<QWidget*>(u"trackerAnalysing"_s), nullptr);
    test::renderToGallery(&t, u"ai-tab-analysed-no-clip"_s);
}

// "Analyze Project" starts the store's analysis off the GUI thread; the section
// shows the spinner until the graph arrives, then the scores.
TEST_F(AIInspectorTabPanel, AnalyzeProjectShowsTheSpinnerUntilTheGraphArrives)
{
    ORYNAIInspectorTab& t = make(editedProject());
    // QPromise can be moved but not copied; the shared pointer lets the builder's lambda be copied
    // and lets the test finish the same promise later.
    auto promise = std::make_shared<QPromise<PerceptionGraph>>();
    store->analysis().setPerceptionBuilder([promise](const QString&, const QString&, const Timeline&,
                                                     const QMap<QString, MediaAsset>&, const QList<TranscriptWord>&,
                                                     JobContext&) { return promise->future(); });
    layout();
    click(u"analyzeProject"_s);
    ASSERT_TRUE(store->analysis().isAnalyzing());
    EXPECT_NE(t.findChild<QWidget*>(u"analyzing"_s), nullptr);
    // The button gives way to the spinner, so a second analysis cannot be started from here.
    EXPECT_EQ(t.control(u"analyzeProject"_s), nullptr);
    PerceptionGraph g;
    g.shots = {PerceptionShot{u"s"_s, 0, 90}};
    g.quality = {0.5, 0.5, 0.5, 0.5, {}};
    promise->start();
    promise->addResult(g);
    promise->finish();
    QSignalSpy done(&store->analysis(), &AnalysisResults::perceptionChanged);
    // The state is tested before waiting, so an analysis that has already ended needs no signal,
    // and a signal that arrives while it still runs only goes round again. The limit is ten
    // minutes and is reached only on failure.
    while (store->analysis().isAnalyzing())
        ASSERT_TRUE(done.wait(600'000));
    t.syncNow();
    EXPECT_EQ(t.findChild<QWidget*>(u"analyzing"_s), nullptr);
    EXPECT_EQ(labelText(u"score_Audio"_s), u"50%"_s);
}

TEST_F(AIInspectorTabPanel, TheExportCheckRunsOnPressAndKeepsItsResult)
{
    // There is a gap from frame 300 to 330, then a clip of just 6 frames; the test relies on the
    // check finding at least one thing here.
    ORYNAIInspectorTab& t = make(test::project({test::timeline(u"T"_s, {clip(u"a"_s, 0, 300), clip(u"b"_s, 330, 6)})}));
    layout();
    EXPECT_EQ(t.control(u"rerunCheck"_s), nullptr);
    click(u"runCheck"_s);
    ASSERT_TRUE(t.model().exportChecked());
    const QList<QLabel*> findings = tab->findChildren<QLabel*>(u"exportFinding"_s);
    ASSERT_FALSE(findings.isEmpty());
    // The tab lists at most three findings, however many the check returns.
    EXPECT_LE(findings.size(), 3);
    EXPECT_NE(t.control(u"rerunCheck"_s), nullptr);
    layout();
    test::renderToGallery(&t, u"ai-tab-export-checked"_s);
}

TEST_F(AIInspectorTabPanel, SectionsRememberTheirFlagUnderTheirTitle)
{
    make(editedProject());
    layout();
    click(u"toggleQuality"_s);
    layout();
    test::renderToGallery(tab.get(), u"ai-tab-clip-quality"_s);
    // Found after the last build of the column: a build replaces every section.
    QPointer<ORYNInspectorSection> quality;
    for (auto* s : tab->findChildren<ORYNInspectorSection*>())
        if (s->storageKey() == u"oryn.inspector.section.per-clip_quality"_s)
            quality = s;
    ASSERT_TRUE(quality);
    EXPECT_TRUE(quality->isExpanded());
    // The header writes the flag at once; no sync is needed before reading it.
    quality->header()->click();
    EXPECT_FALSE(flags->isExpanded(u"oryn.inspector.section.per-clip_quality"_s));
    // Read back from the stored defaults by a new set of flags.
    InspectorSectionFlags again(m_defaults.get());
    EXPECT_FALSE(again.isExpanded(u"oryn.inspector.section.per-clip_quality"_s));
    // A section that was never toggled counts as expanded.
    EXPECT_TRUE(again.isExpanded(u"oryn.inspector.section.pacing_&_mood"_s));
    // Keys are the title in lower case with spaces turned into underscores; "&" and "-" are kept.
    // Changing this rule would lose the states already stored.
    EXPECT_EQ(InspectorSectionFlags::key(u"PACING & MOOD"_s), u"oryn.inspector.section.pacing_&_mood"_s);
    EXPECT_EQ(InspectorSectionFlags::key(u"B-ROLL SUGGESTIONS"_s), u"oryn.inspector.section.b-roll_suggestions"_s);
}

TEST_F(AIInspectorTabPanel, TheSocialCutdownToggleShowsTheCardsWhichSendThroughTheTab)
{
    make(test::project({test::timeline(u"T"_s, {clip(u"a"_s, 0, 1830)})}));
    layout();
    // The cards exist from the start as a direct child of the tab, and move into the column only
    // when toggled on.
    EXPECT_EQ(tab->socialCutdowns()->parentWidget(), tab.get()) << "not shown before the toggle";
    click(u"toggleSocial"_s);
    layout();
    ORYNSocialCutdownPanel* cards = tab->socialCutdowns();
    ASSERT_TRUE(cards->isVisibleTo(tab.get()));
    EXPECT_EQ(cards->buttonLabel(SocialPlatform::linkedin)->text(), u"Fits"_s);
    test::renderToGallery(tab.get(), u"ai-tab-social-cutdowns"_s);
    ASSERT_TRUE(cards->button(SocialPlatform::tiktok)->isEnabled());
    cards->button(SocialPlatform::tiktok)->click();
    EXPECT_EQ(sent, QStringList{u"generate social cutdown for TikTok"_s});
    // Recorded by the tab's dispatch like any command it sends.
    tab->syncNow();
    // The generating state lives in the cards, so a rebuild has to reuse this panel and not create
    // another.
    EXPECT_TRUE(cards->requests().generatingPlatform().has_value()) << "the tab's rebuild keeps the cards";
    click(u"toggleSocial"_s);
    layout();
    // The same pointer is still valid here: toggling off hides the cards without destroying them.
    EXPECT_FALSE(cards->isVisibleTo(tab.get()));
}

// The inspector makes the tab when its AI tab is chosen and drops it, with its
// history, when another tab is.
TEST_F(AIInspectorTabPanel, TheInspectorMakesTheTabAnewEachTimeItIsChosen)
{
    store = makeStore(editedProject());
    // The panel reads and writes its choice through a binding to this local, so it must be
    // declared before the panel and outlive it.
    ORYNInspectorTab chosen = ORYNInspectorTab::info;
    ORYNInspectorPanel panel(*store, Binding<ORYNInspectorTab>::to(chosen), clock, flags.get());
    EXPECT_FALSE(panel.tabButton(ORYNInspectorTab::ai)->isEnabled());
    ORYNAIInspectorTab* made = nullptr;
    // The factory runs each time the AI tab is chosen and overwrites made, so made refers to the
    // newest tab.
    panel.setAITab([&] {
        made = new ORYNAIInspectorTab(
            *store, clock, [this](const QString& c) { sent.append(c); }, {}, flags.get());
        return made;
    });
    EXPECT_TRUE(panel.tabButton(ORYNInspectorTab::ai)->isEnabled());
    panel.resize(280, 700);
    QTest::mouseClick(panel.tabButton(ORYNInspectorTab::ai), Qt::LeftButton);
    panel.syncNow();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(panel.aiTab(), made);
    made->syncNow();
    test::renderToGallery(&panel, u"ai-tab-in-inspector"_s);
    // Puts one command in the history, so that an empty history later tells the new tab from this
    // one.
    made->model().dispatch(u"score my edit"_s);
    QTest::mouseClick(panel.tabButton(ORYNInspectorTab::info), Qt::LeftButton);
    panel.syncNow();
    EXPECT_EQ(panel.aiTab(), nullptr);
    QTest::mouseClick(panel.tabButton(ORYNInspectorTab::ai), Qt::LeftButton);
    panel.syncNow();
    ASSERT_NE(panel.aiTab(), nullptr);
    // By now made is the second tab. Comparing addresses would prove little, since the allocator
    // may reuse the first one's memory.
    EXPECT_TRUE(made->model().commandHistory().isEmpty());
}

// A hidden tab does not rebuild on every edit; it catches up when shown.
TEST_F(AIInspectorTabPanel, AHiddenTabCatchesUpWhenShown)
{
    ORYNAIInspectorTab& t = make(editedProject());
    layout();
    t.show();
    t.hide();
    QAbstractButton* before = t.control(u"moreCommands"_s);
    t.model().setShowMoreCommands(true);
    // Runs the pending syncs, so that an unchanged tab means it skipped the rebuild and not that
    // the rebuild was still queued.
    SyncCoalescer::flushAll();
    // A rebuild would have replaced the button, so the same pointer shows that none took place.
    EXPECT_EQ(t.control(u"moreCommands"_s), before);
    EXPECT_EQ(t.control(u"quick_Transcript"_s), nullptr);
    // Showing the tab catches up by itself; there is deliberately no syncNow() before the next
    // check.
    t.show();
    EXPECT_NE(t.control(u"quick_Transcript"_s), nullptr);
}

// Every symbol of the tab's tables and suggestions is drawn, never a missing glyph.
TEST_F(AIInspectorTabPanel, EverySymbolTheTabDrawsExists)
{
    QStringList names;
    for (const auto table :
         {AIInspectorTabModel::primaryQuickCommands(), AIInspectorTabModel::secondaryQuickCommands()})
        for (const AIQuickCommand& q : table)
            names.append(QString::fromUtf8(q.icon));
    for (const AIInspectorActionTile& t : AIInspectorTabModel::actionTiles())
        names.append(QString::fromUtf8(t.icon));
    for (const AILegacyBundle& b : AIInspectorTabModel::legacyBundles())
        names.append(QString::fromUtf8(b.icon));
    QList<Clip> clips;
    // Six clips start 40 frames apart and last 1050 frames each, so they overlap heavily. With the
    // locked one, they give the suggestions something to react to, as those depend on the project.
    for (int i = 0; i < 6; ++i)
        clips.append(clip(u"c%1"_s.arg(i), i * 40, 35 * 30));
    clips[0].locked = true;
    ORYNAIInspectorTab& t = make(test::project({test::timeline(u"T"_s, clips)}));
    for (const AISuggestion& s : t.model().proactiveSuggestions())
        names.append(s.icon);
    names << u"hourglass"_s << u"chart.bar"_s << u"brain.head.profile"_s;
    // EXPECT lets the loop go on, so one run names all the missing symbols. Each name first passes
    // through drawable(), which gives the name that is looked up.
    for (const QString& n : names)
        EXPECT_TRUE(OrynSymbols::isAvailable(AIInspectorTabKit::drawable(n))) << n.toStdString();
}

} // namespace
} // namespace oryn
