/*
 * Exercises free functions that cut clips to a frame range, build a multicam angle, apply a
 * retiming speed and pick one clip from a selection. The clips come from the small builder below,
 * and results are compared with numbers worked out by hand. The tests share no state and need no
 * session.
 */
#include "App/Editor/EditorShellHelpers.h"

#include "Core/Models/Timeline/Timeline.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace EditorShellHelpers;

// The source range is as long as the time on the timeline: start 50, duration 100, source 10
// covers frames 50 to 150 and source 10 to 110.
Clip clip(const QString& id, qint64 start, qint64 duration, qint64 sourceIn = 0)
{
    Clip c;
    c.id = id;
    c.name = id;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = sourceIn;
    c.sourceOutFrame = sourceIn + duration;
    return c;
}

TEST(EditorShellHelpersTest, TrimToSelectionCutsMovesAndKeepsSourceRangesTight)
{
    // The range is half open. "before" ends at 100 and "after" starts at 200, so both drop out.
    // "head" loses its first 50 frames, which moves its source start from 10 to 60. Starts are
    // then counted from 100, so "inside" goes from 120 to 20.
    const QList<Clip> clips{clip("head", 50, 100, 10), clip("tail", 150, 100, 5), clip("after", 200, 10),
                            clip("before", 90, 10), clip("inside", 120, 20, 7)};
    const QList<Clip> trimmed = trimClips(clips, 100, 200);
    ASSERT_EQ(trimmed.size(), 3);
    struct Expect {
        const char* id;
        qint64 start, duration, sourceIn, sourceOut;
    } expected[] = {{"head", 0, 50, 60, 110}, {"tail", 50, 50, 5, 55}, {"inside", 20, 20, 7, 27}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(trimmed[i].id, QString::fromLatin1(expected[i].id));
        EXPECT_EQ(trimmed[i].timelineStartFrame, expected[i].start) << expected[i].id;
        EXPECT_EQ(trimmed[i].durationFrames, expected[i].duration) << expected[i].id;
        EXPECT_EQ(trimmed[i].sourceInFrame, expected[i].sourceIn) << expected[i].id;
        // The tail cut shortens the source range too, so it never outlasts the clip.
        EXPECT_EQ(trimmed[i].sourceOutFrame, expected[i].sourceOut) << expected[i].id;
    }
}

TEST(EditorShellHelpersTest, MulticamAnglesFollowLabelsColoursAndOffsets)
{
    Clip ninth = clip("n", 130, 10);
    ninth.assetId = QStringLiteral("asset-9");
    // The offset is the clip's start less the reference frame, 130 - 100 = 30.
    const MulticamAngle angle = multicamAngle(8, ninth, 100);
    EXPECT_EQ(angle.cameraLabel, QStringLiteral("9"));
    EXPECT_EQ(angle.color, QStringLiteral("#b07ad8"));
    EXPECT_EQ(angle.offsetFrames, 30);
    EXPECT_EQ(angle.assetID, QStringLiteral("asset-9"));
    EXPECT_EQ(angle.syncMethod, MulticamSyncMethod::manual);
    EXPECT_FALSE(angle.isActiveVideo);
    const MulticamAngle first = multicamAngle(0, clip("a", 100, 10), 100);
    EXPECT_EQ(first.cameraLabel, QStringLiteral("A"));
    EXPECT_EQ(first.offsetFrames, 0);
    EXPECT_TRUE(first.assetID.isEmpty());
    EXPECT_NE(first.id, angle.id);
}

TEST(EditorShellHelpersTest, SpeedUpdateClearsDefaultsAndStoresReverseAsMinusOne)
{
    Clip c = clip("c", 0, 10);
    applySpeed(c, 2.0, QStringLiteral("optical_flow"));
    EXPECT_EQ(c.details().speed, 2.0);
    EXPECT_EQ(c.details().retimeQuality, QStringLiteral("optical_flow"));
    // Any reverse speed is stored as exactly -1, and the quality left by the previous call is
    // removed instead of replaced.
    applySpeed(c, -2.0, QStringLiteral("frame_blend"));
    EXPECT_EQ(c.details().speed, -1.0);
    EXPECT_FALSE(c.details().retimeQuality);
    applySpeed(c, 1.0, QStringLiteral("frame_blend"));
    EXPECT_FALSE(c.details().speed);
    applySpeed(c, std::nan(""), QStringLiteral("optical_flow"));
    EXPECT_FALSE(c.details().speed);
    EXPECT_FALSE(c.details().retimeQuality);
}

// Whatever order a set iterates in, the chosen clip is the first selected one in
// timeline order.
TEST(EditorShellHelpersTest, TheClipPickedFromASelectionIsTheFirstInTimelineOrder)
{
    Timeline timeline;
    for (int i = 0; i < 40; ++i)
        timeline.primaryStoryline.append(clip(QStringLiteral("p%1").arg(i), i * 10, 10));
    // c0 starts at frame 0, before p7 at 70, yet p7 wins below: the storyline is searched before
    // the connected clips.
    timeline.connectedClips.append(clip("c0", 0, 10));
    QSet<QString> selected;
    for (int i = 39; i >= 7; --i)
        selected.insert(QStringLiteral("p%1").arg(i));
    selected.insert(QStringLiteral("c0"));
    EXPECT_EQ(firstSelectedClipID(timeline, selected), QStringLiteral("p7"));
    EXPECT_EQ(firstSelectedClipID(timeline, {QStringLiteral("c0")}), QStringLiteral("c0"));
    EXPECT_FALSE(firstSelectedClipID(timeline, {QStringLiteral("gone")}));
}

} // namespace
} // namespace oryn
