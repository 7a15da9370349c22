/*
 * Follows gain staging from end to end: a timeline and its assets give jobs, a job with a loudness
 * report gives a row, a row with a target gives a gain, and a map of gains by clip id is written
 * back as effects. No sound is measured here; the reports are made by hand. Gains are held within
 * 30 dB, both when calculated and when applied.
 */
#include "Core/Engine/Audio/GainStaging.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

Clip clip(const QString& id, NLEClipType type, const QString& name, const QString& assetId = {})
{
    Clip c;
    c.id = id;
    c.type = type;
    c.name = name;
    // With no id given, the clip's asset stays unset, which the job test needs for a clip without
    // an asset.
    if (!assetId.isEmpty())
        c.assetId = assetId;
    return c;
}

TEST(GainStagingJobs, AudioClipsOfTheStorylineWithTheirOwnRange)
{
    Timeline timeline;
    timeline.frameRate = 25;
    Clip b = clip("b", NLEClipType::audio, "b", "song");
    b.sourceInFrame = 50;
    b.sourceOutFrame = 150;
    b.editDetails().subrole = QStringLiteral("Music");
    timeline.primaryStoryline = {clip("v", NLEClipType::video, "v", "song"), b,
                                 clip("a", NLEClipType::audio, "a", "missing"), clip("c", NLEClipType::audio, "c"),
                                 clip("d", NLEClipType::audio, "d", "song")};
    timeline.connectedClips = {clip("x", NLEClipType::audio, "x", "song")};
    MediaAsset song;
    song.id = QStringLiteral("song");
    song.filePath = QStringLiteral("/media/song.wav");

    const QList<GainStagingJob> jobs = gainStagingJobs(timeline, {song});
    // The video clip and the connected clip get no job, which leaves four. Clips whose file cannot
    // be found keep theirs, with an empty path.
    ASSERT_EQ(jobs.size(), 4);
    EXPECT_EQ(jobs[0].clipId, "b");
    EXPECT_EQ(jobs[0].filePath, "/media/song.wav");
    // Source frames are divided by the timeline's rate of 25: 50 / 25 = 2 s and 150 / 25 = 6 s.
    EXPECT_DOUBLE_EQ(jobs[0].startSeconds, 2.0);
    EXPECT_DOUBLE_EQ(jobs[0].endSeconds, 6.0);
    EXPECT_EQ(jobs[0].role, "Music");
    // A clip without a subrole counts as Dialogue.
    EXPECT_EQ(jobs[1].role, "Dialogue");
    EXPECT_TRUE(jobs[1].filePath.isEmpty()); // its asset is not in the list
    EXPECT_TRUE(jobs[2].filePath.isEmpty()); // no asset at all
    // The labels go round in threes, so the fourth job is on Track 1 again.
    const QStringList labels{jobs[0].trackLabel, jobs[1].trackLabel, jobs[2].trackLabel, jobs[3].trackLabel};
    EXPECT_EQ(labels, QStringList({"Track 1", "Track 2", "Track 3", "Track 1"}));
}

TEST(GainStaging, OnlyMeasuredRowsAreNormalisedAndGainsAreClamped)
{
    const GainStagingJob job{"c1", "Take", "Track 1", "Dialogue", "/media/take.wav", 0, 4};
    struct Case {
        LoudnessReport report;
        double target;
        double gain;
        bool measured;
    };
    // The gain is target minus integrated loudness: -16 + 20.5 = 4.5 and -16 + 12 = -4. For -60 it
    // would be 44 and is clamped to 30. Reports without a measurement get 0, so those clips are
    // left as they are.
    const Case cases[] = {
        {{-20.5, 3, -6}, -16, 4.5, true},
        {{-12, 3, -2}, -16, -4.0, true},
        {{-60, 3, -40}, -16, 30.0, true},
        {LoudnessReport::silent(), -16, 0.0, false},
        {LoudnessReport::notMeasured(), -16, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report.integrated);
        const TrackGainInfo row = trackGainInfo(job, c.report);
        EXPECT_EQ(row.measured, c.measured);
        EXPECT_DOUBLE_EQ(normalizedGain(row, c.target), c.gain);
        EXPECT_LE(row.peakDB, 0.0);
    }
    // A peak above full scale is shown at 0; an unmeasured clip is not shown at the target.
    EXPECT_EQ(trackGainInfo(job, {-10, 0, 0.8}).peakDB, 0.0);
    EXPECT_EQ(trackGainInfo(job, LoudnessReport::notMeasured()).rmsDB, LoudnessReport::kNotMeasured);
}

TEST(ApplyGainStaging, SetsTheEffectOfEachClipOnce)
{
    Timeline timeline;
    Clip a = clip("a", NLEClipType::audio, "a");
    // A disabled effect with an outdated parameter shows what survives: its id and its switch are
    // kept, its parameters are replaced.
    Effect existing;
    existing.id = QStringLiteral("e1");
    existing.type = EffectTypeName::gainStaging;
    existing.enabled = false;
    existing.parameters = {{QStringLiteral("old"), CodableValue(1.0)}};
    a.editDetails().effects = {existing};
    timeline.primaryStoryline = {a};
    timeline.connectedClips = {clip("b", NLEClipType::audio, "b")};

    // 80 is above the limit and is stored as 30. The last id matches no clip and is ignored.
    const QMap<QString, double> gains{{"a", 4.5}, {"b", 80.0}, {"nowhere", 3.0}};
    const Timeline once = applyGainStaging(timeline, gains);
    ASSERT_EQ(once.primaryStoryline[0].details().effects.size(), 1);
    const Effect& set = once.primaryStoryline[0].details().effects[0];
    EXPECT_EQ(set.id, "e1");
    EXPECT_FALSE(set.enabled);
    EXPECT_EQ(set.parameters.size(), 1);
    EXPECT_EQ(set.parameters.value(QStringLiteral("gainAdjustDB")), CodableValue(4.5));
    ASSERT_EQ(once.connectedClips[0].details().effects.size(), 1);
    EXPECT_EQ(once.connectedClips[0].details().effects[0].parameters.value(QStringLiteral("gainAdjustDB")),
              CodableValue(30.0));

    // Applying the same gains again must find the effects already there; a second effect or a new
    // id would make the timelines differ.
    const Timeline twice = applyGainStaging(once, gains);
    EXPECT_EQ(twice, once);
    EXPECT_EQ(gainStagingCommandName(3), "Gain Staging (3 clips)");
}

} // namespace
} // namespace oryn
