#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::clipAt;
using test::ofType;
using test::timelineOf;

Clip dissolvingInto(Clip clip, qint64 frames)
{
    TransitionEffect t;
    t.type = QStringLiteral("crossfade");
    t.durationFrames = frames;
    clip.editDetails().transitionOut = t;
    return clip;
}

// One line per layer, back to front: "kind clip@frame", a transition as
// "transition from@frame>to@frame p".
QStringList describe(const QList<FrameLayer>& layers)
{
    QStringList out;
    for (const FrameLayer& l : layers) {
        switch (l.kind) {
        case FrameLayerKind::transition:
            out << QStringLiteral("transition %1@%2>%3@%4 %5")
                       .arg(l.fromClipId)
                       .arg(l.fromClipFrame)
                       .arg(l.clipId)
                       .arg(l.clipFrame)
                       .arg(l.progress);
            break;
        case FrameLayerKind::overlay: out << QStringLiteral("overlay ") + l.overlay; break;
        default: {
            static const char* names[] = {"source", "generator", "title", "compound", "adjustment"};
            out << QStringLiteral("%1 %2@%3").arg(QLatin1String(names[int(l.kind)]), l.clipId).arg(l.clipFrame);
        }
        }
    }
    return out;
}

struct PlanCase {
    const char* name;
    Timeline timeline;
    FramePlan::Options options;
    qint64 frame;
    QStringList expected;
};

Timeline lanes()
{
    // Storyline a (0–100) and b (100–200); connected: v1 on lane 1 (20–80),
    // v2 on lane 2 (50–150) listed before v1, t on lane 1 (60–70) listed after v1.
    return timelineOf(
        {clipAt("a", 0, 100), clipAt("b", 100, 100)},
        {clipAt("v2", 50, 100, 2), clipAt("v1", 20, 60, 1), ofType(clipAt("t", 60, 10, 1), NLEClipType::title)});
}

Timeline titleOverDissolve()
{
    return timelineOf({dissolvingInto(clipAt("a", 0, 100), 20), test::withSource(clipAt("b", 100, 100), 30, 130)},
                      {ofType(clipAt("t", 80, 40, 1), NLEClipType::title)});
}

Timeline adjusted()
{
    return timelineOf({clipAt("a", 0, 100)},
                      {ofType(clipAt("adj", 10, 50, 2), NLEClipType::adjustment), clipAt("low", 0, 100, 1),
                       clipAt("high", 0, 100, 3)});
}

Timeline withDisabled()
{
    Clip off = clipAt("off", 0, 100, 1);
    off.disabled = true;
    return timelineOf({clipAt("a", 0, 100)}, {off, clipAt("on", 0, 100, 2)});
}

Timeline withGaps()
{
    return timelineOf({clipAt("a", 0, 50), ofType(clipAt("gap", 50, 30), NLEClipType::gap), clipAt("b", 80, 20),
                       ofType(clipAt("music", 100, 50), NLEClipType::audio)},
                      {ofType(clipAt("gen", 90, 30, 1), NLEClipType::generator),
                       ofType(clipAt("vo", 0, 200, -1), NLEClipType::audio)});
}

Timeline withCompound()
{
    Clip compound = ofType(clipAt("cc", 0, 100), NLEClipType::compound);
    compound.editDetails().compoundTimelineId = QStringLiteral("nested");
    return timelineOf({compound}, {clipAt("under", 0, 100, -1)});
}

Timeline secondaryStoryline()
{
    Clip s1 = dissolvingInto(test::withSource(clipAt("s1", 10, 40, 1), 0, 40), 10);
    Clip s2 = test::withSource(clipAt("s2", 50, 40, 1), 20, 60);
    s1.editDetails().storyGroupID = QStringLiteral("g");
    s2.editDetails().storyGroupID = QStringLiteral("g");
    return timelineOf({clipAt("a", 0, 100)}, {s2, s1});
}

Timeline roles()
{
    Clip broll = clipAt("broll", 0, 100, 1);
    broll.editDetails().semanticRole = QStringLiteral("b-roll");
    return timelineOf({clipAt("a", 0, 100)}, {broll, ofType(clipAt("t", 0, 100, 2), NLEClipType::title)});
}

TEST(FramePlan, LayersAtChosenFramesFollowLanesTransitionsAndVisibility)
{
    FramePlan::Options hideTitlesAndBroll;
    hideTitlesAndBroll.hiddenRoles = {QStringLiteral("title"), QStringLiteral("b-roll")};
    FramePlan::Options soloLane2;
    soloLane2.soloedLanes = {2};
    FramePlan::Options overlays;
    overlays.overlays = {QStringLiteral("captions"), QStringLiteral("timecode")};

    const QList<PlanCase> cases{
        {"storyline alone", lanes(), {}, 10, {"source a@10"}},
        {"lanes stack upwards, list order within a lane",
         lanes(),
         {},
         65,
         {"source a@65", "source v1@45", "title t@5", "source v2@15"}},
        {"a higher lane listed first still draws on top",
         lanes(),
         {},
         55,
         {"source a@55", "source v1@35", "source v2@5"}},
        {"connected clip past the cut", lanes(), {}, 120, {"source b@20", "source v2@70"}},
        {"clip end is exclusive", lanes(), {}, 80, {"source a@80", "source v2@30"}},
        {"before the dissolve", titleOverDissolve(), {}, 89, {"source a@89", "title t@9"}},
        {"dissolve starts: all outgoing", titleOverDissolve(), {}, 90, {"transition a@90>b@-10 0", "title t@10"}},
        {"title over the dissolve at the cut",
         titleOverDissolve(),
         {},
         100,
         {"transition a@100>b@0 0.5", "title t@20"}},
        {"incoming alone after it", titleOverDissolve(), {}, 110, {"source b@10", "title t@30"}},
        {"adjustment sits on its lane",
         adjusted(),
         {},
         20,
         {"source a@20", "source low@20", "adjustment adj@10", "source high@20"}},
        {"adjustment ended", adjusted(), {}, 60, {"source a@60", "source low@60", "source high@60"}},
        {"disabled clip draws nothing", withDisabled(), {}, 5, {"source a@5", "source on@5"}},
        {"soloed lane alone", withDisabled(), soloLane2, 5, {"source on@5"}},
        {"hidden roles", roles(), hideTitlesAndBroll, 5, {"source a@5"}},
        {"overlays last",
         roles(),
         overlays,
         5,
         {"source a@5", "source broll@5", "title t@5", "overlay captions", "overlay timecode"}},
        {"a gap shows what is above it", withGaps(), {}, 60, {}},
        {"generator over a gap's end", withGaps(), {}, 95, {"source b@15", "generator gen@5"}},
        {"audio draws nothing; generator goes on", withGaps(), {}, 110, {"generator gen@20"}},
        {"compound is one layer over lower lanes", withCompound(), {}, 30, {"source under@30", "compound cc@30"}},
        {"secondary storyline dissolves on its lane",
         secondaryStoryline(),
         {},
         50,
         {"source a@50", "transition s1@40>s2@0 0.5"}},
        {"secondary storyline clip", secondaryStoryline(), {}, 60, {"source a@60", "source s2@10"}},
    };
    for (const PlanCase& c : cases) {
        const FramePlan plan = FramePlan::build(c.timeline, c.options);
        EXPECT_EQ(describe(plan.layersAt(c.frame)), c.expected) << c.name;
    }
}

TEST(FramePlan, LengthCoversConnectedClipsAndTitlesPastTheStoryline)
{
    // A 14 s title on lane 2 over a 12 s storyline at 30 fps: the programme runs 14 s.
    const Timeline timeline =
        timelineOf({clipAt("a", 0, 360)}, {ofType(clipAt("t", 270, 150, 2), NLEClipType::title)}, 360);
    const FramePlan plan = FramePlan::build(timeline);
    EXPECT_EQ(plan.lengthFrames(), 420);
    EXPECT_EQ(describe(plan.layersAt(400)), QStringList{"title t@130"});
    EXPECT_TRUE(plan.layersAt(420).isEmpty());
    EXPECT_TRUE(plan.layersAt(-1).isEmpty());
}

TEST(FramePlan, ADissolvePastTheMediaHoldsItsEdgeFrames)
{
    // b starts 4 frames into its file and a's file ends 2 frames after a's out
    // point: the centred 20-frame dissolve keeps its length, each clip holding its
    // media's edge frame where the media ends (a clip's time map stops there), and
    // the sound crosses over the 6 frames both files hold.
    Timeline timeline =
        timelineOf({dissolvingInto(clipAt("a", 0, 100), 20), test::withSource(clipAt("b", 100, 100), 4, 104)});
    FramePlan::Options options;
    options.assetFrames.insert(QStringLiteral("asset-a"), 102);
    const FramePlan plan = FramePlan::build(timeline, options);
    EXPECT_EQ(describe(plan.layersAt(89)), QStringList{"source a@89"});
    EXPECT_EQ(describe(plan.layersAt(90)), QStringList{"transition a@90>b@-10 0"});
    EXPECT_EQ(describe(plan.layersAt(100)), QStringList{"transition a@100>b@0 0.5"});
    EXPECT_EQ(describe(plan.layersAt(109)), QStringList{"transition a@109>b@9 0.95"});
    EXPECT_EQ(describe(plan.layersAt(110)), QStringList{"source b@10"});
    EXPECT_EQ(plan.crossings(), (QList<FramePlan::Crossing>{{QStringLiteral("a"), QStringLiteral("b"), 96, 102}}));

    // Two whole files, no media past the cut on either side: the dissolve is still
    // drawn over its length, from the two held edge frames, and the sound cuts.
    Timeline whole =
        timelineOf({dissolvingInto(test::withSource(clipAt("a", 0, 100), 0, 100), 12), clipAt("b", 100, 100)});
    FramePlan::Options wholeFiles;
    wholeFiles.assetFrames.insert(QStringLiteral("asset-a"), 100);
    wholeFiles.assetFrames.insert(QStringLiteral("asset-b"), 100);
    const FramePlan held = FramePlan::build(whole, wholeFiles);
    EXPECT_EQ(describe(held.layersAt(93)), QStringList{"source a@93"});
    EXPECT_EQ(describe(held.layersAt(94)), QStringList{"transition a@94>b@-6 0"});
    EXPECT_EQ(describe(held.layersAt(105)), QStringList{"transition a@105>b@5 0.916667"});
    EXPECT_EQ(describe(held.layersAt(106)), QStringList{"source b@6"});
    EXPECT_TRUE(held.crossings().isEmpty());
}

// A transition of N frames covers exactly N frames, whatever its length, where it
// lies on the timeline and what media its clips hold beyond their edges; centred,
// an odd frame falls after the cut. The sound crosses over the same frames.
TEST(FramePlan, ATransitionCoversExactlyItsLength)
{
    const struct {
        const char* name;
        qint64 length;
        const char* alignment;
        qint64 aStart, aLength; ///< the outgoing clip; its cut is at aStart + aLength
        qint64 bIn; ///< frames of the incoming file before its in point; -1: nothing follows a
        qint64 aFileFrames; ///< the outgoing file's length; 0 when it is not known
        qint64 first, endExclusive;
        /// Where the sound crosses over when it is not the whole transition (past
        /// the media the picture holds an edge frame, which the sound cannot).
        qint64 heardFirst = -1, heardEnd = -1;
    } cases[] = {
        {"even, centred", 20, "centered", 0, 100, 50, 0, 90, 110},
        {"odd, centred: the odd frame after the cut", 13, "centered", 0, 100, 50, 0, 94, 107},
        {"another odd length", 15, "centered", 0, 100, 50, 0, 93, 108},
        {"one frame: on the cut", 1, "centered", 0, 100, 50, 0, 100, 101},
        {"two frames: one each side", 2, "centered", 0, 100, 50, 0, 99, 101},
        {"odd, the incoming file has 2 frames before its in point", 13, "centered", 0, 100, 2, 0, 98, 111},
        {"odd, the outgoing file ends 3 frames past its out point", 13, "centered", 0, 100, 50, 103, 90, 103},
        {"odd, both handles short: each gives what it has, edge frames held for the rest", 13, "centered", 0, 100, 2,
         103, 94, 107, 98, 103},
        {"odd, at the timeline's end into black", 13, "centered", 0, 100, -1, 0, 87, 100},
        {"odd, at the timeline's start: the first clip gives its 4 frames", 13, "centered", 0, 4, 50, 0, 0, 11},
        {"odd, starting on the cut", 13, "start_on_cut", 0, 100, 50, 0, 100, 113},
        {"odd, ending on the cut", 13, "end_on_cut", 0, 100, 50, 0, 87, 100},
    };
    for (const auto& c : cases) {
        Clip a = dissolvingInto(clipAt("a", c.aStart, c.aLength), c.length);
        a.editDetails().transitionOut->alignment = QString::fromLatin1(c.alignment);
        const qint64 cut = c.aStart + c.aLength;
        QList<Clip> storyline{a};
        if (c.bIn >= 0)
            storyline.append(test::withSource(clipAt("b", cut, 100), c.bIn, c.bIn + 100));
        FramePlan::Options options;
        if (c.aFileFrames > 0)
            options.assetFrames.insert(QStringLiteral("asset-a"), c.aFileFrames);
        const FramePlan plan = FramePlan::build(timelineOf(storyline), options);

        QList<qint64> mixed;
        QList<double> progress;
        for (qint64 f = 0; f < plan.lengthFrames(); ++f) {
            for (const FrameLayer& l : plan.layersAt(f)) {
                if (l.kind == FrameLayerKind::transition) {
                    mixed.append(f);
                    progress.append(l.progress);
                }
            }
        }
        ASSERT_FALSE(mixed.isEmpty()) << c.name;
        EXPECT_EQ(mixed.first(), c.first) << c.name;
        EXPECT_EQ(mixed.last() + 1, c.endExclusive) << c.name;
        EXPECT_EQ(mixed.size(), c.endExclusive - c.first) << c.name << ": one run of frames";
        EXPECT_DOUBLE_EQ(progress.first(), 0.0) << c.name;
        EXPECT_DOUBLE_EQ(progress.last(), double(mixed.size() - 1) / double(mixed.size())) << c.name;
        QStringList crossings;
        for (const FramePlan::Crossing& x : plan.crossings())
            crossings << QStringLiteral("%1>%2 [%3, %4)").arg(x.fromClipId, x.clipId).arg(x.start).arg(x.endExclusive);
        const QString expected = c.bIn < 0 ? QString()
            : c.heardFirst < 0             ? QStringLiteral("a>b [%1, %2)").arg(c.first).arg(c.endExclusive)
                                           : QStringLiteral("a>b [%1, %2)").arg(c.heardFirst).arg(c.heardEnd);
        EXPECT_EQ(crossings.join(QStringLiteral("; ")).toStdString(), expected.toStdString()) << c.name;
    }
}

TEST(FramePlan, HoldFrameFreezesThePictureUnderIt)
{
    Clip hold = ofType(clipAt("hold", 40, 10), NLEClipType::gap);
    hold.assetId.reset();
    hold.editDetails().speed = 0.0;
    const Timeline timeline = timelineOf({clipAt("a", 0, 40), hold, clipAt("b", 50, 40)});
    const FramePlan plan = FramePlan::build(timeline);
    const QList<FrameLayer> at = plan.layersAt(45);
    ASSERT_EQ(at.size(), 1);
    EXPECT_TRUE(at.first().frozen);
    EXPECT_EQ(at.first().clipFrame, plan.layersAt(49).first().clipFrame);
}

// A hold frame that shows nothing takes no place among its neighbours, and the
// clips after it still fade where their own neighbours say: b into the hole after
// it, c into the end of the programme.
TEST(FramePlan, AHoldThatShowsNothingLeavesLaterTransitionsDrawn)
{
    const auto hold = [](qint64 start, qint64 length, bool off) {
        Clip clip = ofType(clipAt("hold", start, length), NLEClipType::gap);
        clip.assetId.reset();
        clip.editDetails().speed = 0.0;
        clip.disabled = off;
        return clip;
    };
    Clip offA = clipAt("a", 0, 30);
    offA.disabled = true;
    const struct {
        const char* name;
        Clip first;
        Clip hold;
    } cases[] = {{"a disabled hold", clipAt("a", 0, 30), hold(30, 10, true)},
                 {"a hold of no length", clipAt("a", 0, 30), hold(35, 0, false)},
                 {"a hold of a clip that draws nothing", offA, hold(30, 10, false)}};
    for (const auto& c : cases) {
        const FramePlan plan = FramePlan::build(timelineOf(
            {c.first, c.hold, dissolvingInto(clipAt("b", 40, 30), 10), dissolvingInto(clipAt("c", 80, 30), 10)}));
        for (const auto& [frame, from] : {std::pair{67, "b"}, {72, "b"}, {105, "c"}}) {
            const QList<FrameLayer> at = plan.layersAt(frame);
            ASSERT_EQ(at.size(), 1) << c.name << " at " << frame;
            EXPECT_EQ(at.first().kind, FrameLayerKind::transition) << c.name << " at " << frame;
            EXPECT_EQ(at.first().fromClipId, QString::fromLatin1(from)) << c.name << " at " << frame;
            EXPECT_TRUE(at.first().clipId.isEmpty()) << c.name << " at " << frame;
        }
    }
}

// A hold inserted inside a clip splits it: the rest of the clip plays after the
// hold, later by the hold's length, into the room the insertion made before the
// next clip; the programme ends with it.
TEST(FramePlan, AHoldInsideAClipPushesTheClipsRestLater)
{
    Clip hold = ofType(clipAt("hold", 30, 15), NLEClipType::gap);
    hold.editDetails().speed = 0.0;
    const FramePlan plan = FramePlan::build(timelineOf({clipAt("a", 0, 60), hold, clipAt("b", 75, 20)}));
    const struct {
        qint64 frame;
        const char* clip;
        qint64 clipFrame;
        bool frozen;
    } cases[] = {{0, "a", 0, false},   {29, "a", 29, false}, {30, "a", 30, true}, {44, "a", 30, true},
                 {45, "a", 30, false}, {74, "a", 59, false}, {75, "b", 0, false}, {94, "b", 19, false}};
    for (const auto& c : cases) {
        const QList<FrameLayer> at = plan.layersAt(c.frame);
        ASSERT_EQ(at.size(), 1) << c.frame;
        EXPECT_EQ(at.first().clipId, QString::fromLatin1(c.clip)) << c.frame;
        EXPECT_EQ(at.first().clipFrame, c.clipFrame) << c.frame;
        EXPECT_EQ(at.first().frozen, c.frozen) << c.frame;
    }
    // The last clip's rest runs past its end on the timeline: the programme does too.
    EXPECT_EQ(FramePlan::build(timelineOf({clipAt("a", 0, 30), hold})).lengthFrames(), 45);
}

TEST(FramePlan, TenThousandClipsStayOneSpanPerClip)
{
    QList<Clip> storyline;
    QList<Clip> connected;
    for (int i = 0; i < 10000; ++i) {
        storyline.append(clipAt(qPrintable(QStringLiteral("s%1").arg(i)), qint64(i) * 30, 30));
        if (i % 10 == 0)
            connected.append(clipAt(qPrintable(QStringLiteral("c%1").arg(i)), qint64(i) * 30 + 5, 20, 1 + i % 3));
    }
    const FramePlan plan = FramePlan::build(timelineOf(storyline, connected));
    EXPECT_EQ(plan.lengthFrames(), 300000);
    EXPECT_EQ(plan.spanCount(), 10000 + 2 * 1000);
    EXPECT_EQ(describe(plan.layersAt(150000 + 6)), (QStringList{"source s5000@6", "source c5000@1"}));
}

} // namespace
} // namespace oryn
