/*
 * Compares the sound an export produces with the sound of the audio mixdown for the same timeline.
 * Generated tones of known pitch and level are placed on a storyline and on connected clips, and
 * that one fixture feeds both routes as a timeline plus a map from asset id to file path. The
 * first test pulls frames straight from the exporter pipeline and subtracts the mixdown sample by
 * sample. The second runs the whole exporter and measures the level in the finished movie, where
 * lossy encoding would make an exact comparison meaningless.
 */
#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Export/TimelineExporter.h"
#include "Export/TimelineExporterPipeline.h"
#include "Platform/Media/AudioPcmReader.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

// Built on first use and then shared by the tests in this file, so the generated media go through
// one cache object.
MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

// The bar in the tone expression separates channels, so two formulas give a stereo track. The
// sound is kept as 32-bit float PCM, which adds no coding loss to the source, and lasts 4 s,
// longer than any clip cut from it here.
QString pictureWithTone(const char* name, const char* tone)
{
    return fixtures().make(QString::fromLatin1(name), [tone](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x90:rate=30:duration=4", "-f", "lavfi",
                                      "-i", QStringLiteral("aevalsrc=%1:s=48000:d=4").arg(QString::fromLatin1(tone)),
                                      "-c:v", "mpeg4", "-c:a", "pcm_f32le", "-f", "matroska", out});
    });
}

QString tone(const char* name, const char* expression)
{
    return fixtures().make(QString::fromLatin1(name), [expression](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                      QStringLiteral("aevalsrc=%1:s=48000:d=4").arg(QString::fromLatin1(expression)),
                                      "-c:a", "pcm_f32le", "-f", "wav", out});
    });
}

// Plays the source from its beginning at normal speed, since the source range is as long as the
// clip. A connected clip hangs on "story" at its own start frame, with sound below the storyline
// (layer -1) and picture above it (layer 1).
Clip clip(const char* id, NLEClipType type, qint64 start, qint64 duration, const char* asset, const char* role,
          bool connected)
{
    Clip c;
    c.id = QString::fromLatin1(id);
    c.type = type;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceOutFrame = duration;
    c.assetId = QString::fromLatin1(asset);
    c.editDetails().audio.role = QString::fromLatin1(role);
    if (connected) {
        c.layerIndex = type == NLEClipType::audio ? -1 : 1;
        c.parentClipId = QStringLiteral("story");
        c.connectionFrame = start;
    }
    return c;
}

// The keys of paths are the asset ids the clips refer to, so the two must be changed together.
struct Fixture {
    Timeline timeline;
    QHash<QString, MediaAsset> assets;
    QHash<QString, QString> paths;
};

// A storyline picture with sound, a connected music clip fading in over it and a
// connected picture with sound of its own; from frame 60 only connected clips sound.
Fixture fixture()
{
    Fixture f;
    const QString story = pictureWithTone("export_parity_story.mkv", "0.2*sin(2*PI*250*t)|0.2*sin(2*PI*375*t)");
    const QString cutaway = pictureWithTone("export_parity_cutaway.mkv", "0.15*sin(2*PI*700*t)|0.1*sin(2*PI*900*t)");
    const QString music = tone("export_parity_music.wav", "0.25*sin(2*PI*440*t)|0.25*sin(2*PI*523*t)");
    f.paths = {
        {QStringLiteral("story"), story}, {QStringLiteral("cutaway"), cutaway}, {QStringLiteral("music"), music}};
    for (auto it = f.paths.begin(); it != f.paths.end(); ++it) {
        MediaAsset a;
        a.id = it.key();
        a.filePath = it.value();
        f.assets.insert(it.key(), a);
    }
    f.timeline.frameRate = 30;
    // At 30 frames a second the storyline covers frames 0 to 60, the music 30 to 90 and the
    // cutaway 45 to 75. The overlaps put one, two and three sources in the mix at different times.
    f.timeline.primaryStoryline.append(clip("story", NLEClipType::video, 0, 60, "story", "dialogue", false));
    Clip m = clip("music", NLEClipType::audio, 30, 60, "music", "music", true);
    // Fade, pan and volume are all set away from neutral, so a route that ignored one of them
    // would leave a difference in the comparison.
    m.editDetails().audio.fadeInFrames = 15;
    m.editDetails().audio.pan = -0.4;
    f.timeline.connectedClips.append(m);
    Clip c = clip("cutaway", NLEClipType::video, 45, 30, "cutaway", "effects", true);
    c.editDetails().audio.volume = 0.7;
    f.timeline.connectedClips.append(c);
    return f;
}

TEST(ExportMixParity, TheMoviesSoundIsTheMixdown)
{
    const Fixture f = fixture();
    for (const QString& path : f.paths)
        ASSERT_FALSE(path.isEmpty());
    auto snapshot = std::make_shared<TimelineSoundSnapshot>();
    snapshot->timeline = f.timeline;
    snapshot->assetPaths = f.paths;
    // Ends where the music ends, at frame 90, or 3 s.
    constexpr qint64 kFrames = 90;
    QList<float> movie;
    {
        // The composition is empty because only the sound is examined here; it comes from the
        // snapshot.
        TimelineExporterPipeline pipeline(Composition{}, MediaTime(1, 30), kFrames, true, std::nullopt, snapshot);
        while (auto frame = pipeline.next()) {
            EXPECT_TRUE(frame->failure.isEmpty()) << frame->failure.toStdString();
            // Samples are interleaved stereo, so a frame's sound takes soundFrames * 2 values from
            // the start of the buffer.
            movie.append(frame->sound.mid(0, qsizetype(frame->soundFrames) * 2));
        }
    }
    // 48000 samples a second over 30 frames is 1600 per frame, so 90 frames give 288000 values for
    // two channels. The loop below indexes both buffers on the strength of this check and the ones
    // on the mixdown's size.
    ASSERT_EQ(movie.size(), kFrames * 1600 * 2);

    auto dir = test::makeTempDir();
    AudioMixdownRequest request;
    request.timeline = f.timeline;
    request.assetPaths = f.paths;
    request.format = AudioStreamEncoder::Format::wav32f;
    // Normalizing would change the gain of the mixdown alone and show up as a difference.
    request.normalize = false;
    request.destination = dir->filePath(QStringLiteral("mix.wav"));
    std::atomic<bool> cancel{false};
    const auto written = AudioMixdown::run(request, {}, cancel);
    ASSERT_TRUE(written.has_value()) << written.error().message.toStdString();
    const auto mixdown = readPlanarFloat(request.destination);
    ASSERT_TRUE(mixdown.has_value());
    ASSERT_EQ(mixdown->channels.size(), 2);
    ASSERT_EQ(mixdown->channels[0].size(), kFrames * 1600);

    double residual = 0, connectedOnly = 0;
    for (qsizetype i = 0; i < kFrames * 1600; ++i) {
        for (int c = 0; c < 2; ++c) {
            // The movie is interleaved and the mixdown planar, hence the two ways of indexing the
            // same sample.
            const double m = movie[2 * i + c];
            const double diff = m - mixdown->channels[c][i];
            residual += diff * diff;
            if (i >= 60 * 1600)
                connectedOnly += m * m;
        }
    }
    // Mean squared difference in decibels: -90 dB is 1e-9. The added 1e-30 keeps the logarithm
    // finite when both are identical, giving about -300 dB.
    EXPECT_LE(10 * std::log10(residual / double(movie.size()) + 1e-30), -90.0);
    // After the storyline clip ends, the connected clips are what the movie holds.
    EXPECT_GT(10 * std::log10(connectedOnly / double(30 * 1600 * 2)), -30.0);
}

TEST(ExportMixParity, TheWrittenMovieHoldsTheConnectedClips)
{
    const Fixture f = fixture();
    auto snapshot = std::make_shared<TimelineSoundSnapshot>();
    snapshot->timeline = f.timeline;
    snapshot->assetPaths = f.paths;
    auto dir = test::makeTempDir();
    TimelineExportRequest r;
    // Lists the storyline file alone, for 3 s; the connected clips are handed over in the sound
    // snapshot.
    r.clips = {{f.paths.value(QStringLiteral("story")), 0.0, 3.0}};
    r.outputPath = dir->filePath(QStringLiteral("movie.mp4"));
    r.renderSizeOverride = QSize(160, 90);
    r.qualityMode = ExportQualityMode::standard;
    r.sound = snapshot;
    const auto result = TimelineExporter::run(r);
    ASSERT_TRUE(result) << result.error().description().toStdString();
    // From 2.1 s to 2.9 s only connected clips sound (the storyline clip ends at 2 s).
    const auto levels = MediaFixtures::ffmpegLevels(r.outputPath, 2.1 * 48000, 2.9 * 48000);
    ASSERT_TRUE(levels.ok);
    // The measured stretch keeps 0.1 s clear of the storyline's end at 2 s and the music's end at
    // 3 s. The cutaway sounds until 2.5 s and the music throughout.
    EXPECT_GT(levels.rmsDB, -30.0);
}

} // namespace
} // namespace oryn
