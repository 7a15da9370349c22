// Playback has one sound path, the timeline mix: building the player for a
// timeline opens no media file for its sound, and what the mix then opens are the
// files of the clips it hears, never those of clips it leaves out.
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Platform/Media/MediaOpenCount.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn::one_sound_path {
namespace {

using test::MediaFixtures;

// The total includes one muted and one disabled clip, which leaves 98 heard clips sharing four
// files.
constexpr int kClips = 100;
constexpr int kHeardFiles = 4;

// The fixture maker is static, so all calls share one. The tone lasts 0.5 s, longer than the 0.4 s
// that a clip of 12 frames plays at 30 fps. An empty path means that ffmpeg failed.
QString toneFile(const QString& name, int hz)
{
    static MediaFixtures fixtures(test::fixtureCacheDir());
    return fixtures.make(name, [hz](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                      QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=0.5").arg(hz),
                                      "-c:a", "pcm_s16le", out});
    });
}

MediaAsset asset(const QString& id, const QString& path)
{
    MediaAsset a;
    a.id = id;
    a.name = id;
    a.type = NLEMediaAssetType::audio;
    a.hasAudio = true;
    a.filePath = path;
    return a;
}

// The clip plays source frames 0 to 12 from the given start. No clip in this timeline has the id
// "none", so the parent id refers to nothing here.
Clip soundClip(const QString& id, const QString& assetId, qint64 start, qint64 lane)
{
    Clip c;
    c.id = id;
    c.name = id;
    c.type = NLEClipType::audio;
    c.assetId = assetId;
    c.timelineStartFrame = start;
    c.durationFrames = 12;
    c.sourceOutFrame = 12;
    c.editDetails().audio.role = QStringLiteral("dialogue");
    c.layerIndex = lane;
    c.parentClipId = QStringLiteral("none");
    c.connectionFrame = start;
    return c;
}

TEST(OneSoundPath, ThePlayerBuildOpensNoFileForSoundAndTheMixOnlyWhatItHears)
{
    QList<MediaAsset> assets;
    QStringList heardFiles;
    for (int k = 0; k < kHeardFiles; ++k) {
        const QString path = toneFile(QStringLiteral("one_sound_path_heard_%1.wav").arg(k), 300 + 100 * k);
        ASSERT_FALSE(path.isEmpty()) << "ffmpeg could not make the tone";
        // Opens are looked up by path later, so the absolute form is kept.
        heardFiles << QFileInfo(path).absoluteFilePath();
        assets.append(asset(QStringLiteral("heard%1").arg(k), path));
    }
    // Files only clips the mix leaves out play: a muted clip, a disabled one.
    const QString mutedFile = QFileInfo(toneFile(QStringLiteral("one_sound_path_muted.wav"), 1000)).absoluteFilePath();
    const QString disabledFile =
        QFileInfo(toneFile(QStringLiteral("one_sound_path_disabled.wav"), 1100)).absoluteFilePath();
    assets.append(asset(QStringLiteral("muted"), mutedFile));
    assets.append(asset(QStringLiteral("disabled"), disabledFile));

    Timeline timeline;
    timeline.id = QStringLiteral("T");
    timeline.frameRate = 30;
    // Clips start six frames apart and last twelve, so neighbours overlap, but they rotate through
    // three lanes and those on one lane start 18 frames apart. Clip 97, the last, runs from frame
    // 582 to 594, which gives the 19.8 s expected below.
    for (int i = 0; i < kClips - 2; ++i)
        timeline.connectedClips.append(soundClip(
            QStringLiteral("c%1").arg(i), QStringLiteral("heard%1").arg(i % kHeardFiles), qint64(i) * 6, -1 - i % 3));
    // This clip and the disabled one lie within the span of the heard clips and on lanes of their
    // own, so leaving them out changes neither the length nor the other clips.
    Clip muted = soundClip(QStringLiteral("muted"), QStringLiteral("muted"), 30, -4);
    muted.editDetails().audio.muted = true;
    Clip disabled = soundClip(QStringLiteral("disabled"), QStringLiteral("disabled"), 60, -5);
    disabled.disabled = true;
    timeline.connectedClips.append(muted);
    timeline.connectedClips.append(disabled);
    ASSERT_EQ(timeline.connectedClips.size(), kClips);
    QStringList ours = heardFiles;
    ours << mutedFile << disabledFile;
    // Only this test's files count: work other tests left behind may open theirs.
    const auto opensOfOurs = [&](const MediaOpenCount& count) {
        int n = 0;
        for (const QString& file : ours)
            n += count.of(file);
        return n;
    };

    std::shared_ptr<const TimelineSoundSnapshot> sound;
    {
        // The counter exists before the rebuild starts, so opens made anywhere in the build are
        // seen.
        MediaOpenCount build;
        TimelinePlayerCache cache;
        cache.rebuild(timeline, assets, 0);
        // The build finishes asynchronously. qWaitFor() keeps processing events while it waits,
        // for up to ten minutes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.isBuilding(); }, 600'000));
        const auto item = std::dynamic_pointer_cast<const TimelineCompositionPlayerItem>(cache.playerItem());
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->sound());
        // Holding the snapshot here keeps it alive after the cache and the item are gone. The mix
        // input below points straight into its timeline and post, so it has to outlive the mix
        // too.
        sound = item->sound();
        // The sound runs to the end of the last heard clip.
        EXPECT_DOUBLE_EQ(item->durationSeconds(), double((kClips - 3) * 6 + 12) / 30);
        EXPECT_EQ(opensOfOurs(build), 0) << "the player build opened files for sound";
    }

    // The player's audio thread makes the mix from the item's snapshot.
    MediaOpenCount playing;
    TimelineAudioMix::Input input;
    input.timeline = &sound->timeline;
    input.nested = sound->nested;
    input.assetPaths = sound->assetPaths;
    input.post = &sound->post;
    input.settings.purpose = TimelineAudioMixSettings::Purpose::playback;
    auto mix = TimelineAudioMix::make(std::move(input));
    ASSERT_TRUE(mix.has_value()) << mix.error().description().toStdString();
    // Voices are counted per heard clip, not per file: 98, although only four files are behind
    // them.
    EXPECT_EQ((*mix)->report().voiceCount, kClips - 2);
    EXPECT_EQ(playing.of(mutedFile), 0);
    EXPECT_EQ(playing.of(disabledFile), 0);
    // At least one open is required, not exactly one, since many clips share a file and the number
    // of times it is opened is left free.
    for (const QString& file : heardFiles)
        EXPECT_GE(playing.of(file), 1) << file.toStdString() << " is heard, so the mix reads it";
}

} // namespace
} // namespace oryn::one_sound_path
