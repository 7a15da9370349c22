// COMPOSITING, BROADCAST SAFE, TRANSITION and the keyframe buttons on the offscreen
// platform over the real store: presence and enablement with and without a clip,
// a diamond click fills the diamond once the clip comes back, the switch shows its
// extra lines, the duration readout follows the frame rate, and the whole tab is
// rendered with and without a clip.

#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/ORYNCheckRow.h"
#include "Views/Components/ORYNKeyframeDiamond.h"
#include "Views/Components/SliderRow.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Inspector/ORYNKenBurnsSection.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace oryn {
namespace {

using namespace test;

// Holds a store with two clips and opens the inspector on demand, so each test chooses its own
// clip and callbacks. With the store's actions bound, a click edits the document, but the test
// itself must pass the edited clip back through clipChanged() and then call syncNow() before it
// checks widgets that depend on that clip. Other tests bind plain lambdas or nothing at all, to
// see which controls depend on a handler.
class VideoInspectorCompositing : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        // Clip a starts at frame 100, behind x, so timeline frames and frames counted from the
        // clip's start differ. Frame 130 lies on a, while frame 20 lies on x.
        store = makeStore(project(
            {timeline(QStringLiteral("T"), {clip(QStringLiteral("x"), 0, 100), clip(QStringLiteral("a"), 100, 60)})}));
        store->setScheduler(clock);
        flags = std::make_unique<InspectorSectionFlags>(m_defaults.get());
    }

    Clip current(const QString& id) const { return *findClip(*store->currentTimeline(), id); }

    // Can be called more than once in a test: the new inspector replaces the old one and its
    // callbacks, while store, clock and flags carry on.
    void open(std::optional<Clip> c, VideoInspectorCallbacks callbacks)
    {
        inspector = std::make_unique<ORYNVideoInspector>(c, std::nullopt, std::move(callbacks), clock, flags.get());
        // The rate turns frames into the seconds of the duration read-out: 45 frames at 30 are
        // 1.5s.
        inspector->setTimelineFrameRate(30);
        inspector->resize(300, inspector->sizeHint().height());
        inspector->show();
        inspector->syncNow();
    }

    void render(const QString& name, QWidget* part = nullptr)
    {
        // The resize belongs inside the loop. Each round of layout can change the size hint, and
        // the new height in turn asks for another layout.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            inspector->resize(300, inspector->sizeHint().height());
        }
        const QString dir = buildDir() + QStringLiteral("/ui-inspector");
        QDir().mkpath(dir);
        for (qreal dpr : {1.0, 2.0})
            EXPECT_TRUE(WidgetSnapshot::savePng(part ? part : inspector.get(),
                                                dir + QStringLiteral("/%1@%2x.png").arg(name).arg(dpr), dpr,
                                                QColor(44, 44, 46)));
    }

    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<InspectorSectionFlags> flags;
    std::unique_ptr<ORYNVideoInspector> inspector;
};

TEST_F(VideoInspectorCompositing, WithoutAClipTheClipSectionsAreShownDisabled)
{
    open(std::nullopt, {});
    EXPECT_EQ(inspector->section(QStringLiteral("TRANSITION")), nullptr) << "absent with no transition and no handler";
    ASSERT_NE(inspector->section(QStringLiteral("BROADCAST SAFE")), nullptr);
    // A section that needs a clip stays in place and is disabled, so the tab keeps its shape when
    // nothing is selected. TRANSITION above is the exception and is left out altogether.
    EXPECT_FALSE(inspector->section(QStringLiteral("BROADCAST SAFE"))->isEnabled());
    EXPECT_FALSE(inspector->keyframeButton(QStringLiteral("opacity"))->diamond()->isEnabled());
    // Guards the loop below, which would pass without checking a single row if the list were
    // empty.
    ASSERT_FALSE(inspector->treatmentChecks().isEmpty());
    for (ORYNCheckRow* row : inspector->treatmentChecks()) {
        EXPECT_FALSE(row->isEnabled()) << "no command handler is bound";
        EXPECT_FALSE(row->toolTip().isEmpty());
    }
    render(QStringLiteral("video-tab-no-clip"));

    VideoInspectorCallbacks withHandler;
    // The handler does nothing; being bound is enough to make the section appear. It is still
    // disabled, because there is no clip.
    withHandler.onTransitionChange = [](const TransitionEffect&, const QString&) {};
    open(std::nullopt, withHandler);
    ASSERT_NE(inspector->section(QStringLiteral("TRANSITION")), nullptr);
    EXPECT_FALSE(inspector->section(QStringLiteral("TRANSITION"))->isEnabled());
}

TEST_F(VideoInspectorCompositing, ADiamondClickKeysTheClipAndTheDiamondFollows)
{
    open(current(QStringLiteral("a")), InspectorStoreActions::video(*store, QStringLiteral("a")));
    inspector->setPlayheadFrame(130);
    inspector->syncNow();
    ORYNKeyframeDiamond* position = inspector->keyframeButton(QStringLiteral("position"));
    ASSERT_NE(position, nullptr);
    ASSERT_TRUE(position->diamond()->isEnabled());
    EXPECT_FALSE(position->isOn());
    position->diamond()->click();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Toggle Keyframe: position"));
    // Gives the inspector the clip as the store now has it. The diamond is filled from the clip's
    // keyframes, so the click has to come back this way before it can show.
    inspector->clipChanged(current(QStringLiteral("a")));
    inspector->syncNow();
    EXPECT_TRUE(position->isOn());
    ASSERT_NE(position->badge(), nullptr);
    EXPECT_EQ(position->badge()->text(), QStringLiteral("1"));
    // The diamond is filled only on the exact frame of a keyframe. At 131 the keyframe made at 130
    // still exists, but a click there would be about another frame.
    inspector->setPlayheadFrame(131);
    inspector->syncNow();
    EXPECT_FALSE(position->isOn()) << "one frame away";
    // Frame 20 belongs to clip x, so there is no frame of clip a to key and the button is
    // disabled.
    inspector->setPlayheadFrame(20);
    inspector->syncNow();
    EXPECT_FALSE(position->diamond()->isEnabled()) << "the playhead is not on the clip";
}

TEST_F(VideoInspectorCompositing, BroadcastSafeAndTransitionControls)
{
    open(current(QStringLiteral("a")), InspectorStoreActions::video(*store, QStringLiteral("a")));
    // isHidden() asks about the row's own state and not whether it can be seen on screen, so a
    // collapsed section or a scrolled view would not change the answer.
    EXPECT_TRUE(inspector->reduceWhiteRow()->isHidden());
    inspector->broadcastSafeSwitch()->click();
    inspector->syncNow();
    EXPECT_FALSE(inspector->reduceWhiteRow()->isHidden());
    EXPECT_FALSE(inspector->broadcastSafeStatus()->isHidden());
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Enable Broadcast Safe"));

    EXPECT_TRUE(inspector->transitionTypeButton()->text().startsWith(QStringLiteral("None")));
    // With no transition on the clip the read-out still shows a length, 1.0s, which is 30 frames
    // at this rate.
    EXPECT_EQ(inspector->transitionDurationReadout()->text(), QStringLiteral("1.0s"));
    BoundSlider* duration = inspector->transitionDurationSlider();
    // Setting a length while the type is None also creates the transition: after the clip comes
    // back, the type button reads Cross Dissolve.
    duration->setValue(duration->positionOf(45));
    inspector->clipChanged(current(QStringLiteral("a")));
    inspector->syncNow();
    EXPECT_EQ(inspector->transitionDurationReadout()->text(), QStringLiteral("1.5s"));
    EXPECT_TRUE(inspector->transitionTypeButton()->text().startsWith(QStringLiteral("Cross Dissolve")));
    inspector->alignmentButton(2)->click();
    // Read from the store, not from the widget. The transition exists only because the duration
    // was moved above; without that step there would be nothing to dereference here.
    EXPECT_EQ(current(QStringLiteral("a")).details().transitionOut->alignment, QStringLiteral("end_on_cut"));
    inspector->clipChanged(current(QStringLiteral("a")));
    // Puts the playhead on the clip, so that the keyframe buttons are drawn enabled in the
    // pictures.
    inspector->setPlayheadFrame(120);
    inspector->syncNow();
    render(QStringLiteral("video-tab-clip"));
    // The titles double as file names in lower case with dashes: "BROADCAST SAFE" becomes
    // video-broadcast-safe.
    for (const char* title : {"COMPOSITING", "BROADCAST SAFE", "TRANSITION", "TRANSFORM"})
        render(QStringLiteral("video-") + QString::fromLatin1(title).toLower().replace(u' ', u'-'),
               inspector->section(QString::fromLatin1(title)));
}

TEST_F(VideoInspectorCompositing, KenBurnsShowsItsFramingsOnlyWhileOn)
{
    open(current(QStringLiteral("a")), InspectorStoreActions::video(*store, QStringLiteral("a")));
    ORYNKenBurnsSection* kenBurns = inspector->kenBurnsSection();
    ASSERT_NE(kenBurns, nullptr);
    EXPECT_TRUE(kenBurns->framings()->isHidden());
    kenBurns->enabledSwitch()->click();
    inspector->syncNow();
    EXPECT_FALSE(kenBurns->framings()->isHidden());
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Ken Burns"));
    // A preset writes the framing rows, and the row shows its new number, -5, after the sync.
    kenBurns->preset(2)->click();
    inspector->syncNow();
    EXPECT_EQ(kenBurns->row(2)->displayString(), QStringLiteral("-5"));
    clock.advance(2000); // the value bubbles hide
    render(QStringLiteral("video-ken-burns"), inspector->section(QStringLiteral("KEN BURNS")));
}

TEST_F(VideoInspectorCompositing, ColorMatchFollowsTheSampleAndSendsItsCommands)
{
    bool sampled = false;
    QStringList sent;
    VideoInspectorCallbacks callbacks;
    callbacks.onAICommand = [&](const QString& c) { sent.append(c); };
    // The inspector asks this function for the sample state and is not told about a change, so
    // setting the local variable takes effect at a later sync.
    callbacks.colorMatchSampled = [&] { return sampled; };
    open(current(QStringLiteral("a")), callbacks);
    EXPECT_TRUE(inspector->sampleColorButton()->isEnabled());
    EXPECT_FALSE(inspector->matchAllButton()->isEnabled());
    EXPECT_TRUE(inspector->colorMatchCaption()->isHidden());
    // The click only sends the command. Match All waits for the sample state to turn true, which
    // the test sets by hand in the editor's place.
    inspector->sampleColorButton()->click();
    sampled = true;
    inspector->setPlayheadFrame(121); // the next sync reads the editor's sample state
    inspector->syncNow();
    EXPECT_TRUE(inspector->matchAllButton()->isEnabled());
    EXPECT_FALSE(inspector->colorMatchCaption()->isHidden());
    inspector->matchAllButton()->click();
    // Commands are sent as plain text, one per click and in the order of the clicks.
    EXPECT_EQ(sent, (QStringList{"sample color match", "apply color match"}));
    EXPECT_FALSE(inspector->saveEffectsPresetButton()->isEnabled()) << "no preset maker bound";
    render(QStringLiteral("video-color-match"), inspector->section(QStringLiteral("AI COLOR MATCH")));

    // The same clip is opened again without callbacks, so the buttons can only be disabled for
    // want of a handler and not for want of a clip.
    open(current(QStringLiteral("a")), {});
    EXPECT_FALSE(inspector->sampleColorButton()->isEnabled()) << "no command handler bound";
    // Outside an editor window the controls say where their feature runs.
    const QString colour =
        QStringLiteral("Colour matching runs in the editor window; this inspector is not part of one");
    // The disabled controls explain themselves in their tooltips. The wording is compared in full
    // and differs by feature: colour matching, scene matching and clip treatments.
    EXPECT_EQ(inspector->sampleColorButton()->toolTip(), colour);
    EXPECT_EQ(inspector->matchAllButton()->toolTip(), colour);
    EXPECT_EQ(inspector->matchSceneButton()->toolTip(),
              QStringLiteral("Scene matching runs in the editor window; this inspector is not part of one"));
    const QString treatments =
        QStringLiteral("Clip treatments run in the editor window; this inspector is not part of one");
    for (ORYNCheckRow* row : inspector->treatmentChecks())
        EXPECT_EQ(row->toolTip(), treatments);
    EXPECT_EQ(inspector->tapeRestorationButton()->toolTip(), treatments);
    EXPECT_EQ(inspector->upscaleButton()->toolTip(), treatments);
}

} // namespace
} // namespace oryn
