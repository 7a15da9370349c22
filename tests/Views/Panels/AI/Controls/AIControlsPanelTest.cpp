// The AI controls panel over a real editor store, learning stores and settings
// of the test's own: every command button sends its string once, two panels
// follow one mode, the hook slider's override survives a restart, and the
// panel renders in both modes.

#include "AI/Controls/AIControlsCommands.h"
#include "AI/Controls/AIControlsSettings.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Learning/StyleMatchHistoryStore.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Creator/StyleInsight/CreatorInsightPanel.h"
#include "Views/Creator/StyleInsight/StyleDNAView.h"
#include "Views/Editor/Browser/ORYNSidebar.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/AI/Controls/AIActionTile.h"
#include "Views/Panels/AI/Controls/AIControlsSectionFrame.h"
#include "Views/Panels/AI/Controls/AITuningSliderRow.h"
#include "Views/Panels/AI/Controls/LearningAnalyticsView.h"
#include "Views/Panels/AI/Controls/ORYNAIControlsPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

// Gives each test its own stores and a small timeline. The panel gets them by reference or raw
// pointer and owns none of them, so a panel has to go before the store it was built on. Commands
// sent by a panel from recording() land in the sent list.
class AIControlsPanelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        // These four share one defaults object, so what one instance saves can be read by another
        // made over the same defaults. The restart test relies on this.
        settings = std::make_unique<AIControlsSettings>(m_defaults.get());
        learning = std::make_unique<LearningModuleStore>(m_defaults.get());
        history = std::make_unique<StyleMatchHistoryStore>(m_defaults.get());
        library = std::make_unique<LocalCreatorStyleLibrary>(m_defaults.get());
        // The consent source answers declined throughout. Events are still counted in the log, as
        // the learn test expects.
        log = std::make_unique<AILearningEventLog>([] { return std::optional<QString>(); },
                                                   [] { return AILearningConsentState::declined; });
        // Each clip is given as id, start and length in frames, and each starts where the one
        // before ends: 150 + 300 = 450, 450 + 300 = 750, up to 1800 + 300 = 2100. There are no
        // gaps or overlaps to disturb the measurements.
        QList<Clip> clips{clip(u"1"_s, 0, 150),   clip(u"2"_s, 150, 300),  clip(u"3"_s, 450, 300),
                          clip(u"4"_s, 750, 450), clip(u"5"_s, 1200, 600), clip(u"6"_s, 1800, 300)};
        clips[2].editDetails().semanticRole = u"broll"_s;
        store = makeStore(project({timeline(u"T"_s, clips)}));
    }

    // Returned by value so that a test can add its own view factories before it builds a panel.
    // The pointers inside still belong to the fixture.
    AIControlsPanelServices services()
    {
        AIControlsPanelServices s;
        s.learning.modules = learning.get();
        s.learning.history = history.get();
        s.learning.log = log.get();
        s.learning.curatedProfiles = library->curatedProfiles();
        s.consentDefaults = m_defaults.get();
        return s;
    }

    std::unique_ptr<ORYNAIControlsPanel> panel(std::function<void(const QString&)> onCommand)
    {
        auto made =
            std::make_unique<ORYNAIControlsPanel>(*store, *settings, *learning, std::move(onCommand), services());
        made->resize(360, 480);
        // A first sync lets tests read the widgets straight away, without running the event loop.
        made->syncNow();
        return made;
    }

    std::unique_ptr<ORYNAIControlsPanel> recording()
    {
        // The handler captures the fixture, so a panel made here must not outlive the test.
        return panel([this](const QString& c) { sent.append(c); });
    }

    static void click(QAbstractButton* button)
    {
        // A failed ASSERT leaves only this helper and not the test that called it. The test then
        // goes on without the click, and its own checks on the sent list fail as well.
        ASSERT_TRUE(button->isEnabled()) << button->accessibleName().toStdString();
        button->click();
    }

    std::unique_ptr<AIControlsSettings> settings;
    std::unique_ptr<LearningModuleStore> learning;
    std::unique_ptr<StyleMatchHistoryStore> history;
    std::unique_ptr<LocalCreatorStyleLibrary> library;
    std::unique_ptr<AILearningEventLog> log;
    std::unique_ptr<EditorStore> store;
    QStringList sent;
};

// Collects the icon names of all three command tables and asks the theme for each, so a new table
// row with an unknown symbol fails here by name.
TEST_F(AIControlsPanelTest, EverySymbolOfTheTablesIsDrawn)
{
    QStringList symbols;
    for (const AIActionItem& item : AIControlsCommands::quickActions())
        symbols.append(item.icon);
    for (const AIAdvancedSection& s : AIControlsCommands::advancedSections())
        symbols.append(s.symbol);
    for (const AIAnalysisGroup& g : AIControlsCommands::analysisGroups())
        for (const AIActionItem& row : g.rows)
            symbols.append(row.icon);
    for (const QString& symbol : symbols)
        EXPECT_TRUE(OrynSymbols::isAvailable(symbol)) << symbol.toStdString();
}

TEST_F(AIControlsPanelTest, TheGridHasSixteenRowsAndTilesLightUpUnderThePointer)
{
    auto p = recording();
    auto* grid = qobject_cast<QGridLayout*>(p->tiles().first()->parentWidget()->layout());
    ASSERT_NE(grid, nullptr);
    // The next test counts 46 tiles. Rows of three put 45 of them into 15 rows and leave the last
    // one alone at row 15, column 0. Adding or removing an action changes these numbers.
    EXPECT_EQ(grid->rowCount(), 16);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(p->tiles().last()), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(p->tiles().last()->action().label, u"Revenue"_s);
    EXPECT_EQ(row, 15);
    EXPECT_EQ(column, 0);
    AIActionTile* tile = p->tiles().first();
    // The pointer is played by hand-made events. sendEvent delivers them at once, so the hover
    // state can be read on the next line.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(tile, &enter);
    EXPECT_TRUE(tile->isHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile, &leave);
    EXPECT_FALSE(tile->isHovered());
}

TEST_F(AIControlsPanelTest, EveryTileSendsItsCommandOnce)
{
    auto p = recording();
    ASSERT_EQ(p->tiles().size(), 46);
    for (AIActionTile* tile : p->tiles()) {
        // Cleared for each tile, so the comparison with a one-entry list fails both on a missing
        // command and on a double one.
        sent.clear();
        QTest::mouseClick(tile, Qt::LeftButton);
        EXPECT_EQ(sent, QStringList{tile->action().command}) << tile->action().label.toStdString();
    }
}

TEST_F(AIControlsPanelTest, EveryAdvancedButtonAndGroupRowSendsItsStringOnce)
{
    settings->setMode(u"advanced"_s);
    auto p = recording();
    // toggleSection flips the state, so a section that is open from the start, as pacing is, would
    // be closed without this check.
    for (const AIAdvancedSection& s : AIControlsCommands::advancedSections())
        if (!p->expandedSections().contains(s.id))
            p->toggleSection(s.id);
    p->syncNow();
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    // Delivers the waiting layout requests, so the sections just opened have their final geometry.
    // The mouse clicks below aim at the middle of each button.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList expected;
    // The expected order is the tuning buttons first, then the rows of the analysis groups. The
    // audio button differs from its table entry because the ducking switch starts on and extends
    // the command.
    for (const AITuningSection& s : AIControlsCommands::tuningSections())
        expected.append(s.id == u"audio"_s ? u"fix audio with speech ducking"_s : s.button.command);
    for (const AIAnalysisGroup& g : AIControlsCommands::analysisGroups())
        for (const AIActionItem& row : g.rows)
            expected.append(row.command);
    QStringList pressed;
    for (QPushButton* button : p->commandButtons()) {
        // Left out are the tiles, which have their own test, and whatever the Advanced column does
        // not show. The creator colour button and the Change, Apply and Reject buttons are skipped
        // too, since the two tables that make up the expected list do not hold them.
        if (qobject_cast<AIActionTile*>(button) || !button->isVisibleTo(p.get()))
            continue;
        if (button == p->creatorColourButton())
            continue;
        const QString name = button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
        if (name == u"Change"_s || name == u"Apply"_s || name == u"Reject"_s)
            continue;
        sent.clear();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(sent.size(), 1) << name.toStdString();
        pressed.append(sent.first());
    }
    // Compared as whole lists, so a missing button, an extra one or a changed order fails as well
    // as a wrong string.
    EXPECT_EQ(pressed, expected);
}

TEST_F(AIControlsPanelTest, FixAudioReadsTheSwitchAtTheTap)
{
    settings->setMode(u"advanced"_s);
    auto p = recording();
    p->toggleSection(u"audio"_s);
    p->syncNow();
    ASSERT_NE(p->duckSwitch(), nullptr);
    QPushButton* fix = nullptr;
    for (QPushButton* b : p->commandButtons())
        if (b->text() == u"Fix Audio"_s)
            fix = b;
    ASSERT_NE(fix, nullptr);
    // The switch flips after the button was built and without a sync in between. The shorter
    // command therefore shows that the setting is read at the press and not stored in the button.
    p->duckSwitch()->click();
    click(fix);
    EXPECT_EQ(sent, QStringList{u"fix audio"_s});
    EXPECT_FALSE(settings->speechDuckEnabled());
}

TEST_F(AIControlsPanelTest, TwoPanelsSwitchModeTogetherAndAnUnknownModeShowsAdvanced)
{
    auto floating = recording();
    auto sidebar = recording();
    EXPECT_TRUE(floating->showsAuto());
    // Only the sidebar's picker is pressed. The floating panel follows because both were built on
    // the same settings object, and each needs its own sync to show it.
    sidebar->modePicker()->segment(1)->click();
    floating->syncNow();
    sidebar->syncNow();
    EXPECT_FALSE(floating->showsAuto());
    EXPECT_EQ(m_defaults->stringValue(u"aiControlsMode"_s), u"advanced"_s);
    EXPECT_EQ(floating->expandedSections(), QSet<QString>{u"pacing"_s});
    EXPECT_TRUE(floating->section(u"pacing"_s)->isExpanded());
    EXPECT_FALSE(floating->section(u"hook"_s)->isExpanded());
    // A stored mode that matches neither segment falls back to the Advanced column and leaves both
    // segments unchecked, so the picker claims no mode that was not chosen.
    settings->setMode(u"x"_s);
    floating->syncNow();
    EXPECT_FALSE(floating->showsAuto());
    EXPECT_FALSE(floating->modePicker()->segment(0)->isChecked());
    EXPECT_FALSE(floating->modePicker()->segment(1)->isChecked());
    EXPECT_TRUE(floating->section(u"pacing"_s)->isVisibleTo(floating.get()));
}

TEST_F(AIControlsPanelTest, OpeningOneSectionKeepsTheOthers)
{
    settings->setMode(u"advanced"_s);
    auto p = recording();
    // Sections open and close on their own: the set goes from pacing to pacing and hook, then to
    // hook alone once the pacing header is pressed.
    QTest::mouseClick(p->section(u"hook"_s)->headerButton(), Qt::LeftButton);
    p->syncNow();
    // The extra parentheses are needed. Without them the macro would take the comma inside the
    // braces as the start of another argument.
    EXPECT_EQ(p->expandedSections(), (QSet<QString>{u"pacing"_s, u"hook"_s}));
    QTest::mouseClick(p->section(u"pacing"_s)->headerButton(), Qt::LeftButton);
    p->syncNow();
    EXPECT_EQ(p->expandedSections(), QSet<QString>{u"hook"_s});
}

// The slider's override used to live in memory only and was gone at the next launch.
TEST_F(AIControlsPanelTest, TheHookSliderWritesTheOverrideAndItSurvivesARestart)
{
    settings->setMode(u"advanced"_s);
    auto p = recording();
    p->toggleSection(u"hook"_s);
    p->toggleSection(u"highlights"_s);
    p->syncNow();
    AITuningSliderRow* hook = nullptr;
    AITuningSliderRow* confidence = nullptr;
    AITuningSliderRow* top = nullptr;
    // The rows are found by the accessible names of their sliders, so renaming one there breaks
    // this lookup and stops the test at the ASSERT below.
    for (AITuningSliderRow* row : p->sliderRows()) {
        const QString name = row->slider()->accessibleName();
        if (name == u"Hook window"_s)
            hook = row;
        if (name == u"Min confidence"_s)
            confidence = row;
        if (name == u"Top % to mark"_s)
            top = row;
    }
    ASSERT_TRUE(hook && confidence && top);
    // A slider works in positions of its own, so positionOf turns the wanted value into one first.
    // The way back may not be exact, hence the small tolerances below.
    top->slider()->setValue(top->slider()->positionOf(0.3));
    EXPECT_FALSE(learning->thresholdOverride()) << "other sliders leave the learning store alone";
    hook->slider()->setValue(hook->slider()->positionOf(45));
    ASSERT_TRUE(learning->thresholdOverride());
    EXPECT_NEAR(learning->thresholdOverride()->hookDurationSecs, 45, 0.05);
    EXPECT_EQ(learning->thresholdOverrideLabel(), learning->activeModule().displayName);
    // The second slider has to change the override that is already there. If it started again from
    // the module's thresholds, the 45 seconds set before would be lost.
    confidence->slider()->setValue(confidence->slider()->positionOf(0.7));
    EXPECT_NEAR(learning->thresholdOverride()->highlightMinConfidence, 0.7, 0.001);
    EXPECT_NEAR(learning->thresholdOverride()->hookDurationSecs, 45, 0.05);
    p->syncNow();
    // The word Style is cut from the module's name, so a module called Moody Film Style would give
    // Apply Moody Film Color.
    EXPECT_EQ(p->creatorColourButton()->text(),
              u"Apply %1 Color"_s.arg(learning->activeModule().displayName.remove(u" Style"_s)));
    sent.clear();
    click(p->creatorColourButton());
    EXPECT_EQ(sent, QStringList{u"apply creator color style"_s});

    // A second store over the same defaults stands for the next launch. The first one is still
    // alive here, so the values must have been written when the slider moved and not when the
    // store was destroyed.
    LearningModuleStore restarted(m_defaults.get());
    ASSERT_TRUE(restarted.thresholdOverride());
    EXPECT_NEAR(restarted.thresholdOverride()->hookDurationSecs, 45, 0.05);
    EXPECT_NEAR(restarted.thresholdOverride()->highlightMinConfidence, 0.7, 0.001);
    EXPECT_EQ(restarted.thresholdOverrideLabel(), learning->thresholdOverrideLabel());
}

TEST_F(AIControlsPanelTest, LearnFromTimelineRecordsAndTheAnalyticsShowIt)
{
    settings->setMode(u"advanced"_s);
    auto p = recording();
    p->toggleSection(u"learning"_s);
    p->syncNow();
    EXPECT_EQ(p->analytics()->blocks().first(), u"pills"_s);
    EXPECT_FALSE(p->analytics()->blocks().contains(u"recent"_s));
    EXPECT_TRUE(p->analytics()->blocks().contains(u"narrativeArc"_s));
    EXPECT_EQ(p->analytics()->blocks().last(), u"consentHint"_s);
    QWidget* pills = p->analytics()->findChild<QWidget*>(u"pills"_s);
    // Setting the key it already has must not rebuild the analytics. The same widget pointer
    // before and after shows that the old blocks were kept.
    learning->setActiveModuleKey(learning->activeModuleKey());
    p->syncNow();
    EXPECT_EQ(p->analytics()->findChildren<QWidget*>(u"pills"_s), QList<QWidget*>{pills}) << "nothing it reads changed";
    // The button is pressed in Auto and the result read in Advanced, so the new snapshot has to
    // reach the analytics through the history store.
    settings->setMode(u"auto"_s);
    p->syncNow();
    click(p->learnButton());
    EXPECT_TRUE(sent.isEmpty()) << "Learn from Timeline sends no command";
    EXPECT_EQ(history->snapshots().size(), 1);
    EXPECT_EQ(log->eventCount(), 1);
    settings->setMode(u"advanced"_s);
    p->syncNow();
    EXPECT_TRUE(p->analytics()->blocks().contains(u"recent"_s));
}

TEST_F(AIControlsPanelTest, TheBestCreatorShowsItsChipsAndOthersOnlyUnderThePointer)
{
    settings->setMode(u"advanced"_s);
    auto p = recording();
    p->toggleSection(u"learning"_s);
    p->syncNow();
    p->show();
    const QList<QWidget*> rows = p->analytics()->findChildren<QWidget*>(u"aiAlignmentRow"_s);
    ASSERT_EQ(rows.size(), 4);
    // Visibility is asked relative to the row, so scrolling or a window not yet on screen does not
    // change the answer.
    auto chips = [](QWidget* row) { return row->findChild<QWidget*>(u"aiAlignmentChips"_s); };
    EXPECT_TRUE(chips(rows[0])->isVisibleTo(rows[0]));
    EXPECT_FALSE(chips(rows[1])->isVisibleTo(rows[1]));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(rows[1], &enter);
    EXPECT_TRUE(chips(rows[1])->isVisibleTo(rows[1]));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(rows[1], &leave);
    EXPECT_FALSE(chips(rows[1])->isVisibleTo(rows[1]));
    // The best row gets a leave event too, as its chips must not depend on the pointer.
    QApplication::sendEvent(rows[0], &leave);
    EXPECT_TRUE(chips(rows[0])->isVisibleTo(rows[0]));
}

TEST_F(AIControlsPanelTest, ClearRemovesTheOverrideRowAndTheDrift)
{
    // The override equals the thresholds in force, so nothing really drifts. Both blocks must
    // appear all the same, because they depend on an override being set and not on how far it
    // differs.
    learning->setThresholdOverride(learning->resolveThresholds());
    learning->setThresholdOverrideLabel(u"Moody Film Style"_s);
    settings->setMode(u"advanced"_s);
    auto p = recording();
    p->toggleSection(u"learning"_s);
    p->syncNow();
    EXPECT_TRUE(p->analytics()->blocks().contains(u"override"_s));
    EXPECT_TRUE(p->analytics()->blocks().contains(u"drift"_s));
    auto* clear = p->analytics()->findChild<QPushButton*>(u"aiClearOverride"_s);
    ASSERT_NE(clear, nullptr);
    clear->click();
    p->syncNow();
    EXPECT_FALSE(learning->thresholdOverride());
    EXPECT_FALSE(p->analytics()->blocks().contains(u"override"_s));
    EXPECT_FALSE(p->analytics()->blocks().contains(u"drift"_s));
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(AIControlsPanelTest, AHostileTimelineShowsWhatItCanAndNeverCrashes)
{
    // Made by hand: a's end lies past the last frame there is, so no length sums to it.
    Timeline hostile;
    // With a start of the maximum less 10 and a length of 100, the end of clip a would pass the
    // 64-bit range by 90. Adding start and length without a check would overflow.
    hostile.id = u"H"_s;
    hostile.name = u"H"_s;
    hostile.primaryStoryline = {clip(u"a"_s, std::numeric_limits<qint64>::max() - 10, 100),
                                clip(u"b"_s, 0, std::numeric_limits<qint64>::max())};
    hostile.durationFrames = std::numeric_limits<qint64>::max();
    for (double fps : {std::nan(""), 0.0, -5.0, std::numeric_limits<double>::infinity()}) {
        hostile.frameRate = fps;
        // The old store is destroyed here. This works because the panel of the previous round is
        // local to the loop and is already gone.
        store = makeStore(project({hostile}));
        settings->setMode(u"advanced"_s);
        auto p = recording();
        p->toggleSection(u"learning"_s);
        p->syncNow();
        const QStringList blocks = p->analytics()->blocks();
        EXPECT_TRUE(blocks.contains(u"moduleMatch"_s));
        EXPECT_FALSE(blocks.contains(u"retention"_s)) << "the timeline cannot be measured";
        settings->setMode(u"auto"_s);
        p->syncNow();
        p->learnButton()->click();
    }
    // One event for each of the four frame rates, so learning from a timeline that cannot be
    // measured still leaves its record.
    EXPECT_EQ(log->eventCount(), 4);
}

TEST_F(AIControlsPanelTest, TheStyleViewsTakeTheirPlacesInBothModes)
{
    AIControlsPanelServices s = services();
    EditorStore* given = nullptr;
    s.makeStyleDNAView = [&](EditorStore& from, QWidget* parent) -> QWidget* {
        // The factory runs more than once, so this keeps the store of its last call.
        given = &from;
        auto* view = new QLabel(u"style DNA"_s, parent);
        view->setObjectName(u"styleDNA"_s);
        return view;
    };
    s.makeCreatorInsightPanel = [](EditorStore&, QWidget* parent) -> QWidget* {
        auto* view = new QLabel(u"creator insight"_s, parent);
        view->setObjectName(u"creatorInsight"_s);
        return view;
    };
    ORYNAIControlsPanel p(*store, *settings, *learning, {}, s);
    EXPECT_EQ(given, store.get());
    // Two of each, because the Auto and the Advanced column both get an instance of their own. A
    // factory must therefore return a new widget at every call.
    EXPECT_EQ(p.findChildren<QLabel*>(u"styleDNA"_s).size(), 2);
    EXPECT_EQ(p.findChildren<QLabel*>(u"creatorInsight"_s).size(), 2);
}

TEST_F(AIControlsPanelTest, WithoutACommandHandlerTheCommandButtonsAreOffAndSayWhy)
{
    // An empty handler counts as no router. The buttons are then turned off with a tooltip, so a
    // press cannot end in a call to an empty function.
    auto p = panel({});
    ASSERT_FALSE(p->commandButtons().isEmpty());
    for (QPushButton* button : p->commandButtons()) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
    EXPECT_TRUE(p->learnButton()->isEnabled()) << "learning works without the router";
}

TEST_F(AIControlsPanelTest, ThePendingDraftRowFollowsTheStore)
{
    auto p = recording();
    EXPECT_FALSE(p->pendingDraftRow()->isVisibleTo(p.get()));
    store->analysis().setPendingAIDraft(AIEditPlan{});
    p->syncNow();
    EXPECT_TRUE(p->pendingDraftRow()->isVisibleTo(p.get()));
    QPushButton* apply = nullptr;
    for (QPushButton* b : p->pendingDraftRow()->findChildren<QPushButton*>())
        if (b->text() == u"Apply"_s)
            apply = b;
    ASSERT_NE(apply, nullptr);
    // The draft goes without a sync, so the row and its button are still there to press. The
    // command is sent regardless, and whoever handles it can meet a store without a draft.
    store->analysis().setPendingAIDraft(std::nullopt);
    click(apply);
    EXPECT_EQ(sent, QStringList{u"apply ai draft"_s}) << "sent even when the draft went meanwhile";
}

TEST_F(AIControlsPanelTest, RendersAutoWithAndWithoutADraft)
{
    auto p = recording();
    renderToGallery(p.get(), u"ai-controls-auto"_s);
    auto* scroll = p->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    renderToGallery(p.get(), u"ai-controls-auto-end"_s);
    scroll->verticalScrollBar()->setValue(0);
    // An empty plan is enough, since the row asks only whether a draft is set.
    store->analysis().setPendingAIDraft(AIEditPlan{});
    p->syncNow();
    renderToGallery(p.get(), u"ai-controls-auto-draft"_s);
}

// The two creator-style views as the application installs them, in the Auto column.
TEST_F(AIControlsPanelTest, RendersTheRealStyleViewsInTheAutoColumn)
{
    AIControlsPanelServices s = services();
    // Both views keep raw pointers to the fixture's stores, while the parent passed in makes the
    // panel the owner of the widgets.
    s.makeStyleDNAView = [this](EditorStore& from, QWidget* parent) -> QWidget* {
        return new StyleDNAView(&from, learning.get(), parent);
    };
    s.makeCreatorInsightPanel = [this](EditorStore& from, QWidget* parent) -> QWidget* {
        CreatorInsightStores stores;
        stores.editor = &from;
        stores.learning = learning.get();
        return new CreatorInsightPanel(stores, parent);
    };
    ORYNAIControlsPanel p(*store, *settings, *learning, {}, s);
    p.resize(320, 760);
    p.show();
    p.syncNow();
    EXPECT_EQ(p.findChildren<StyleDNAView*>().size(), 2);
    EXPECT_EQ(p.findChildren<CreatorInsightPanel*>().size(), 2);
    auto* scroll = p.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    renderToGallery(&p, u"ai-controls-auto-style-views"_s);
}

TEST_F(AIControlsPanelTest, RendersAdvancedWithEverySectionOpen)
{
    for (int i = 0; i < 200; ++i) {
        AILearningEvent e;
        e.id = QString::number(i);
        // The day runs from 01 to 28 and then starts again, padded to two digits, so each stamp is
        // a valid date.
        e.createdAtISO8601 = u"2026-12-%1T10:00:00Z"_s.arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        // The test for 5 comes first, so 0 and 35 count as rejected although 7 divides them too.
        // Of the 200 events 40 are rejected, 23 are exports and 137 are accepted.
        e.eventType = i % 5 == 0 ? AILearningEventType::draftRejected
            : i % 7 == 0         ? AILearningEventType::exportCompleted
                                 : AILearningEventType::draftAccepted;
        log->append(e);
    }
    const auto curated = library->curatedProfiles();
    // The score climbs with a small wobble, from 0.45 at i = 0 to 0.755 at i = 19, so the drawn
    // history is not a straight line. The profile ids go round three entries, so the curated list
    // has to be empty or hold at least three.
    for (int i = 0; i < 20; ++i)
        history->record({u"2026-11-%1T10:00:00+01:00"_s.arg(i + 1, 2, 10, QLatin1Char('0')), u"vlog"_s,
                         0.45 + 0.015 * i + (i % 3) * 0.02, curated.isEmpty() ? QString() : curated.at(i % 3).id,
                         12 + i * 0.3, -16 + i * 0.1});
    // Moves two thresholds away from the module's values, so the drift block has real differences
    // to draw.
    LearningThresholds moved = learning->resolveThresholds();
    moved.cutsPerMinute += 4;
    moved.loudnessTargetDB -= 2;
    learning->setThresholdOverride(moved);
    learning->setThresholdOverrideLabel(u"Moody Film Style"_s);
    settings->setMode(u"advanced"_s);
    auto p = recording();
    renderToGallery(p.get(), u"ai-controls-advanced-default"_s);
    for (const AIAdvancedSection& s : AIControlsCommands::advancedSections())
        if (s.kind == AIAdvancedSectionKind::tuning && !p->expandedSections().contains(s.id))
            p->toggleSection(s.id);
    p->syncNow();
    p->resize(360, 1180);
    renderToGallery(p.get(), u"ai-controls-advanced-tuning"_s);
    // This flips both kinds at once: the tuning sections opened above close, and the analysis
    // groups, still closed, open. The picture then shows the groups without the sliders.
    for (const AIAdvancedSection& s : AIControlsCommands::advancedSections())
        if (s.kind != AIAdvancedSectionKind::learningAnalytics)
            p->toggleSection(s.id);
    p->syncNow();
    renderToGallery(p.get(), u"ai-controls-advanced-groups"_s);
    for (const AIAdvancedSection& s : AIControlsCommands::advancedSections())
        if (s.kind == AIAdvancedSectionKind::analysisGroup)
            p->toggleSection(s.id);
    // The groups were just closed again, so this pass opens whatever is shut and leaves all
    // sections open, learning included.
    for (const AIAdvancedSection& s : AIControlsCommands::advancedSections())
        if (!p->expandedSections().contains(s.id))
            p->toggleSection(s.id);
    p->syncNow();
    const QStringList blocks = p->analytics()->blocks();
    for (const char* name : {"pills", "acceptance", "override", "recent", "drift", "moduleMatch", "history",
                             "alignment", "narrativeArc", "retention", "engagement", "quality", "weekly", "evolution"})
        EXPECT_TRUE(blocks.contains(QLatin1String(name))) << name;
    // Much taller than the hint, to give the long analytics column room in one picture.
    p->resize(360, p->sizeHint().height() + 4000);
    auto* content = p->analytics()->parentWidget();
    ASSERT_NE(content, nullptr);
    renderToGallery(p.get(), u"ai-controls-advanced"_s);
    // Comes last, as the fixed width changes the layout of the panel that was just drawn.
    p->analytics()->setFixedWidth(336);
    p->analytics()->adjustSize();
    renderToGallery(p->analytics(), u"ai-controls-learning-analytics"_s);
}

TEST_F(AIControlsPanelTest, TheSidebarsAnalysisSectionShowsThePanel)
{
    // The bindings below read and write these two locals by reference, so they are declared before
    // the sidebar and outlive it.
    ORYNSidebarSection section = ORYNSidebarSection::analysis;
    QString filter;
    SidebarCallbacks callbacks;
    callbacks.makeAnalysis = [this](QWidget* parent) -> QWidget* {
        return new ORYNAIControlsPanel(*store, *settings, *learning, {}, services(), parent);
    };
    ORYNSidebar sidebar(
        Binding<ORYNSidebarSection>{[&] { return section; }, [&](ORYNSidebarSection s) { section = s; }},
        Binding<QString>{[&] { return filter; }, [&](const QString& f) { filter = f; }}, store.get(),
        std::move(callbacks));
    sidebar.resize(300, 900);
    sidebar.flush();
    // The factory above sets no object name, so finding the panel under this one shows that the
    // sidebar took it in and named it.
    auto* shown = sidebar.findChild<ORYNAIControlsPanel*>(u"sidebarAIControls"_s);
    ASSERT_NE(shown, nullptr);
    renderToGallery(&sidebar, u"ai-controls-sidebar"_s);
}

} // namespace
} // namespace oryn
