/*
 * Drives the source insert handlers against a timeline opened in a test store and reads the result
 * back with now(). Each test opens its clips, moves the playhead, calls a handler through
 * context(), then compares the placed clips, the undo step name, the statuses and the closed
 * panels. Source ranges are given in the asset's own frames, while the expected clips are in
 * timeline frames, so the two differ wherever the frame rates do. Input that gives nothing to
 * place must leave the undo history empty, except for a multicam group, which records a step
 * regardless.
 */
#include "Actions/Handlers/SourceInsertHandlers.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Actions/PanelHandlerFixture.h"
#include "Core/Models/Media/MediaAsset.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// The defaults describe a 20 second video, 600 frames at 30 fps. At that rate source frames and
// timeline frames match one to one in the tests that expect unscaled numbers.
MediaAsset asset(const QString& id, NLEMediaAssetType type = NLEMediaAssetType::video, qint64 frames = 600,
                 double rate = 30)
{
    MediaAsset a;
    a.id = id;
    a.name = u"Name "_s + id;
    a.type = type;
    a.durationFrames = frames;
    a.frameRate = rate;
    return a;
}

// The "A-" prefix keeps the asset ids of clips already in the timeline apart from the ids that the
// handlers insert, such as X.
Clip media(const QString& id, qint64 start, qint64 duration)
{
    Clip c = clip(id, start, duration);
    c.assetId = u"A-"_s + id;
    return c;
}

class InsertHandlersSource : public PanelHandlerTest { };

// The playhead sits at 300, exactly where b starts, so the order of equal starts is tested too: X
// must come third, behind b. Nothing is pushed aside, as X is expected at 300 for 90 frames while
// b also begins there.
TEST_F(InsertHandlersSource, InsertPlacesTheRangeAtThePlayheadAndSortsTheStoryline)
{
    struct Case {
        NLEMediaAssetType type;
        NLEClipType clipType;
    };
    // The asset type picks the clip type. An image has no clip type of its own here and becomes a
    // video clip, while audio stays audio.
    for (const Case& c :
         {Case{NLEMediaAssetType::image, NLEClipType::video}, Case{NLEMediaAssetType::audio, NLEClipType::audio},
          Case{NLEMediaAssetType::video, NLEClipType::video}}) {
        open(timeline(u"T"_s, {media(u"a"_s, 0, 300), media(u"b"_s, 300, 100)}));
        store->seek(300);
        SourceInsertHandlers::insert(context(), asset(u"X"_s, c.type), 0, 90);
        const Timeline t = now();
        ASSERT_EQ(t.primaryStoryline.size(), 3);
        EXPECT_EQ(ids(t.primaryStoryline).mid(0, 2), (QList<QString>{u"a"_s, u"b"_s}))
            << "after the clip that starts where it does";
        expectPanelClip(t.primaryStoryline.at(2), [&](Clip& e) {
            e.type = c.clipType;
            e.name = u"Name X"_s;
            e.assetId = u"X"_s;
            e.timelineStartFrame = 300;
            e.durationFrames = 90;
            e.sourceOutFrame = 90;
        });
        EXPECT_EQ(lastStep(), u"Insert: Name X"_s);
        EXPECT_FALSE(lastStepIsAI());
        EXPECT_TRUE(statuses.isEmpty() && closed.isEmpty());
        // One undo must take the whole insert back, leaving a and b.
        store->undo();
        EXPECT_EQ(now().primaryStoryline.size(), 2);
    }
}

// Frames are converted through seconds. Source 25 to 50 at 25 fps is second 1 to 2, which becomes
// 30 to 60 at 30 fps and a duration of 30. The image has a frame rate of 0, which cannot be
// divided by, so its range 0 to 90 is taken as timeline frames unchanged.
TEST_F(InsertHandlersSource, TheAssetsOwnFramesBecomeTheTimelinesSourceFrames)
{
    open(timeline(u"T"_s, {media(u"a"_s, 0, 300)}));
    store->seek(300);
    // One second to two of a 25 fps asset on the 30 fps timeline.
    SourceInsertHandlers::insert(context(), asset(u"X"_s, NLEMediaAssetType::video, 600, 25), 25, 50);
    const Clip& c = now().primaryStoryline.last();
    EXPECT_EQ(std::tie(c.sourceInFrame, c.sourceOutFrame, c.durationFrames), std::make_tuple(30, 60, 30));
    // A still has no frames of its own.
    SourceInsertHandlers::insert(context(), asset(u"S"_s, NLEMediaAssetType::image, 1, 0), 0, 90);
    EXPECT_EQ(now().primaryStoryline.last().durationFrames, 90);
}

TEST_F(InsertHandlersSource, AnEmptyOrReversedRangeDoesNothing)
{
    open(timeline(u"T"_s, {media(u"a"_s, 0, 300)}));
    // In and out are equal here, a length of zero; the next call has out before in. Neither may
    // record a step.
    SourceInsertHandlers::insert(context(), asset(u"X"_s), 40, 40);
    SourceInsertHandlers::overwrite(context(), asset(u"X"_s), 50, 40);
    EXPECT_EQ(steps(), 0);
}

// Source 10 to 110 is 100 frames, so the playhead at 200 makes the replaced range 200 to 300. Clip
// a (100 to 250) is cut to end at 200, b (250 to 280) lies wholly inside and disappears, and c
// (280 to 400) loses its first 20 frames.
TEST_F(InsertHandlersSource, OverwriteReplacesOnlyTheRangeUnderThePlayhead)
{
    open(timeline(u"T"_s, {media(u"a"_s, 100, 150), media(u"b"_s, 250, 30), media(u"c"_s, 280, 120)}));
    store->seek(200);
    SourceInsertHandlers::overwrite(context(), asset(u"X"_s), 10, 110);
    const Timeline t = now();
    EXPECT_EQ(spansOf(t.primaryStoryline), (QList<std::pair<qint64, qint64>>{{100, 100}, {200, 100}, {300, 100}}));
    // The cut at the head of c moves its source in point by the same 300 - 280 = 20 frames, so the
    // picture that remains stays at its old timeline position.
    EXPECT_EQ(t.primaryStoryline.at(2).sourceInFrame, 20);
    expectPanelClip(t.primaryStoryline.at(1), [](Clip& e) {
        e.name = u"Name X"_s;
        e.assetId = u"X"_s;
        e.timelineStartFrame = 200;
        e.durationFrames = 100;
        e.sourceInFrame = 10;
        e.sourceOutFrame = 110;
    });
    EXPECT_EQ(lastStep(), u"Overwrite: Name X"_s);
    store->undo();
    // Undo must bring back b and both trimmed neighbours, not just remove X.
    EXPECT_EQ(spansOf(now().primaryStoryline), (QList<std::pair<qint64, qint64>>{{100, 150}, {250, 30}, {280, 120}}));
}

// A positive offset delays the angle: late starts at 100 + 150 = 250. A negative one cannot move
// an angle before the playhead, so early stays at 100 and skips its first 40 source frames
// instead, leaving 600 - 40 = 560.
TEST_F(InsertHandlersSource, MulticamAnglesStartWhereTheirRecordingStarted)
{
    open(timeline(u"T"_s, {media(u"a"_s, 0, 3000)}),
         {asset(u"late"_s), asset(u"early"_s), asset(u"ref"_s), asset(u"blank"_s, NLEMediaAssetType::video, 0)});
    store->seek(100);
    // The second entry for late carries another offset, 9, to show that the first entry for an id
    // wins.
    SourceInsertHandlers::createMulticam(
        context(),
        {{u"late"_s, 150}, {u"missing"_s, 0}, {u"early"_s, -40}, {u"ref"_s, 0}, {u"late"_s, 9}, {u"blank"_s, 0}},
        u"Cam"_s);
    const Timeline t = now();
    ASSERT_EQ(t.connectedClips.size(), 4) << "missing assets and repeated ids are skipped";
    struct Row {
        QString asset;
        qint64 start, duration, in, lane;
    };
    // Lanes count placed angles, not list entries: missing uses up no number, so early gets lane 2
    // although it is third in the list.
    const Row rows[] = {
        {u"late"_s, 250, 600, 0, 1},
        {u"early"_s, 100, 560, 40, 2},
        {u"ref"_s, 100, 600, 0, 3},
        {u"blank"_s, 100, 900, 0, 4}, // no length: thirty seconds
    };
    for (qsizetype i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        expectPanelClip(t.connectedClips.at(i), [&](Clip& e) {
            e.name = u"Cam / Name "_s + r.asset;
            e.assetId = r.asset;
            e.timelineStartFrame = r.start;
            e.durationFrames = r.duration;
            e.sourceInFrame = r.in;
            e.sourceOutFrame = r.in + r.duration;
            e.layerIndex = r.lane;
            e.connectionFrame = r.start;
            e.editDetails().relationshipType = ClipRelationshipType::connected;
            e.editDetails().semanticRole = u"multicam"_s;
        });
    }
    EXPECT_EQ(lastStep(), u"Create Multicam: Cam"_s);
    SourceInsertHandlers::createMulticam(context(), {{u"nothing"_s, 0}}, u"Empty"_s);
    EXPECT_EQ(lastStep(), u"Create Multicam: Empty"_s) << "a step even when nothing matched";
}

TEST_F(InsertHandlersSource, VoiceClonePlaysTheProducedFileAsAnAIDialogueClip)
{
    open(timeline(u"T"_s, {media(u"a"_s, 0, 300)}));
    // Taken before the insert, for comparison with the timeline after a single undo.
    Timeline t0 = now();
    store->seek(40);
    const qint64 mutations = store->mutationCount();
    const MediaAsset produced = asset(u"VOICE"_s, NLEMediaAssetType::audio, 96, 48); // two seconds
    SourceInsertHandlers::insertVoiceClone(context(), u"take 3"_s, produced);

    const Timeline t = now();
    ASSERT_EQ(t.connectedClips.size(), 1);
    // The file's 96 frames at 48 fps last 2 seconds, which is 60 frames at 30 fps. The clip hangs
    // on lane -1, below the storyline, and is connected at the playhead frame 40.
    expectPanelClip(t.connectedClips.at(0), [](Clip& e) {
        e.type = NLEClipType::audio;
        e.name = u"AI Voice"_s;
        e.assetId = u"VOICE"_s;
        e.timelineStartFrame = 40;
        e.durationFrames = 60;
        e.sourceOutFrame = 60;
        e.layerIndex = -1;
        e.connectionFrame = 40;
        e.editDetails().relationshipType = ClipRelationshipType::connected;
        e.editDetails().semanticRole = u"dialog"_s;
        e.editDetails().aiGenerated = true;
        // The effect records which take the voice was cloned from, so the reference given to the
        // handler must survive in its parameters.
        Effect clone;
        clone.type = EffectTypeName::aiVoiceClone;
        clone.parameters = {{u"clipRef"_s, CodableValue(u"take 3"_s)}};
        e.editDetails().effects.append(clone);
    });
    const Clip& voice = t.connectedClips.at(0);
    // The clip and its effect need ids of their own; sharing one would make them indistinguishable
    // by id.
    EXPECT_NE(voice.details().effects.first().id, voice.id);
    EXPECT_EQ(lastStep(), u"AI Voice Clone"_s);
    EXPECT_TRUE(lastStepIsAI());
    ASSERT_EQ(store->project()->mediaAssets.size(), 1);
    EXPECT_EQ(store->project()->mediaAssets.first(), produced);
    EXPECT_GT(store->mutationCount(), mutations + 1) << "the new asset counts as a document change";
    EXPECT_EQ(statuses,
              (QList<std::pair<QString, WorkspaceActionTone>>{
                  {u"AI voice clone inserted."_s, WorkspaceActionTone::success}}));
    EXPECT_EQ(closed, QStringList{u"showAIVoiceClonePanel"_s});
    store->undo();
    EXPECT_EQ(now(), t0);
}

// With no produced file the user gets a warning that names the take, and the panel stays open.
TEST_F(InsertHandlersSource, VoiceCloneWithoutAFileInsertsNothing)
{
    open(timeline(u"T"_s, {media(u"a"_s, 0, 300)}));
    SourceInsertHandlers::insertVoiceClone(context(), u"take 3"_s, std::nullopt);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(statuses,
              (QList<std::pair<QString, WorkspaceActionTone>>{
                  {u"No audio was produced for 'take 3'."_s, WorkspaceActionTone::warning}}));
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(InsertHandlersSource, WithoutATimelineNothingHappens)
{
    // Replaces the store by one without a timeline before any context() call below. The handlers
    // must then return silently, with neither a step nor a status.
    store = makeStore(std::nullopt);
    SourceInsertHandlers::insert(context(), asset(u"X"_s), 0, 10);
    SourceInsertHandlers::overwrite(context(), asset(u"X"_s), 0, 10);
    SourceInsertHandlers::createMulticam(context(), {{u"X"_s, 0}}, u"C"_s);
    SourceInsertHandlers::insertVoiceClone(context(), u"r"_s, asset(u"V"_s, NLEMediaAssetType::audio));
    EXPECT_EQ(steps(), 0);
    EXPECT_TRUE(statuses.isEmpty() && closed.isEmpty());
}

} // namespace
} // namespace oryn::test
