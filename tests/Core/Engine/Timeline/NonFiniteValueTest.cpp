// A value that is not a finite number never reaches a timeline: every command
// that takes numbers refuses it, keeps the timeline as it was and says which
// value it was.

#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Timeline/AddEffectCommand.h"
#include "Core/Engine/Timeline/AddKeyframeCommand.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/SetAudioEQCommand.h"
#include "Core/Engine/Timeline/SetAudioEnhanceCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SetColorCurveCommand.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Engine/Timeline/UpdateClipTransformCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/FiniteValues.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace oryn {
namespace {

using namespace test;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

Timeline subject()
{
    Clip clip = clipAt("c", 0, 50);
    Effect effect;
    effect.id = QStringLiteral("fx");
    effect.type = test::storedEffectType(QStringLiteral("blur"));
    clip.editDetails().effects.append(effect);
    return timelineOf({clip}, {}, 50);
}

using Make = std::function<std::unique_ptr<TimelineSnapshotCommand>(const Timeline&, double)>;

struct Case {
    const char* what;
    Make make;
    const char* field; // part of the refusal text
};

Transform transformWith(double value)
{
    Transform t = Transform::identity();
    t.scale = value;
    return t;
}

QList<Case> cases()
{
    const QString c = QStringLiteral("c");
    return {
        {"grade exposure",
         [c](const Timeline& t, double v) { return std::make_unique<SetColorGradeCommand>(t, c, v, 1, 0, 0, 0, 1, 0); },
         "exposure"},
        {"grade hue",
         [c](const Timeline& t, double v) { return std::make_unique<SetColorGradeCommand>(t, c, 0, 1, 0, 0, 0, 1, v); },
         "hue"},
        {"eq band",
         [c](const Timeline& t, double v) { return std::make_unique<SetAudioEQCommand>(t, c, 0, 0, v, 0, 0); },
         "clip c"},
        {"enhance",
         [c](const Timeline& t, double v) { return std::make_unique<SetAudioEnhanceCommand>(t, c, v, 0, false); },
         "clip c"},
        {"curves",
         [c](const Timeline& t, double v) {
             CurveAdjustment curves;
             CurvePoint bent;
             bent.x = 0.5;
             bent.y = v;
             curves.curves.insert(CurveChannel::luma, {bent});
             return std::make_unique<SetColorCurveCommand>(t, c, curves);
         },
         "clip c"},
        {"transform",
         [c](const Timeline& t, double v) {
             return std::make_unique<UpdateClipTransformCommand>(t, c, transformWith(v));
         },
         "transform.scale"},
        {"audio volume",
         [c](const Timeline& t, double v) {
             AudioSettings audio = AudioSettings::neutral();
             audio.volume = v;
             return std::make_unique<UpdateClipAudioCommand>(t, c, audio);
         },
         "audio.volume"},
        {"audio keyframe",
         [c](const Timeline& t, double v) {
             AudioSettings audio = AudioSettings::neutral();
             audio.volumeKeyframes.append(VolumeKeyframe{QStringLiteral("k"), 3, v});
             return std::make_unique<UpdateClipAudioCommand>(t, c, audio);
         },
         "audio.volumeKeyframes"},
        {"effect keyframe",
         [c](const Timeline& t, double v) {
             Keyframe k;
             k.id = QStringLiteral("k");
             k.parameter = QStringLiteral("radius");
             k.frame = 4;
             k.value = CodableValue(v);
             return std::make_unique<AddKeyframeCommand>(t, c, QStringLiteral("fx"), k);
         },
         "keyframe radius"},
        {"effect parameter",
         [c](const Timeline& t, double v) {
             Effect e;
             e.id = QStringLiteral("fx2");
             e.type = EffectTypeName::glow;
             e.parameters.insert(QStringLiteral("amount"),
                                 CodableValue(CodableValue::Array{CodableValue(1.0), CodableValue(v)}));
             return std::make_unique<AddEffectCommand>(t, c, e);
         },
         "amount"},
        {"speed", [c](const Timeline& t, double v) { return std::make_unique<SetClipSpeedCommand>(t, c, v, false); },
         "speed"},
    };
}

TEST(NonFiniteValues, EveryNumericCommandRefusesNaNAndInfinitiesAndKeepsTheTimeline)
{
    const Timeline t = subject();
    for (const Case& c : cases()) {
        for (const double bad : {kNaN, kInf, -kInf}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(bad));
            const auto command = c.make(t, bad);
            EXPECT_EQ(command->after(), t);
            ASSERT_TRUE(command->refusal());
            EXPECT_TRUE(command->refusal()->contains(QString::fromLatin1(c.field)))
                << command->refusal()->toStdString();
            EXPECT_FALSE(FiniteValues::firstNonFiniteValue(command->after()));
        }
        SCOPED_TRACE(c.what);
        // The same command with an ordinary value is an edit, not a refusal.
        const auto fine = c.make(t, 0.5);
        EXPECT_FALSE(fine->refusal());
        EXPECT_NE(fine->after(), t);
    }
}

TEST(NonFiniteValues, AnEditOfADocumentThatAlreadyHoldsOneIsNotBlocked)
{
    Timeline t = subject();
    t.primaryStoryline[0].editDetails().audio.pan = kNaN;
    const UpdateClipTransformCommand command(t, QStringLiteral("c"), transformWith(2));
    EXPECT_FALSE(command.refusal());
    EXPECT_DOUBLE_EQ(clipNamed(command.after(), "c").details().transform.scale, 2);
}

// Trims and deletes take ids and frames only: on a document whose clips (moved
// or not) already hold a value that is not finite they are edits like any
// other, and the values go along with the clips that hold them.
TEST(NonFiniteValues, TrimsAndDeletesOfADocumentThatHoldsOneAreEditsThatKeepIt)
{
    QList<Clip> storyline;
    for (int i = 0; i < 6; ++i)
        storyline.append(clipAt(QStringLiteral("s%1").arg(i).toLatin1().constData(), i * 10, 10));
    storyline[1].editDetails().audio.pan = kNaN;
    storyline[4].editDetails().transform.scale = kInf;
    const Clip child = attachedTo(clipAt("k", 42, 4, 1), "s4", 42);
    const Timeline t = timelineOf(storyline, {child}, 60);
    struct Edit {
        const char* what;
        std::function<std::unique_ptr<TimelineSnapshotCommand>()> make;
        qint64 poisonedStart; // where s4, and its value, ends up
    };
    const QList<Edit> edits = {
        {"ripple trim before it",
         [&] {
             return std::make_unique<TrimClipCommand>(t, QStringLiteral("s2"), TimelineTrimEdge::end, 27, true);
         },
         37},
        {"ripple trim of the clip holding it",
         [&] {
             return std::make_unique<TrimClipCommand>(t, QStringLiteral("s4"), TimelineTrimEdge::end, 47, true);
         },
         40},
        {"constrained delete before it",
         [&] {
             return std::make_unique<DeleteClipCommand>(t, QSet<QString>{QStringLiteral("s0")},
                                                        TimelineEditMode::constrained);
         },
         30},
        {"delete of the other clip holding one",
         [&] {
             return std::make_unique<DeleteClipCommand>(t, QSet<QString>{QStringLiteral("s1")},
                                                        TimelineEditMode::constrained);
         },
         30},
    };
    for (const Edit& e : edits) {
        const auto command = e.make();
        EXPECT_FALSE(command->refusal()) << e.what;
        ASSERT_NE(command->after(), t) << e.what;
        const Clip& poisoned = clipNamed(command->after(), "s4");
        EXPECT_EQ(poisoned.timelineStartFrame, e.poisonedStart) << e.what;
        EXPECT_TRUE(std::isinf(poisoned.details().transform.scale)) << e.what;
        // The child follows the clip that holds the value, as on any timeline.
        EXPECT_EQ(clipNamed(command->after(), "k").timelineStartFrame, 42 + e.poisonedStart - 40) << e.what;
    }
}

// An edit that moves clips copies them into nodes of their own while sharing
// their details; a non-finite value it puts into any clip it built, moved or
// not, is still refused, and one a moved clip already held is not.
TEST(NonFiniteValues, AValueAnEditPutsIntoAMovedClipIsRefusedWhereverItSits)
{
    QList<Clip> storyline;
    QList<Clip> lanes;
    for (int i = 0; i < 8; ++i) {
        storyline.append(clipAt(QStringLiteral("s%1").arg(i).toLatin1().constData(), i * 10, 10));
        lanes.append(clipAt(QStringLiteral("l%1").arg(i).toLatin1().constData(), i * 10, 5, 1));
    }
    Timeline before = timelineOf(storyline, lanes, 80);
    // Moved copies of `clips` from `from` on, `by` frames later: new nodes, shared details.
    const auto movedFrom = [](const ClipList& clips, qsizetype from, qint64 by) {
        ClipList out;
        for (qsizetype i = 0; i < clips.size(); ++i) {
            if (i < from) {
                out.appendShared(clips, i);
                continue;
            }
            Clip copy = clips.at(i);
            copy.timelineStartFrame += by;
            out.append(std::move(copy));
        }
        return out;
    };
    const auto poison = [](ClipList& clips, qsizetype i) { clips[i].editDetails().audio.pan = kNaN; };
    struct Edit {
        const char* what;
        std::function<Timeline(const Timeline&)> make;
        bool refused;
    };
    const QList<Edit> edits = {
        {"ripple, value in a moved clip",
         [&](const Timeline& t) {
             Timeline after = t;
             after.primaryStoryline = movedFrom(t.primaryStoryline, 3, -2);
             poison(after.primaryStoryline, 6);
             return after;
         },
         true},
        {"removal, value in a moved clip",
         [&](const Timeline& t) {
             Timeline after = t;
             after.primaryStoryline = movedFrom(t.primaryStoryline, 2, -10);
             after.primaryStoryline.removeAt(2);
             poison(after.primaryStoryline, 4);
             return after;
         },
         true},
        {"removal, value in the clip that took the removed one's place",
         [&](const Timeline& t) {
             Timeline after = t;
             after.primaryStoryline = movedFrom(t.primaryStoryline, 2, -10);
             after.primaryStoryline.removeAt(2);
             poison(after.primaryStoryline, 2);
             return after;
         },
         true},
        {"insertion, value in the last clip",
         [&](const Timeline& t) {
             Timeline after = t;
             after.primaryStoryline = movedFrom(t.primaryStoryline, 0, 10);
             after.primaryStoryline.prepend(clipAt("new", 0, 10));
             poison(after.primaryStoryline, after.primaryStoryline.size() - 1);
             return after;
         },
         true},
        {"removal of a connected clip, value in a moved one",
         [&](const Timeline& t) {
             Timeline after = t;
             after.connectedClips = movedFrom(t.connectedClips, 1, 3);
             after.connectedClips.removeAt(1);
             poison(after.connectedClips, 5);
             return after;
         },
         true},
        {"removal, the moved clips bring only what they held",
         [&](const Timeline& t) {
             Timeline after = t;
             after.primaryStoryline = movedFrom(t.primaryStoryline, 2, -10);
             after.primaryStoryline.removeAt(2);
             return after;
         },
         false},
    };
    // The same edits of a document whose clip s5 already holds such a value.
    Timeline holding = before;
    poison(holding.primaryStoryline, 5);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const Timeline after = edit.make(before);
        const TimelineSnapshotCommand command(QStringLiteral("Edit"), before, after, false);
        EXPECT_EQ(bool(command.refusal()), edit.refused);
        EXPECT_EQ(command.after(), edit.refused ? before : after);
        const TimelineSnapshotCommand ofHolding(QStringLiteral("Edit"), holding, edit.make(holding), false);
        EXPECT_FALSE(ofHolding.refusal());
    }
}

} // namespace
} // namespace oryn
