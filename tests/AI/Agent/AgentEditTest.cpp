/*
 * Checks the edits the agent carries out for typed intents: trimming, reordering, ducking, speed,
 * freeze frames, looks, titles, B-roll and captions. Most tests pass a payload to `run` and
 * compare the returned message and clip ids with the timeline and undo stack of the shared
 * `store`. Two tables take many payloads through one set of rules: a successful edit is one step
 * that can be undone exactly, and a refused one gives a message and leaves the timeline as it was.
 * The last test goes below `run`, preparing an edit first and then applying it inside a
 * transaction it opens itself.
 */
#include "AgentFixtures.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "AI/Agent/AgentEditOperations.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Models/Animation/SpeedRampPoint.h"
#include "Platform/Foundation/JsonCodec.h"

#include <cmath>
#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

// NaN answers false to each ordinary comparison, so a range check written as "below the minimum or
// above the maximum" lets it through. That is why it is tested separately from infinity and from
// merely huge numbers.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The id joins the text and the start frame, so the same word may occur twice in a transcript
// provided it starts at different frames.
TranscriptWord word(const QString& text, qint64 start, qint64 end)
{
    TranscriptWord w;
    w.id = text + QString::number(start);
    w.word = text;
    w.startFrame = start;
    w.endFrame = end;
    return w;
}

// The asset id follows from the clip id. That is how payloads can name "asset-B" as B-roll, and
// how the freeze-frame test can tell which clip the picture was taken from.
Clip media(const QString& id, qint64 start, qint64 duration, NLEClipType type = NLEClipType::video)
{
    Clip c = clip(id, start, duration, type);
    c.assetId = QStringLiteral("asset-") + id;
    return c;
}

// Lists the type names in the order the effects are stored, so one comparison shows the kinds, the
// order and that nothing extra was added.
QList<QString> effectTypes(const Clip& c)
{
    QList<QString> types;
    for (const Effect& e : c.details().effects)
        types.append(e.type.name());
    return types;
}

class AgentEdit : public AgentTest {
protected:
    /// Storyline A, P (protected), B; a music clip under them; a caption on A.
    void openRich()
    {
        // The music lies under the whole storyline, so it overlaps both transcript words. Its lane
        // is set by hand because `media` has no parameter for it.
        Clip music = withRole(media(QStringLiteral("M"), 0, 300, NLEClipType::audio), QStringLiteral("music"));
        music.layerIndex = -1;
        open({timeline(QStringLiteral("T"),
                       {media(QStringLiteral("A"), 0, 100), protectedClip(media(QStringLiteral("P"), 100, 100)),
                        media(QStringLiteral("B"), 200, 100)},
                       {music})});
        PerceptionGraph graph;
        // One word falls on A and the other on the protected clip P, so edits driven by speech
        // meet both kinds of clip.
        graph.transcriptWords = {word(QStringLiteral("hello"), 10, 20), word(QStringLiteral("there"), 150, 160)};
        PerceptionSpeaker host;
        host.label = QStringLiteral("Host");
        host.segments = {{QStringLiteral("s"), 0, 300, 1, std::nullopt}};
        graph.speakers = {host};
        store->analysis().setPerceptionGraph(graph, store->mutationCount());
        // The words are stored twice, in the graph and as the store's own transcript, because
        // operations differ in what they can work from: the ducking test supplies only a graph,
        // and the lower-thirds test begins with only a transcript.
        store->analysis().setTranscriptWords(graph.transcriptWords);
    }
    // Searches the storyline first and then the connected clips. The reference points into the
    // timeline passed in, which therefore has to outlive it.
    const Clip& clipNamed(const Timeline& t, const QString& id)
    {
        for (const Clip& c : t.primaryStoryline)
            if (c.id == id)
                return c;
        for (const Clip& c : t.connectedClips)
            if (c.id == id)
                return c;
        // Returned for an unknown id. It is static so that the reference stays valid after the
        // call; a local clip would be gone by then.
        static const Clip none;
        return none;
    }
};

TEST_F(AgentEdit, EveryOperationLeavesOneStepThatUndoesExactlyAndSparesProtectedClips)
{
    using namespace AIEditKinds;
    // The rows share one set of checks: success, one undo step, no open transaction and a changed
    // timeline. P must also keep its effects and its length, even where a payload names it, as the
    // B-roll and portrait blur rows do. The flag lifts that last check for the order that lists P
    // and for the draft, which replaces the storyline and P with it.
    struct Row {
        const char* name;
        AIEditType::Payload payload;
        bool touchesProtected; // the operation's own rules ignore protection
    } rows[] = {
        // An object removal names no region and is refused (LooksAreRecordedWithTheirNamesAndMessages).
        {"trim", TrimToTargetDuration{250}, false},
        {"resequence", Resequence{{QStringLiteral("B"), QStringLiteral("P"), QStringLiteral("A")}}, true},
        {"draft", ApplyDraftTimeline{{media(QStringLiteral("X"), 0, 40)}}, true},
        {"b-roll", InsertBRoll{{QStringLiteral("asset-B")}, {QStringLiteral("A"), QStringLiteral("P")}}, false},
        {"captions", GenerateCaptions{{word(QStringLiteral("hi"), 5, 9)}}, false},
        {"duck", AudioSpeechDuck{-12, 0.25, 0.25}, false},
        {"speed ramp", SpeedRamp{QStringLiteral("A"), {{0, 0.5, 2, SpeedRampEasing::easeIn}}}, false},
        {"set speed", SetSpeed{{}, 1.25, true}, false},
        {"sky", SkyReplacement{QStringLiteral("B"), QStringLiteral("sunset"), 0.755}, false},
        {"portrait blur", PortraitBlur{{QStringLiteral("A"), QStringLiteral("P")}, 40, BlurType::bokeh}, false},
        {"freeze frame", FreezeFrame{30, 45}, false},
        {"harmonise", AutoColorHarmonize{QStringLiteral("A")}, false},
        {"stabilise", Stabilize{{}, 0.8, true}, false},
        {"lower thirds", AutoLowerThirds{{}}, false},
        {"title card", AddTitleMotion{{}, 12}, false},
        {"style preset", ApplyStylePreset{QStringLiteral("cinematic")}, false},
        {"transition", SetTransition{QStringLiteral("B"), QStringLiteral("crossfade"), 10}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reopened for each row so that each edit starts from the same timeline with an empty undo
        // stack; otherwise the count of one step would fail from the second row on.
        openRich();
        const Timeline before = current();
        const AIEditResult result = run(intentOf(QStringLiteral("Do It"), row.payload, true));
        ASSERT_TRUE(result.success) << result.message.toStdString();
        ASSERT_EQ(store->undoStack().size(), 1);
        EXPECT_EQ(store->transactionDepth(), 0);
        const Timeline after = current();
        EXPECT_NE(after, before);
        if (!row.touchesProtected) {
            // Looked up by id and not by position, because an edit may add clips.
            const Clip& p = clipNamed(after, QStringLiteral("P"));
            EXPECT_EQ(p.details().effects, clipNamed(before, QStringLiteral("P")).details().effects);
            EXPECT_EQ(p.durationFrames, 100);
        }
        expectUndoRedo(before, after);
    }
}

TEST_F(AgentEdit, TrimShortensFromTheEndAndSaysWhatItReached)
{
    open({timeline(QStringLiteral("T"), {media(QStringLiteral("A"), 0, 100), media(QStringLiteral("B"), 100, 100)})});
    // At 30 fps this is a floor of 45 frames for each clip, which limits how far the later trim to
    // 40 frames can go.
    setThresholds([](LearningThresholds& t) { t.minClipLengthSecs = 1.5; });
    // The timeline is 200 frames long, so 30 have to go. They all come off B, the last clip, which
    // shrinks from 100 to 70 while A keeps its full length.
    AIEditResult result = run(AIEditKinds::TrimToTargetDuration{170});
    EXPECT_EQ(result.affectedClipIDs, (QList<QString>{QStringLiteral("B")}));
    EXPECT_EQ(result.message, QStringLiteral("Trimmed timeline to 170 frames (5.7 s)."));
    EXPECT_EQ(current().primaryStoryline.at(1).durationFrames, 70);
    EXPECT_EQ(current().durationFrames, 170);
    // Floors of 45 frames: 90 frames is as short as two clips go.
    result = run(AIEditKinds::TrimToTargetDuration{40});
    // The target of 40 frames is above the one-second minimum, so the request is accepted. Both
    // clips then stop at 45 frames, and the message gives the 90 frames reached beside the 1.3
    // seconds asked for. Falling short in this way still counts as success.
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message,
              QStringLiteral("Trimmed timeline to 90 frames (3.0 s); protected clips and clips at "
                             "their shortest keep it above 1.3 s."));
    const qsizetype stepsBefore = store->undoStack().size();
    // A target longer than the timeline leaves it alone and adds no undo step; trimming does not
    // lengthen anything.
    const AIEditResult within = run(AIEditKinds::TrimToTargetDuration{1000});
    EXPECT_TRUE(within.success);
    EXPECT_EQ(within.message, QStringLiteral("Timeline already within target duration; nothing was changed."));
    EXPECT_EQ(store->undoStack().size(), stepsBefore);

    Timeline ntsc = current();
    // One second at 29.97 fps is cut to 29 frames, and the rate is printed the same way, hence "29
    // frames at 29fps". Ten frames fall below that minimum.
    ntsc.frameRate = 29.97;
    store->replaceTimeline(ntsc);
    result = run(AIEditKinds::TrimToTargetDuration{10});
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Target duration must be at least 1 second (29 frames at 29fps)."));
    EXPECT_FALSE(run(AIEditKinds::TrimToTargetDuration{std::numeric_limits<qint64>::min()}).success);
}

TEST_F(AgentEdit, ResequenceRefusesAnOrderThatRepeatsAClip)
{
    open({timeline(QStringLiteral("T"),
                   {media(QStringLiteral("A"), 0, 100), media(QStringLiteral("B"), 100, 50),
                    media(QStringLiteral("C"), 150, 25)})});
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C"), x = QStringLiteral("X");
    // The first order has three entries for three clips, so its length is right and only the check
    // for repeats can catch it. The second is too short. In the third the unknown X is ignored,
    // which leaves each clip named once. The refused rows come first, so the order they are tried
    // on is still the original one.
    struct Row {
        const char* name;
        QList<QString> order;
        bool success;
        const char* message;
    } rows[] = {
        {"a clip twice, another left out", {a, a, b}, false, "Resequence order names clip A more than once."},
        {"one missing", {a, b}, false, "Resequence clip count mismatch."},
        {"an unknown id", {c, a, x, b}, true, "Resequenced 3 clips."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AIEditResult result = run(AIEditKinds::Resequence{row.order});
        EXPECT_EQ(result.success, row.success);
        EXPECT_EQ(result.message, QString::fromLatin1(row.message));
    }
    // C, A and B are laid end to end: C with 25 frames starts at 0, A with 100 starts at 25 and B
    // starts at 125.
    EXPECT_EQ(starts(*store), (QList<qint64>{0, 25, 125}));
    // Asked again, the order is already so: nothing moves, no clip is claimed.
    const AIEditResult again = run(AIEditKinds::Resequence{{c, a, x, b}});
    EXPECT_TRUE(again.success);
    EXPECT_TRUE(again.affectedClipIDs.isEmpty());
    EXPECT_EQ(again.message, QStringLiteral("The clips are already in that order; nothing was changed."));

    // A draft keeps its own order by start frame and refuses repeated or broken clips.
    const AIEditResult draft = run(AIEditKinds::ApplyDraftTimeline{
        {media(QStringLiteral("L"), 200, 10), media(QStringLiteral("F"), 0, 20), media(QStringLiteral("M"), 100, 30)}});
    EXPECT_EQ(draft.message, QStringLiteral("Applied AI draft with 3 clips."));
    EXPECT_EQ(starts(*store), (QList<qint64>{0, 20, 50}));
    // A repeated id is refused because clips are found by id, and two with the same one could not
    // be told apart. The next line covers a clip of negative length.
    EXPECT_FALSE(run(AIEditKinds::ApplyDraftTimeline{{media(a, 0, 10), media(a, 10, 10)}}).success);
    EXPECT_FALSE(run(AIEditKinds::ApplyDraftTimeline{{media(a, 0, -10)}}).success);
    EXPECT_EQ(run(AIEditKinds::ApplyDraftTimeline{}).message,
              QStringLiteral("AI draft produced an empty clip list — no changes applied."));
}

TEST_F(AgentEdit, DuckingLeavesMusicThatNoSpeechOverlapsAlone)
{
    // Three tracks that differ in one respect each: the first plays under the speech, the second
    // starts long after it, and the third plays under it but is locked. Only the first may be
    // ducked.
    Clip under = withRole(media(QStringLiteral("M1"), 0, 100, NLEClipType::audio), QStringLiteral("music"));
    Clip later = withRole(media(QStringLiteral("M2"), 500, 100, NLEClipType::audio), QStringLiteral("sfx"));
    // A volume keyframe that was there beforehand. It shows whether ducking rewrites the keyframes
    // of a track that no speech overlaps.
    VolumeKeyframe own;
    own.id = QStringLiteral("own");
    own.frame = 10;
    own.volume = 0.5;
    later.editDetails().audio.volumeKeyframes = {own};
    Clip locked = withRole(media(QStringLiteral("M3"), 0, 100, NLEClipType::audio), QStringLiteral("music"));
    ClipConstraints lock;
    lock.locked = true;
    locked.editDetails().constraints = lock;
    open({timeline(QStringLiteral("T"), {media(QStringLiteral("A"), 0, 600)}, {under, later, locked})});
    PerceptionGraph graph;
    // The words are out of order on purpose. Sorted, they run 0–10, 20–30 and 40–50, and the
    // pauses of 10 frames are short enough to be bridged, so the message counts one speech window
    // from 0 to 50.
    graph.transcriptWords = {word(QStringLiteral("a"), 40, 50), word(QStringLiteral("b"), 0, 10),
                             word(QStringLiteral("c"), 20, 30)};
    store->analysis().setPerceptionGraph(graph, store->mutationCount());

    const AIEditResult result = run(AIEditKinds::AudioSpeechDuck{-12, 0, 0.5});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.affectedClipIDs, (QList<QString>{QStringLiteral("M1")}));
    EXPECT_EQ(result.message, QStringLiteral("Ducked 1 music/SFX track during 1 speech window."));
    const Timeline after = current();
    const QList<VolumeKeyframe>& keys = after.connectedClips.at(0).details().audio.volumeKeyframes;
    // Four keys describe one window: full volume, ducked at its start, ducked until its end at 50,
    // and back up at 65. The last comes from a fade-out of half a second, 15 frames at 30 fps.
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(keys.at(0).frame, 0); // a one-frame fade-in clamped to the clip's start
    // -12 dB as a linear volume is 10 to the power of -12/20, about 0.251.
    EXPECT_NEAR(keys.at(1).volume, 0.251, 0.001);
    EXPECT_EQ(keys.at(2).frame, 50);
    EXPECT_EQ(keys.at(3).frame, 65);
    EXPECT_EQ(after.connectedClips.at(1).details().audio.volumeKeyframes, (QList<VolumeKeyframe>{own}));
    EXPECT_TRUE(after.connectedClips.at(2).details().audio.volumeKeyframes.isEmpty());

    // Each value is tried once as the level and once as the fade-in. The comparison after the loop
    // shows that none of these attempts altered a keyframe.
    for (const double hostile : {kNaN, kInf, -1e300, 1e300}) {
        EXPECT_FALSE(run(AIEditKinds::AudioSpeechDuck{hostile, 0, 0}).success);
        EXPECT_FALSE(run(AIEditKinds::AudioSpeechDuck{-12, hostile, 0}).success);
    }
    EXPECT_EQ(current(), after);
}

TEST_F(AgentEdit, SpeedEffectsSayWhatTheyDidAndRefuseImpossibleSpeeds)
{
    open({timeline(QStringLiteral("T"),
                   {media(QStringLiteral("Intro"), 0, 100), media(QStringLiteral("S"), 100, 50, NLEClipType::audio),
                    media(QStringLiteral("V"), 150, 50)})});
    // Two segments that meet at the middle of the clip, the first at half speed and the second at
    // double. The message names the speeds of the first and the last segment.
    const AIEditResult ramp = run(AIEditKinds::SpeedRamp{
        QStringLiteral("Intro"), {{0, 0.5, 0.5, SpeedRampEasing::linear}, {0.5, 1, 2, SpeedRampEasing::easeInOut}}});
    EXPECT_EQ(ramp.message, QString::fromUtf8("Variable speed applied to Intro: 0.5× → 2.0×"));
    const Effect effect = current().primaryStoryline.at(0).details().effects.at(0);
    EXPECT_EQ(effect.type, EffectTypeName::speedRamp);
    // Written as the speed ramp editor writes it: the points the time map plays.
    EXPECT_EQ(effect.parameters.value(QStringLiteral("mode")), CodableValue(QStringLiteral("Variable Speed")));
    const CodableValue pointsValue = effect.parameters.value(QStringLiteral("pointsJSON"));
    ASSERT_TRUE(pointsValue.asString());
    const auto points = decodeValue<QList<SpeedRampPoint>>(pointsValue.asString()->toUtf8());
    ASSERT_TRUE(points.has_value());
    // Each segment contributes a point for its start and one for its end, so two segments give
    // four. The fourth point closes the second segment and carries its easing in both directions.
    ASSERT_EQ(points->size(), 4);
    EXPECT_EQ(effect.parameters.value(QStringLiteral("pointCount")), CodableValue(4.0));
    EXPECT_TRUE(points->at(3).easeIn && points->at(3).easeOut);

    // Both calls pass an empty ramp, yet the messages speak of the clip: its existence and its
    // kind are what gets reported.
    EXPECT_EQ(run(AIEditKinds::SpeedRamp{QStringLiteral("S"), {}}).message,
              QStringLiteral("Variable speed only applies to video clips."));
    EXPECT_EQ(run(AIEditKinds::SpeedRamp{QStringLiteral("none"), {}}).message,
              QStringLiteral("Clip not found for variable speed."));
    // Taken after the successful ramp, so the comparison below also shows that the refused calls
    // left that ramp in place.
    const Timeline before = current();
    EXPECT_FALSE(
        run(AIEditKinds::SpeedRamp{QStringLiteral("Intro"), {{0.5, 0.2, 1, SpeedRampEasing::linear}}}).success);
    EXPECT_FALSE(run(AIEditKinds::SpeedRamp{QStringLiteral("Intro"), {{0, 1, kNaN, SpeedRampEasing::linear}}}).success);
    // A very long list of segments is refused outright, although each one is valid by itself.
    EXPECT_FALSE(run(AIEditKinds::SpeedRamp{QStringLiteral("Intro"),
                                            QList<SpeedRampSegment>(1'000'000, {0, 1, 1, SpeedRampEasing::linear})})
                     .success);
    for (const double hostile : {kNaN, kInf, 0.0, -2.0, 1e300})
        EXPECT_FALSE(run(AIEditKinds::SetSpeed{{}, hostile, true}).success);
    EXPECT_EQ(current(), before);

    const AIEditResult speed = run(AIEditKinds::SetSpeed{{}, 1.25, true});
    // An empty clip list means the video clips of the timeline, here Intro and V; S is audio and
    // is not counted. The speed is printed with one decimal, so 1.25 appears as 1.2.
    EXPECT_EQ(speed.message, QString::fromUtf8("Speed set to 1.2× on 2 clips, pitch preserved."));
    EXPECT_EQ(run(AIEditKinds::SetSpeed{{QStringLiteral("S")}, 2, false}).message,
              QStringLiteral("No video clips to speed change."));
}

TEST_F(AgentEdit, AFreezeFrameHoldsThePictureOfTheStorylineUnderIt)
{
    Clip later = media(QStringLiteral("B"), 3000, 2000);
    // Shifts B's source range so that source frames differ from timeline frames. Without the
    // shift, a freeze that forgot to add the source start could go unnoticed.
    later.sourceInFrame = 500;
    later.sourceOutFrame = 2500;
    open({timeline(QStringLiteral("T"), {media(QStringLiteral("A"), 0, 3000), later})});
    // Frame 3900 is 900 frames into B, so the held picture is source frame 500 + 900 = 1400. At 30
    // fps the position is 130 seconds, shown as 2:10, and the length of 45 frames is cut to "1s"
    // in the message.
    const AIEditResult result = run(AIEditKinds::FreezeFrame{3900, 45});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Freeze Frame"));
    EXPECT_EQ(result.message, QStringLiteral("Inserted 1s freeze frame at 2:10"));
    const Timeline after = current();
    ASSERT_EQ(after.connectedClips.size(), 1);
    const Clip& freeze = after.connectedClips.at(0);
    EXPECT_EQ(freeze.name, QStringLiteral("Freeze @2:10"));
    EXPECT_EQ(freeze.assetId, std::optional<QString>(QStringLiteral("asset-B")));
    EXPECT_EQ(freeze.sourceInFrame, 500 + 900);
    // The source range holds a single frame while the clip lasts 45, which is what makes it a
    // hold.
    EXPECT_EQ(freeze.sourceOutFrame, 1401);
    EXPECT_EQ(freeze.timelineStartFrame, 3900);
    EXPECT_EQ(freeze.durationFrames, 45);
    EXPECT_TRUE(ClipTimeMap::of(freeze, 30).isHold());
    EXPECT_EQ(freeze.details().semanticRole, std::optional<QString>(QStringLiteral("freeze_frame")));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Freeze Frame"));

    // The timeline ends at frame 5000, and since end frames are exclusive, 5000 itself is already
    // outside. The last pair would overflow if start and length were simply added.
    for (const auto& [at, length] :
         std::initializer_list<std::pair<qint64, qint64>>{{-1, 30},
                                                          {5000, 30},
                                                          {std::numeric_limits<qint64>::max(), 30},
                                                          {100, 0},
                                                          {100, -5},
                                                          {100, std::numeric_limits<qint64>::max()}}) {
        SCOPED_TRACE(at);
        EXPECT_FALSE(run(AIEditKinds::FreezeFrame{at, length}).success);
    }
    EXPECT_EQ(current(), after);
}

TEST_F(AgentEdit, LooksAreRecordedWithTheirNamesAndMessages)
{
    open({timeline(QStringLiteral("T"),
                   {media(QStringLiteral("Interview"), 0, 100), media(QStringLiteral("B"), 100, 100),
                    clip(QStringLiteral("Title"), 200, 50, NLEClipType::title)})});
    // A removal without a region is refused, and nothing is stored.
    const Timeline before = current();
    AIEditResult result = run(AIEditKinds::ObjectRemoval{QStringLiteral("Interview"), ObjectFillMethod::clone, true});
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message,
              QStringLiteral("Object removal needs the region to remove: open AI Object Remover to find and approve "
                             "it on Interview."));
    EXPECT_EQ(current(), before);
    // The blend of 0.755 is reported as 75%: the percentage is cut, not rounded.
    result = run(AIEditKinds::SkyReplacement{QStringLiteral("B"), QStringLiteral("dusk"), 0.755});
    EXPECT_EQ(result.message, QStringLiteral("Applied dusk sky to B at 75% blend."));
    // Unlike a speed change, a blur does not take an empty list to mean the video clips of the
    // timeline. It needs at least one clip that can be found.
    result = run(AIEditKinds::PortraitBlur{{}, 12.9, BlurType::gaussian});
    // A blur that names no clip on the timeline is refused, never "set" on none.
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("None of the named clips is on the timeline; nothing was changed."));
    result = run(AIEditKinds::PortraitBlur{{QStringLiteral("no-such-clip")}, 12.9, BlurType::gaussian});
    EXPECT_FALSE(result.success);
    EXPECT_EQ(store->undoStack().size(), 1); // the refused removal and the empty blur changed nothing
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Sky Replacement"));
    EXPECT_FALSE(run(AIEditKinds::SkyReplacement{QStringLiteral("B"), QStringLiteral("dusk"), kNaN}).success);
    EXPECT_FALSE(run(AIEditKinds::PortraitBlur{{QStringLiteral("B")}, kInf, BlurType::motion}).success);

    ChannelStyleProfile profile;
    profile.id = QStringLiteral("warm-vlog");
    profile.channelName = QStringLiteral("Warm Vlog");
    profile.colorWarmth = 0.25;
    profile.saturationBoost = 10;
    profile.contrastLevel = 0.8;
    // The whole list is read, extended and written back, so that the profiles already present are
    // kept beside the new one.
    QList<ChannelStyleProfile> profiles = styles->profiles();
    profiles.append(profile);
    styles->setProfiles(profiles);
    result = run(intentOf(QStringLiteral("Style"), AIEditKinds::ApplyCreatorColorStyle{QStringLiteral("warm-vlog")}));
    // Two of the three storyline clips are graded; the title is left out.
    EXPECT_EQ(result.message, QStringLiteral("Applied Warm Vlog color to 2 clips."));
    const Effect grade = current().primaryStoryline.at(0).details().effects.last();
    EXPECT_EQ(grade.type, EffectTypeName::colorGrade);
    // The profile's figures are scaled into the effect's own units and not copied: a contrast
    // level of 0.8 becomes 4, a saturation boost of 10 becomes 2, and a warmth of 0.25 gives a
    // temperature of 15.
    EXPECT_NEAR(*grade.parameters.value(QStringLiteral("contrast")).asDouble(), 4.0, 1e-9);
    EXPECT_NEAR(*grade.parameters.value(QStringLiteral("saturation")).asDouble(), 2.0, 1e-9);
    EXPECT_NEAR(*grade.parameters.value(QStringLiteral("highlights")).asDouble(), 2.0, 1e-9);
    EXPECT_NEAR(*grade.parameters.value(QStringLiteral("temperature")).asDouble(), 15.0, 1e-9);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Style"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    EXPECT_EQ(run(AIEditKinds::ApplyCreatorColorStyle{QStringLiteral("nobody")}).message,
              QStringLiteral("Creator style 'nobody' not found."));
}

TEST_F(AgentEdit, TitlesAndPresetsAreOneStepAndLowerThirdsFollowTheSpeakers)
{
    Timeline t =
        timeline(QStringLiteral("T"), {media(QStringLiteral("A"), 0, 100), media(QStringLiteral("B"), 100, 100)});
    // At 25 fps the expected lengths tell seconds from frames: a lower third of 75 frames is 3
    // seconds, and a title card of 100 frames is 4.
    t.frameRate = 25;
    open({t});
    store->analysis().setTranscriptWords({word(QStringLiteral("hi"), 12, 20), word(QStringLiteral("yo"), 130, 140),
                                          word(QStringLiteral("so"), 150, 160)});
    // Without a graph everyone is one unnamed speaker, at the first word's timeline frame.
    AIEditResult result = run(AIEditKinds::AutoLowerThirds{{}});
    EXPECT_EQ(result.message, QStringLiteral("Created 1 lower third title for detected speakers."));
    // The unnamed speaker has an empty label, so the name ends right after the colon and its
    // space.
    EXPECT_EQ(current().connectedClips.at(0).name, QStringLiteral("Lower Third: "));
    EXPECT_EQ(current().connectedClips.at(0).timelineStartFrame, 12);
    EXPECT_EQ(current().connectedClips.at(0).durationFrames, 75);
    // Removes the first lower third, so that the next run's title is again the first connected
    // clip.
    store->undo();

    PerceptionGraph graph;
    PerceptionSpeaker ana;
    ana.label = QStringLiteral("Ana");
    ana.segments = {{QStringLiteral("s1"), 0, 100, 1, std::nullopt}};
    PerceptionSpeaker ben;
    ben.label = QStringLiteral("Ben");
    ben.segments = {{QStringLiteral("s2"), 100, 200, 1, std::nullopt}};
    graph.speakers = {ana, ben};
    store->analysis().setPerceptionGraph(graph, store->mutationCount());
    // Ana is known but not asked for, and Cy is asked for but has no segment. Only Ben gets a
    // title, at 130, the first word inside his segment from 100 to 200.
    result = run(AIEditKinds::AutoLowerThirds{{QStringLiteral("Ben"), QStringLiteral("Cy")}});
    EXPECT_EQ(result.affectedClipIDs.size(), 1);
    EXPECT_EQ(current().connectedClips.at(0).name, QStringLiteral("Lower Third: Ben"));
    EXPECT_EQ(current().connectedClips.at(0).timelineStartFrame, 130);

    // With no title text given, the card falls back to the text "Title" and the preset
    // 'modern_slide', whose animation is checked on the effect below.
    result = run(AIEditKinds::AddTitleMotion{{}, 40});
    EXPECT_EQ(result.message, QString::fromUtf8("Inserted 'modern_slide' title card at frame 40 — \"Title\"."));
    const Clip card = current().connectedClips.last();
    EXPECT_EQ(card.name, QString::fromUtf8("Title Card — Title"));
    EXPECT_EQ(card.durationFrames, 100);
    EXPECT_EQ(card.details().effects.at(0).parameters.value(QStringLiteral("animation")),
              CodableValue(QStringLiteral("slide_in_left")));
    EXPECT_FALSE(run(AIEditKinds::AddTitleMotion{{}, -3}).success);

    // A preset that is none of the finishing styles changes nothing; a style's
    // preset grades each storyline clip with its grade, as one step.
    const qsizetype steps = store->undoStack().size();
    result = run(AIEditKinds::ApplyStylePreset{QStringLiteral("film")});
    EXPECT_FALSE(result.success);
    // Only the start of the message is compared, since more text may follow the refusal.
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("There is no style preset 'film'; nothing was changed.")));
    EXPECT_EQ(store->undoStack().size(), steps);
    result = run(AIEditKinds::ApplyStylePreset{QStringLiteral("Vlog")});
    EXPECT_EQ(result.message, QStringLiteral("Applied the Vlog style's grade to 2 clips."));
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Apply Vlog Style"));
    // Exactly one effect is expected on the clip, so neither the refused preset nor the title card
    // may have left anything there.
    EXPECT_EQ(effectTypes(current().primaryStoryline.at(0)), (QList<QString>{QStringLiteral("color_grade")}));
    EXPECT_EQ(current().primaryStoryline.at(1).details().effects.at(0).parameters.value(QStringLiteral("contrast")),
              CodableValue(14.0));
}

TEST_F(AgentEdit, OverlaysCoverTheirShareOfDialogueAndGroupCaptions)
{
    open({timeline(QStringLiteral("T"),
                   {media(QStringLiteral("D1"), 0, 100), media(QStringLiteral("D2"), 100, 100),
                    media(QStringLiteral("D3"), 200, 100)})});
    // Ninety-five percent of three dialogue clips is 2.85, and two overlays are expected. The
    // share is not rounded up, so D3 stays uncovered.
    setThresholds([](LearningThresholds& t) { t.brollCoverageRatio = 0.95; });
    AIEditResult result =
        run(AIEditKinds::InsertBRoll{{QStringLiteral("x"), QStringLiteral("y")},
                                     {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")}});
    EXPECT_EQ(result.message, QStringLiteral("Inserted 2 B-roll clips."));
    Timeline after = current();
    ASSERT_EQ(after.connectedClips.size(), 2);
    const Clip& broll = after.connectedClips.at(1);
    EXPECT_EQ(broll.assetId, std::optional<QString>(QStringLiteral("y")));
    EXPECT_EQ(broll.parentClipId, std::optional<QString>(QStringLiteral("D2")));
    // The overlay is silenced both ways, by the mute flag and by a volume of 0, so the dialogue
    // beneath it is what remains audible.
    EXPECT_TRUE(broll.details().audio.muted);
    EXPECT_DOUBLE_EQ(broll.details().audio.volume, 0);
    // Takes the overlays away again, so the captions below can be read from the first connected
    // clip onward.
    store->undo();

    // A caption holds at most five words, so the sixth opens a new one. The seventh starts 91
    // frames after the sixth ends and gets a caption of its own, which makes three in all.
    const QList<TranscriptWord> words{word(QStringLiteral("a"), 0, 5),    word(QStringLiteral("b"), 6, 10),
                                      word(QStringLiteral("c"), 11, 15),  word(QStringLiteral("d"), 16, 20),
                                      word(QStringLiteral("e"), 21, 25),  word(QStringLiteral("f"), 26, 30),
                                      word(QStringLiteral("g"), 121, 125)};
    result = run(AIEditKinds::GenerateCaptions{words});
    EXPECT_EQ(result.message, QStringLiteral("Generated 3 caption clips."));
    after = current();
    EXPECT_EQ(after.connectedClips.at(0).name, QStringLiteral("a b c d e"));
    EXPECT_EQ(after.connectedClips.at(1).name, QStringLiteral("f"));
    EXPECT_EQ(after.connectedClips.at(2).timelineStartFrame, 121);
    // The same words a second time are refused, which keeps a repeated request from stacking
    // captions on top of each other.
    EXPECT_EQ(run(AIEditKinds::GenerateCaptions{words}).message,
              QStringLiteral("Captions already present. Clear existing captions before regenerating."));
}

} // namespace

namespace {

TEST_F(AgentEdit, HostileIntentsFailWithAMessageAndChangeNothing)
{
    using namespace AIEditKinds;
    openRich();
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // Three ids for three storyline clips, so the count is right, but A is repeated and P is
    // missing.
    const QList<QString> twice{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")};
    // Each payload breaks one rule: a negative or oversized frame count, a number that is not
    // finite, a repeated id or a clip that does not exist. The draft that uses M is valid by
    // itself and is refused because the connected music clip already has that id. The draft
    // starting at the largest frame number has an end that cannot be represented.
    struct Row {
        const char* name;
        AIEditType::Payload payload;
    } rows[] = {
        {"negative pause", RemoveSilentPauses{-30}},
        {"pause past any timeline", RemoveSilentPauses{kMax}},
        {"trim below a second", TrimToTargetDuration{kMin}},
        {"order naming a clip twice", Resequence{twice}},
        {"draft with a clip twice",
         ApplyDraftTimeline{{media(QStringLiteral("X"), 0, 5), media(QStringLiteral("X"), 5, 5)}}},
        {"draft of negative length", ApplyDraftTimeline{{media(QStringLiteral("X"), 0, -5)}}},
        {"draft past the frame range", ApplyDraftTimeline{{media(QStringLiteral("X"), kMax, 5)}}},
        {"draft reusing a connected id", ApplyDraftTimeline{{media(QStringLiteral("M"), 0, 5)}}},
        {"duck of NaN dB", AudioSpeechDuck{kNaN, 0.2, 0.2}},
        {"duck of 1e300 dB", AudioSpeechDuck{1e300, 0.2, 0.2}},
        {"fade of minus infinity", AudioSpeechDuck{-12, -kInf, 0.2}},
        {"ramp of a million segments",
         SpeedRamp{QStringLiteral("A"), QList<SpeedRampSegment>(1'000'000, {0, 1, 1, SpeedRampEasing::linear})}},
        {"ramp running backwards", SpeedRamp{QStringLiteral("A"), {{0.8, 0.2, 1, SpeedRampEasing::linear}}}},
        {"speed of infinity", SetSpeed{{}, kInf, false}},
        {"negative speed", SetSpeed{{}, -1, false}},
        {"sky blend of NaN", SkyReplacement{QStringLiteral("B"), QStringLiteral("x"), kNaN}},
        {"blur of 1e300", PortraitBlur{{QStringLiteral("A")}, 1e300, BlurType::gaussian}},
        {"freeze of negative length", FreezeFrame{10, -45}},
        {"freeze past the end", FreezeFrame{kMax, 45}},
        {"stabilise at NaN", Stabilize{{}, kNaN, false}},
        {"title before the start", AddTitleMotion{{}, kMin}},
        {"transition of negative length", SetTransition{QStringLiteral("A"), QStringLiteral("x"), -1}},
        {"unknown clip for a transition", SetTransition{QStringLiteral("nope"), QStringLiteral("x"), 1}},
        {"unknown clip to speed", SetSpeed{{QStringLiteral("nope")}, 1, false}},
        {"unknown colour source", ColorMatch{QStringLiteral("nope"), {}}},
        {"unknown clips to reframe", SmartReframe{{QStringLiteral("nope")}, ReframeSubjectType::face}},
    };
    // Inside a caller's transaction (a director stage that already edited), each
    // failure rolls back only its own level.
    store->beginTransaction();
    // An edit made by the surrounding transaction before the failures begin. If a refused intent
    // rolled back more than its own level, this new name would be lost.
    Timeline stage = current();
    stage.name = QStringLiteral("Stage edit");
    store->execute(snapshot(QStringLiteral("Stage edit"), current(), stage));
    // Taken after the stage edit, so equality below means that the edit is still there as well.
    const Timeline before = current();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AIEditResult result = run(intentOf(QStringLiteral("Hostile"), row.payload, true));
        EXPECT_FALSE(result.success);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(current(), before);
        // Steps reach the undo stack when the outermost transaction is committed, so it stays
        // empty while this one is open, although an edit has already been carried out.
        EXPECT_TRUE(store->undoStack().isEmpty());
        // The depth must return to 1: 0 would mean that the caller's transaction was closed, and 2
        // that the failed intent left its own open.
        EXPECT_EQ(store->transactionDepth(), 1);
    }
    store->commitTransaction(QStringLiteral("Stage"), true);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(current().name, QStringLiteral("Stage edit"));
}

} // namespace

namespace {

TEST_F(AgentEdit, BRollSuggestionsMarkTheFirstFiveLongClips)
{
    // A clip of 90 frames at 30 fps is just long enough, and one of 89 is not. Eight clips qualify
    // in the first row but only five are marked. The placeholder lasts half a second, 15 frames at
    // 30 fps; at a rate of 0.5 that is less than one frame, and one frame is the least it gets.
    struct Row {
        double rate;
        qint64 clipFrames;
        qsizetype clips;
        qsizetype marked;
        qint64 placeholder;
    } rows[] = {{30, 90, 8, 5, 15}, {30, 89, 3, 0, 0}, {0.5, 3, 2, 2, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rate);
        QList<Clip> storyline;
        for (qsizetype i = 0; i < row.clips; ++i)
            storyline.append(media(QStringLiteral("V%1").arg(i), i * row.clipFrames, row.clipFrames));
        Timeline t = timeline(QStringLiteral("T"), storyline);
        t.frameRate = row.rate;
        open({t});
        AgentEditOperations operations;
        AgentRequest request;
        // The payload plays no part in choosing the operation here, because the suggestion method
        // is called directly. The intent supplies the label.
        request.intent = intentOf(QStringLiteral("Suggest B-Roll"), AIEditKinds::AutoChapters{});
        request.timeline = current();
        request.store = store.get();
        // The work has two stages: preparing ends with a function, and that function makes the
        // edit. `result()` waits for the first stage, so the transaction below is open only while
        // the edit itself runs.
        const AgentApply apply = operations.prepareBRollSuggestions(request).result();
        // The edit is made inside a transaction opened by the caller, and committing it is what
        // leaves the single undo step checked at the end of the loop.
        store->beginNestedTransaction();
        const AIEditResult result = apply(*store, current());
        store->commitNestedTransaction();
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.affectedClipIDs.size(), row.marked);
        const Timeline after = current();
        ASSERT_EQ(after.connectedClips.size(), row.marked);
        if (row.marked == 0) {
            EXPECT_EQ(result.message,
                      QStringLiteral("No long-enough video clips for B-roll suggestions; nothing was changed."));
            // There is no first placeholder to look at in this row, and reading position 0 of an
            // empty list would abort the test.
            continue;
        }
        const Clip& first = after.connectedClips.at(0);
        EXPECT_EQ(first.name, QStringLiteral("B-Roll Here"));
        EXPECT_EQ(first.durationFrames, row.placeholder);
        // The placeholder starts at the middle of its clip, rounded down: 45 for 90 frames and 1
        // for 3. No offset is needed in this check because the first clip starts at frame 0.
        EXPECT_EQ(first.timelineStartFrame, row.clipFrames / 2);
        EXPECT_EQ(first.layerIndex, 3);
        EXPECT_EQ(store->undoStack().size(), 1);
    }
}

} // namespace
