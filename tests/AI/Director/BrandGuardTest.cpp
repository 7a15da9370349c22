/*
 * Checks how an edit is measured against a channel's style profile and how the differences are
 * graded. BrandRig builds one edit and a profile from the same numbers, so an unchanged rig should
 * show no deviation, and the tests then alter a profile, an asset or a gain to see what follows.
 * Full checks go through CreatorFingerprintProtection, which reports by signal, so they spy on
 * checkFinished and wait on the event loop. Other tests call BrandMeasurement, BrandMetrics or
 * deviationsFor directly and need no signal.
 */
#include "AI/Director/BrandMeasurement.h"
#include "AI/Director/CreatorFingerprintProtection.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/Job.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using M = BrandMetric;
using test::MediaFixtures;

// Frames per second of the clip, the timeline and the shots alike. The clip's ffmpeg sources state
// r=30 themselves, so a change here must be made there too, or frame counts and file time drift
// apart.
constexpr qint64 kFps = 30;
constexpr qint64 kMinuteFrames = 60 * kFps;

/// A minute of 320×180 pictures, the left half (200, 40, 40) and the right half
/// (40, 40, 200), both of HSV saturation 0.8, stored losslessly, with a 440 Hz tone.
QString brandClip()
{
    // Function-local static: built on the first call and shared by every rig after that.
    static MediaFixtures fixtures{test::fixtureCacheDir()};
    return fixtures.make(QStringLiteral("brand_halves_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f",
                                      "lavfi",
                                      "-i",
                                      "color=c=0xC82828:s=160x180:r=30:d=60",
                                      "-f",
                                      "lavfi",
                                      "-i",
                                      "color=c=0x2828C8:s=160x180:r=30:d=60",
                                      "-f",
                                      "lavfi",
                                      "-i",
                                      "sine=frequency=440:sample_rate=48000:duration=60",
                                      "-filter_complex",
                                      "[0][1]hstack=inputs=2[v]",
                                      "-map",
                                      "[v]",
                                      "-map",
                                      "2:a",
                                      "-c:v",
                                      "ffv1",
                                      "-pix_fmt",
                                      "bgr0",
                                      "-c:a",
                                      "pcm_s16le",
                                      "-ac",
                                      "2",
                                      out});
    });
}

/// The luma spread of the two halves: twice the deviation of two equal areas.
double halvesSpread()
{
    // Rec. 709 weights on a 0 to 1 scale. The left half gives 74.016 / 255 and the right 51.552 /
    // 255, so the spread is about 0.088. Both halves have the same green, so only the red and blue
    // weights make the difference.
    const auto luma = [](double r, double g, double b) { return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255; };
    return std::abs(luma(200, 40, 40) - luma(40, 40, 200));
}

// An edit, its shot graph and its media, plus the profile that describes exactly that edit. Each
// test builds its own rig, so it may change a field freely. A change to the clips or shots made in
// the constructor needs the matching profile value changed with it, or the test that expects no
// deviation fails.
struct BrandRig {
    PerceptionGraph graph;
    Timeline timeline;
    QHash<QString, MediaAsset> assets;
    ChannelStyleProfile profile;
    double fileLoudness = 0;

    BrandRig()
    {
        const QString path = brandClip();
        // A non-fatal check, because the fatal ASSERT macros return from the function and cannot
        // be used in a constructor. A failed clip therefore still lets the rig finish building.
        EXPECT_FALSE(path.isEmpty());
        // Measured by ffmpeg and not by the code under test, which gives the loudness test an
        // independent reference.
        fileLoudness = MediaFixtures::ffmpegLoudness(path).integrated;
        MediaAsset asset;
        asset.id = QStringLiteral("halves");
        asset.filePath = path;
        asset.name = QStringLiteral("Halves");
        asset.durationFrames = kMinuteFrames;
        asset.hasAudio = true;
        // Keyed by the asset's own id, the same id the main clip carries as its assetId below.
        assets.insert(asset.id, asset);

        timeline.frameRate = kFps;
        Clip main;
        main.id = QStringLiteral("main");
        main.durationFrames = kMinuteFrames;
        main.sourceOutFrame = kMinuteFrames;
        main.assetId = asset.id;
        timeline.primaryStoryline.append(main);
        for (int i = 0; i < 3; ++i) {
            Clip broll;
            broll.id = QStringLiteral("broll%1").arg(i);
            broll.layerIndex = 1;
            // The cutaways start at frames 300, 750 and 1200 and last 90 frames each, so they do
            // not overlap and all lie within the 1800 frames of the main clip. Three in one minute
            // is the bRollFrequency of 3 set below.
            broll.timelineStartFrame = 300 + i * 450;
            broll.durationFrames = 90;
            timeline.connectedClips.append(broll);
        }
        Clip music;
        music.id = QStringLiteral("music");
        music.type = NLEClipType::audio;
        music.layerIndex = -1;
        // 900 of 1800 frames carry music, which is the musicPresence of 0.5 in the profile.
        music.durationFrames = kMinuteFrames / 2;
        music.editDetails().audio.role = QStringLiteral("music");
        timeline.connectedClips.append(music);

        // Twenty three-second shots.
        for (int i = 0; i < 20; ++i) {
            PerceptionShot shot;
            shot.id = QString::number(i);
            // Shots run back to back, 0 to 90, 90 to 180 and so on up to 1800, so they fill the
            // minute without gap or overlap and each lasts the 3 seconds given as
            // avgCutLengthSecs.
            shot.startFrame = i * 90;
            shot.endFrame = shot.startFrame + 90;
            shot.audioPresent = true;
            // Has to count as sound and not as silence, since the profile expects a silenceRatio
            // of 0.
            shot.audioRMS = -20;
            shot.dominantWarmth = 0.2;
            shot.subjectDensity = 0.4;
            graph.shots.append(shot);
        }

        // Twenty shots in a minute, divided by 12, make a multiplier of about 1.67.
        profile.pacingMultiplier = 20.0 / 12;
        profile.avgCutLengthSecs = 3;
        profile.colorWarmth = 0.2;
        // The boost is a percentage above the neutral saturation, so the picture's measured 0.8 is
        // turned back into that form. Using kNeutralSaturation keeps the rig matched if that
        // constant changes.
        profile.saturationBoost = (0.8 / BrandMetrics::kNeutralSaturation - 1) * 100;
        profile.contrastLevel = halvesSpread();
        profile.loudnessTargetDB = fileLoudness;
        profile.musicPresence = 0.5;
        profile.silenceRatio = 0;
        profile.bRollFrequency = 3;
        profile.subjectDensityTarget = 0.4;
    }

    // Runs one check to its end and returns false only if no finish signal came within ten
    // minutes. The spy is connected before check() because the signal may come during the call.
    // The count is looked at first, since wait() only notices signals that arrive after it starts
    // and would sit out the whole time limit.
    bool run(CreatorFingerprintProtection& guard, const std::optional<ChannelStyleProfile>& style)
    {
        QSignalSpy finished(&guard, &CreatorFingerprintProtection::checkFinished);
        guard.check(graph, timeline, style, assets);
        return finished.count() > 0 || finished.wait(600'000);
    }
};

// The baseline for the other tests: all metrics could be measured and all agree with the profile.
// If this one fails, a deviation seen elsewhere may come from the rig and not from the change
// under test.
TEST(BrandGuard, AnEditMadeToMatchTheProfileHasNoDeviation)
{
    BrandRig rig;
    // Without a loudness figure the profile's target would be NaN and the comparison meaningless,
    // so the test stops here.
    ASSERT_FALSE(std::isnan(rig.fileLoudness));
    CreatorFingerprintProtection guard;
    EXPECT_EQ(guard.lastError(), QStringLiteral("Not checked"));
    QSignalSpy checking(&guard, &CreatorFingerprintProtection::isCheckingChanged);
    ASSERT_TRUE(rig.run(guard, rig.profile));
    // One change when the check starts and one when it ends.
    EXPECT_EQ(checking.count(), 2);
    EXPECT_FALSE(guard.isChecking());
    EXPECT_TRUE(guard.lastError().isEmpty()) << guard.lastError().toStdString();
    EXPECT_TRUE(guard.deviations().isEmpty());
    EXPECT_GE(guard.overallConsistency(), 0.95);
    EXPECT_TRUE(guard.unmeasuredMetrics().isEmpty());
    EXPECT_TRUE(guard.skippedMedia().isEmpty());
}

TEST(BrandGuard, OneMetricPushedFarOffIsOneCriticalDeviation)
{
    BrandRig rig;
    ChannelStyleProfile off = rig.profile;
    // The spread of warmth is 0.15, so the channel moves 3.4 spreads up, from 0.20 to 0.71, while
    // the edit stays at 0.20. That lies beyond the critical boundary, and the other metrics still
    // match, so exactly one deviation is left.
    off.colorWarmth += 3.4 * 0.15;
    CreatorFingerprintProtection guard;
    ASSERT_TRUE(rig.run(guard, off));
    ASSERT_EQ(guard.deviations().size(), 1);
    const BrandDeviation& deviation = guard.deviations()[0];
    EXPECT_EQ(deviation.metric, M::colorWarmth);
    EXPECT_EQ(deviation.severity, BrandDeviationSeverity::critical);
    // The sigma is a magnitude: the edit lies below the channel, yet the figure is positive. The
    // direction shows in the wording, "cooler" in the description and "Warm" in the suggestion.
    EXPECT_NEAR(deviation.deviationSigma, 3.4, 1e-9);
    EXPECT_NEAR(deviation.editValue, 0.2, 1e-12);
    EXPECT_EQ(deviation.description,
              QStringLiteral("The picture is cooler than the channel's: 0.20 against 0.71 (3.4σ)"));
    EXPECT_EQ(deviation.suggestion, QStringLiteral("Warm the grade toward the channel's look"));
    EXPECT_LT(guard.overallConsistency(), 0.95);
}

TEST(BrandGuard, LoudnessAgreesWithEbur128)
{
    BrandRig rig;
    JobContext job;
    // Calls the measurement directly, without the guard and its signals, so the loudness can be
    // compared within 0.1 of ffmpeg's reading.
    const auto media = BrandMeasurement::fromMedia(rig.timeline, rig.assets, {}, job);
    ASSERT_TRUE(media.values.contains(M::loudness));
    EXPECT_NEAR(media.values.value(M::loudness), rig.fileLoudness, 0.1);

    // Half the gain is 6 dB down.
    Timeline quieter = rig.timeline;
    // Changes a copy of the timeline only. 20 · log10(0.5) is about -6.02, so a clip's volume has
    // to reach the measured loudness and not just the file's own level.
    quieter.primaryStoryline[0].editDetails().audio.volume = 0.5;
    EXPECT_NEAR(BrandMeasurement::fromMedia(quieter, rig.assets, {}, job).values.value(M::loudness),
                rig.fileLoudness + 20 * std::log10(0.5), 0.1);
}

TEST(BrandGuard, SeverityFollowsTheSigmaBoundaries)
{
    struct Row {
        double sigma;
        std::optional<BrandDeviationSeverity> severity;
    };
    const QList<Row> rows{{2.0, std::nullopt},
                          {2.5, BrandDeviationSeverity::warning},
                          {3.0, BrandDeviationSeverity::warning},
                          {3.4, BrandDeviationSeverity::critical},
                          {std::numeric_limits<double>::quiet_NaN(), std::nullopt}};
    ChannelStyleProfile profile;
    profile.avgCutLengthSecs = 0; // a spread of exactly one second
    for (const Row& row : rows) {
        EXPECT_EQ(BrandDeviation::severityFor(row.sigma), row.severity) << row.sigma;
        // NaN is tried on severityFor alone; the step below takes only real values.
        if (std::isnan(row.sigma))
            continue;
        // With a channel value of 0 and a spread of 1, the cut length in seconds equals its sigma:
        // 2.5 seconds is 2.5 spreads off. The same row can so test the boundary through
        // deviationsFor as well.
        const auto deviations = CreatorFingerprintProtection::deviationsFor({{M::cutLength, row.sigma}}, profile);
        EXPECT_EQ(deviations.size(), row.severity ? 1 : 0) << row.sigma;
    }
}

TEST(BrandGuard, EachMetricStraysByItsDocumentedSpread)
{
    struct Row {
        M metric;
        double channel;
        double spread;
    };
    // Cut length and b-roll frequency appear twice because their spread depends on the channel's
    // value: 8 gives 2.0 and 12 gives 3.0, a quarter of the value, while 2 gives 1.0 and not 0.5.
    const QList<Row> rows{
        {M::pacing, 1.0, 0.2},       {M::cutLength, 2, 1.0},        {M::cutLength, 8, 2.0},
        {M::colorWarmth, 0.1, 0.15}, {M::saturation, 8, 5},         {M::contrast, 0.7, 0.08},
        {M::loudness, -14, 1.5},     {M::musicPresence, 0.6, 0.15}, {M::silenceRatio, 0.08, 0.05},
        {M::brollFreq, 2, 1.0},      {M::brollFreq, 12, 3.0},       {M::subjectDensity, 0.4, 0.12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(rawValue(row.metric).toStdString());
        ChannelStyleProfile profile;
        // The ten fields all take the row's value, so the row needs no mapping from metric to
        // field. Only the row's metric is passed to deviationsFor, so the other fields add no
        // deviations.
        profile.pacingMultiplier = profile.avgCutLengthSecs = profile.colorWarmth = profile.saturationBoost =
            profile.contrastLevel = profile.loudnessTargetDB = profile.musicPresence = profile.silenceRatio =
                profile.bRollFrequency = profile.subjectDensityTarget = row.channel;
        EXPECT_DOUBLE_EQ(BrandMetrics::channelValue(row.metric, profile), row.channel);
        EXPECT_DOUBLE_EQ(BrandMetrics::spread(row.metric, row.channel), row.spread);
        // 1.9 spreads above stays under the boundary of 2, and 2.5 spreads below crosses it.
        // Taking one on each side also shows that straying downward counts.
        const auto within =
            CreatorFingerprintProtection::deviationsFor({{row.metric, row.channel + 1.9 * row.spread}}, profile);
        EXPECT_TRUE(within.isEmpty());
        const auto off =
            CreatorFingerprintProtection::deviationsFor({{row.metric, row.channel - 2.5 * row.spread}}, profile);
        ASSERT_EQ(off.size(), 1);
        EXPECT_NEAR(off[0].deviationSigma, 2.5, 1e-9);
        EXPECT_EQ(off[0].severity, BrandDeviationSeverity::warning);
        EXPECT_FALSE(BrandMetrics::icon(row.metric).isEmpty());
    }
}

// A check that is refused, for want of a profile or because the guard is disabled, still emits
// checkFinished, so a caller waiting for it is not left hanging. The successful run in between
// clears the error, which proves that the last "Not checked" comes from disabling.
TEST(BrandGuard, WithoutAProfileNothingIsChecked)
{
    BrandRig rig;
    CreatorFingerprintProtection guard;
    EXPECT_EQ(guard.overallConsistency(), 1.0);
    EXPECT_TRUE(guard.deviations().isEmpty());
    EXPECT_TRUE(guard.isEnabled());
    ASSERT_TRUE(rig.run(guard, std::nullopt));
    EXPECT_EQ(guard.lastError(), CreatorFingerprintProtection::notCheckedText());
    EXPECT_FALSE(guard.isChecking());

    ASSERT_TRUE(rig.run(guard, rig.profile));
    EXPECT_TRUE(guard.lastError().isEmpty());
    guard.setIsEnabled(false);
    ASSERT_TRUE(rig.run(guard, rig.profile));
    EXPECT_EQ(guard.lastError(), QStringLiteral("Not checked"));
}

// Only saturation, contrast and loudness need the media file; the other metrics come from the
// graph and the timeline and survive its loss. The skipped file is listed by the asset's name,
// "Halves", and not by its id, "halves".
TEST(BrandGuard, MissingMediaIsNamedAndWhatCannotBeMeasuredIsLeftOut)
{
    BrandRig rig;
    rig.assets[QStringLiteral("halves")].filePath = test::buildDir() + QStringLiteral("/no-such-file.mkv");
    CreatorFingerprintProtection guard;
    ASSERT_TRUE(rig.run(guard, rig.profile));
    EXPECT_EQ(guard.skippedMedia(), QStringList{QStringLiteral("Halves")});
    EXPECT_EQ(guard.unmeasuredMetrics(), (QList<M>{M::saturation, M::contrast, M::loudness}));
    EXPECT_TRUE(guard.deviations().isEmpty());
    // The seven measured metrics match; the three that could not be measured do not count.
    EXPECT_GE(guard.overallConsistency(), 0.95);

    // Nothing at all to measure keeps the last result and says so.
    const double before = guard.overallConsistency();
    // Connected after the first check has ended, so it counts only the finish of the empty one.
    QSignalSpy finished(&guard, &CreatorFingerprintProtection::checkFinished);
    guard.check(PerceptionGraph{}, Timeline{}, rig.profile, {});
    ASSERT_TRUE(finished.count() > 0 || finished.wait(600'000));
    EXPECT_EQ(guard.lastError(), QStringLiteral("Nothing in the edit could be measured"));
    EXPECT_EQ(guard.overallConsistency(), before);
}

// Two checks start without a return to the event loop between them, and only the second may
// publish. The first profile is 0.5 / 0.12, about 4.2 spreads, off in subject density, so a result
// that leaked from it would show as a critical deviation.
TEST(BrandGuard, ANewCheckReplacesTheRunningOne)
{
    BrandRig rig;
    ChannelStyleProfile off = rig.profile;
    off.subjectDensityTarget += 0.5;
    CreatorFingerprintProtection guard;
    QSignalSpy finished(&guard, &CreatorFingerprintProtection::checkFinished);
    QSignalSpy deviations(&guard, &CreatorFingerprintProtection::deviationsChanged);
    guard.check(rig.graph, rig.timeline, off, rig.assets);
    guard.check(rig.graph, rig.timeline, rig.profile, rig.assets);
    ASSERT_TRUE(finished.wait(600'000));
    EXPECT_EQ(finished.count(), 1);
    // Counted apart from the finish, so that a replaced check cannot briefly publish its list
    // before the right one.
    EXPECT_EQ(deviations.count(), 1);
    EXPECT_TRUE(guard.deviations().isEmpty());
}

TEST(BrandGuard, OddGraphsGiveFiniteMeasures)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PerceptionGraph graph;
    for (int i = 0; i < 100000; ++i) {
        PerceptionShot shot;
        // Every seventh shot starts 50 frames late, which breaks the start order: shot 7 starts at
        // 120 and shot 8 at 80. Every third ends before it starts, as shot 3 does, running from 30
        // to 10. Half of the warmth values and all densities and sound levels are NaN.
        shot.startFrame = (i % 7 == 0) ? i * 10 + 50 : i * 10;
        shot.endFrame = i * 10 + (i % 3 == 0 ? -20 : 10);
        shot.dominantWarmth = i % 2 ? nan : 0.5;
        shot.subjectDensity = nan;
        shot.audioRMS = nan;
        shot.audioPresent = true;
        graph.shots.append(shot);
    }
    const BrandMetricValues values = BrandMeasurement::fromGraph(graph, nan, -40);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        EXPECT_TRUE(std::isfinite(it.value())) << rawValue(it.key()).toStdString();
    // However many shots there are, here 100,000, the plan may not ask for more than kMaxFrames
    // pictures.
    EXPECT_LE(BrandMeasurement::planFor(graph, 30).frameSeconds.size(), BrandMeasurement::kMaxFrames);
    // An empty graph or timeline yields no values at all, not zeros, which would be compared with
    // the profile as if measured.
    EXPECT_TRUE(BrandMeasurement::fromGraph(PerceptionGraph{}, 30, -40).isEmpty());
    EXPECT_TRUE(BrandMeasurement::fromTimeline(Timeline{}).isEmpty());
}

} // namespace
} // namespace oryn
