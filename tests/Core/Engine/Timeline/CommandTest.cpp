/*
 * Exercises the timeline edit commands through small hand-built timelines whose start frames and
 * lengths can be checked by eye. A command is constructed from a starting timeline, and its
 * outcome can be read from after() and name() straight away, without executing it first. Execute
 * and undo then put whole timelines in place, which the snapshot test checks directly and the
 * other tests check through expectExecuteUndoRedo. Tests share no mutable state: each one builds
 * its own timelines, and a follow-up command is chained by passing it the previous command's
 * after().
 */
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/AddMarkerCommand.h"
#include "Core/Engine/Timeline/DemoteClipFromStorylineCommand.h"
#include "Core/Engine/Timeline/PromoteClipToStorylineCommand.h"
#include "Core/Engine/Timeline/RemoveMarkerCommand.h"
#include "Core/Engine/Timeline/RenameClipCommand.h"
#include "Core/Engine/Timeline/SetClipColorLabelCommand.h"
#include "Core/Engine/Timeline/SetClipNotesCommand.h"
#include "Core/Engine/Timeline/SetClipRatingCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SetClipTitleTextCommand.h"
#include "Core/Engine/Timeline/SetMarkerKindCommand.h"
#include "Core/Engine/Timeline/ToggleClipLockedCommand.h"
#include "Core/Engine/Timeline/ToggleTodoMarkerCommand.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Engine/Timeline/UpdateClipEnabledCommand.h"
#include "Core/Engine/Timeline/UpdateClipSemanticRoleCommand.h"
#include "Core/Engine/Timeline/UpdateClipTransformCommand.h"
#include "Core/Engine/Timeline/UpdateMarkerCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace oryn {
namespace {

using namespace test;

// Storyline clips A (0 to 60) and B (60 to 100) touch with no gap, and K covers 20 to 45 on lane
// 1, attached to A at frame 20. The promote and demote expectations are worked out from these
// numbers, so changing them here breaks those tests.
Timeline sample()
{
    return timelineOf({clipAt("A", 0, 60), clipAt("B", 60, 40)}, {attachedTo(clipAt("K", 20, 25, 1), "A", 20)}, 100);
}

TEST(SnapshotCommand, ExecuteAndUndoPutWholeTimelinesInPlace)
{
    const Timeline before = sample();
    Timeline after = before;
    after.name = QStringLiteral("changed");
    const std::unique_ptr<TimelineCommand> command =
        std::make_unique<TimelineSnapshotCommand>(QStringLiteral("Group"), before, after, true);
    EXPECT_EQ(command->name(), QStringLiteral("Group"));
    EXPECT_TRUE(command->isAIGenerated());

    // Starts from a timeline unrelated to both snapshots, so equality with after proves that
    // execute replaces the whole content instead of patching differences.
    Timeline other = timelineOf({clipAt("Z", 0, 1)});
    command->execute(other);
    EXPECT_EQ(other, after);
    command->execute(other);
    EXPECT_EQ(other, after) << "executing twice is the same as once";
    other = timelineOf({});
    command->undo(other);
    EXPECT_EQ(other, before) << "undo restores before whatever the timeline held";

    const TimelineSnapshotCommand second(QStringLiteral("Group"), before, after, false);
    // The two commands hold the same name and snapshots, so the id has to belong to the instance
    // and not be derived from its content.
    EXPECT_NE(command->id(), second.id());
    EXPECT_FALSE(RenameClipCommand(before, QStringLiteral("A"), QStringLiteral("x")).isAIGenerated());
}

TEST(TimelineAccess, LookupPrefersTheStorylineAndNeverCallsUpdateForUnknownIds)
{
    // The id "dup" is deliberately present in both lists, so that the lookup order becomes
    // observable in the rename below.
    Timeline t = timelineOf({clipAt("dup", 0, 10)}, {clipAt("dup", 0, 10, 1), clipAt("only-connected", 5, 5, 1)});
    EXPECT_TRUE(containsClip(t, QStringLiteral("only-connected")));
    EXPECT_FALSE(containsClip(t, QString()));
    bool called = false;
    // The return value tells the caller whether a clip was found; on a miss the callback must not
    // run, since there is no clip to hand it.
    EXPECT_FALSE(mutateClip(t, QStringLiteral("nope"), [&](Clip&) { called = true; }));
    EXPECT_FALSE(called);

    // Only the storyline copy takes the new name. The connected clip with the same id keeps its
    // old one, which shows that the edit stops at the first match.
    const Timeline renamed = RenameClipCommand(t, QStringLiteral("dup"), QStringLiteral("new")).after();
    EXPECT_EQ(renamed.primaryStoryline.at(0).name, QStringLiteral("new"));
    EXPECT_EQ(renamed.connectedClips.at(0).name, QStringLiteral("dup"));
}

TEST(StructuralCommands, AddPlacesStorylineClipsByStartAndConnectedClipsAsGiven)
{
    const Timeline t = timelineOf({clipAt("A", 0, 60), clipAt("B", 60, 40)}, {}, 100);
    // C starts exactly where B ends, so it is appended and the duration grows from 100 to 100 + 25
    // = 125.
    const AddClipCommand atEnd(t, clipAt("C", 100, 25), true);
    expectExecuteUndoRedo(atEnd);
    EXPECT_EQ(spans(atEnd.after().primaryStoryline),
              (QList<Span>{span("A", 0, 60), span("B", 60, 40), span("C", 100, 25)}));
    EXPECT_EQ(atEnd.after().durationFrames, 125);

    // Frame 30 lies inside A, yet A is not split. C sorts after A (start 0) and before B (start
    // 60), then the storyline is packed: C lands at 60 and B moves to 60 + 25 = 85.
    const Timeline inside = AddClipCommand(t, clipAt("C", 30, 25), true).after();
    EXPECT_EQ(spans(inside.primaryStoryline), (QList<Span>{span("A", 0, 60), span("C", 60, 25), span("B", 85, 40)}));

    // With the storyline flag false, nothing is packed or normalised: the negative lane, the start
    // frame and the attachment must all come through unchanged.
    const Clip connected = attachedTo(clipAt("K", 7, 3, -2), "A", 7);
    const Timeline asGiven = AddClipCommand(t, connected, false).after();
    EXPECT_EQ(asGiven.primaryStoryline, t.primaryStoryline);
    EXPECT_EQ(asGiven.connectedClips, QList<Clip>{connected});
}

TEST(StructuralCommands, PromoteAndDemote)
{
    const Timeline t = sample();
    // K starts at 20, between the starts of A (0) and B (60), so it goes between them and is
    // packed to 60, pushing B to 85. It also drops to lane 0 and loses its parent link, because a
    // storyline clip hangs on nothing.
    const PromoteClipToStorylineCommand promote(t, QStringLiteral("K"));
    expectExecuteUndoRedo(promote);
    EXPECT_EQ(promote.name(), QStringLiteral("Promote to Storyline"));
    const Clip& k = clipNamed(promote.after(), "K");
    EXPECT_EQ(k.layerIndex, 0);
    EXPECT_FALSE(k.parentClipId.has_value());
    EXPECT_FALSE(k.connectionFrame.has_value());
    EXPECT_EQ(spans(promote.after().primaryStoryline),
              (QList<Span>{span("A", 0, 60), span("K", 60, 25), span("B", 85, 40)}));
    // Promoting a clip that is already on the storyline is a no-op, just as demoting an already
    // connected clip is below.
    EXPECT_EQ(PromoteClipToStorylineCommand(t, QStringLiteral("A")).after(), t);

    const DemoteClipFromStorylineCommand demote(t, QStringLiteral("B"));
    expectExecuteUndoRedo(demote);
    EXPECT_EQ(demote.name(), QStringLiteral("Demote to Connected Clip"));
    // The demoted clip is appended after the existing connected clips, so last() finds B. Its
    // connection frame is the start it had on the storyline, 60.
    const Clip& b = demote.after().connectedClips.last();
    EXPECT_EQ(b.id, QStringLiteral("B"));
    EXPECT_EQ(b.layerIndex, 1);
    EXPECT_EQ(b.connectionFrame, 60);
    EXPECT_EQ(DemoteClipFromStorylineCommand(t, QStringLiteral("K")).after(), t);
}

// The name repeats the id, and the colour matches none of the kind colours expected in these
// tests, so a test can tell a kept colour from one set by a command.
Marker marker(const char* id, qint64 frame, std::optional<MarkerKind> kind = std::nullopt)
{
    Marker m;
    m.id = QString::fromUtf8(id);
    m.frame = frame;
    m.name = m.id;
    m.color = QStringLiteral("#123456");
    m.kind = kind;
    return m;
}

// Keeps the stored order, so comparing the result checks the sorting of markers as well as which
// ones are present.
QStringList markerIds(const Timeline& t)
{
    QStringList ids;
    for (const Marker& m : t.markers)
        ids.append(m.id);
    return ids;
}

TEST(MarkerCommands, AddKeepsFrameOrderAndCanLengthenTheTimeline)
{
    Timeline t = timelineOf({}, {}, 150);
    t.markers = {marker("m10", 10), marker("m30", 30), marker("m50", 50)};
    // The new marker shares frame 30 with an existing one. Ties go after the markers already
    // there, giving m10, m30, new30, m50.
    const AddMarkerCommand add(t, marker("new30", 30));
    expectExecuteUndoRedo(add);
    EXPECT_EQ(markerIds(add.after()), (QStringList{"m10", "m30", "new30", "m50"}));
    // A marker at 200 lies past the 150-frame duration, so the timeline is extended to the
    // marker's frame.
    EXPECT_EQ(AddMarkerCommand(t, marker("late", 200)).after().durationFrames, 200);
}

TEST(MarkerCommands, RemoveNeverShortensAndRemovesEveryCopy)
{
    // Two markers share the id "m", and the one at 190 lies beyond the clip's end at 120. Removing
    // both must still leave the duration at 200 and not pull it back to the last content.
    Timeline t = timelineOf({clipAt("A", 0, 120)}, {}, 200);
    t.markers = {marker("m", 190), marker("x", 5), marker("m", 7)};
    const RemoveMarkerCommand remove(t, QStringLiteral("m"));
    expectExecuteUndoRedo(remove);
    EXPECT_EQ(markerIds(remove.after()), QStringList{"x"});
    EXPECT_EQ(remove.after().durationFrames, 200);
}

TEST(MarkerCommands, KindsColoursAndToggles)
{
    Timeline t = timelineOf({});
    t.markers = {marker("m", 10, MarkerKind::chapter)};
    // The last argument decides whether the marker also takes the colour that belongs to the new
    // kind. With false, as tested further down, the kind command leaves the colour at #123456.
    const SetMarkerKindCommand done(t, QStringLiteral("m"), MarkerKind::todoCompleted, true);
    EXPECT_EQ(done.name(), QStringLiteral("Set Marker Kind (To-Do (Done))"));
    EXPECT_EQ(done.after().markers.at(0).kind, MarkerKind::todoCompleted);
    EXPECT_EQ(done.after().markers.at(0).color, QStringLiteral("#7dc998"));
    EXPECT_EQ(SetMarkerKindCommand(t, QStringLiteral("m"), MarkerKind::red, true).after().markers.at(0).color,
              QStringLiteral("#dc7a6d"));
    EXPECT_EQ(SetMarkerKindCommand(t, QStringLiteral("m"), MarkerKind::red, false).after().markers.at(0).color,
              QStringLiteral("#123456"));
    // The name is built from the requested kind alone, so it comes out complete even when no
    // marker has the given id.
    EXPECT_EQ(SetMarkerKindCommand(t, QStringLiteral("nope"), MarkerKind::chapter, true).name(),
              QStringLiteral("Set Marker Kind (Chapter)"));

    Timeline todo = timelineOf({});
    todo.markers = {marker("t", 1, MarkerKind::todoIncomplete)};
    const Timeline once = ToggleTodoMarkerCommand(todo, QStringLiteral("t")).after();
    // Toggling back restores the kind but not the original colour: each toggle applies the colour
    // of the new kind, so #123456 is gone after the round trip.
    const Timeline twice = ToggleTodoMarkerCommand(once, QStringLiteral("t")).after();
    EXPECT_EQ(once.markers.at(0).kind, MarkerKind::todoCompleted);
    EXPECT_EQ(twice.markers.at(0).kind, MarkerKind::todoIncomplete);
    EXPECT_EQ(twice.markers.at(0).color, QStringLiteral("#dc7a6d"));
    // A chapter marker is not a to-do, so toggling it changes nothing and the command keeps a
    // neutral name.
    const ToggleTodoMarkerCommand chapter(t, QStringLiteral("m"));
    EXPECT_EQ(chapter.after(), t);
    EXPECT_EQ(chapter.name(), QStringLiteral("Toggle To-Do"));
}

TEST(MarkerCommands, UpdateClearsAnAbsentNoteAndKeepsTheRest)
{
    Timeline t = timelineOf({});
    Marker m = marker("m", 10, MarkerKind::chapter);
    m.note = QStringLiteral("old");
    t.markers = {m};
    const UpdateMarkerCommand update(t, QStringLiteral("m"), QStringLiteral("Renamed"), std::nullopt);
    expectExecuteUndoRedo(update);
    // Built from the original marker with only the name and note altered, so comparing whole
    // markers also catches an unwanted change to frame, colour or kind.
    Marker expected = m;
    expected.name = QStringLiteral("Renamed");
    expected.note.reset();
    EXPECT_EQ(update.after().markers, QList<Marker>{expected});
}

struct SpeedCase {
    // Doubles as the suffix of the generated test name, so it must be unique among the cases and
    // use only letters, digits and underscores.
    const char* label;
    double speed;
    bool reversed;
    qint64 sourceIn;
    qint64 sourceOut;
    qint64 duration;
    const char16_t* name;
    // GoogleTest finds this through argument-dependent lookup and prints the label on failure,
    // where it would otherwise dump the raw bytes of the struct.
    friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.label; }
};

class ClipSpeed : public ::testing::TestWithParam<SpeedCase> { };

TEST_P(ClipSpeed, DurationAndName)
{
    const SpeedCase& c = GetParam();
    // The clip occupies 100 frames whatever its source range is. Cases with a 40-frame source can
    // therefore tell a recomputed duration (40) from a kept one (100).
    const Timeline t = timelineOf({withSource(clipAt("A", 0, 100), c.sourceIn, c.sourceOut)});
    const SetClipSpeedCommand command(t, QStringLiteral("A"), c.speed, c.reversed);
    expectExecuteUndoRedo(command);
    const Clip& a = clipNamed(command.after(), "A");
    EXPECT_EQ(a.durationFrames, c.duration);
    // The requested speed is stored unchanged even in the zero and negative cases, where the
    // duration is left alone.
    EXPECT_EQ(a.details().speed, c.speed);
    EXPECT_EQ(a.details().reversed, c.reversed);
    EXPECT_EQ(a.timelineStartFrame, 0);
    EXPECT_EQ(command.name(), QString::fromUtf16(c.name));
}

// The duration is source length divided by speed: 100 / 3 gives 33, and 100 / 200 gives 0.5, which
// is raised to the minimum of 1 frame. 100000 / 0.00001 would be ten billion, so it is capped at
// 1000000000. Speeds of zero or below keep the old 100 frames. The name is the speed as a
// percentage, except that speed 1 reads "Normal Speed" unless the clip is reversed.
INSTANTIATE_TEST_SUITE_P(Cases, ClipSpeed,
                         ::testing::Values(SpeedCase{"double", 2, false, 0, 100, 50, u"200%"},
                                           SpeedCase{"half", 0.5, false, 0, 100, 200, u"50%"},
                                           SpeedCase{"third", 3, false, 0, 100, 33, u"300%"},
                                           SpeedCase{"tiny_result", 200, false, 10, 110, 1, u"20000%"},
                                           SpeedCase{"cap", 0.00001, false, 0, 100000, 1000000000, u"0%"},
                                           SpeedCase{"zero_keeps_duration", 0, false, 0, 40, 100, u"0%"},
                                           SpeedCase{"negative_keeps_duration", -1, false, 0, 40, 100, u"-100%"},
                                           SpeedCase{"normal", 1, false, 0, 40, 40, u"Normal Speed"},
                                           SpeedCase{"reversed", 2, true, 0, 100, 50, u"200% \u27F5"},
                                           SpeedCase{"normal_reversed", 1, true, 0, 100, 100, u"100% \u27F5"},
                                           SpeedCase{"quarter", 0.25, false, 0, 100, 400, u"25%"}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(ClipSpeedLimits, NonFiniteSpeedsChangeNothingAndHugeOnesNameWithoutOverflow)
{
    const Timeline t = timelineOf({clipAt("A", 0, 100)});
    // Neither value can yield a usable duration, so the whole edit is dropped, including the
    // stored speed.
    for (double speed : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        const SetClipSpeedCommand command(t, QStringLiteral("A"), speed, false);
        EXPECT_EQ(command.after(), t);
    }
    EXPECT_EQ(SetClipSpeedCommand(t, QStringLiteral("A"), std::nan(""), false).name(), QStringLiteral("0%"));
    // 1e300 as a percentage is far beyond qint64, and converting such a double to an integer is
    // undefined in C++. The expected text therefore shows the largest qint64, meaning the value is
    // clamped before conversion.
    EXPECT_EQ(SetClipSpeedCommand(t, QStringLiteral("A"), 1e300, false).name(),
              QString::number(std::numeric_limits<qint64>::max()) + QLatin1Char('%'));
    EXPECT_EQ(clipNamed(SetClipSpeedCommand(t, QStringLiteral("A"), 1e300, false).after(), "A").durationFrames, 1);
}

TEST(ClipAttributeCommands, NamesAndStoredValues)
{
    const Timeline t = sample();
    const QString a = QStringLiteral("A");

    const UpdateClipSemanticRoleCommand role(t, a, QStringLiteral("dialogue"));
    EXPECT_EQ(role.name(), QStringLiteral("Assign Role: Dialogue"));
    EXPECT_EQ(clipNamed(role.after(), "A").details().semanticRole, QStringLiteral("dialogue"));
    // Starts from the timeline that already has a role, so there is something to clear. An empty
    // string is stored as no role at all, not as an empty one.
    const UpdateClipSemanticRoleCommand cleared(role.after(), a, QString());
    EXPECT_EQ(cleared.name(), QStringLiteral("Clear Role"));
    EXPECT_FALSE(clipNamed(cleared.after(), "A").details().semanticRole.has_value());
    // Each space-separated word gets a capital first letter and lower-case remainder; the hyphen
    // does not start a new word, hence "B-roll". Only the display name is formatted: the role
    // stored above stays "dialogue".
    EXPECT_EQ(UpdateClipSemanticRoleCommand(t, a, QStringLiteral("b-ROLL shots")).name(),
              QStringLiteral("Assign Role: B-roll Shots"));

    // An empty label is kept as a present but empty value, unlike an empty role. The clearing name
    // is used when the argument is nullopt.
    const SetClipColorLabelCommand empty(t, a, QString());
    EXPECT_EQ(empty.name(), QStringLiteral("Color Label: "));
    EXPECT_EQ(clipNamed(empty.after(), "A").details().colorLabel, QString());
    EXPECT_EQ(SetClipColorLabelCommand(t, a, std::nullopt).name(), QStringLiteral("Clear Color Label"));

    // Zero and negative ratings both count as clearing and leave no stored value. The rating of 1
    // is listed to cover the singular "Star".
    for (const auto& [rating, name, stored] :
         {std::tuple{std::optional<qint64>{0}, "Clear Clip Rating", std::optional<qint64>{}},
          std::tuple{std::optional<qint64>{-2}, "Clear Clip Rating", std::optional<qint64>{}},
          std::tuple{std::optional<qint64>{1}, "Rate Clip: 1 Star", std::optional<qint64>{1}},
          std::tuple{std::optional<qint64>{4}, "Rate Clip: 4 Stars", std::optional<qint64>{4}}}) {
        const SetClipRatingCommand command(t, a, rating);
        EXPECT_EQ(command.name(), QString::fromUtf8(name));
        EXPECT_EQ(clipNamed(command.after(), "A").details().rating, stored);
    }

    // Empty text is treated differently by the two commands: empty notes become absent, while an
    // empty title stays as an empty string.
    EXPECT_FALSE(clipNamed(SetClipNotesCommand(t, a, QString()).after(), "A").details().notes.has_value());
    EXPECT_EQ(clipNamed(SetClipTitleTextCommand(t, a, QString()).after(), "A").details().titleText, QString());

    // The flag means disabled, so false produces "Enable Clip". The sample clip is already
    // enabled, and the result therefore equals the input.
    const UpdateClipEnabledCommand enable(t, a, false);
    EXPECT_EQ(enable.name(), QStringLiteral("Enable Clip"));
    EXPECT_EQ(enable.after(), t);
    EXPECT_EQ(UpdateClipEnabledCommand(t, a, true).name(), QStringLiteral("Disable Clip"));

    const RenameClipCommand missing(t, QStringLiteral("nope"), QStringLiteral("x"));
    EXPECT_EQ(missing.after(), t);
    EXPECT_EQ(missing.name(), QStringLiteral("Rename Clip"));
}

TEST(ClipAttributeCommands, LockTogglesProtectionOnly)
{
    const Timeline t = sample();
    const ToggleClipLockedCommand lock(t, QStringLiteral("A"));
    expectExecuteUndoRedo(lock);
    EXPECT_EQ(lock.name(), QStringLiteral("Lock Clip"));
    // The lock is recorded as protectedRegion within the constraints, and the other constraint
    // fields stay at their defaults.
    EXPECT_EQ(clipNamed(lock.after(), "A").details().constraints, (ClipConstraints{.protectedRegion = true}));
    const ToggleClipLockedCommand unlock(lock.after(), QStringLiteral("A"));
    EXPECT_EQ(unlock.name(), QStringLiteral("Unlock Clip"));
    // Unlocking resets the flag but leaves a default constraints record on a clip that had none,
    // so a lock followed by an unlock does not compare equal to the original timeline.
    EXPECT_EQ(clipNamed(unlock.after(), "A").details().constraints, ClipConstraints{}) << "the record stays";
    EXPECT_FALSE(clipNamed(unlock.after(), "A").locked);

    Timeline bounded = t;
    // Gives the clip constraints of its own first, to show that the toggle flips protectedRegion
    // and carries locked and the minimum duration over untouched.
    bounded.primaryStoryline[0].editDetails().constraints = ClipConstraints{.locked = true, .minDurationFrames = 3};
    EXPECT_EQ(clipNamed(ToggleClipLockedCommand(bounded, QStringLiteral("A")).after(), "A").details().constraints,
              (ClipConstraints{.locked = true, .protectedRegion = true, .minDurationFrames = 3}));
}

TEST(ClipAttributeCommands, TransformAndAudioReplaceTheWholeValue)
{
    const Timeline t = sample();
    Transform transform;
    transform.scale = 2;
    transform.cornerPinEnabled = true;
    AudioSettings audio;
    audio.volume = 0.5;
    // A single default keyframe makes the list non-empty, so the comparison below would notice if
    // only the volume were copied.
    audio.volumeKeyframes = {VolumeKeyframe{}};
    const UpdateClipTransformCommand geometry(t, QStringLiteral("K"), transform);
    const UpdateClipAudioCommand sound(t, QStringLiteral("K"), audio);
    expectExecuteUndoRedo(geometry);
    EXPECT_EQ(geometry.name(), QStringLiteral("Transform"));
    EXPECT_EQ(sound.name(), QStringLiteral("Audio"));
    EXPECT_EQ(clipNamed(geometry.after(), "K").details().transform, transform);
    EXPECT_EQ(clipNamed(sound.after(), "K").details().audio, audio);
    EXPECT_EQ(geometry.after().durationFrames, t.durationFrames);
}

} // namespace
} // namespace oryn
