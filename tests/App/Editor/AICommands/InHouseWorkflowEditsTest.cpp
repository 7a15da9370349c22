// The in-house workflow's direct edits: markers, the title card, stamps and
// timing. Each leaves one named undo step or none, and says what it did in the
// status banner with the right tone.

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/VideoDenoiseSettings.h"
#include "Core/Store/AnalysisResults.h"
#include "InHouseWorkflowFixture.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using Tone = WorkspaceActionTone;

class InHouseWorkflowEdits : public test::InHouseWorkflowTest {
protected:
    static Marker mark(qint64 frame, const QString& color, const QString& name = u"M"_s)
    {
        Marker m;
        m.id = u"m"_s + QString::number(frame) + color;
        m.frame = frame;
        m.color = color;
        m.name = name;
        return m;
    }
    QList<Marker> markers() { return timeline().markers; }
    void publishShots(QList<PerceptionShot> shots)
    {
        PerceptionGraph graph;
        graph.shots = std::move(shots);
        store().analysis().setPerceptionGraph(graph, store().mutationCount());
    }
    static PerceptionShot shot(qint64 start, qint64 end, double motion = 0.5)
    {
        PerceptionShot s;
        s.id = u"s"_s + QString::number(start);
        s.startFrame = start;
        s.endFrame = end;
        s.motionLevel = motion;
        return s;
    }
};

TEST_F(InHouseWorkflowEdits, LongTakesAreFlaggedOnceInTheSuccessTone)
{
    open({clip(u"a"_s, 0, 31 * 30), clip(u"b"_s, 31 * 30, 60)}, {}, 30, {mark(0, u"red"_s)});
    ASSERT_TRUE(send(u"flag long clips"_s));
    EXPECT_EQ(status(), u"Flagged 1 long take with purple markers."_s);
    EXPECT_EQ(tone(), Tone::success);
    EXPECT_EQ(lastStep(), u"Flag Long Takes"_s);
    EXPECT_FALSE(lastStepIsAI());
    ASSERT_EQ(markers().size(), 2);
    EXPECT_EQ(markers().at(1).name, u"Long Take (31s)"_s);
    EXPECT_EQ(markers().at(1).color, u"purple"_s);

    send(u"detect long takes"_s);
    EXPECT_EQ(status(), u"Long takes already flagged."_s);
    EXPECT_EQ(tone(), Tone::blocked);
    EXPECT_EQ(steps(), 1);
}

TEST_F(InHouseWorkflowEdits, CutPointsKeepHalfASecondApartAvoidBoundariesAndNearbyBlueMarkers)
{
    open({clip(u"a"_s, 0, 90), clip(u"b"_s, 90, 300)}, {}, 30, {mark(200, u"blue"_s)});
    store().setBeatMarkerFrames({10, 20, 45, 90, 203, 250});
    ASSERT_TRUE(send(u"suggest cut points"_s));
    // 20 is 10 frames after 10; 90 is a clip boundary; 203 lies beside the blue marker.
    QList<qint64> cuts;
    for (const Marker& m : markers())
        if (m.name == u"Cut"_s)
            cuts.append(m.frame);
    EXPECT_EQ(cuts, (QList<qint64>{10, 45, 250}));
    EXPECT_EQ(status(), u"Added 3 cut point suggestions (blue markers)."_s);
    EXPECT_EQ(lastStep(), u"Suggest Cut Points"_s);
    EXPECT_TRUE(lastStepIsAI());

    send(u"smart cut"_s);
    EXPECT_EQ(status(), u"All suggested cuts already have markers nearby."_s);
    EXPECT_EQ(steps(), 1);
}

TEST_F(InHouseWorkflowEdits, BRollMarkersNeedAnAnalysisAndSitInTheMiddleOfLongShots)
{
    open({clip(u"a"_s, 0, 600)});
    send(u"insert b-roll"_s);
    EXPECT_EQ(status(), u"Run Analyze Project first to detect long shots for B-roll."_s);
    publishShots({shot(0, 60), shot(60, 300), shot(300, 600)});
    send(u"insert b-roll"_s);
    ASSERT_EQ(markers().size(), 2);
    EXPECT_EQ(markers().at(0).frame, 180);
    EXPECT_EQ(markers().at(1).frame, 450);
    EXPECT_EQ(status(), u"Added 2 B-roll suggestion markers (orange)."_s);
    send(u"broll suggestion"_s);
    EXPECT_EQ(status(), u"B-roll markers already placed for all long shots."_s);
}

TEST_F(InHouseWorkflowEdits, NamedMarkersReadTheirTimeAndName)
{
    open({clip(u"a"_s, 0, 3000)});
    store().seek(42);
    const struct {
        const char* text;
        qint64 frame;
        const char* name;
    } cases[] = {
        {"add marker at 1:05 called intro", 1950, "Intro"},
        {"add marker at 00:00:01:15 called cue", 45, "Cue"},
        {"mark 2.5s", 75, "Marker"},
        {"add marker", 42, "Marker"},
        {"add marker titled big reveal", 42, "Big reveal"},
        {"add named marker titled Intro", 42, "Marker titled Intro"},
    };
    for (const auto& c : cases) {
        const qsizetype before = steps();
        ASSERT_TRUE(send(QString::fromUtf8(c.text)));
        EXPECT_EQ(steps(), before + 1) << c.text;
        EXPECT_EQ(status(), u"Marker \""_s + QString::fromUtf8(c.name) + u"\" added."_s);
        bool found = false;
        for (const Marker& m : markers())
            found = found || (m.frame == c.frame && m.name == QString::fromUtf8(c.name) && m.color == u"blue"_s);
        EXPECT_TRUE(found) << c.text;
    }
    const qsizetype before = steps();
    send(u"add marker at 99999999999:00"_s);
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(tone(), Tone::blocked);
    // Seconds past 59 name no time.
    send(u"add marker at 1:75"_s);
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(status(), u"1:75 is not a time: minutes and seconds run 00 to 59; no marker was added."_s);
    EXPECT_EQ(tone(), Tone::blocked);
}

TEST_F(InHouseWorkflowEdits, SplittingAtMarkersIsOneStepAndCountsEveryMarkerPastZero)
{
    open({clip(u"a"_s, 0, 90), clip(u"b"_s, 90, 90)}, {}, 30,
         {mark(0, u"red"_s), mark(45, u"red"_s), mark(90, u"blue"_s), mark(120, u"red"_s)});
    ASSERT_TRUE(send(u"split clips at markers"_s));
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStep(), u"Split at Markers"_s);
    EXPECT_EQ(status(), u"Split clips at 3 markers."_s);
    QList<qint64> starts;
    for (const Clip& c : timeline().primaryStoryline)
        starts.append(c.timelineStartFrame);
    EXPECT_EQ(starts, (QList<qint64>{0, 45, 90, 120}));
    store().undo();
    EXPECT_EQ(timeline().primaryStoryline.size(), 2);
}

TEST_F(InHouseWorkflowEdits, TheTitleCardMovesClipsAndMarkersAndUndoesAsOneStep)
{
    open({clip(u"a"_s, 0, 60), clip(u"b"_s, 60, 60)}, {clip(u"m"_s, 10, 100, NLEClipType::audio)}, 30,
         {mark(60, u"red"_s)});
    ASSERT_TRUE(send(u"add title card"_s));
    EXPECT_EQ(status(), u"Added \"Film\" title card at the start."_s);
    EXPECT_EQ(lastStep(), u"Add Title Card"_s);
    EXPECT_TRUE(lastStepIsAI());
    const Timeline t = timeline();
    ASSERT_EQ(t.connectedClips.size(), 2);
    const Clip& card = t.connectedClips.at(0);
    EXPECT_EQ(card.type, NLEClipType::title);
    EXPECT_EQ(card.durationFrames, 90);
    EXPECT_EQ(card.details().titleText, u"Film"_s);
    EXPECT_EQ(card.details().effects.at(0).type, EffectTypeName::titleMotion);
    EXPECT_EQ(clipWithID(u"a"_s).timelineStartFrame, 90);
    EXPECT_EQ(clipWithID(u"b"_s).timelineStartFrame, 150);
    EXPECT_EQ(t.primaryStoryline.at(0).type, NLEClipType::gap);
    EXPECT_EQ(clipWithID(u"m"_s).timelineStartFrame, 100);
    EXPECT_EQ(t.markers.at(0).frame, 150);

    send(u"title card please"_s);
    EXPECT_EQ(status(), u"Title card already present in the first 5 seconds."_s);
    store().undo();
    EXPECT_EQ(clipWithID(u"a"_s).timelineStartFrame, 0);
    EXPECT_EQ(timeline().markers.at(0).frame, 60);
}

TEST_F(InHouseWorkflowEdits, ATitleFromFiveSecondsOnLeavesRoomForACard)
{
    for (const auto& [start, blocked] : {std::pair{119, true}, std::pair{150, false}}) {
        open({clip(u"a"_s, 0, 300), clip(u"t"_s, start, 30, NLEClipType::title)}, {}, 29.97);
        send(u"title card"_s);
        EXPECT_EQ(tone(), blocked ? Tone::blocked : Tone::success) << start;
        if (!blocked) {
            EXPECT_EQ(clipWithID(u"a"_s).timelineStartFrame, 89);
        }
    }
}

TEST_F(InHouseWorkflowEdits, TransitionsGoOnTheCutsThatHaveNone)
{
    // Cuts a|b, b|c and c|d between video clips; b's own transition stays, and the
    // last video clip has no cut after it (the audio clip is no picture to mix).
    Clip b = clip(u"b"_s, 30, 30);
    TransitionEffect own;
    own.type = u"push_left"_s;
    own.durationFrames = 10;
    own.alignment = u"centered"_s;
    b.editDetails().transitionOut = own;
    open({clip(u"a"_s, 0, 30), b, clip(u"c"_s, 60, 30), clip(u"d"_s, 90, 30),
          clip(u"x"_s, 120, 30, NLEClipType::audio)});
    ASSERT_TRUE(send(u"add transition wipe"_s));
    EXPECT_EQ(status(), u"Added wipe left to 2 cuts."_s);
    EXPECT_EQ(lastStep(), u"Add Wipe Left Transitions"_s);
    for (const QString& id : {u"a"_s, u"c"_s}) {
        const std::optional<TransitionEffect> t = clipWithID(id).details().transitionOut;
        ASSERT_TRUE(t) << id.toStdString();
        EXPECT_EQ(t->type, u"wipe_left"_s);
        EXPECT_EQ(t->durationFrames, 15);
        EXPECT_EQ(t->alignment, u"centered"_s);
        EXPECT_TRUE(clipWithID(id).details().effects.isEmpty());
    }
    EXPECT_EQ(clipWithID(u"b"_s).details().transitionOut, own);
    EXPECT_FALSE(clipWithID(u"d"_s).details().transitionOut);
    send(u"cross dissolve"_s);
    EXPECT_EQ(status(), u"All clips already have transitions applied."_s);
    open({clip(u"a"_s, 0, 30)});
    send(u"add transition"_s);
    EXPECT_EQ(status(), u"Need at least 2 video clips to add transitions."_s);
}

TEST_F(InHouseWorkflowEdits, StampsReplaceTheirOwnEarlierStampAndReadTheirOptions)
{
    open({clip(u"a"_s, 0, 30), clip(u"g"_s, 30, 10, NLEClipType::gap), clip(u"b"_s, 40, 30)});
    ASSERT_TRUE(send(u"upscale resolution:4k aspect:9:16"_s));
    EXPECT_EQ(status(),
              u"AI upscale to 4k · 9:16 set on 2 clips; a picture changes where its media is smaller than "
              u"the timeline or of another aspect."_s);
    send(u"upscale"_s);
    EXPECT_EQ(status(),
              u"AI upscale to 1080p set on 2 clips; a picture changes where its media is smaller than the "
              u"timeline or of another aspect."_s);
    const QList<Effect> effects = clipWithID(u"a"_s).details().effects;
    ASSERT_EQ(effects.size(), 1);
    EXPECT_EQ(effects.at(0).parameters.value(u"target_resolution"_s), CodableValue(u"1080p"_s));
    EXPECT_EQ(lastStep(), u"AI Upscale to 1080p"_s);

    // The tape bundle keeps its own denoise amount.
    ASSERT_TRUE(send(u"tape restore denoise:70 tracking:true chroma:false sharpen:2"_s));
    EXPECT_EQ(status(), u"Tape restoration applied to 1 clip."_s);
    send(u"tape restore tracking:true sharpen:2"_s);
    const Clip a = clipWithID(u"a"_s);
    qsizetype tapes = 0;
    for (const Effect& e : a.details().effects)
        if (e.type == EffectTypeName::tapeRestore) {
            ++tapes;
            EXPECT_EQ(e.parameters.value(u"denoise"_s), CodableValue(50.0));
            EXPECT_EQ(e.parameters.value(u"tracking"_s), CodableValue(true));
            EXPECT_EQ(e.parameters.value(u"chroma"_s), CodableValue(false));
            EXPECT_EQ(e.parameters.value(u"sharpen"_s), CodableValue(2.0));
        }
    EXPECT_EQ(tapes, 1);
}

TEST_F(InHouseWorkflowEdits, SwitchingStabilizationOffRemovesItFromTheSelectionOnlyAndNeverStabilizes)
{
    Clip a = clip(u"a"_s, 0, 30);
    Clip b = clip(u"b"_s, 30, 30);
    for (Clip* c : {&a, &b}) {
        Effect stabilization;
        stabilization.id = c->id + u"-stab"_s;
        stabilization.type = EffectTypeName::stabilization;
        stabilization.enabled = true;
        c->editDetails().effects = {stabilization};
    }
    open({a, b});
    const qsizetype steps = store().undoStack().size();
    ASSERT_TRUE(send(u"stabilize off"_s));
    EXPECT_EQ(status(), u"Select a clip to switch stabilization off."_s);
    EXPECT_EQ(store().undoStack().size(), steps);

    store().setSelectedClipIDs({u"a"_s});
    ASSERT_TRUE(send(u"Stabilize Off"_s));
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(lastStep(), u"Remove Stabilization"_s);
    EXPECT_EQ(status(), u"Stabilization removed from 1 clip."_s);
    EXPECT_TRUE(clipWithID(u"a"_s).details().effects.isEmpty());
    EXPECT_EQ(clipWithID(u"b"_s).details().effects.size(), 1) << "only the selection";

    // Nothing left to remove: no step, and no second stabilization either.
    ASSERT_TRUE(send(u"stabilize off"_s));
    EXPECT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(status(), u"No stabilization to remove."_s);
    EXPECT_TRUE(clipWithID(u"a"_s).details().effects.isEmpty());
    store().undo();
    EXPECT_EQ(clipWithID(u"a"_s).details().effects.size(), 1);
}

TEST_F(InHouseWorkflowEdits, NoiseReductionAndSharpeningFollowTheTabsTextsAsOneStepPerRun)
{
    open({clip(u"a"_s, 0, 30), clip(u"b"_s, 30, 30)});
    const auto only = [&](const QString& id, const QString& type) -> std::optional<Effect> {
        std::optional<Effect> found;
        for (const Effect& e : clipWithID(id).details().effects)
            if (e.type.name() == type) {
                EXPECT_FALSE(found) << "one effect of its kind";
                found = e;
            }
        return found;
    };
    const qsizetype steps = store().undoStack().size();
    ASSERT_TRUE(send(u"reduce noise strength:50"_s));
    EXPECT_EQ(status(), u"Select a clip to reduce its noise."_s);
    store().setSelectedClipIDs({u"a"_s});

    // A slider's run of values is one step, with the last value.
    for (const char* text : {"reduce noise strength:50", "reduce noise strength:62", "reduce noise sharpness:28"})
        ASSERT_TRUE(send(QString::fromLatin1(text)));
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(lastStep(), u"Reduce Noise"_s);
    std::optional<Effect> denoise = only(u"a"_s, u"video_denoise"_s);
    ASSERT_TRUE(denoise);
    EXPECT_EQ(denoise->parameters.value(u"lumaAmount"_s), CodableValue(0.62));
    EXPECT_EQ(denoise->parameters.value(u"chromaAmount"_s), CodableValue(0.62));
    const CodableValue stored = denoise->parameters.value(u"settingsJSON"_s);
    const QString* document = stored.asString();
    ASSERT_NE(document, nullptr);
    const std::optional<VideoDenoiseSettings> settings = VideoDenoiseSettings::fromJson(document->toUtf8());
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->enabled) << "the picture path draws it";
    EXPECT_DOUBLE_EQ(settings->sharpnessRecovery, 0.28);
    EXPECT_FALSE(only(u"b"_s, u"video_denoise"_s)) << "only the selection";

    for (const char* hostile : {"reduce noise strength:150", "reduce noise strength:nan", "reduce noise strength:-1"}) {
        ASSERT_TRUE(send(QString::fromLatin1(hostile)));
        EXPECT_EQ(status(), u"Noise reduction takes an amount from 0 to 100; nothing was changed."_s) << hostile;
    }
    EXPECT_EQ(store().undoStack().size(), steps + 1);

    scheduler.advance(EditorStore::kMergeWindowMs + 1);
    ASSERT_TRUE(send(u"sharpen edges:40"_s));
    ASSERT_EQ(store().undoStack().size(), steps + 2);
    EXPECT_EQ(lastStep(), u"Sharpen"_s);
    ASSERT_TRUE(only(u"a"_s, u"sharpen"_s));
    EXPECT_EQ(only(u"a"_s, u"sharpen"_s)->parameters.value(u"amount"_s), CodableValue(0.4));

    ASSERT_TRUE(send(u"sharpen off"_s));
    ASSERT_TRUE(send(u"reduce noise off"_s));
    ASSERT_EQ(store().undoStack().size(), steps + 4);
    EXPECT_EQ(lastStep(), u"Remove Noise Reduction"_s);
    EXPECT_TRUE(clipWithID(u"a"_s).details().effects.isEmpty());
    ASSERT_TRUE(send(u"sharpen off"_s));
    EXPECT_EQ(status(), u"No sharpening to remove."_s);
    EXPECT_EQ(store().undoStack().size(), steps + 4);
    store().undo();
    EXPECT_TRUE(only(u"a"_s, u"video_denoise"_s)) << "undo brings the noise reduction back";
}

TEST_F(InHouseWorkflowEdits, AFreezeHoldsThePictureAndPlaysTheRestAfterItInOneStep)
{
    const struct {
        const char* text;
        qint64 hold;
        const char* message;
    } cases[] = {
        {"freeze frame", 60, "Freeze frame added — 2.0s hold."},
        {"freeze frame 3s", 90, "Freeze frame added — 3.0s hold."},
        {"freeze frame 1.5 s", 45, "Freeze frame added — 1.5s hold."},
        {"hold frame 12 frames", 12, "Freeze frame added — 0.4s hold."},
        {"hold frame 10 frames 2s", 60, "Freeze frame added — 2.0s hold."},
    };
    for (const auto& c : cases) {
        open({clip(u"a"_s, 0, 300), clip(u"b"_s, 300, 90)}, {}, 30, {mark(200, u"red"_s)});
        store().seek(100);
        ASSERT_TRUE(send(QString::fromUtf8(c.text)));
        EXPECT_EQ(status(), QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(steps(), 1) << c.text;
        EXPECT_EQ(lastStep(), u"Freeze Frame"_s);
        const Timeline t = timeline();
        ASSERT_EQ(t.primaryStoryline.size(), 4) << c.text;
        const Clip& head = t.primaryStoryline.at(0);
        const Clip& held = t.primaryStoryline.at(1);
        const Clip& rest = t.primaryStoryline.at(2);
        EXPECT_EQ(head.durationFrames, 100);
        EXPECT_EQ(held.timelineStartFrame, 100);
        EXPECT_EQ(held.durationFrames, c.hold);
        EXPECT_EQ(held.details().speed, 0.0001);
        EXPECT_EQ(rest.timelineStartFrame, 100 + c.hold);
        EXPECT_EQ(rest.durationFrames, 200);
        EXPECT_EQ(rest.sourceInFrame, 100);
        EXPECT_EQ(t.primaryStoryline.at(3).timelineStartFrame, 300 + c.hold);
        EXPECT_EQ(t.markers.at(0).frame, 200 + c.hold);
        store().undo();
        EXPECT_EQ(timeline().primaryStoryline.size(), 2);
    }
}

TEST_F(InHouseWorkflowEdits, AFreezeWithoutVideoOrWithAnImpossibleHoldIsRefused)
{
    open({clip(u"t"_s, 0, 300, NLEClipType::title)}, {clip(u"m"_s, 0, 300, NLEClipType::audio)});
    store().seek(50);
    send(u"freeze frame"_s);
    EXPECT_EQ(status(), u"No video clip at playhead to freeze."_s);
    open({clip(u"a"_s, 0, 300)});
    store().seek(50);
    for (const char* text : {"freeze frame 99999999999999999999s", "freeze frame 1e300s", "hold frame 0 frames"}) {
        send(QString::fromUtf8(text));
        EXPECT_EQ(tone(), Tone::blocked) << text;
        EXPECT_EQ(steps(), 0) << text;
    }
}

TEST_F(InHouseWorkflowEdits, LowMotionClipsSpeedUpInOneStep)
{
    open({clip(u"a"_s, 0, 120), clip(u"b"_s, 120, 60), clip(u"c"_s, 180, 150), clip(u"d"_s, 330, 150)});
    send(u"speed ramp"_s);
    EXPECT_EQ(status(), u"Run Analyze Project first for motion-aware variable speed."_s);
    publishShots({shot(0, 180, 0.1), shot(180, 330, 0.3), shot(330, 480, 0.05)});
    ASSERT_TRUE(send(u"speed up slow clips"_s));
    EXPECT_EQ(status(), u"Speed-ramped 2 low-motion clips to 1.5×."_s);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(clipWithID(u"a"_s).details().speed, 1.5);
    EXPECT_NE(clipWithID(u"b"_s).details().speed, 1.5);
    EXPECT_NE(clipWithID(u"c"_s).details().speed, 1.5);
}

TEST_F(InHouseWorkflowEdits, CutsSlideToBeatsLessThanEightFramesAway)
{
    // Cuts at 100, 200 and 300; beats 7 before the first, 8 after the second, on the third.
    open({clip(u"a"_s, 0, 100), clip(u"b"_s, 100, 100), clip(u"c"_s, 200, 100), clip(u"d"_s, 300, 100)});
    store().setBeatMarkerFrames({300, 208, 93});
    ASSERT_TRUE(send(u"match beats"_s));
    EXPECT_EQ(clipWithID(u"b"_s).timelineStartFrame, 93);
    EXPECT_EQ(clipWithID(u"b"_s).durationFrames, 100);
    EXPECT_EQ(clipWithID(u"b"_s).sourceInFrame, 0);
    // The next clip keeps its end and gives the frames.
    EXPECT_EQ(clipWithID(u"c"_s).timelineStartFrame, 193);
    EXPECT_EQ(clipWithID(u"c"_s).durationFrames, 107);
    EXPECT_GE(clipWithID(u"c"_s).sourceInFrame, 0);
    EXPECT_EQ(clipWithID(u"d"_s).timelineStartFrame, 300);
    EXPECT_EQ(status(), u"Snapped 1 cut to nearest beat."_s);
    EXPECT_EQ(lastStep(), u"Snap Cuts to Beats"_s);
    EXPECT_EQ(steps(), 1);
    send(u"sync to the music"_s);
    EXPECT_EQ(status(), u"Clips are already aligned to beats."_s);
}

} // namespace
} // namespace oryn
