/*
 * Checks how ClipSyncPlan::make picks one reference clip and the clips to match to its sound, and
 * how alignedStart turns a measured offset in seconds into a timeline frame. The first test builds
 * plans from small clips and assets; the second fills a plan by hand, so the arithmetic is tested
 * apart from the selection.
 */
#include "App/Editor/ClipSyncPlan.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

Clip clip(const QString& id, NLEClipType type, const QString& asset)
{
    Clip c;
    c.id = id;
    c.type = type;
    if (!asset.isEmpty())
        c.assetId = asset;
    c.durationFrames = 100;
    return c;
}

// Left at nullopt, hasAudio counts as sound for the plan, as a1 and v1 show below; an explicit
// false rules an asset out.
MediaAsset asset(const QString& id, std::optional<bool> hasAudio = std::nullopt)
{
    MediaAsset a;
    a.id = id;
    a.filePath = QStringLiteral("/media/") + id;
    a.hasAudio = hasAudio;
    return a;
}

TEST(ClipSyncPlanTest, TheFirstVideoClipWithSoundIsTheReference)
{
    Clip reversed = clip("backwards", NLEClipType::video, "v2");
    reversed.editDetails().reversed = true;
    const QList<Clip> selected{clip("music", NLEClipType::audio, "a1"),    clip("title", NLEClipType::title, ""),
                               clip("mute", NLEClipType::video, "silent"), reversed,
                               clip("camera", NLEClipType::video, "v1"),   clip("lost", NLEClipType::audio, "gone")};
    const ClipSyncPlan plan =
        ClipSyncPlan::make(selected, {asset("a1"), asset("silent", false), asset("v1"), asset("v2", true)}, 25);
    // All six ids stay in selection order, though only camera and music take part: title has no
    // asset, mute has no sound, backwards is reversed and the asset of lost is not in the list.
    EXPECT_EQ(plan.selectedIDs, (QList<QString>{"music", "title", "mute", "backwards", "camera", "lost"}));
    ASSERT_TRUE(plan.reference);
    EXPECT_EQ(plan.reference->clipID, QStringLiteral("camera"));
    EXPECT_EQ(plan.reference->path, QStringLiteral("/media/v1"));
    ASSERT_EQ(plan.others.size(), 1);
    EXPECT_EQ(plan.others[0].clipID, QStringLiteral("music"));
    EXPECT_EQ(plan.frameRate, 25);

    // Without a video clip the first clip with sound leads; alone it has nothing to meet.
    const ClipSyncPlan audioOnly = ClipSyncPlan::make({clip("music", NLEClipType::audio, "a1")}, {asset("a1")}, 30);
    ASSERT_TRUE(audioOnly.reference);
    EXPECT_TRUE(audioOnly.others.isEmpty());
}

// The first row gives -0.48 * 30 = -14.4 frames, and 100 - 14.4 = 85.6 rounds to 86.
TEST(ClipSyncPlanTest, TheAlignedStartMeetsTheReferenceSoundOnItsFirstFrame)
{
    struct Case {
        qint64 referenceStart, referenceIn, otherIn;
        double otherSpeed, offsetSeconds;
        qint64 start;
    } cases[] = {
        {100, 0, 0, 1.0, -0.48, 86}, // the other heard the sound 0.48 s later in its file
        {100, 0, 0, 1.0, 0.5, 115}, // ... or 0.5 s earlier
        {100, 30, 0, 1.0, 0.0, 70}, // the reference's source begins a second in
        {100, 0, 12, 1.0, 0.0, 112}, // the other's trimmed head
        {100, 0, 0, 2.0, -1.0, 85}, // twice as fast: 30 source frames in 15 timeline frames
    };
    for (const Case& c : cases) {
        ClipSyncPlan plan;
        plan.frameRate = 30;
        plan.reference = ClipSyncPlan::Source{QStringLiteral("ref"), QString(), c.referenceStart, c.referenceIn, 1.0};
        // The other clip's present start, 500, must not influence the result.
        const ClipSyncPlan::Source other{QStringLiteral("other"), QString(), 500, c.otherIn, c.otherSpeed};
        EXPECT_EQ(plan.alignedStart(other, c.offsetSeconds), c.start) << c.offsetSeconds << " " << c.otherIn;
    }
}

} // namespace
} // namespace oryn
