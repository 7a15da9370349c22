/*
 * Tests the role mixer, where moving a role's volume rescales every clip of that role, and the
 * buttons of the draft review panel. A RoleMixerCallbacks object holds the state of the drag in
 * progress, so successive roleVolumeChanged calls belong to one gesture until endGesture is called
 * or the timeline is edited in between. Clip volumes live in the timeline and are undoable, while
 * role volumes, mutes and solos live in the view state and add no undo step. Role volumes and the
 * resulting clip volumes are both limited to 2.0.
 */
#include "Actions/HandlerTableFixture.h"
#include "Actions/Handlers/DraftReviewCallbacks.h"
#include "Actions/Handlers/RoleMixerCallbacks.h"
#include "Core/Store/CustomRoleStore.h"
#include "Core/Store/TimelineViewState.h"

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

Clip voiced(const QString& id, qint64 start, const QString& role, double volume)
{
    Clip c = clip(id, start, 60, NLEClipType::audio);
    c.editDetails().semanticRole = role;
    c.editDetails().audio.volume = volume;
    return c;
}

class RoleMixerHandlers : public HandlerTableTest {
public:
    // Gives a known start: three dialogue clips, one of them spelled "Dialogue" and one silent,
    // plus a music clip that must stay untouched. The volume map is written only for a value other
    // than 1.0, so the usual case also covers a role with no stored entry.
    void reset(double roleVolume = 1.0)
    {
        open(timeline(u"T"_s, {voiced(u"d1"_s, 0, u"dialogue"_s, 1.6), voiced(u"m1"_s, 60, u"music"_s, 0.7)},
                      {voiced(u"d2"_s, 0, u"Dialogue"_s, 1.5), voiced(u"d3"_s, 60, u"dialogue"_s, 0.0)}));
        if (roleVolume != 1.0)
            store->viewState().setAudioRoleVolumes({{u"dialogue"_s, roleVolume}});
        // A fresh object drops the gesture state left by the previous case.
        mixer = RoleMixerCallbacks();
    }
    double volume(const char* id) const { return clipNow(QString::fromLatin1(id)).details().audio.volume; }
    RoleMixerCallbacks mixer;
};

TEST_F(RoleMixerHandlers, ADragRescalesTheRoleFromWhereItBegan)
{
    struct Case {
        const char* name;
        double startRole;
        QList<double> drag;
        double d1, d2, m1;
        qsizetype steps;
        double roleAfter;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Clips are scaled by new role volume over the one at the start of the drag, from their
    // volumes at that time. Halving takes 1.6 to 0.8. In the slow drag each move is only 0.005,
    // yet the total of 0.975 gives 1.6 * 0.975 = 1.56. Going through zero loses nothing, because
    // the ratio is not taken from the previous move. A start at zero cannot be divided by, so
    // there the new value is the ratio.
    const Case cases[] = {
        {"halve", 1.0, {0.5}, 0.8, 0.75, 0.7, 1, 0.5},
        {"raise clamps at 2", 1.0, {2.0}, 2.0, 2.0, 0.7, 1, 2.0},
        {"a hair's move changes only the map", 1.0, {1.005}, 1.6, 1.5, 0.7, 0, 1.005},
        {"to zero and back restores every clip", 1.0, {0.5, 0.0, 0.4, 1.0}, 1.6, 1.5, 0.7, 1, 1.0},
        {"slow drag still rescales", 1.0, {0.995, 0.99, 0.985, 0.98, 0.975}, 1.56, 1.4625, 0.7, 1, 0.975},
        {"from a stored zero the ratio is the new value", 0.0, {0.5}, 0.8, 0.75, 0.7, 1, 0.5},
        {"beyond the range clamps", 1.0, {9.0}, 2.0, 2.0, 0.7, 1, 2.0},
        {"not a number does nothing", 1.0, {nan}, 1.6, 1.5, 0.7, 0, 1.0},
    };
    for (const Case& c : cases) {
        reset(c.startRole);
        const Timeline before = now();
        for (const double v : c.drag)
            mixer.roleVolumeChanged(context(), u"dialogue"_s, v);
        EXPECT_NEAR(volume("d1"), c.d1, 1e-9) << c.name;
        EXPECT_NEAR(volume("d2"), c.d2, 1e-9) << c.name << " (the role rule ignores case)";
        EXPECT_EQ(volume("d3"), 0.0) << c.name;
        EXPECT_EQ(volume("m1"), c.m1) << c.name;
        EXPECT_EQ(steps(), c.steps) << c.name;
        EXPECT_DOUBLE_EQ(store->viewState().audioRoleVolumes().value(u"dialogue"_s, 1.0), c.roleAfter) << c.name;
        if (c.steps == 1) {
            EXPECT_EQ(lastStep(), u"Adjust Dialogue Volume"_s) << c.name;
            EXPECT_FALSE(lastStepIsAI()) << c.name;
            // A drag that ends where it began records a step but leaves the timeline equal, so
            // there is no difference for a round trip to show.
            if (now() != before)
                expectRoundTrip(before, c.name);
        }
        EXPECT_TRUE(statuses.isEmpty()) << c.name;
    }
}

TEST_F(RoleMixerHandlers, TwoDragsAreTwoStepsAndAnEditBetweenStartsAfresh)
{
    reset();
    mixer.roleVolumeChanged(context(), u"dialogue"_s, 0.5);
    mixer.endGesture();
    // After endGesture the base is the current state: 0.25 / 0.5 halves d1 from 0.8 to 0.4.
    mixer.roleVolumeChanged(context(), u"dialogue"_s, 0.25);
    EXPECT_EQ(steps(), 2);
    EXPECT_NEAR(volume("d1"), 0.4, 1e-9);

    // A clip edited between two moves of one drag keeps its edit as the base.
    reset();
    mixer.roleVolumeChanged(context(), u"dialogue"_s, 0.5);
    Timeline t = now();
    // d1 stood at 0.8 after the first move. The next move doubles the role from 0.5 to 1.0, so the
    // edited 1.0 becomes 2.0; scaling from the old base would give 1.6 and lose the edit.
    PanelApply::findClip(t, u"d1"_s)->editDetails().audio.volume = 1.0;
    store->execute(snapshot(u"Audio"_s, now(), t));
    mixer.roleVolumeChanged(context(), u"dialogue"_s, 1.0);
    EXPECT_NEAR(volume("d1"), 2.0, 1e-9);
    // The first move, the edit and the restarted drag make one step each.
    EXPECT_EQ(steps(), 3);
}

TEST_F(RoleMixerHandlers, MuteSoloRolesAndNames)
{
    reset();
    RoleMixerCallbacks::toggleMute(context(), u"music"_s);
    RoleMixerCallbacks::toggleSolo(context(), u"dialogue"_s);
    EXPECT_EQ(store->viewState().audioRoleMuted(), QSet<QString>{u"music"_s});
    EXPECT_EQ(store->viewState().audioRoleSoloed(), QSet<QString>{u"dialogue"_s});
    RoleMixerCallbacks::toggleMute(context(), u"music"_s);
    EXPECT_TRUE(store->viewState().audioRoleMuted().isEmpty());
    EXPECT_EQ(steps(), 0);

    RoleMixerCallbacks::addRole(context(), u"Foley"_s);
    // Role names are stored in lower case, so "Foley" is found, and later removed, as "foley".
    EXPECT_TRUE(CustomRoleStore::forDefaults(store->defaults())->roles().contains(u"foley"_s));
    RoleMixerCallbacks::removeRole(context(), u"foley"_s);
    EXPECT_FALSE(CustomRoleStore::forDefaults(store->defaults())->roles().contains(u"foley"_s));

    EXPECT_EQ(RoleMixerCallbacks::undoName(u"sound EFFECTS"_s), u"Adjust Sound Effects Volume"_s);
    EXPECT_EQ(RoleMixerCallbacks::clampedMaster(3.0, 1.0), 2.0);
    // A value that is not a number cannot be clamped, so the second argument, the current volume,
    // is returned.
    EXPECT_EQ(RoleMixerCallbacks::clampedMaster(std::numeric_limits<double>::quiet_NaN(), 0.7), 0.7);
}

TEST_F(RoleMixerHandlers, DraftReviewButtonsRunTheirStepThenClose)
{
    reset();
    QStringList ran;
    DraftReviewCallbacks::applyAll(context(), [&] { ran.append(u"apply"_s); });
    DraftReviewCallbacks::rejectAll(context(), [&] { ran.append(u"reject"_s); });
    // An empty callback must not be invoked, yet the panel still closes, hence three closes for
    // two recorded runs.
    DraftReviewCallbacks::applyAll(context(), {});
    EXPECT_EQ(ran, (QStringList{u"apply"_s, u"reject"_s}));
    EXPECT_EQ(closed, QStringList(3, u"showAIDraftReviewPanel"_s));
}

} // namespace
} // namespace oryn::test
