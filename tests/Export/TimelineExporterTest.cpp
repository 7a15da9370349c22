/*
 * Exports short programmes cut from generated clips, then opens the written movie again and checks
 * its size, rate, pictures, sound and container layout. A test takes the shared default request,
 * changes the options it is about, calls TimelineExporter::run and reads the result back from the
 * request's outputPath. Output goes to a temporary folder separate from the source cache, so
 * failure tests can list that folder and see just what the export left there. The rule tests at
 * the end open no media and check the calculations behind limits, captions, depth and audio fades
 * directly.
 */
#include "Export/TimelineExporter.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Export/ExportTreatments.h"

#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/MovieEncoder.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace oryn {
namespace {

using test::MediaFixtures;

// GoogleTest builds a new fixture object for each test, so dir is a fresh folder every time and
// the output of one test cannot satisfy or disturb another.
class TimelineExporterTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();

    // Tests that need two outputs side by side pass different names, because a run replaces the
    // file already at its path. The 320 by 180 frame also fixes the pixel coordinates used below,
    // such as (160, 90) for the centre.
    TimelineExportRequest request(QList<TimelineExportClip> clips, const QString& name = "out.mp4")
    {
        TimelineExportRequest r;
        r.clips = std::move(clips);
        r.outputPath = dir->filePath(name);
        r.renderSizeOverride = QSize(320, 180);
        r.qualityMode = ExportQualityMode::standard;
        return r;
    }

    // ASSERT macros need a function returning void, so a failed open is recorded with EXPECT and
    // answered with a null image. Both tolerances are set to zero because a generator with slack
    // may hand back a neighbouring frame, and the frame-number checks would then prove nothing.
    static QImage frameAt(const QString& path, double seconds)
    {
        auto g = VideoFrameGenerator::open(path);
        EXPECT_TRUE(g);
        if (!g)
            return {};
        (*g)->setTolerance(MediaTime::zero(), MediaTime::zero());
        // A timescale of 600 holds the frame boundaries of both 24 and 30 fps exactly: one frame
        // is 25 or 20 units, and 2.25 s becomes 1350.
        auto image = (*g)->copyImage(MediaTime::fromSeconds(seconds, 600));
        return image ? *image : QImage();
    }
};

TEST_F(TimelineExporterTest, WritesTheProgrammeWithSizeRateCodecAndDuration)
{
    const QString src = fixtures.indexedH264Mp4();
    QList<float> progress;
    // The two ranges last 2 s and 1 s, which gives the 3 s expected below. The second one jumps
    // back in the source, so the order of the output must come from the list and not from source
    // time.
    auto r = request({{src, 1.0, 3.0}, {src, 0.0, 1.0}});
    r.frameRate = ExportFrameRate::fps24;
    // Whatever was at the output before is replaced.
    QFile stale(r.outputPath);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    const auto result = TimelineExporter::run(r, [&](float p) { progress.append(p); });
    ASSERT_TRUE(result) << result.error().description().toStdString();
    const auto info = loadMediaFileInfo(r.outputPath);
    ASSERT_TRUE(info);
    // The slack of 0.06 s is a little more than one 24 fps frame, which lasts about 0.042 s.
    EXPECT_NEAR(info->duration->seconds(), 3.0, 0.06);
    ASSERT_EQ(info->videoTracks.size(), 1);
    EXPECT_EQ(info->videoTracks[0].naturalSize, QSize(320, 180));
    EXPECT_EQ(info->videoTracks[0].codecFourCC, QString("avc1"));
    EXPECT_NEAR(*info->videoTracks[0].nominalFrameRate, 24.0, 0.01);
    ASSERT_EQ(info->audioTracks.size(), 1);
    EXPECT_EQ(info->audioTracks[0].sampleRate, 48000);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 1.0f);
    // Values are checked for range only; nothing here requires them to rise steadily. The last one
    // must be exactly 1, so a caller can treat it as completion.
    for (float p : progress)
        EXPECT_TRUE(p >= 0.0f && p <= 1.0f);
    // Each 24 fps output frame shows the 30 fps source frame on screen at its middle:
    // output frame 12 (mid 0.521 s, source 1.521 s) shows 45; the second segment starts
    // at 2 s, so output frame 54 (mid 2.271 s, source 0.271 s) shows 8.
    EXPECT_EQ(MediaFixtures::decodeFrameIndex(frameAt(r.outputPath, 0.5)), 45);
    // Sampling at the start of output frame 54 instead of its middle would give source time 0.25 s
    // and frame 7, so this check tells the two rules apart.
    EXPECT_EQ(MediaFixtures::decodeFrameIndex(frameAt(r.outputPath, 2.25)), 8);
}

// Key frames in a movie's first video track, by the packets' flags.
int keyFrameCount(const QString& path)
{
    QProcess probe;
    // ffprobe prints one line per video packet, holding just its flags. The tool has to be on the
    // PATH for this count to work.
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=flags", "-of", "csv=p=0", path});
    // The wait has no time limit, and it also fails when the process could not start. The result
    // of -1 cannot pass for a count: it breaks both the equality with 9 and the lower bound of 1
    // in the test below.
    if (!probe.waitForFinished(-1) || probe.exitCode() != 0)
        return -1;
    return int(probe.readAllStandardOutput().split('\n').count(QByteArray("K_")));
}

TEST_F(TimelineExporterTest, CutsKeepTheSourcePicturesWithoutTakingTheirKeyFrames)
{
    // HD-tagged pictures with a key frame every 10 frames: a cut-only programme at the
    // source's own size hands them to the encoder as decoded.
    const QString src = fixtures.make("tagged_709_gop10_v1.mp4", [](const QString& out) {
        // The group length of 10 puts key frames at 0, 10, 20 and so on up to 80 in the 90 frames
        // of this clip, far more often than the export is allowed to below. The colour tags spell
        // out limited-range BT.709.
        return MediaFixtures::ffmpeg({"-f",
                                      "lavfi",
                                      "-i",
                                      "testsrc2=size=320x180:rate=30:duration=3",
                                      "-c:v",
                                      "libx264",
                                      "-preset",
                                      "veryfast",
                                      "-crf",
                                      "12",
                                      "-g",
                                      "10",
                                      "-pix_fmt",
                                      "yuv420p",
                                      "-colorspace",
                                      "bt709",
                                      "-color_primaries",
                                      "bt709",
                                      "-color_trc",
                                      "bt709",
                                      "-color_range",
                                      "tv",
                                      out});
    });
    ASSERT_FALSE(src.isEmpty());
    // This guards the premise of the test: with few key frames in the source, a leak into the
    // output could go unnoticed.
    ASSERT_EQ(keyFrameCount(src), 9);
    // The cut at 1.5 s leaves out nothing, so any time t shows the same picture in source and
    // output and the two can be compared directly.
    auto r = request({{src, 0.0, 1.5}, {src, 1.5, 3.0}});
    ASSERT_TRUE(TimelineExporter::run(r));
    // The encoder chooses its own key frames; the source's do not leak into it.
    const int keys = keyFrameCount(r.outputPath);
    // A movie needs at least one key frame to start decoding. Carrying over the source's would
    // give about 9, well above the upper bound of 3.
    EXPECT_GE(keys, 1);
    EXPECT_LE(keys, 3);
    // The first two times fall before the cut and the last one after it.
    for (double t : {0.2, 1.2, 2.7}) {
        const QImage a = frameAt(src, t), b = frameAt(r.outputPath, t);
        // The loops take their bounds from a but also read b, so differing sizes would lead to
        // reads outside b.
        ASSERT_EQ(a.size(), b.size());
        double difference = 0;
        for (int y = 0; y < a.height(); y += 3) {
            for (int x = 0; x < a.width(); x += 3) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                difference +=
                    std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            }
        }
        // The sum is turned into roughly the mean difference per colour channel over every third
        // pixel in each direction. Less than 3 of 255 levels leaves room for compression loss but
        // not for a wrong picture or a colour shift.
        EXPECT_LT(difference / (3.0 * (a.width() / 3 + 1) * (a.height() / 3 + 1)), 3.0) << t;
    }
}

TEST_F(TimelineExporterTest, ColoursSurviveACutWhateverTheSourceIsTaggedAs)
{
    // Sources the encoder could take as they are, and ones it must not, come out the same colour.
    for (const auto& [matrix, range] : {std::pair{"bt709", "tv"}, {"bt709", "pc"}, {"smpte170m", "tv"}}) {
        // The three rounds vary the matrix and the range separately, so a mistake in either one
        // shows up under its own label.
        const QString src = fixtures.flatColourMp4(110, 90, 200, matrix, range);
        auto r = request({{src, 0.0, 0.2}});
        // A 64 by 64 frame puts the sampled pixel (32, 32) at the centre, away from any edge
        // effects.
        r.renderSizeOverride = QSize(64, 64);
        ASSERT_TRUE(TimelineExporter::run(r)) << matrix << " " << range;
        // The wanted colour is read from the source file through the same reader, not taken from
        // the numbers 110, 90 and 200. Loss from encoding the fixture therefore does not count
        // against the export.
        const QColor want = frameAt(src, 0.1).pixelColor(32, 32);
        const QColor got = frameAt(r.outputPath, 0.1).pixelColor(32, 32);
        EXPECT_NEAR(got.red(), want.red(), 4) << matrix << " " << range;
        EXPECT_NEAR(got.green(), want.green(), 4) << matrix << " " << range;
        EXPECT_NEAR(got.blue(), want.blue(), 4) << matrix << " " << range;
    }
}

TEST_F(TimelineExporterTest, CrossfadeMidpointMixesBothPictures)
{
    // The transition is given on the incoming clip and overlaps it with the one before: 2 s + 2 s
    // less the 0.5 s fade makes 3.5 s.
    auto r = request({{fixtures.colourToneMp4("black", 440, 2), 0, 2},
                      {fixtures.colourToneMp4("white", 440, 2), 0, 2, TimelineTransitionStyle::crossfadeMedium}});
    ASSERT_TRUE(TimelineExporter::run(r));
    // The fade runs from 1.5 s to 2.0 s; the programme is 3.5 s.
    EXPECT_NEAR(loadMediaFileInfo(r.outputPath)->duration->seconds(), 3.5, 0.06);
    EXPECT_LT(qGray(frameAt(r.outputPath, 1.0).pixel(160, 90)), 20);
    // At 1.75 s the fade is (1.75 - 1.5) / 0.5 = half done, so black and white mix to about 128.
    // At 30 fps one frame moves the mix by about 17 levels, which the slack of 30 covers.
    EXPECT_NEAR(qGray(frameAt(r.outputPath, 1.75).pixel(160, 90)), 128, 30);
    EXPECT_GT(qGray(frameAt(r.outputPath, 2.5).pixel(160, 90)), 235);
}

TEST_F(TimelineExporterTest, AudioOfAKnownToneKeepsItsLevel)
{
    auto r = request({{fixtures.colourToneMp4("gray", 1000, 2), 0, 2}});
    ASSERT_TRUE(TimelineExporter::run(r));
    const auto pcm = readPlanarFloat(r.outputPath);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->sampleRate, 48000);
    ASSERT_EQ(pcm->channels.size(), 2);
    double sum = 0;
    const auto& left = pcm->channels[0];
    // Only the middle half is measured, so silence or encoder ramps at either end do not lower the
    // average.
    const qsizetype from = left.size() / 4, to = left.size() * 3 / 4;
    for (qsizetype i = from; i < to; ++i)
        sum += double(left[i]) * left[i];
    // A sine with peak 0.5 has a root mean square of 0.5 / √2, about 0.354. A gain applied twice
    // or a channel mixed down wrongly would move it out of the band.
    EXPECT_NEAR(std::sqrt(sum / double(to - from)), 0.5 / std::sqrt(2.0), 0.02);

    // The creative level scales it: reduced + headroom + attenuate ≈ 0.7925.
    auto quiet = request({{fixtures.colourToneMp4("gray", 1000, 2), 0, 2}}, "quiet.mp4");
    ExportCreativeSettings creative;
    creative.audio = {true, ExportAudioLevelMode::reduced, true, false, true};
    quiet.creativeSettings = creative;
    ASSERT_TRUE(TimelineExporter::run(quiet));
    const auto softer = readPlanarFloat(quiet.outputPath);
    double sum2 = 0;
    // The same index range is reused so that both sums cover the same number of samples and the
    // count cancels in the ratio below.
    for (qsizetype i = from; i < to; ++i)
        sum2 += double(softer->channels[0][i]) * softer->channels[0][i];
    // Energy grows with the square of the gain, hence the root: samples scaled by 0.7925 give a
    // sum ratio of about 0.628, whose root is 0.7925 again.
    EXPECT_NEAR(std::sqrt(sum2 / sum), 0.9215 * 0.86, 0.02);
}

// A grade applies in a multi-clip export too, and the portrait fit is kept.
TEST_F(TimelineExporterTest, GradesApplyInEveryFormWithTheFitKept)
{
    Effect grade;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters = {{"brightness", CodableValue(50)}};
    const QString grey = fixtures.colourToneMp4("gray", 440, 1);
    // Only the second clip carries the grade. The first one must stay near mid grey, which shows
    // that a grade does not spill over to its neighbours.
    auto r = request({{grey, 0, 1}, {fixtures.rotatedMp4(90), 0, 1, TimelineTransitionStyle::none, grade}});
    ASSERT_TRUE(TimelineExporter::run(r));
    const QImage first = frameAt(r.outputPath, 0.5);
    // With no transition the clips simply follow each other, so 1.5 s is the middle of the second
    // one. Its bars are expected to stay near black, which means that the brightness applies to
    // the picture and not to the area around it.
    const QImage second = frameAt(r.outputPath, 1.5);
    EXPECT_NEAR(qGray(first.pixel(160, 90)), 128, 12);
    // Portrait fitted into 320×180: black bars left and right, picture in the middle.
    EXPECT_LT(qGray(second.pixel(10, 90)), 20);
    const QRgb middle = second.pixel(160, 120);
    EXPECT_GT(qRed(middle), 240); // red brightened...
    EXPECT_GT(qGreen(middle), 100); // ...by the grade's offset
}

// The flag is shared between the callback and the exporter, and the progress callback runs during
// the export, so raising it there interrupts a job that is really under way. The file count
// includes hidden entries, so a leftover working file fails the test as well.
TEST_F(TimelineExporterTest, CancelStopsAndLeavesNoFile)
{
    auto r = request({{fixtures.indexedH264Mp4(), 0, 5}});
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    int calls = 0;
    // Cancel from the progress callback: the export then stops at its next frame.
    const auto result = TimelineExporter::run(
        r,
        [&](float) {
            // Raising the flag on the first call leaves most of the 5 s programme unwritten.
            if (++calls == 1)
                cancel->store(true);
        },
        cancel);
    // This has to stop the test on success, because error() is meaningful only on a failed result.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), TimelineExportError::cancelled());
    EXPECT_EQ(result.error().description(), "Export was cancelled.");
    EXPECT_FALSE(QFile::exists(r.outputPath));
    EXPECT_EQ(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// The last check lists files only. The folder standing at out.mp4 is therefore not counted, and
// zero means that neither a finished movie nor a working file was left beside it.
TEST_F(TimelineExporterTest, WhatCannotBeReplacedStaysAsItWas)
{
    auto r = request({{fixtures.indexedH264Mp4(), 0, 1}});
    // A folder with something in it sits where the movie should go.
    ASSERT_TRUE(QDir().mkpath(r.outputPath));
    QFile kept(r.outputPath + "/kept.txt");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();
    const auto result = TimelineExporter::run(r, {});
    ASSERT_FALSE(result);
    // The message names the last part of the path only, followed by the reason, and is compared in
    // full.
    EXPECT_EQ(result.error().description(),
              "Export failed: Cannot replace " + QFileInfo(r.outputPath).fileName() + ": Is a folder, not a file");
    EXPECT_TRUE(QFileInfo(r.outputPath).isDir());
    QFile reread(r.outputPath + "/kept.txt");
    ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
    EXPECT_EQ(reread.readAll(), "kept");
    // The finished movie is not left lying next to it either.
    EXPECT_EQ(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(TimelineExporterTest, FileLengthLimitHoldsWithoutCuttingTheProgramme)
{
    // Noise is the worst case for the encoder; the limit (1,000,000 bytes) must still hold.
    const QString noise = fixtures.make("noise_4s_v1.mp4", [](const QString& out) {
        // Random luma changes in every pixel of every frame, which leaves the encoder nothing to
        // predict from. A quantiser of 0 keeps the noise intact in the source, so the export gets
        // it at full strength.
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "nullsrc=s=640x360:r=30:d=4,geq=random(1)*255:128:128",
                                      "-c:v", "libx264", "-preset", "ultrafast", "-qp", "0", out});
    });
    auto r = request({{noise, 0, 4}});
    r.renderSizeOverride = QSize(640, 360);
    // Low bitrate and high quality pull in opposite directions, and the size limit has to win. For
    // 4 s, 1,000,000 bytes allow about 2 Mbit/s.
    r.bitrateMode = ExportBitrateMode::low;
    r.qualityMode = ExportQualityMode::high;
    ASSERT_TRUE(TimelineExporter::run(r));
    EXPECT_LE(QFileInfo(r.outputPath).size(),
              TimelineExporter::fileLengthLimit(4, ExportBitrateMode::low, AppPerformanceMode::balanced));
    // An export could also stay under the limit by stopping early, so the full length is checked
    // as well.
    EXPECT_NEAR(loadMediaFileInfo(r.outputPath)->duration->seconds(), 4.0, 0.06);
}

TEST_F(TimelineExporterTest, EveryErrorTextIsReachable)
{
    auto empty = TimelineExporter::run(request({}));
    EXPECT_EQ(empty.error().description(), "No timeline clips to export.");
    const QString src = fixtures.indexedH264Mp4();
    // One range starts at 9 s and the other has no length. When neither leaves anything to show,
    // the answer is the same as for an empty list.
    auto tooShort = TimelineExporter::run(request({{src, 9, 10}, {src, 1, 1}}));
    EXPECT_EQ(tooShort.error().description(), "No timeline clips to export.");
    auto noVideo = TimelineExporter::run(request({{fixtures.sineWav(48000), 0, 1}}));
    EXPECT_EQ(noVideo.error().description(), QString("No video track found for sine_48000_v1.wav."));
    auto missing = TimelineExporter::run(request({{dir->filePath("absent.mp4"), 0, 1}}));
    EXPECT_EQ(missing.error().description(), "Export failed: absent.mp4: The media file could not be opened.");
    auto unwritable = request({{src, 0, 1}});
    // The parent folders do not exist and the exporter is not expected to create them, so this
    // fails on opening the output and not on the media.
    unwritable.outputPath = dir->filePath("no/such/folder/out.mp4");
    EXPECT_EQ(TimelineExporter::run(unwritable).error().description(), "Could not start local export session.");
    // This one is built directly to pin the wording for an empty reason: the prefix stays, with
    // its trailing space.
    EXPECT_EQ(TimelineExportError::exportFailed("").description(), "Export failed: ");
}

// A lost or damaged file fails the whole export with its reason, naming the file,
// and leaves whatever was at the output as it was, with nothing written beside it.
TEST_F(TimelineExporterTest, UnreadableMediaFailsTheExportNamingTheFile)
{
    const QString src = fixtures.indexedH264Mp4();
    const QString absent = dir->filePath("absent.mp4");
    const QString garbage = fixtures.textFile("not_a_movie.mp4", "this is not a movie");
    struct Case {
        // The message is a prefix, not the whole text. For the damaged file it ends after the file
        // name, because the rest is a reason this test does not pin.
        QString unreadable;
        QString message;
    };
    for (const Case& c : {Case{absent, "Export failed: absent.mp4: The media file could not be opened."},
                          Case{garbage, "Export failed: not_a_movie.mp4: "}}) {
        // The unreadable clip sits between two good ones, so an exporter that skipped it or
        // stopped with a partial movie would be caught.
        auto r = request({{src, 0, 1}, {c.unreadable, 0, 1}, {src, 2, 3}});
        QFile old(r.outputPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous movie");
        old.close();
        const auto result = TimelineExporter::run(r);
        ASSERT_FALSE(result) << c.unreadable.toStdString();
        EXPECT_TRUE(result.error().description().startsWith(c.message)) << result.error().description().toStdString();
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "previous movie");
        old.close();
        // Exactly one name may remain. A second entry would be an unfinished movie or a working
        // file.
        EXPECT_EQ(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.mp4"});
        // The next round writes its own previous movie, so this one is taken away first.
        ASSERT_TRUE(old.remove());
    }
}

// The top-level boxes of an MPEG-4/QuickTime file, in file order.
QStringList topLevelBoxes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringList boxes;
    qsizetype at = 0;
    // A box header takes at least 8 bytes, a 32-bit size and a four-letter type. Fewer bytes left
    // than that end the walk, and a file that could not be opened gives an empty list.
    while (at + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        // The size is stored big-endian and counts the header too, so a box of 32 bytes at
        // position 0 puts the next one at 32.
        quint64 size = (quint64(p[0]) << 24) | (quint64(p[1]) << 16) | (quint64(p[2]) << 8) | quint64(p[3]);
        // A size of 1 is a marker that the real size follows the type as a 64-bit number, as large
        // media data needs.
        if (size == 1 && at + 16 <= bytes.size()) {
            size = 0;
            for (int i = 8; i < 16; ++i)
                size = (size << 8) | p[i];
        }
        boxes.append(QString::fromLatin1(bytes.mid(at + 4, 4)));
        // A size of 0 means that the box runs to the end of the file, and 2 to 7 cannot even cover
        // the header. The type is already recorded, and stopping here keeps the loop from standing
        // still on a size of 0.
        if (size < 8)
            break;
        at += qsizetype(size);
    }
    return boxes;
}

// Container, brand, codec and fast start follow the format, profile, codec strategy and
// performance mode.
TEST_F(TimelineExporterTest, ContainerCodecAndFastStartFollowTheOptions)
{
    // Which encoders exist depends on the machine, so the HEVC case expects avc1 where no HEVC
    // encoder is available.
    const bool hevc = MovieEncoder::isCodecAvailable(MovieEncoderSettings::VideoEncoding::hevc);
    struct Case {
        ExportFileFormat format;
        ExportProfileMode profile;
        ExportCodecStrategy codec;
        AppPerformanceMode performance;
        QByteArray brand;
        bool indexFirst;
        QString fourCC;
    };
    // The second row asks for mov but gets an MPEG-4 brand, because the web profile outranks the
    // format. The fourth gets its index first from economy mode alone, and the third has neither
    // reason. The QuickTime brand is padded with two spaces to fill four bytes.
    const QList<Case> cases = {
        {ExportFileFormat::mp4, ExportProfileMode::webOptimized, ExportCodecStrategy::auto_,
         AppPerformanceMode::balanced, "isom", true, "avc1"},
        {ExportFileFormat::mov, ExportProfileMode::webOptimized, ExportCodecStrategy::h264Compatible,
         AppPerformanceMode::balanced, "isom", true, "avc1"},
        {ExportFileFormat::mov, ExportProfileMode::standard, ExportCodecStrategy::auto_,
         AppPerformanceMode::highPerformance, "qt  ", false, "avc1"},
        {ExportFileFormat::mp4, ExportProfileMode::standard, ExportCodecStrategy::auto_, AppPerformanceMode::economy,
         "isom", true, "avc1"},
        {ExportFileFormat::mp4, ExportProfileMode::standard, ExportCodecStrategy::hevcEfficient,
         AppPerformanceMode::balanced, "isom", false, hevc ? "hvc1" : "avc1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter goes up here, so failure messages number the cases from 1 while the files
        // start at out0. The neutral .movie ending gives no hint of the container, which must come
        // from the options.
        auto r = request({{fixtures.indexedH264Mp4(), 0, 1}}, QStringLiteral("out%1.movie").arg(n++));
        r.fileFormat = c.format;
        r.profileMode = c.profile;
        r.codecStrategy = c.codec;
        r.performanceMode = c.performance;
        const auto result = TimelineExporter::run(r);
        ASSERT_TRUE(result) << result.error().description().toStdString();
        QFile file(r.outputPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file starts with a 4-byte size and a 4-byte type, so the major brand is found in
        // bytes 8 to 11.
        EXPECT_EQ(file.read(12).mid(8, 4), c.brand) << "case " << n;
        const QStringList boxes = topLevelBoxes(r.outputPath);
        // Both boxes must exist before their order is compared. A missing moov would give index
        // -1, which is less than any position and would pass as index first.
        ASSERT_TRUE(boxes.contains("moov") && boxes.contains("mdat")) << "case " << n;
        EXPECT_EQ(boxes.indexOf("moov") < boxes.indexOf("mdat"), c.indexFirst) << "case " << n;
        const auto info = loadMediaFileInfo(r.outputPath);
        ASSERT_TRUE(info && !info->videoTracks.isEmpty());
        EXPECT_EQ(info->videoTracks[0].codecFourCC, c.fourCC) << "case " << n;
    }
}

// A normal export, crossfade and sound included, writes nothing on the terminal:
// the media libraries keep their settings and statistics to themselves.
TEST_F(TimelineExporterTest, ANormalExportPrintsNothingOnStderr)
{
    auto r = request({{fixtures.indexedH264Mp4(), 0, 1},
                      {fixtures.colourToneMp4("gray", 440, 1), 0, 1, TimelineTransitionStyle::crossfadeShort}});
    QTemporaryFile capture;
    ASSERT_TRUE(capture.open());
    // Text still buffered from before must reach the terminal now, or it would land in the capture
    // and be blamed on the export.
    std::fflush(stderr);
    // The redirection works on the file descriptor, so it also catches libraries that write to
    // stderr without going through this program's own streams. The duplicate is what allows it to
    // be restored.
    const int saved = ::dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    ::dup2(capture.handle(), STDERR_FILENO);
    // The result is checked only after stderr is back, because a failing ASSERT returns at once
    // and would leave the rest of the test run writing into the capture file.
    const auto result = TimelineExporter::run(r);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ASSERT_TRUE(result) << result.error().description().toStdString();
    // The redirected descriptor shares its file position with the capture, so anything written has
    // moved it to the end. Without going back to the start the read would always come up empty.
    capture.seek(0);
    EXPECT_EQ(capture.readAll(), QByteArray());
}

TEST(TimelineExporterRules, PresetsFileTypesAndLimits)
{
    EXPECT_EQ(resolution(ExportPreset::reels9x16), "1080x1920");
    EXPECT_EQ(renderSize(ExportPreset::square1x1), QSize(1080, 1080));
    EXPECT_FALSE(enumFromRaw<ExportPreset>("YouTube16x9"));
    EXPECT_EQ(enumFromRaw<ExportPreset>("square1x1"), ExportPreset::square1x1);
    using T = ExportFileType;
    EXPECT_EQ(TimelineExporter::bestOutputFileType(ExportFileFormat::mov, {T::mpeg4, T::quickTime},
                                                   ExportProfileMode::webOptimized),
              T::mpeg4);
    EXPECT_EQ(TimelineExporter::bestOutputFileType(ExportFileFormat::mov, {T::mpeg4, T::quickTime},
                                                   ExportProfileMode::standard),
              T::quickTime);
    // The requested format is a preference: with only QuickTime on offer, mp4 gives way to it.
    // With nothing on offer there is no answer at all.
    EXPECT_EQ(TimelineExporter::bestOutputFileType(ExportFileFormat::mp4, {T::quickTime}, ExportProfileMode::standard),
              T::quickTime);
    EXPECT_EQ(TimelineExporter::bestOutputFileType(ExportFileFormat::mp4, {}, ExportProfileMode::standard),
              std::nullopt);
    EXPECT_EQ(
        TimelineExporter::preferredPresetName(ExportCodecStrategy::hevcEfficient, ExportQualityMode::standard, false),
        ExportEncoderPreset::mediumQuality);
    EXPECT_EQ(TimelineExporter::preferredPresetName(ExportCodecStrategy::auto_, ExportQualityMode::high, true),
              ExportEncoderPreset::highestQuality);
    // Medium allows 1,000,000 bytes per second here, so 60 s give 60,000,000. Economy mode takes
    // three quarters of that.
    EXPECT_EQ(TimelineExporter::fileLengthLimit(60, ExportBitrateMode::medium, AppPerformanceMode::balanced),
              60'000'000);
    EXPECT_EQ(TimelineExporter::fileLengthLimit(60, ExportBitrateMode::medium, AppPerformanceMode::economy),
              45'000'000);
    // Very short programmes get a floor of 1,000,000 bytes, since container overhead alone could
    // exceed a limit scaled down to 0.01 s.
    EXPECT_EQ(TimelineExporter::fileLengthLimit(0.01, ExportBitrateMode::low, AppPerformanceMode::balanced), 1'000'000);
    // The product for such a length does not fit an integer, so the limit has to be bounded before
    // conversion and stay positive.
    EXPECT_GT(TimelineExporter::fileLengthLimit(1e300, ExportBitrateMode::high, AppPerformanceMode::balanced), 0);
}

TEST(ExportTreatments, CaptionGeometryWashAndDepth)
{
    ExportCaptionSettings cap{true, "  Hello \n", ExportCaptionStyle::boxed, ExportCaptionPosition::bottom};
    auto layout = ExportTreatments::captionLayout(cap, QSizeF(1920, 1080));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->text, "Hello");
    EXPECT_DOUBLE_EQ(layout->fontSize, 56);
    // The box takes 0.86 of the frame width, 1920 × 0.86 = 1651.2, and is centred: (1920 - 1651.2)
    // / 2 = 134.4. The gap below it is 0.14 of the height, 1080 × 0.14 = 151.2.
    EXPECT_NEAR(layout->box.width(), 1651.2, 1e-9);
    EXPECT_NEAR(layout->box.x(), 134.4, 1e-9);
    EXPECT_NEAR(1080 - layout->box.bottom(), 151.2, 1e-9);
    cap.position = ExportCaptionPosition::top;
    // The distance is again taken from the lower edge of the frame, so 903.2 puts the bottom of
    // the box 176.8 below the top.
    EXPECT_NEAR(1080 - ExportTreatments::captionLayout(cap, QSizeF(1920, 1080))->box.bottom(), 903.2, 1e-9);
    auto small = ExportTreatments::captionLayout(cap, QSizeF(320, 240));
    // The type does not shrink in step with the frame: 56 × 240 / 1080 would be about 12, yet 20
    // is kept. The width still follows the frame, 320 × 0.86 = 275.2.
    EXPECT_DOUBLE_EQ(small->fontSize, 20);
    EXPECT_NEAR(small->box.width(), 275.2, 1e-9);
    EXPECT_DOUBLE_EQ(small->box.height(), 70);
    // Trimming leaves nothing of this text, and without text there is no layout, even though the
    // caption is switched on.
    cap.text = " \n ";
    EXPECT_FALSE(ExportTreatments::captionLayout(cap, QSizeF(1920, 1080)));

    EXPECT_NEAR(ExportTreatments::colorWash({true, ExportColorLook::cool, 0.5})->alphaF(), 0.15, 0.005);
    // An intensity of 3 is held back to 0.26, where scaling up from the line above would give 0.9.
    // Next to zero, no wash is returned at all.
    EXPECT_NEAR(ExportTreatments::colorWash({true, ExportColorLook::cool, 3})->alphaF(), 0.26, 0.005);
    EXPECT_FALSE(ExportTreatments::colorWash({true, ExportColorLook::cool, 0.0005}));

    const QSizeF frame(1920, 1080);
    // A scale below 1 would uncover the frame edges, so it leaves the transform as it was.
    EXPECT_EQ(ExportTreatments::applyProDepthTransform(QTransform(), frame, ExportProDepthSettings{0.8, 0, 0}),
              QTransform());
    const QTransform zoomed =
        ExportTreatments::applyProDepthTransform(QTransform(), frame, ExportProDepthSettings{1.2, 0, 0});
    EXPECT_EQ(zoomed.map(QPointF(960, 540)), QPointF(960, 540));
    // Scaling is about the centre: 960 - 960 × 1.2 = -192, so the picture overhangs the left edge
    // by that much.
    EXPECT_NEAR(zoomed.map(QPointF(0, 0)).x(), -192, 1e-9);
    const QTransform capped =
        ExportTreatments::applyProDepthTransform(QTransform(), frame, ExportProDepthSettings{2, 1, 0});
    EXPECT_NEAR(capped.map(QPointF(0, 0)).x(), 0, 1e-9); // offset +1 meets the left edge
}

TEST(ExportTreatments, AudioMixFadesCrossfadingTracks)
{
    const auto s = [](double v) { return MediaTime::fromSeconds(v); };
    // The values after the track number are start, length, fade in and fade out. The first segment
    // ends at 3 s and the second starts at 2.5 s, so they overlap for exactly the 0.5 s of both
    // fades.
    const QList<ExportAudioSegmentPlan> plans = {{0, s(0), s(3), s(0), s(0.5)}, {1, s(2.5), s(3), s(0.5), s(0)}};
    const auto mix = ExportTreatments::makeAudioMix(2, plans, std::nullopt, s(5.5));
    ASSERT_TRUE(mix);
    EXPECT_FLOAT_EQ(mix->volumeAt(0, s(1)), 1.0f);
    // At 2.75 s both ramps are half done, (2.75 - 2.5) / 0.5, and the two volumes add up to 1.
    EXPECT_FLOAT_EQ(mix->volumeAt(0, s(2.75)), 0.5f);
    EXPECT_FLOAT_EQ(mix->volumeAt(1, s(2.75)), 0.5f);
    EXPECT_FLOAT_EQ(mix->volumeAt(1, s(4)), 1.0f);
    // With no fades and no audio settings every volume would be 1, so no mix is made.
    EXPECT_FALSE(ExportTreatments::makeAudioMix(2, {{0, s(0), s(3), s(0), s(0)}}, std::nullopt, s(3)));
}

} // namespace
} // namespace oryn
