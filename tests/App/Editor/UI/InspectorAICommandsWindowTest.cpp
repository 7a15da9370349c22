// The Video and Audio tabs' AI controls inside the assembled editor window: each
// control sends its text to the window's router and ends in one named undo step on
// the inspected clip (or its refusal); switching a treatment off removes it.
// Modify › Match Color… matches the selection to the clip under the playhead.

#include "EditorLayoutTestFixture.h"

#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/EditorCommands.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/AudioInspectorModel.h"
#include "Core/Store/Inspector/VideoRestorationModel.h"
#include "Core/Store/RecordedCommand.h"
#include "Views/Components/ORYNCheckRow.h"
#include "Views/Editor/Inspector/ORYNAudioInspector.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

constexpr int kAgentWaitMs = 600'000;

using test::saveRenders;

class InspectorAICommandsWindowTest : public test::EditorLayoutTest {
protected:
    ORYNInspectorPanel* panel = nullptr;

    /// A window whose user answered the learning question, with `clipID` inspected on `tab`.
    void openOn(const Project& project, const QString& clipID, ORYNInspectorTab tab)
    {
        AILearningConsentStore::save(AILearningConsentState::agreed, defaults);
        openWindow(project, QSize(1440, 900));
        ASSERT_TRUE(waitForOpen());
        session->store().setSelectedClipIDs({clipID});
        session->updateWindowState([tab](EditorWindowState& w) {
            w.inspectorTab = tab;
            w.showInspector = true;
        });
        window->syncNow();
        panel = window->findChild<ORYNInspectorPanel*>();
        ASSERT_NE(panel, nullptr);
        panel->syncNow();
    }
    EditorStore& store() const { return session->store(); }
    QString lastStep() const { return store().undoStack().isEmpty() ? QString() : store().undoStack().last()->name(); }
    const Clip* clip(const QString& id) const
    {
        static Clip found;
        const auto timeline = store().currentTimeline();
        for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
            for (const Clip& c : *list)
                if (c.id == id)
                    return &(found = c);
        return nullptr;
    }
    qsizetype effectsOf(const QString& id, const QString& type) const
    {
        const Clip* c = clip(id);
        return c ? std::count_if(c->details().effects.cbegin(), c->details().effects.cend(),
                                 [&](const Effect& e) { return e.type.name() == type; })
                 : 0;
    }
    bool waitForSteps(qsizetype steps)
    {
        return QTest::qWaitFor([&] { return store().undoStack().size() >= steps; }, kAgentWaitMs);
    }
    QString banner() const
    {
        const auto& s = session->workspaceStatus();
        return s ? s->message : QString();
    }
    template <class W>
    W* control(const QString& name) const
    {
        return panel->videoInspector()->findChild<W*>(name);
    }
    /// The colour match ended in one step `name` that matched clip0 and clip2 to
    /// clip1, the source, which keeps its look.
    void expectClip1KeptItsLookInOneStep(qsizetype steps, const QString& name)
    {
        ASSERT_TRUE(waitForSteps(steps + 1));
        EXPECT_EQ(store().undoStack().size(), steps + 1);
        EXPECT_EQ(lastStep(), name);
        EXPECT_EQ(effectsOf(u"clip0"_s, u"color_match"_s), 1);
        EXPECT_EQ(effectsOf(u"clip2"_s, u"color_match"_s), 1);
        EXPECT_EQ(effectsOf(u"clip1"_s, u"color_match"_s), 0);
    }
    void toggle(const QString& treatment)
    {
        auto* row = control<ORYNCheckRow>(treatment);
        ASSERT_NE(row, nullptr) << treatment.toStdString();
        ASSERT_TRUE(row->isEnabled()) << treatment.toStdString();
        row->box()->click();
        QApplication::processEvents();
    }
};

TEST_F(InspectorAICommandsWindowTest, TheVideoTabsTreatmentsAreStepsOnTheInspectedClipAndSwitchingOffRemovesThem)
{
    openOn(mediaProject(3), u"clip1"_s, ORYNInspectorTab::video);
    ASSERT_NE(panel->videoInspector(), nullptr);
    qsizetype steps = store().undoStack().size();

    const struct {
        const char* treatment;
        const char* onStep;
        const char* offStep;
        const char* effect;
    } cases[] = {
        // The correction the picture draws.
        {"Rolling Shutter", "Rolling Shutter Correction", "Remove Rolling Shutter Correction", "rolling_shutter"},
        // The agent stabilizes, under its own step name.
        {"Stabilization", "Stabilize", "Remove Stabilization", "stabilization"},
        {"Reduce Noise", "Reduce Noise", "Remove Noise Reduction", "video_denoise"},
        {"Sharpen", "Sharpen", "Remove Sharpen", "sharpen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.treatment);
        const QString effect = QString::fromLatin1(c.effect);
        toggle(QString::fromLatin1(c.treatment));
        ASSERT_TRUE(waitForSteps(steps + 1));
        EXPECT_EQ(store().undoStack().size(), steps + 1);
        EXPECT_EQ(lastStep(), QString::fromLatin1(c.onStep));
        EXPECT_EQ(effectsOf(u"clip1"_s, effect), 1);
        EXPECT_EQ(effectsOf(u"clip0"_s, effect), 0) << "only the inspected clip";
        toggle(QString::fromLatin1(c.treatment));
        ASSERT_TRUE(waitForSteps(steps + 2));
        EXPECT_EQ(store().undoStack().size(), steps + 2) << "switching off is one step of its own";
        EXPECT_EQ(lastStep(), QString::fromLatin1(c.offStep));
        EXPECT_EQ(effectsOf(u"clip1"_s, effect), 0);
        store().undo();
        EXPECT_EQ(effectsOf(u"clip1"_s, effect), 1) << "undo brings the treatment back";
        store().redo();
        steps = store().undoStack().size();
    }

    // Switching off what the clip does not have changes nothing and says so.
    toggle(u"Stabilization"_s);
    ASSERT_TRUE(waitForSteps(steps + 1));
    steps = store().undoStack().size();
    store().undo();
    --steps;
    toggle(u"Stabilization"_s);
    EXPECT_EQ(store().undoStack().size(), steps);
    EXPECT_EQ(banner(), u"No stabilization to remove."_s);
}

TEST_F(InspectorAICommandsWindowTest, TapeRestorationAndUpscaleStampTheInspectedClipAsOneStepEach)
{
    openOn(mediaProject(3), u"clip2"_s, ORYNInspectorTab::video);
    ASSERT_NE(panel->videoInspector(), nullptr);
    const qsizetype steps = store().undoStack().size();
    // The tape section starts with nothing to apply; tracking fix gives it work.
    auto* tracking = control<ORYNCheckRow>(u"Fix Tracking Lines"_s);
    ASSERT_NE(tracking, nullptr);
    tracking->box()->click();
    QApplication::processEvents();
    EXPECT_TRUE(panel->videoInspector()->restorationModel().trackingFix());
    EXPECT_TRUE(panel->videoInspector()->restorationModel().canApplyTape());
    auto* tape = control<QToolButton>(u"Apply Tape Restoration"_s);
    auto* upscale = control<QToolButton>(u"Upscale with AI"_s);
    ASSERT_NE(tape, nullptr);
    ASSERT_NE(upscale, nullptr);
    // The tab redraws on its next turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tape->isEnabled(); }, 600'000));
    tape->click();
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(lastStep(), u"Tape Restoration"_s);
    EXPECT_EQ(effectsOf(u"clip2"_s, u"tape_restore"_s), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return upscale->isEnabled(); }, 600'000));
    upscale->click();
    QApplication::processEvents();
    ASSERT_EQ(store().undoStack().size(), steps + 2);
    EXPECT_EQ(lastStep(), u"AI Upscale to 1080p"_s);
    EXPECT_EQ(effectsOf(u"clip2"_s, u"ai_upscale"_s), 1);
    EXPECT_EQ(effectsOf(u"clip1"_s, u"ai_upscale"_s), 0);
    store().undo();
    store().undo();
    EXPECT_EQ(effectsOf(u"clip2"_s, u"tape_restore"_s), 0);
}

TEST_F(InspectorAICommandsWindowTest, ColourMatchSamplesTheInspectedClipThenMatchesEveryOtherClipInOneStep)
{
    openOn(mediaProject(3), u"clip1"_s, ORYNInspectorTab::video);
    ASSERT_NE(panel->videoInspector(), nullptr);
    auto* sample = control<QToolButton>(u"Sample Color"_s);
    auto* matchAll = control<QToolButton>(u"Match All Clips"_s);
    auto* matchScene = control<QToolButton>(u"Match Scene"_s);
    ASSERT_NE(sample, nullptr);
    ASSERT_NE(matchAll, nullptr);
    ASSERT_NE(matchScene, nullptr);
    EXPECT_TRUE(sample->isEnabled());
    EXPECT_FALSE(matchAll->isEnabled()) << "nothing sampled yet";
    const qsizetype steps = store().undoStack().size();

    // Before a sample, Match Scene is refused with the router's words.
    ASSERT_TRUE(matchScene->isEnabled());
    matchScene->click();
    ASSERT_TRUE(session->windowState().aiToastResult);
    EXPECT_EQ(session->windowState().aiToastResult->message, u"Sample a source clip first."_s);
    EXPECT_EQ(store().undoStack().size(), steps);

    sample->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return matchAll->isEnabled(); }, kAgentWaitMs))
        << "the tab follows the sample when it comes in";
    EXPECT_EQ(session->windowState().aiToastResult->message, u"Color sampled \u2014 click Match All Clips to apply."_s);
    saveRenders(panel->videoInspector(), u"inspector-video-ai-sections-sampled"_s);
    matchAll->click();
    expectClip1KeptItsLookInOneStep(steps, u"Color Match"_s);
    store().undo();
    EXPECT_EQ(effectsOf(u"clip0"_s, u"color_match"_s), 0);
}

TEST_F(InspectorAICommandsWindowTest, TheAudioTabDucksMusicAndAppliesTheSyncOffsetAsOneStepEach)
{
    Project project = mediaProject(2);
    Timeline& timeline = project.timelines.first();
    timeline.primaryStoryline[0].editDetails().semanticRole = u"Dialogue"_s;
    Clip music;
    music.id = u"music"_s;
    music.name = u"Score"_s;
    music.type = NLEClipType::audio;
    music.assetId = project.mediaAssets[3].id;
    music.layerIndex = -1;
    music.timelineStartFrame = 10;
    music.durationFrames = 50;
    music.sourceOutFrame = 50;
    music.editDetails().semanticRole = u"Music"_s;
    timeline.connectedClips = {music};
    openOn(project, u"music"_s, ORYNInspectorTab::audio);
    ORYNAudioInspector* audio = panel->audioInspector();
    ASSERT_NE(audio, nullptr);
    const qsizetype steps = store().undoStack().size();

    QAbstractButton* duck = audio->button(u"Duck Music"_s);
    ASSERT_TRUE(duck->isEnabled());
    duck->click();
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(lastStep(), u"Duck Music Under Dialogue"_s);
    EXPECT_DOUBLE_EQ(clip(u"music"_s)->details().audio.volume, 0.2);
    EXPECT_EQ(banner(), u"Ducked 1 music clip under dialogue."_s);

    audio->model().setSyncOffsetFrames(7);
    panel->syncNow();
    QAbstractButton* apply = audio->button(u"Apply Sync Offset"_s);
    ASSERT_TRUE(apply->isEnabled());
    saveRenders(audio, u"inspector-audio-ai-commands"_s);
    apply->click();
    ASSERT_EQ(store().undoStack().size(), steps + 2);
    EXPECT_EQ(lastStep(), u"A/V Sync Offset"_s);
    EXPECT_EQ(std::abs(clip(u"music"_s)->timelineStartFrame - 10), 7);
    EXPECT_EQ(clip(u"clip0"_s)->timelineStartFrame, 0) << "only the inspected clip moves";
    store().undo();
    EXPECT_EQ(clip(u"music"_s)->timelineStartFrame, 10);
}

TEST_F(InspectorAICommandsWindowTest, MatchColorFromTheModifyMenuTakesTheLookOfTheClipUnderThePlayhead)
{
    wireCommands = true;
    wiring.handleAICommand = [this](const QString& text) { AICommandRouter::of(*session).handleAICommand(text); };
    openOn(mediaProject(3), u"clip0"_s, ORYNInspectorTab::video);
    store().setSelectedClipIDs({u"clip0"_s, u"clip2"_s});
    const Clip* reference = clip(u"clip1"_s);
    ASSERT_NE(reference, nullptr);
    store().seek(reference->timelineStartFrame + 5);
    const qsizetype steps = store().undoStack().size();
    ASSERT_TRUE(EditorCommands::runIntent(commandCenter, u"matchColor"_s).has_value());
    expectClip1KeptItsLookInOneStep(steps, u"Match Color"_s);
    // The toast follows the agent's result on a later turn of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->windowState().aiToastResult.has_value(); }, test::kHangBoundMs));
    EXPECT_EQ(session->windowState().aiToastResult->message, u"Applied color match to 2 clips."_s);
    store().undo();
    EXPECT_EQ(effectsOf(u"clip0"_s, u"color_match"_s), 0);
}

} // namespace
} // namespace oryn
