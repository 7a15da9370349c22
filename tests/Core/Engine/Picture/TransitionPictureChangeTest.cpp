// Whether setting one clip's out transition changes the picture: the answer that
// plans only the clips the transition can reach is the one that comparing the two
// timelines' whole plans gives, on every shape of timeline that could mislead it.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/SpeedKeyframe.h"

#include <gtest/gtest.h>

#include <QHash>

#include <limits>

#include <time.h>

// Helpers of their own namespace: unity builds put this file beside others.
namespace oryn::pictureChangeTest {
namespace {

using test::clipAt;
using test::ofType;
using test::timelineOf;
using test::withSource;

// The result always holds a value, so "no transition" has to be written as std::nullopt, as
// outTransitions does. Type and alignment are passed through unchecked, which lets a caller ask
// for a type that nothing draws.
std::optional<TransitionEffect> out(const char* type, qint64 frames, const char* alignment = "centered")
{
    TransitionEffect t;
    t.type = QString::fromUtf8(type);
    t.durationFrames = frames;
    t.alignment = QString::fromUtf8(alignment);
    return t;
}

// What an edit may set: no transition, short and long ones of every alignment,
// one far longer than any clip here, the removal sentinel, a type nothing draws.
QList<std::optional<TransitionEffect>> outTransitions()
{
    return {std::nullopt,
            out("crossfade", 1),
            out("crossfade", 8),
            out("crossfade", 9, "start_on_cut"),
            out("wipe_right", 12, "end_on_cut"),
            out("dip_black", 40),
            out("crossfade", 500),
            out(TransitionEffect::kRemoveType, 10),
            out("no_such_transition", 10)};
}

QString describe(const std::optional<TransitionEffect>& t)
{
    return t ? QStringLiteral("%1/%2/%3").arg(t->type).arg(t->durationFrames).arg(t->alignment)
             : QStringLiteral("none");
}

// Sets, replaces or removes the out transition of a copy, so the caller's clip stays as it was. A
// clip that has no transition and is given none comes back without a call to editDetails, so that
// edit leaves the clip exactly as it was.
Clip withOut(Clip clip, std::optional<TransitionEffect> t)
{
    if (t)
        clip.editDetails().transitionOut = std::move(t);
    else if (clip.details().transitionOut)
        clip.editDetails().transitionOut.reset();
    return clip;
}

Clip disabled(Clip clip)
{
    clip.disabled = true;
    return clip;
}

Clip atSpeed(Clip clip, double speed)
{
    clip.editDetails().speed = speed;
    return clip;
}

Clip reversed(Clip clip)
{
    clip.editDetails().reversed = true;
    return clip;
}

// Half speed from the clip's start, then triple speed from its midpoint. The second offset comes
// from the duration, so a 40-frame clip gets keyframes at 0 and 20, and the duration must be final
// before this is called.
Clip ramped(Clip clip)
{
    SpeedKeyframe slow;
    slow.timelineOffset = 0;
    slow.velocity = 0.5;
    SpeedKeyframe fast;
    fast.timelineOffset = clip.durationFrames / 2;
    fast.velocity = 3.0;
    clip.editDetails().speedKeyframes = {slow, fast};
    return clip;
}

Clip grouped(Clip clip, const char* group)
{
    clip.editDetails().storyGroupID = QString::fromUtf8(group);
    return clip;
}

// The effect's id is built from the clip's id alone, so two effects added to one clip through this
// helper would share an id. Effects already on the clip are kept, since the new one is appended.
Clip withEffect(Clip clip, EffectType type, QMap<QString, CodableValue> parameters)
{
    Effect effect;
    effect.id = QStringLiteral("effect-") + clip.id;
    effect.type = type;
    effect.enabled = true;
    effect.parameters = std::move(parameters);
    clip.editDetails().effects.append(effect);
    return clip;
}

// A creator style's transition, kept on the incoming clip.
Clip styledIn(Clip clip, const char* style, qint64 frames)
{
    return withEffect(std::move(clip), EffectTypeName::transition,
                      {{QStringLiteral("style"), CodableValue(QString::fromUtf8(style))},
                       {QStringLiteral("duration_frames"), CodableValue(frames)}});
}

// Differs from gap below by its speed of zero alone. The asset is cleared in both, so assetsOf
// makes no media for them.
Clip holdGap(const char* id, qint64 start, qint64 duration)
{
    Clip clip = ofType(clipAt(id, start, duration), NLEClipType::gap);
    clip.assetId.reset();
    clip.editDetails().speed = 0.0;
    return clip;
}

Clip gap(const char* id, qint64 start, qint64 duration)
{
    Clip clip = ofType(clipAt(id, start, duration), NLEClipType::gap);
    clip.assetId.reset();
    return clip;
}

struct TimelineShape {
    const char* name;
    Timeline timeline;
};

// Every risk a window around the transition runs: clips on other lanes over the
// same frames, media that ends early, transitions longer than their clips, clips
// that draw nothing, retimed and nested clips, a secondary storyline, and the
// storylines planned whole (overlapping clips, hold frames, pictures held by id).
QList<TimelineShape> shapes()
{
    QList<TimelineShape> all;
    // These lanes cross the cuts of the storylines they are laid over: a cut at frame 60 falls
    // inside "under" (0 to 150), "title" (20 to 90), "over" (50 to 70) and "adjust" (25 to 65) at
    // once.
    const QList<Clip> overThem = {clipAt("under", 0, 150, -1), ofType(clipAt("title", 20, 70, 1), NLEClipType::title),
                                  clipAt("over", 50, 20, 2),
                                  ofType(clipAt("adjust", 25, 40, 3), NLEClipType::adjustment)};
    all.append({"plain cuts under other lanes",
                timelineOf({withSource(clipAt("a", 0, 30), 10, 40), withSource(clipAt("b", 30, 30), 5, 35),
                            clipAt("c", 60, 20), withSource(clipAt("d", 80, 40), 20, 60), clipAt("e", 120, 30)},
                           overThem)});
    all.append({"transitions already there",
                timelineOf({withOut(withSource(clipAt("a", 0, 30), 10, 40), out("crossfade", 20)),
                            withSource(clipAt("b", 30, 30), 5, 35), styledIn(clipAt("c", 60, 20), "crossfade", 14),
                            withOut(clipAt("d", 80, 40), out("wipe_right", 12, "end_on_cut")), clipAt("e", 120, 30)},
                           overThem)});
    QList<Clip> shortClips;
    static const char* const shortIds[] = {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"};
    // Nine clips of six frames, each with a 30-frame transition, so one transition is as long as
    // five clips. An edit to one clip therefore meets the transitions of several neighbours, not
    // just those of the clips at its own cut.
    for (int i = 0; i < 9; ++i)
        shortClips.append(withOut(withSource(clipAt(shortIds[i], i * 6, 6), 20, 26), out("crossfade", 30)));
    all.append({"transitions longer than their clips", timelineOf(shortClips, overThem)});
    all.append({"disabled, audio-only and gaps",
                timelineOf({clipAt("a", 0, 30), disabled(withOut(clipAt("b", 30, 30), out("crossfade", 10))),
                            withOut(ofType(clipAt("c", 60, 20), NLEClipType::audio), out("crossfade", 10)),
                            clipAt("d", 80, 20), gap("g", 100, 10), withSource(clipAt("e", 110, 30), 4, 34),
                            clipAt("f", 160, 30)},
                           {ofType(clipAt("music", 0, 190, -1), NLEClipType::audio)})});
    all.append({"retimed clips",
                timelineOf({withSource(atSpeed(clipAt("a", 0, 30), 2.0), 5, 65), reversed(clipAt("b", 30, 30)),
                            ramped(withSource(clipAt("c", 60, 40), 10, 80)), clipAt("d", 100, 20),
                            atSpeed(withSource(clipAt("e", 120, 30), 30, 45), 0.5), clipAt("f", 150, 30)},
                           overThem)});
    {
        // The nested clip sits between two ordinary ones, so it is the incoming side of the cut at
        // 30 and the outgoing side of the cut at 60. With no asset of its own, it gets no media
        // from assetsOf.
        Clip nest = ofType(clipAt("nest", 30, 30), NLEClipType::compound);
        nest.assetId.reset();
        nest.editDetails().compoundTimelineId = QStringLiteral("inner");
        all.append({"a compound clip among them",
                    timelineOf({withSource(clipAt("a", 0, 30), 10, 40), nest, withSource(clipAt("c", 60, 30), 8, 38),
                                clipAt("d", 90, 30)},
                               overThem)});
    }
    // In time the group runs x, y, z, w with cuts at 30, 50 and 70, but it is passed in as x, z,
    // y, w with "lone" in between. The clip that follows in the list is thus not the clip that
    // follows on the timeline, and a comparison that took list neighbours for cut neighbours would
    // answer wrongly here.
    all.append(
        {"a secondary storyline",
         timelineOf({clipAt("a", 0, 60), clipAt("b", 60, 60)},
                    {grouped(withSource(clipAt("x", 10, 20, 1), 6, 26), "g"), clipAt("lone", 0, 120, 2),
                     grouped(withSource(clipAt("z", 50, 20, 1), 6, 26), "g"),
                     grouped(withSource(clipAt("y", 30, 20, 1), 6, 26), "g"), grouped(clipAt("w", 70, 20, 1), "g")})});
    // Clip b starts at 30 while a runs to 50, and d starts at 84 while c runs to 88, so a clip's
    // end and the next clip's start are different frames. Clip c also carries a 30-frame
    // transition on a length of 8.
    all.append({"overlapping storyline clips",
                timelineOf({withSource(clipAt("a", 0, 50), 10, 60), withSource(clipAt("b", 30, 50), 10, 60),
                            withOut(withSource(clipAt("c", 80, 8), 10, 18), out("crossfade", 30)),
                            withSource(clipAt("d", 84, 30), 12, 42), clipAt("e", 114, 30)},
                           overThem)});
    // An earlier transition reaching past the clips that follow it.
    all.append({"a long clip under its next two",
                timelineOf({withOut(withSource(clipAt("p", 0, 10), 0, 10), out("crossfade", 120)),
                            withSource(clipAt("q", 10, 100), 60, 160), withSource(clipAt("r", 20, 10), 30, 40),
                            withSource(clipAt("x", 30, 10), 30, 40), withSource(clipAt("y", 40, 10), 2, 12),
                            clipAt("z", 50, 10)},
                           overThem)});
    // "hold" fills the space between a and b exactly, from 30 to 42, while "inside" (50 to 56)
    // lies wholly within b (42 to 72), so a hold is tried both at a cut and on top of a running
    // clip.
    all.append({"hold frames",
                timelineOf({withSource(clipAt("a", 0, 30), 10, 40), holdGap("hold", 30, 12),
                            withSource(clipAt("b", 42, 30), 5, 35), holdGap("inside", 50, 6), clipAt("c", 72, 30)},
                           overThem)});
    {
        Clip off = holdGap("off", 30, 10);
        off.disabled = true;
        all.append({"a hold that shows nothing, early on",
                    timelineOf({clipAt("a", 0, 30), off, withSource(clipAt("b", 40, 30), 5, 35),
                                withSource(clipAt("c", 70, 30), 5, 35), clipAt("d", 100, 30),
                                withSource(clipAt("e", 130, 30), 5, 35), clipAt("f", 160, 30)},
                               overThem)});
    }
    {
        // The holder has no asset and names clip "a" as its source, though b, c and d lie between
        // them. Frame 12 is within a's source range of 10 to 30. What the holder shows depends on
        // a clip that no window of near neighbours would include.
        Clip holder = withEffect(clipAt("holder", 60, 20), EffectTypeName::freezeFrame,
                                 {{QStringLiteral("sourceFrame"), CodableValue(12.0)},
                                  {QStringLiteral("sourceClipID"), CodableValue(QStringLiteral("a"))}});
        holder.assetId.reset();
        all.append({"a picture held from a clip further back",
                    timelineOf({withSource(clipAt("a", 0, 20), 10, 30), clipAt("b", 20, 20), clipAt("c", 40, 10),
                                withSource(clipAt("d", 50, 10), 5, 15), holder, withSource(clipAt("e", 80, 30), 5, 35),
                                clipAt("f", 110, 30)},
                               overThem)});
    }
    // Nothing is on the storyline from 30 to 40 or from 80 to 100, so a and c have no clip
    // touching their ends. The last clip ends at 130 while the "under" lane goes on to 150.
    all.append({"holes and the timeline's end",
                timelineOf({clipAt("a", 0, 30), withSource(clipAt("b", 40, 30), 6, 36), clipAt("c", 70, 10),
                            withSource(clipAt("d", 100, 30), 3, 33)},
                           overThem)});
    return all;
}

// Media shorter than some clips want, so transitions run into held edge frames.
QList<MediaAsset> assetsOf(const Timeline& timeline)
{
    // Makes one asset for each clip that names one. If two clips named the same asset there would
    // be two entries, and the inserts in expectSameAnswers would keep the later one.
    QList<MediaAsset> assets;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            if (!clip.assetId)
                continue;
            MediaAsset asset;
            asset.id = *clip.assetId;
            asset.name = asset.id;
            asset.filePath = QStringLiteral("/media/") + asset.id + QStringLiteral(".mov");
            asset.frameRate = 30;
            // The start frame modulo 7 decides how much media is left past the out point. A clip
            // at 0 has none, and one at 30 with an out point of 35 gets 35 + 2 = 37, two spare
            // frames. The remainder keeps the sign of the start, so a clip at -6 has media that
            // ends six frames before its out point.
            asset.durationFrames = clip.sourceOutFrame + clip.timelineStartFrame % 7;
            assets.append(asset);
        }
    }
    return assets;
}

struct Answers {
    int changed = 0;
    int unchanged = 0;
};

// Sets every transition on every clip of `timeline` and checks both comparisons
// answer as their whole plans do.
Answers expectSameAnswers(const char* name, const Timeline& timeline)
{
    Answers answers;
    const QList<MediaAsset> assets = assetsOf(timeline);
    QHash<QString, MediaAsset> byID;
    FramePlan::Options options;
    for (const MediaAsset& asset : assets) {
        byID.insert(asset.id, asset);
        // The plan learns media lengths from these options and the graph builder from byID. Both
        // are filled from the same assets, so the two comparisons are tested against the same
        // media.
        options.assetFrames.insert(asset.id, *FramePlan::mediaFrames(asset, 30));
    }
    RenderGraphBuilder::Request request;
    // The asset paths are made up, so the builder is told that every file exists and its plan does
    // not depend on the disk.
    request.fileExists = [](const QString&) { return true; };
    // The timeline being edited never changes, so its two whole plans are built once here and
    // reused for every edit. Only the plans of the edited copy are built inside the loops.
    const FramePlan planBefore = FramePlan::build(timeline, options);
    const FramePlan graphPlanBefore = RenderGraphBuilder::build(timeline, byID, request).plan;
    for (const bool connected : {false, true}) {
        const qsizetype count = connected ? timeline.connectedClips.size() : timeline.primaryStoryline.size();
        for (qsizetype i = 0; i < count; ++i) {
            for (const std::optional<TransitionEffect>& t : outTransitions()) {
                // Each edit starts from a fresh copy, so edits do not pile up: one clip differs
                // from the original at most. The reference below must bind to this copy, not to
                // the timeline passed in.
                Timeline after = timeline;
                ClipList& list = connected ? after.connectedClips : after.primaryStoryline;
                list[i] = withOut(list.at(i), t);
                const QString edit =
                    QStringLiteral("%1: %2 gets %3").arg(QLatin1String(name), list.at(i).id, describe(t));
                // Equality of the two whole plans is the expected answer, and it is checked both
                // ways: reporting a change where there is none fails just as missing a real one
                // does.
                const bool whole = planBefore == FramePlan::build(after, options);
                EXPECT_EQ(FramePlan::samePictures(timeline, after, options), whole) << qPrintable(edit);
                const bool wholeGraph = graphPlanBefore == RenderGraphBuilder::build(after, byID, request).plan;
                EXPECT_EQ(RenderGraphBuilder::samePictures(timeline, after, byID, request), wholeGraph)
                    << qPrintable(edit);
                // The tally follows the frame plan's answer, not the render graph's. Nine edits
                // per clip make 81 for a shape with five storyline clips and four connected ones.
                ++(whole ? answers.unchanged : answers.changed);
            }
        }
    }
    return answers;
}

TEST(TransitionPictureChange, EveryTransitionEditAnswersAsTheWholePlansDo)
{
    for (const TimelineShape& shape : shapes()) {
        const Answers answers = expectSameAnswers(shape.name, shape.timeline);
        // Each shape holds edits that change the picture and edits that do not.
        EXPECT_GT(answers.changed, 0) << shape.name;
        EXPECT_GT(answers.unchanged, 0) << shape.name;
    }
}

// A small generator of its own, so the timelines are the same on every machine.
struct Dice {
    quint64 state;
    // Gives a number from 0 to n - 1 and moves the state on by one step. n must be above zero,
    // since it is the divisor.
    qint64 below(qint64 n)
    {
        // Unsigned arithmetic wraps at 64 bits by definition, which the step relies on; in a
        // signed type the overflow would be undefined.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat quickly; with an odd multiplier and an odd
        // increment the lowest one simply alternates. Shifting by 33 drops them and keeps the
        // upper 31 bits, which matters for small n such as 2.
        return qint64((state >> 33) % quint64(n));
    }
};

Timeline generated(Dice& dice)
{
    static const char* const ids[] = {"k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10", "k11"};
    QList<Clip> storyline;
    qint64 at = 0;
    // Gives 4 to 12 clips, and 12 is exactly the number of ids above. A wider range needs more
    // ids, or the index runs off the array.
    const qint64 clips = 4 + dice.below(9);
    for (qint64 k = 0; k < clips; ++k) {
        at += dice.below(4) == 0 ? dice.below(6) : 0; // a hole now and then
        // The step back is at most 11 frames and can exceed the previous clip's length: after a
        // 5-frame clip at 0, a step of 11 starts the next at -6, ahead of its predecessor. The
        // first clip never steps back and draws nothing here.
        at -= k > 0 && dice.below(6) == 0 ? dice.below(12) : 0; // an overlap now and then
        const qint64 length = dice.below(8) == 0 ? 40 + dice.below(60) : 1 + dice.below(30);
        Clip clip = withSource(clipAt(ids[k], at, length), dice.below(25), 0);
        // The in point has just been drawn at random, so the out point can be set only now. It
        // replaces the 0 passed above and gives the clip as many source frames as it has timeline
        // frames.
        clip.sourceOutFrame = clip.sourceInFrame + length;
        // Eight of the fourteen outcomes alter the clip and 6 to 11 leave it plain. Cases 2, 12
        // and 13 build a new clip from the id, start and length, which discards the source range
        // set above.
        switch (dice.below(14)) {
        case 12: clip = holdGap(ids[k], at, length); break;
        case 13: clip = disabled(holdGap(ids[k], at, length)); break;
        case 0: clip = disabled(clip); break;
        case 1: clip = ofType(clip, NLEClipType::audio); break;
        case 2: clip = gap(ids[k], at, length); break;
        case 3: clip = ofType(clip, NLEClipType::title); break;
        case 4: clip = atSpeed(clip, 2.0); break;
        case 5: clip = styledIn(clip, "crossfade", 1 + dice.below(20)); break;
        default: break;
        }
        // Drawn after the kind of clip is settled, so gaps, holds, disabled and audio clips can
        // carry a transition too. Its length of 1 to 45 frames is often more than the clip's own.
        if (dice.below(3) == 0)
            clip = withOut(clip, out("crossfade", 1 + dice.below(45), dice.below(2) ? "centered" : "start_on_cut"));
        storyline.append(clip);
        at += length;
    }
    return timelineOf(storyline,
                      {clipAt("over", dice.below(40), 1 + dice.below(60), 1),
                       ofType(clipAt("text", dice.below(40), 1 + dice.below(60), 2), NLEClipType::title)});
}

TEST(TransitionPictureChange, GeneratedStorylinesAnswerAsTheWholePlansDo)
{
    // One generator runs through all 150 timelines, so each depends on the draws before it. To
    // reproduce a failing "generated 57", the 57 timelines before it must be generated first, and
    // one added draw changes all that follow.
    Dice dice{20270103};
    Answers all;
    for (int n = 0; n < 150; ++n) {
        const Timeline timeline = generated(dice);
        const Answers answers = expectSameAnswers(qPrintable(QStringLiteral("generated %1").arg(n)), timeline);
        all.changed += answers.changed;
        all.unchanged += answers.unchanged;
    }
    // Both kinds of answer are required over the whole run, not of each timeline as with the
    // hand-made shapes, since a random timeline is not built to give both.
    EXPECT_GT(all.changed, 0);
    EXPECT_GT(all.unchanged, 0);
}

// Counts the processor time of the calling thread, so time spent waiting for a core is left out.
// Work handed to other threads would not be counted either.
qint64 threadCpuNanos()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The least thread CPU time of a few runs of `work`, each repeated `times` times.
template <typename Work>
qint64 leastCost(int times, Work&& work)
{
    // Other load on the machine can only add to a run, so the smallest of the five is the closest
    // to the real cost. The result covers all the repeats of a run, and the caller divides it.
    qint64 least = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 5; ++run) {
        const qint64 start = threadCpuNanos();
        for (int k = 0; k < times; ++k)
            work();
        least = std::min(least, threadCpuNanos() - start);
    }
    return least;
}

TEST(TransitionPictureChange, ATransitionCostsWhatItReachesNotTheWholeTimeline)
{
    // Twenty thousand cuts with media under them; the transition goes in the middle.
    QList<Clip> storyline;
    FramePlan::Options options;
    for (qint64 i = 0; i < 20'000; ++i) {
        storyline.append(withSource(clipAt(qPrintable(QStringLiteral("c%1").arg(i)), i * 90, 90), 30, 120));
        // Each clip uses source frames 30 to 120 of 200, which leaves 30 spare before and 80
        // after, more than the 20-frame transition needs on either side.
        options.assetFrames.insert(storyline.last().assetId.value(), 200);
    }
    const Timeline before = timelineOf(storyline);
    Timeline after = before;
    after.primaryStoryline[10'000] = withOut(after.primaryStoryline.at(10'000), out("crossfade", 20));
    // Stops the test if the edit is not seen as a change, because the timing below would then
    // measure the wrong answer.
    ASSERT_FALSE(FramePlan::samePictures(before, after, options));

    const qint64 oneWholePlan = leastCost(1, [&] { (void)FramePlan::build(before, options); });
    // The short call is repeated ten times per run and averaged, so that the clock's own cost
    // weighs less. The limit is a twentieth of one whole plan: if that takes 40 ms, the windowed
    // answer must take under 2 ms.
    const qint64 windowed = leastCost(10, [&] { (void)FramePlan::samePictures(before, after, options); }) / 10;
    // The whole comparison plans both timelines; the windowed one reads each clip
    // once to find the change and plans six.
    EXPECT_LT(windowed * 20, oneWholePlan)
        << "windowed " << windowed << " ns, one whole plan " << oneWholePlan << " ns";
}

} // namespace
} // namespace oryn::pictureChangeTest
