// Each destination card of the Export sheet writes what it names: its frame size,
// rate, codec and profile, sound, colour tags and container, through the same
// encoder path as Advanced Export; a timeline of another shape is fitted in.
#include "App/Editor/ExportEntryHandler.h"
#include "Export/ExportDestinationEncoding.h"
#include "Export/TimelineExporter.h"
#include "SessionHandlerFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <limits>
#include <optional>

namespace oryn {
namespace {

const ExportDestination& card(const QString& id)
{
    for (const ExportDestination& d : ExportDestination::all()) {
        if (d.id == id)
            return d;
    }
    static const ExportDestination none;
    return none;
}

QJsonObject probe(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_streams", "-show_format", "-of", "json", path});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

/// ffmpeg's EBU R128 reading of a file's sound (from `from` seconds, `length`
/// long when given): integrated loudness in LUFS; none when ffmpeg cannot read it.
std::optional<double> integratedLoudness(const QString& path, double from = 0, double length = 0)
{
    QString filter = QStringLiteral("ebur128");
    if (length > 0)
        filter = QStringLiteral("atrim=start=%1:duration=%2,").arg(from).arg(length) + filter;
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), {"-nostdin", "-nostats", "-hide_banner", "-i", path, "-map", "0:a:0",
                                             "-af", filter, "-f", "null", "-"});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return std::nullopt;
    // The summary comes last: "Integrated loudness:\n    I:  -14.0 LUFS".
    const QString log = QString::fromUtf8(process.readAllStandardError());
    const qsizetype summary = log.lastIndexOf(QStringLiteral("Integrated loudness:"));
    if (summary < 0)
        return std::nullopt;
    static const QRegularExpression reading(QStringLiteral("I:\\s+(-?[0-9.]+|-inf) LUFS"));
    const QRegularExpressionMatch m = reading.match(log, summary);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1) == QLatin1String("-inf") ? -std::numeric_limits<double>::infinity()
                                                  : m.captured(1).toDouble();
}

QJsonObject streamOf(const QJsonObject& probed, const QString& type)
{
    for (const QJsonValue& s : probed.value(QStringLiteral("streams")).toArray()) {
        if (s.toObject().value(QStringLiteral("codec_type")).toString() == type)
            return s.toObject();
    }
    return {};
}

int streamCount(const QJsonObject& probed, const QString& type)
{
    int n = 0;
    for (const QJsonValue& s : probed.value(QStringLiteral("streams")).toArray())
        n += s.toObject().value(QStringLiteral("codec_type")).toString() == type ? 1 : 0;
    return n;
}

class ExportDestinationCards : public test::SessionHandlerTest {
protected:
    ExportEntryHandler handler{*session};

    /// A 16:9 project at 25 fps of one moving, noisy test card with a stereo noise bed.
    void loadProject(int seconds, int frames)
    {
        const QString length = QString::number(seconds);
        const QString source =
            fixtures.make(QStringLiteral("cards_noisy_320x180_25fps_%1s_v1.mp4").arg(length), [&](const QString& out) {
                return test::MediaFixtures::ffmpeg(
                    {"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=25:duration=" + length + ",noise=alls=30:allf=t",
                     "-f", "lavfi", "-i", "anoisesrc=color=pink:sample_rate=48000:amplitude=0.3:seed=17:duration=" + length,
                     "-ac", "2", "-c:v", "libx264", "-crf", "10", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                     "-c:a", "aac", "-b:a", "256k", "-shortest", out});
            });
        ASSERT_FALSE(source.isEmpty());
        loadSource(source, seconds, QSize(320, 180));
        // A handful of frames: what is checked is what is written, not how much.
        if (frames < seconds * 25)
            placeMarks(0, frames);
    }

    /// The same project with a small still-ish picture and the sound `sound` (a
    /// lavfi source description, `seconds` long, 48 kHz stereo in the file).
    void loadProjectWithSound(int seconds, const QString& name, const QString& sound)
    {
        const QString length = QString::number(seconds);
        const QString source =
            fixtures.make(QStringLiteral("cards_%1_160x90_25fps_%2s_v1.mov").arg(name, length), [&](const QString& out) {
                return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                                    "testsrc2=size=160x90:rate=25:duration=" + length, "-f", "lavfi",
                                                    "-i", sound, "-ac", "2", "-c:v", "libx264", "-preset", "ultrafast",
                                                    "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", "-t", length, out});
            });
        ASSERT_FALSE(source.isEmpty());
        loadSource(source, seconds, QSize(160, 90));
    }

    void loadSource(const QString& source, int seconds, QSize size)
    {
        MediaAsset asset;
        asset.id = QStringLiteral("a1");
        asset.filePath = source;
        asset.name = QStringLiteral("card");
        asset.durationFrames = seconds * 25;
        asset.frameRate = 25;
        asset.width = size.width();
        asset.height = size.height();
        asset.hasAudio = true;
        Clip clip;
        clip.id = QStringLiteral("c1");
        clip.assetId = asset.id;
        clip.name = QStringLiteral("Shot");
        clip.durationFrames = seconds * 25;
        clip.sourceOutFrame = clip.durationFrames;
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.name = QStringLiteral("Main");
        timeline.frameRate = 25;
        timeline.durationFrames = clip.durationFrames;
        timeline.primaryStoryline = {clip};
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("Cards");
        project.width = 1920;
        project.height = 1080;
        project.frameRate = 25;
        project.timelines = {timeline};
        project.mediaAssets = {asset};
        store().setProject(project);
        store().setSelectedTimelineID(timeline.id);
    }

    /// The whole flow, from the Export command to the written file.
    TimelineExporter::Result exportCard(const ExportDestination& destination, const QString& output)
    {
        dialogs.saveAnswers = {output};
        QSignalSpy finished(&handler, &ExportEntryHandler::exportFinished);
        handler.setSelectedExportDestination(destination);
        handler.beginShareExport();
        handler.continueFromReadiness();
        handler.confirmDestination(destination, std::nullopt);
        scheduler.advance(ExportEntryHandler::kConfirmDelayMs);
        if (!handler.showExportProgress())
            return std::unexpected(TimelineExportError::exportFailed(QStringLiteral("the export did not start")));
        if (!waitForCount(finished, 1))
            return std::unexpected(TimelineExportError::exportFailed(QStringLiteral("no end")));
        if (handler.exportError())
            return std::unexpected(TimelineExportError::exportFailed(*handler.exportError()));
        return {};
    }

    /// The first picture of a movie, decoded by ffmpeg.
    QImage firstPicture(const QString& movie)
    {
        const QString png = dir->filePath(QFileInfo(movie).completeBaseName() + QStringLiteral("_first.png"));
        if (!test::MediaFixtures::ffmpeg({"-v", "error", "-y", "-i", movie, "-frames:v", "1", png}))
            return {};
        return QImage(png);
    }
};

// Every card, written as it says, read back with ffprobe.
TEST_F(ExportDestinationCards, EveryCardWritesItsOwnSizeRateCodecSoundColoursAndContainer)
{
    loadProject(1, 3);
    // A fast encoder preset (one that keeps the High profile): the size, rate, codec, profile and tags do not depend on them.
    handler.setEncoderSpeedPreset(QStringLiteral("superfast"));
    struct CardCase {
        const char* id;
        int width, height;
        const char* rate; ///< the card's, or the project's 25 where the card names none
        const char* videoCodec;
        const char* profile;
        const char* pixelFormat; ///< as decoded: ProRes 4444 with alpha reads back as 12-bit 4:4:4:4
        const char* audioCodec;
        const char* primaries;
        const char* transfer;
        const char* matrix;
        const char* brand; ///< "isom" for MP4, "qt  " for QuickTime, "M4A " for MPEG-4 audio
    };
    const CardCase cases[] = {
        {"youtube4k", 3840, 2160, "60/1", "hevc", "Main", "yuv420p", "aac", "bt709", "bt709", "bt709", "isom"},
        {"instagram_reels", 1080, 1920, "30/1", "h264", "High", "yuv420p", "aac", "bt709", "bt709", "bt709", "isom"},
        {"twitter_x", 1280, 720, "30/1", "h264", "High", "yuv420p", "aac", "bt709", "bt709", "bt709", "isom"},
        {"apple_tv", 3840, 2160, "25/1", "hevc", "Main 10", "yuv420p10le", "aac", "smpte432", "bt709", "bt709",
         "qt  "},
        {"prores4444", 3840, 2160, "25/1", "prores", "4444", "yuva444p12le", "pcm_s24le", "bt2020", "bt2020-10",
         "bt2020nc", "qt  "},
        {"h264_web", 1920, 1080, "25/1", "h264", "High", "yuv420p", "aac", "bt709", "bt709", "bt709", "isom"},
        {"tiktok", 1080, 1920, "30/1", "h264", "High", "yuv420p", "aac", "bt709", "bt709", "bt709", "isom"},
        {"podcast_audio", 0, 0, "", "", "", "", "aac", "", "", "", "M4A "},
    };
    ASSERT_EQ(std::size(cases), size_t(ExportDestination::all().size()));
    for (const CardCase& c : cases) {
        const ExportDestination& d = card(QString::fromLatin1(c.id));
        SCOPED_TRACE(c.id);
        ASSERT_FALSE(d.id.isEmpty());
        const QString output = dir->filePath(QString::fromLatin1(c.id) + u'.' + d.fileExtension);
        const auto written = exportCard(d, output);
        ASSERT_TRUE(written) << written.error().description().toStdString();
        const QJsonObject probed = probe(output);
        ASSERT_FALSE(probed.isEmpty());
        const QJsonObject format = probed.value(QStringLiteral("format")).toObject();
        EXPECT_EQ(format.value(QStringLiteral("tags")).toObject().value(QStringLiteral("major_brand")).toString(),
                  QString::fromLatin1(c.brand));

        const QJsonObject audio = streamOf(probed, QStringLiteral("audio"));
        EXPECT_EQ(audio.value(QStringLiteral("codec_name")).toString().toStdString(), c.audioCodec);
        EXPECT_EQ(audio.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("48000"));
        EXPECT_EQ(audio.value(QStringLiteral("channels")).toInt(), 2);
        if (QLatin1String(c.audioCodec) == QLatin1String("pcm_s24le")) { // PCM's rate is its size: 48 kHz × 24 bit × 2
            EXPECT_EQ(audio.value(QStringLiteral("bit_rate")).toString().toLongLong(), d.audioBitrateKbps * 1000);
        }

        if (c.width == 0) {
            EXPECT_EQ(streamCount(probed, QStringLiteral("video")), 0);
            continue;
        }
        EXPECT_EQ(streamCount(probed, QStringLiteral("video")), 1);
        const QJsonObject video = streamOf(probed, QStringLiteral("video"));
        EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), c.width);
        EXPECT_EQ(video.value(QStringLiteral("height")).toInt(), c.height);
        EXPECT_EQ(video.value(QStringLiteral("r_frame_rate")).toString().toStdString(), c.rate);
        EXPECT_EQ(video.value(QStringLiteral("codec_name")).toString().toStdString(), c.videoCodec);
        EXPECT_EQ(video.value(QStringLiteral("profile")).toString().toStdString(), c.profile);
        EXPECT_EQ(video.value(QStringLiteral("pix_fmt")).toString().toStdString(), c.pixelFormat);
        EXPECT_EQ(video.value(QStringLiteral("color_primaries")).toString().toStdString(), c.primaries);
        EXPECT_EQ(video.value(QStringLiteral("color_transfer")).toString().toStdString(), c.transfer);
        EXPECT_EQ(video.value(QStringLiteral("color_space")).toString().toStdString(), c.matrix);
        // Nothing but the movie is left beside it.
        EXPECT_EQ(QDir(dir->path()).entryList({QString::fromLatin1(c.id) + QStringLiteral("*")}, QDir::Files),
                  QStringList{QFileInfo(output).fileName()});
    }
}

// A 16:9 timeline on a 9:16 card: the picture keeps its shape, centred with black
// above and below, and the readiness check says so before anything is written.
TEST_F(ExportDestinationCards, AWideTimelineIsFittedIntoAnUprightCardAndTheCheckNamesIt)
{
    loadProject(1, 2);
    handler.setEncoderSpeedPreset(QStringLiteral("superfast"));
    const ExportDestination& reels = card(QStringLiteral("instagram_reels"));
    handler.setSelectedExportDestination(reels);
    handler.beginShareExport();
    const QString expected = QStringLiteral("The 1920×1080 timeline is fitted into the 1080×1920 frame of Instagram "
                                            "Reels, with black bars above and below.");
    bool named = false;
    for (const auto& issue : handler.exportReadinessIssues())
        named = named || issue.detail == expected;
    EXPECT_TRUE(named);
    handler.cancelReadiness();

    const QString output = dir->filePath(QStringLiteral("reels.mp4"));
    const auto written = exportCard(reels, output);
    ASSERT_TRUE(written) << written.error().description().toStdString();
    const QImage first = firstPicture(output);
    ASSERT_EQ(first.size(), QSize(1080, 1920));
    // The rows that carry picture along the middle column: 1080 × 9/16 ≈ 608 of them, centred.
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < first.height(); ++y) {
        double sum = 0;
        for (int x = 0; x < first.width(); x += 8)
            sum += qGray(first.pixel(x, y));
        if (sum / (first.width() / 8.0) > 12) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    ASSERT_GE(top, 0);
    EXPECT_NEAR(bottom - top + 1, 608, 6);
    EXPECT_NEAR(top, (1920 - 608) / 2, 6);
}

// The video and sound bit rates are the card's: measured on the Twitter / X card
// (the cheapest) over a 4 s programme of noisy pictures and sound. The encoder's
// threads are fixed: each frame thread it runs adds to how far a short programme's
// average rate lands from its target (x264 overshoots by some 4 % on one thread and
// 13 % on sixteen over these 120 frames), so the figure would follow the machine.
TEST_F(ExportDestinationCards, TheCardsBitRatesAreWhatTheMovieCarries)
{
    loadProject(4, 100);
    handler.setEncoderSpeedPreset(QStringLiteral("superfast"));
    handler.setEncoderThreads(2);
    const ExportDestination& twitter = card(QStringLiteral("twitter_x"));
    const QString output = dir->filePath(QStringLiteral("rate.mp4"));
    const auto written = exportCard(twitter, output);
    ASSERT_TRUE(written) << written.error().description().toStdString();
    const QJsonObject probed = probe(output);
    const double video = streamOf(probed, QStringLiteral("video")).value(QStringLiteral("bit_rate")).toString().toDouble();
    const double audio = streamOf(probed, QStringLiteral("audio")).value(QStringLiteral("bit_rate")).toString().toDouble();
    EXPECT_NEAR(video, twitter.videoBitrateMbps * 1e6, twitter.videoBitrateMbps * 1e5);
    EXPECT_NEAR(audio, double(twitter.audioBitrateKbps) * 1000, double(twitter.audioBitrateKbps) * 100);
}

// A card that names a loudness delivers it: a quiet programme (a tone some
// 17 LU below the targets) comes out at the card's integrated loudness, as
// ffmpeg's EBU R128 meter reads the written file, for a movie card and the
// sound-only card alike.
TEST_F(ExportDestinationCards, EachCardsSoundMeasuresTheLoudnessTheCardNames)
{
    // A 997 Hz tone, its peaks at -30 dBFS, spread to both sides: about -33 LUFS.
    loadProjectWithSound(2, QStringLiteral("quiet_tone"),
                         QStringLiteral("sine=frequency=997:sample_rate=48000:duration=2,volume=-12dB"));
    handler.setEncoderSpeedPreset(QStringLiteral("superfast"));
    struct LoudnessCase {
        const char* id;
        double target;
    };
    const LoudnessCase cases[] = {{"twitter_x", -14}, {"podcast_audio", -16}};
    const auto source = integratedLoudness(store().mediaAssets().first().filePath);
    ASSERT_TRUE(source);
    ASSERT_LT(*source, -28); // far below every target before the export
    for (const LoudnessCase& c : cases) {
        const ExportDestination& d = card(QString::fromLatin1(c.id));
        SCOPED_TRACE(c.id);
        ASSERT_EQ(d.loudnessTarget, c.target); // the figure the sheet shows
        const QString output = dir->filePath(QStringLiteral("loud_") + QString::fromLatin1(c.id) + u'.' + d.fileExtension);
        const auto written = exportCard(d, output);
        ASSERT_TRUE(written) << written.error().description().toStdString();
        const auto measured = integratedLoudness(output);
        ASSERT_TRUE(measured);
        EXPECT_NEAR(*measured, c.target, 1.0);
    }
}

// The sound-only card writes the marked range, as the movie cards do: the In mark
// is where its sound starts and the Out mark where it ends.
TEST_F(ExportDestinationCards, ThePodcastCardWritesOnlyWhatLiesBetweenTheMarks)
{
    // A tone for the first 2 s, then 2 s of silence; marked from 1 s to 3 s, the
    // file holds 1 s of tone followed by 1 s of silence.
    loadProjectWithSound(4, QStringLiteral("tone_then_silence"),
                         QStringLiteral("aevalsrc=if(lt(t\\,2)\\,0.1*sin(2*PI*997*t)\\,0):s=48000:d=4"));
    placeMarks(25, 75);
    const ExportDestination& podcast = card(QStringLiteral("podcast_audio"));
    const QString output = dir->filePath(QStringLiteral("marked.m4a"));
    const auto written = exportCard(podcast, output);
    ASSERT_TRUE(written) << written.error().description().toStdString();
    const QJsonObject probed = probe(output);
    const double duration =
        probed.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    EXPECT_NEAR(duration, 2.0, 0.05);
    const auto tone = integratedLoudness(output, 0.1, 0.8);
    const auto quiet = integratedLoudness(output, 1.1, 0.8);
    ASSERT_TRUE(tone && quiet);
    EXPECT_NEAR(*tone, podcast.loudnessTarget, 1.0); // the marked tone, brought to the card's loudness
    EXPECT_LT(*quiet, -60); // and the silence after it: the Out mark is 1 s past the tone's end
}

} // namespace
} // namespace oryn
