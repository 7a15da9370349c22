// The audio role mixer built through its factory over a real store: which strips
// show for mixed timelines, a fader drag to silence and back restoring every clip in
// one undo step, solo and mute dimming, the master level, and a render with a solo.

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/Audio/AudioRoleMixerRules.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Audio/RoleMixer/FaderSlider.h"
#include "Views/Panels/Audio/RoleMixer/ORYNAudioRoleMixer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

// Takes the clip by value and returns the changed copy, so calls can be wrapped around the clip
// builders. The role is free text, which lets the tests use other spellings and custom roles.
Clip withRole(Clip c, const QString& role, double volume)
{
    c.editDetails().semanticRole = role;
    c.editDetails().audio.volume = volume;
    return c;
}

/// Presses the fader's thumb, moves it by each of `moves` (points from the press)
/// and lets go at the last.
void drag(FaderSlider* fader, const QList<double>& moves)
{
    // Each move is measured from this point at the middle of the fader, not from the move before.
    // A positive value points down and lowers the level.
    const QPointF start(fader->width() / 2.0, fader->height() / 2.0);
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, fader->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        // sendEvent delivers synchronously, so the event may live on the stack and the fader has
        // reacted by the time drag() returns.
        QCoreApplication::sendEvent(fader, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (double dy : moves)
        send(QEvent::MouseMove, start + QPointF(0, dy), Qt::LeftButton);
    // With no moves the release falls on the press point, and the check keeps last() from being
    // called on an empty list.
    send(QEvent::MouseButtonRelease, start + QPointF(0, moves.isEmpty() ? 0 : moves.last()), Qt::NoButton);
}

class AudioRoleMixer : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        // The two clips spell their role differently but belong to one strip. Their unequal
        // volumes show that a fader scales each clip rather than setting them to one value.
        Clip v = withRole(clip(QStringLiteral("v"), 0, 60), QStringLiteral("dialogue"), 0.8);
        Clip w = withRole(clip(QStringLiteral("w"), 60, 60), QStringLiteral("Dialogue"), 1.5);
        Clip music =
            withRole(connected(QStringLiteral("m"), 0, 120, QStringLiteral("v"), -1), QStringLiteral("music"), 0.5);
        music.type = NLEClipType::audio;
        Clip title =
            withRole(connected(QStringLiteral("t"), 10, 20, QStringLiteral("v"), 1), QStringLiteral("title"), 1);
        // Neither this custom role nor the silence below gets a strip, though both clips are on
        // the timeline.
        Clip voice =
            withRole(connected(QStringLiteral("vo"), 30, 20, QStringLiteral("v"), -2), QStringLiteral("voice over"), 1);
        Clip silence =
            withRole(connected(QStringLiteral("s"), 40, 5, QStringLiteral("v"), -3), QStringLiteral("silence"), 1);
        store = makeStore(project({timeline(QStringLiteral("T"), {v, w}, {music, title, voice, silence})}));
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        ASSERT_TRUE(registry.hasFactory(QStringLiteral("showAudioRoleMixer")));
        const PanelContext context{*store,
                                   clock,
                                   jobs,
                                   QStringLiteral("showAudioRoleMixer"),
                                   [this] { ++closed; },
                                   [this] {
                                       return PanelApplyContext{*store, {}, {}, {}};
                                   },
                                   nullptr};
        // reset() takes ownership of the built widget. The cast gives null if the factory built
        // another type, which the next line catches.
        mixer.reset(qobject_cast<ORYNAudioRoleMixer*>(registry.build(context)));
        ASSERT_NE(mixer, nullptr);
        mixer->resize(mixer->sizeHint());
        mixer->show();
    }

    // Looks the clip up afresh on each call, so it sees the volume after the latest edit or undo.
    // The id must exist, since the result is dereferenced unchecked.
    double volumeOf(const QString& id) { return findClip(*store->currentTimeline(), id)->details().audio.volume; }

    // The mixer is built on the clock, the job registry and the store, so it is declared last and
    // destroyed first.
    FakeScheduler clock;
    JobRegistry jobs{1};
    int closed = 0;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNAudioRoleMixer> mixer;
};

TEST_F(AudioRoleMixer, StripsFollowTheRolesClipsCarryInTheMixersOrder)
{
    EXPECT_EQ(mixer->stripRoles(), (QStringList{"dialogue", "music", "title"}));
    // Having no timeline yields five roles, whereas a timeline with nothing but a custom role
    // yields none, as the next check shows.
    EXPECT_EQ(AudioRoleMixerRules::presentRoles(std::nullopt, {}).size(), 5);
    Timeline onlyCustom = timeline(QStringLiteral("C"), {withRole(clip(QStringLiteral("x"), 0, 10), "voice over", 1)});
    EXPECT_TRUE(AudioRoleMixerRules::presentRoles(onlyCustom, {}).isEmpty());
    // The music clip's own volume is 0.5, yet the strip reads +0: the fader is relative to the
    // volumes found on the clips and starts at 1.
    EXPECT_EQ(mixer->levelLabel(QStringLiteral("music"))->text(), QStringLiteral("+0"));
    // The label is 20·log10 of the level, rounded: 2 gives 6.02, shown as +6. A level of 0.001 is
    // -60 dB and already reads as minus infinity, as does 0, which has no logarithm.
    struct Case {
        double level;
        const char* label;
    } cases[] = {{2.0, "+6"}, {1.0, "+0"}, {0.5, "-6"}, {0.001, "-\u221E"}, {0, "-\u221E"}};
    for (const Case& c : cases)
        EXPECT_EQ(AudioRoleMixerRules::levelLabel(c.level), QString::fromUtf8(c.label));
}

TEST_F(AudioRoleMixer, ADragToSilenceAndBackRestoresEveryClipInOneStep)
{
    FaderSlider* fader = mixer->fader(QStringLiteral("dialogue"));
    ASSERT_NE(fader, nullptr);
    const double travel = AudioRoleMixerRules::usableTravel(fader->height());
    // The usable travel spans levels 0 to 2, so the drag passes 0.5, 0, 0.5 and 1. Scaling the
    // current volumes would leave both clips stuck at 0, so the volumes from before the drag have
    // to be kept.
    drag(fader, {travel / 4, travel / 2, travel / 4, 0});
    // Back where it began: every clip has its volume again, and the step that ends
    // where it began is no step at all.
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_DOUBLE_EQ(volumeOf(QStringLiteral("v")), 0.8);
    EXPECT_DOUBLE_EQ(volumeOf(QStringLiteral("w")), 1.5);
    EXPECT_DOUBLE_EQ(volumeOf(QStringLiteral("m")), 0.5) << "other roles are untouched";

    // A new drag is a new step: half the travel up doubles the role's clips (clamped at 2).
    drag(fader, {travel / 2});
    EXPECT_DOUBLE_EQ(volumeOf(QStringLiteral("v")), 0.0);
    // The fader now rests at 0, so the moves reach level 1 and then 2. That gives 0.8 × 2 = 1.6
    // for the first clip, and 1.5 × 2 = 3, cut to 2, for the second.
    drag(fader, {-travel / 2, -travel});
    EXPECT_EQ(store->undoStack().size(), 2) << "one step per drag";
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Adjust Dialogue Volume"));
    // From 0 the role's clips start again from the volumes they had before it went
    // silent; at 2 each is twice that, clamped at 2.
    EXPECT_DOUBLE_EQ(volumeOf(QStringLiteral("v")), 1.6);
    EXPECT_DOUBLE_EQ(volumeOf(QStringLiteral("w")), 2.0);
    EXPECT_EQ(mixer->levelLabel(QStringLiteral("dialogue"))->text(), QStringLiteral("+6"));
    // The first undo returns to the silence left by the previous drag, the second to the volumes
    // before it.
    store->undo();
    EXPECT_DOUBLE_EQ(volumeOf(QStringLiteral("w")), 0.0);
    store->undo();
    EXPECT_DOUBLE_EQ(volumeOf(QStringLiteral("w")), 1.5);
}

TEST_F(AudioRoleMixer, SoloAndMuteDimTheStripsAndTheMasterIsViewState)
{
    mixer->soloButton(QStringLiteral("music"))->click();
    EXPECT_TRUE(store->viewState().audioRoleSoloed().contains(QStringLiteral("music")));
    EXPECT_TRUE(mixer->isDimmed(QStringLiteral("dialogue")));
    EXPECT_TRUE(mixer->isDimmed(QStringLiteral("title")));
    EXPECT_FALSE(mixer->isDimmed(QStringLiteral("music")));
    // Mute wins over solo: the strip is dimmed although it is still the soloed one.
    mixer->muteButton(QStringLiteral("music"))->click();
    EXPECT_TRUE(mixer->isDimmed(QStringLiteral("music")));
    // Both buttons are toggles, so a second click on each clears the state before the master fader
    // is tried.
    mixer->muteButton(QStringLiteral("music"))->click();
    mixer->soloButton(QStringLiteral("music"))->click();
    EXPECT_FALSE(mixer->isDimmed(QStringLiteral("dialogue")));

    // The drag goes down by the whole travel, twice the way from the middle to the bottom, so the
    // level has to stop at exactly 0.
    drag(mixer->masterFader(), {AudioRoleMixerRules::usableTravel(mixer->masterFader()->height())});
    EXPECT_EQ(EditorOverlayStore::of(*store).masterVolume(), 0.0);
    EXPECT_TRUE(store->undoStack().isEmpty()) << "mute, solo and master are not document edits";
}

TEST_F(AudioRoleMixer, RendersWithASolo)
{
    mixer->soloButton(QStringLiteral("dialogue"))->click();
    // Ten points up moves this fader off its starting place, so the picture shows a changed level
    // on a dimmed strip.
    drag(mixer->fader(QStringLiteral("music")), {-10});
    renderToGallery(mixer.get(), QStringLiteral("audio-role-mixer-solo"));
}

} // namespace
} // namespace oryn
