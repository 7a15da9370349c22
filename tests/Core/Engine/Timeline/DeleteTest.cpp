#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/DetachAudioCommand.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;
using Mode = TimelineEditMode;

Marker markerOn(const char* id, qint64 frame, std::optional<QString> target)
{
    Marker marker;
    marker.id = QString::fromUtf8(id);
    marker.frame = frame;
    marker.name = marker.id;
    marker.color = QStringLiteral("#6ba0e0");
    marker.targetClipId = std::move(target);
    return marker;
}

// Storyline clip-a (0-60), clip-b (60-100), stored length 100; K on lane 1 with
// parent clip-a, and G attached to K.
Timeline sample()
{
    Timeline t =
        timelineOf({clipAt("clip-a", 0, 60), clipAt("clip-b", 60, 40)},
                   {attachedTo(clipAt("K", 20, 25, 1), "clip-a", 20), attachedTo(clipAt("G", 25, 5, 2), "K", 25)}, 100);
    t.markers = {markerOn("on-a", 10, QStringLiteral("clip-a")), markerOn("free", 20, std::nullopt),
                 markerOn("on-b", 70, QStringLiteral("clip-b"))};
    SyncGroup group;
    group.id = QStringLiteral("sync");
    group.clipIDs = {QStringLiteral("clip-a"), QStringLiteral("clip-b")};
    t.syncGroups = {group};
    return t;
}

DeleteClipCommand remove(const Timeline& t, QSet<QString> ids, Mode mode)
{
    return DeleteClipCommand(t, ids, mode);
}

TEST(Delete, ConstrainedClosesUpAndTakesChildrenAndMarkers)
{
    const DeleteClipCommand command = remove(sample(), {QStringLiteral("clip-a")}, Mode::constrained);
    expectExecuteUndoRedo(command);
    const Timeline& after = command.after();
    EXPECT_EQ(spans(after.primaryStoryline), QList<Span>{span("clip-b", 0, 40)});
    EXPECT_EQ(spans(after.connectedClips), QList<Span>{span("G", 25, 5)}) << "only direct children go";
    EXPECT_EQ(after.durationFrames, 100);
    ASSERT_EQ(after.markers.size(), 2);
    EXPECT_EQ(after.markers.at(0).id, QStringLiteral("free"));
    EXPECT_EQ(after.markers.at(1).id, QStringLiteral("on-b"));
    EXPECT_EQ(after.syncGroups, sample().syncGroups);
    EXPECT_EQ(command.name(), QStringLiteral("Delete Clip"));
}

TEST(Delete, PositionLeavesAGapWithTheDeletedClipsFrames)
{
    Timeline t = sample();
    t.primaryStoryline[0].selected = true;
    t.primaryStoryline[0].editDetails().audio.fadeOutFrames = 9;
    const DeleteClipCommand command = remove(t, {QStringLiteral("clip-a")}, Mode::position);
    expectExecuteUndoRedo(command);
    const Timeline& after = command.after();
    ASSERT_EQ(after.primaryStoryline.size(), 2);
    const Clip& gap = after.primaryStoryline.at(0);
    EXPECT_NE(gap.id, QStringLiteral("clip-a"));
    EXPECT_EQ(gap.id.size(), 36);
    EXPECT_EQ(gap.type, NLEClipType::gap);
    EXPECT_EQ(gap.name, QStringLiteral("Gap"));
    EXPECT_FALSE(gap.assetId.has_value());
    Clip expected = t.primaryStoryline.at(0);
    expected.id = gap.id;
    expected.type = NLEClipType::gap;
    expected.name = QStringLiteral("Gap");
    expected.assetId.reset();
    EXPECT_EQ(gap, expected) << "frames, flags and settings carry over";
    EXPECT_EQ(after.primaryStoryline.at(1).timelineStartFrame, 60);
    EXPECT_FALSE(containsClip(after, QStringLiteral("K")));
}

TEST(Delete, DeletingAGapAgainGivesAnotherNewGap)
{
    const Timeline once = remove(sample(), {QStringLiteral("clip-b")}, Mode::position).after();
    const QString firstGap = once.primaryStoryline.at(1).id;
    const Timeline twice = remove(once, {firstGap}, Mode::position).after();
    EXPECT_EQ(twice.primaryStoryline.at(1).type, NLEClipType::gap);
    EXPECT_NE(twice.primaryStoryline.at(1).id, firstGap);
}

TEST(Delete, ConnectedClipLeavesTheStorylineAloneInPositionMode)
{
    Timeline loose = sample();
    loose.primaryStoryline[1].timelineStartFrame = 70;
    const Timeline position = remove(loose, {QStringLiteral("K")}, Mode::position).after();
    EXPECT_EQ(position.primaryStoryline, loose.primaryStoryline);
    EXPECT_TRUE(position.connectedClips.isEmpty()) << "K and its child G go";
    const Timeline constrained = remove(loose, {QStringLiteral("K")}, Mode::constrained).after();
    EXPECT_EQ(constrained.primaryStoryline.at(1).timelineStartFrame, 60);
}

TEST(Delete, EmptyOrUnknownSetsStillPackInConstrainedMode)
{
    Timeline loose = sample();
    loose.primaryStoryline[0].timelineStartFrame = 5;
    for (const QSet<QString>& ids : {QSet<QString>{}, QSet<QString>{QStringLiteral("nope")}}) {
        const Timeline after = remove(loose, ids, Mode::constrained).after();
        EXPECT_EQ(spans(after.primaryStoryline), (QList<Span>{span("clip-a", 0, 60), span("clip-b", 60, 40)}));
        // Packing moved clip-a 5 frames left; its child K comes along, K's own child stays.
        QList<Clip> followed = loose.connectedClips;
        for (Clip& child : followed)
            if (child.parentClipId == QStringLiteral("clip-a")) {
                child.timelineStartFrame -= 5;
                *child.connectionFrame -= 5;
            }
        EXPECT_EQ(after.connectedClips, followed);
        EXPECT_EQ(after.markers, loose.markers);
    }
}

TEST(Delete, ManyIdsAtOnceRemoveJustThoseClipsInBothModes)
{
    // Twelve storyline clips of 10 frames; every other one goes, with the
    // unknown ids mixed in, in a set larger than a handful.
    QList<Clip> clips;
    for (int i = 0; i < 12; ++i)
        clips.append(clipAt(qPrintable(QStringLiteral("c%1").arg(i)), i * 10, 10));
    const Timeline t = timelineOf(clips, {attachedTo(clipAt("K", 35, 5, 1), "c3", 35)}, 120);
    QSet<QString> ids{QStringLiteral("nope"), QStringLiteral("c1x"), QStringLiteral("c99")};
    for (int i = 1; i < 12; i += 2)
        ids.insert(QStringLiteral("c%1").arg(i));
    ASSERT_GT(ids.size(), 8);

    const Timeline packed = remove(t, ids, Mode::constrained).after();
    QList<Span> expected;
    for (int i = 0; i < 12; i += 2)
        expected.append(span(qPrintable(QStringLiteral("c%1").arg(i)), i * 5, 10));
    EXPECT_EQ(spans(packed.primaryStoryline), expected);
    EXPECT_TRUE(packed.connectedClips.isEmpty()) << "K's parent c3 went";

    const Timeline gaps = remove(t, ids, Mode::position).after();
    ASSERT_EQ(gaps.primaryStoryline.size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(gaps.primaryStoryline.at(i).type == NLEClipType::gap, i % 2 == 1) << i;
}

TEST(DetachAudio, AddsADialogueClipOnLaneMinusOne)
{
    const Timeline t = timelineOf({clipAt("clip-a", 0, 60), clipAt("clip-b", 60, 40)}, {}, 100);
    const auto [after, audio] = TimelineEngine::detachAudio(QStringLiteral("clip-a"), t);
    ASSERT_TRUE(audio.has_value());
    EXPECT_EQ(clipNamed(after, "clip-a").details().audioDetached, true);
    ASSERT_EQ(after.connectedClips.size(), 1);
    EXPECT_EQ(after.connectedClips.last(), *audio);
    Clip expected = t.primaryStoryline.at(0);
    expected.id = audio->id;
    expected.type = NLEClipType::audio;
    expected.name = QStringLiteral("clip-a (Audio)");
    expected.layerIndex = -1;
    expected.editDetails().relationshipType = ClipRelationshipType::freeform;
    expected.editDetails().semanticRole = QStringLiteral("dialogue");
    EXPECT_EQ(*audio, expected);

    const DetachAudioCommand command(t, QStringLiteral("clip-a"));
    expectExecuteUndoRedo(command);
    EXPECT_EQ(command.name(), QStringLiteral("Detach Audio"));
}

TEST(DetachAudio, JoinsTheLowestExistingSoundLane)
{
    // The sounds lie after the picture, so the lane is free where it plays.
    Clip dialogue = clipAt("d", 60, 10, -1);
    dialogue.type = NLEClipType::audio;
    Clip music = clipAt("m", 60, 10, -2);
    music.type = NLEClipType::audio;
    const Timeline both = timelineOf({clipAt("v", 0, 60)}, {dialogue, music});
    EXPECT_EQ(TimelineEngine::detachAudio(QStringLiteral("v"), both).second->layerIndex, -2);
    const Timeline one = timelineOf({clipAt("v", 0, 60)}, {dialogue});
    EXPECT_EQ(TimelineEngine::detachAudio(QStringLiteral("v"), one).second->layerIndex, -1);
}

// A sound already on the lane under the picture keeps its place: the detached
// sound goes a lane lower, where nothing plays over its frames, and every other
// clip is as it was.
TEST(DetachAudio, NeverLandsOverASoundAlreadyThere)
{
    struct Case {
        const char* name;
        QList<std::tuple<const char*, qint64, qint64, qint64>> sounds; ///< id, start, length, lane
        qint64 lane;
    } cases[] = {
        {"under the picture on -1", {{"s", 40, 50, -1}}, -2},
        {"touching its end only", {{"s", 60, 50, -1}}, -1},
        {"touching its start only", {{"s", 0, 10, -1}}, -1},
        {"on -1 and -2 over it", {{"s", 10, 5, -1}, {"m", 50, 30, -2}}, -3},
        {"the lowest lane busy, -1 free", {{"m", 0, 100, -2}}, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Clip> connected;
        for (const auto& [id, start, length, lane] : c.sounds) {
            Clip sound = clipAt(id, start, length, lane);
            sound.type = NLEClipType::audio;
            connected.append(sound);
        }
        Clip picture = clipAt("v", 10, 50);
        const Timeline t = timelineOf({clipAt("lead", 0, 10), picture}, connected);
        const auto [after, audio] = TimelineEngine::detachAudio(QStringLiteral("v"), t);
        ASSERT_TRUE(audio.has_value());
        EXPECT_EQ(audio->layerIndex, c.lane);
        ASSERT_EQ(after.connectedClips.size(), t.connectedClips.size() + 1);
        for (qsizetype i = 0; i < t.connectedClips.size(); ++i)
            EXPECT_EQ(after.connectedClips.at(i), t.connectedClips.at(i));
    }
}

TEST(DetachAudio, NothingToDetachReturnsTheInputUnrecomputed)
{
    Timeline t = timelineOf({clipAt("v", 0, 60)}, {}, 3);
    const Timeline detached = TimelineEngine::detachAudio(QStringLiteral("v"), t).first;
    EXPECT_FALSE(TimelineEngine::detachAudio(QStringLiteral("v"), detached).second.has_value());
    Clip title = clipAt("t", 0, 10, 3);
    title.type = NLEClipType::title;
    t.connectedClips = {title};
    for (const char* id : {"t", "nope"}) {
        const auto [after, clip] = TimelineEngine::detachAudio(QString::fromUtf8(id), t);
        EXPECT_EQ(after, t);
        EXPECT_FALSE(clip.has_value());
    }
}

TEST(DetachAudio, ConnectedVideoIsMarkedWhereItLies)
{
    const Timeline t = timelineOf({}, {clipAt("k", 10, 20, 1), clipAt("z", 0, 5, 2)});
    const Timeline after = TimelineEngine::detachAudio(QStringLiteral("k"), t).first;
    ASSERT_EQ(after.connectedClips.size(), 3);
    EXPECT_EQ(after.connectedClips.at(0).details().audioDetached, true);
    EXPECT_EQ(after.connectedClips.at(2).name, QStringLiteral("k (Audio)"));
}

} // namespace
} // namespace oryn
