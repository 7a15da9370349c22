#include "EncoderMatrixFixture.h"
#include "Export/AdvancedExportEncoding.h"

#include "support/TinyVolume.h"

#include <QFileInfo>

namespace oryn {
namespace {

using Config = AdvancedExportConfig;
using test::EncoderMatrixFixture;

// The sound each container is tried with while its video codecs are walked through.
Config::AudioCodec audioFor(Config::VideoContainer container)
{
    switch (container) {
    case Config::VideoContainer::webm: return Config::AudioCodec::opus;
    case Config::VideoContainer::mxf: return Config::AudioCodec::pcm;
    case Config::VideoContainer::avi: return Config::AudioCodec::mp3;
    default: return Config::AudioCodec::aac;
    }
}

// The picture each container is tried with while its audio codecs are walked through.
Config::VideoCodec videoFor(Config::VideoContainer container)
{
    switch (container) {
    case Config::VideoContainer::webm: return Config::VideoCodec::vp9;
    case Config::VideoContainer::mxf: return Config::VideoCodec::dnxhd;
    default: return Config::VideoCodec::h264;
    }
}

bool keepsColourTags(Config::VideoContainer container)
{
    return container == Config::VideoContainer::mp4 || container == Config::VideoContainer::mov
        || container == Config::VideoContainer::mkv;
}

Config quick(Config::VideoContainer container, Config::VideoCodec video, Config::AudioCodec audio)
{
    Config c;
    c.container = container;
    c.videoCodec = video;
    c.audioCodec = audio;
    c.videoBitrateMode = Config::BitrateModeV::crf;
    c.multiPass = 1;
    c.embedThumbnail = false;
    c.includeChapters = false;
    return c;
}

QString nameOf(const Config& c)
{
    return QStringLiteral("%1_%2_%3.%4")
        .arg(rawValue(c.container), rawValue(c.videoCodec).remove(u' '), rawValue(c.audioCodec),
             AdvancedExportEncoding::fileExtension(c.container));
}

TEST_F(EncoderMatrixFixture, EveryContainerAndVideoCodecIsWrittenAsAskedOrRefusedNamingThePair)
{
    seconds = 1;
    ASSERT_FALSE(source().isEmpty());
    const struct {
        Config::VideoCodec codec;
        const char* codecName;
        const char* profile;
        const char* pixelFormat;
    } codecs[] = {
        {Config::VideoCodec::h264, "h264", "High", "yuv420p"},
        {Config::VideoCodec::h265, "hevc", "Main", "yuv420p"},
        {Config::VideoCodec::av1, "av1", "Main", "yuv420p"},
        {Config::VideoCodec::vp9, "vp9", "Profile 0", "yuv420p"},
        {Config::VideoCodec::proresLT, "prores", "LT", "yuv422p10le"},
        {Config::VideoCodec::prores422, "prores", "Standard", "yuv422p10le"},
        {Config::VideoCodec::proresHQ, "prores", "HQ", "yuv422p10le"},
        {Config::VideoCodec::dnxhd, "dnxhd", "DNXHR HQ", "yuv422p"},
    };
    int written = 0;
    int refused = 0;
    for (const Config::VideoContainer container : allCases<Config::VideoContainer>()) {
        for (const auto& c : codecs) {
            const Config config = quick(container, c.codec, audioFor(container));
            const QString name = nameOf(config);
            SCOPED_TRACE(name.toStdString());
            const auto refusal = AdvancedExportEncoding::pairRefusal(config, true);
            const auto result = exportAs(config, name);
            if (refusal) {
                ++refused;
                ASSERT_FALSE(result);
                EXPECT_TRUE(result.error().description().contains(*refusal))
                    << result.error().description().toStdString();
                EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
                continue;
            }
            ++written;
            ASSERT_TRUE(result) << result.error().description().toStdString();
            const QJsonObject probed = probe(dir->filePath(name));
            const QJsonObject video = stream(probed, QStringLiteral("video"));
            EXPECT_EQ(video[QStringLiteral("codec_name")].toString().toStdString(), c.codecName);
            EXPECT_EQ(video[QStringLiteral("profile")].toString().toStdString(), c.profile);
            EXPECT_EQ(video[QStringLiteral("pix_fmt")].toString().toStdString(), c.pixelFormat);
            EXPECT_EQ(video[QStringLiteral("width")].toInt(), 320);
            EXPECT_EQ(video[QStringLiteral("height")].toInt(), 180);
            if (keepsColourTags(container)) {
                EXPECT_EQ(video[QStringLiteral("color_space")].toString(), QStringLiteral("bt709"));
                EXPECT_EQ(video[QStringLiteral("color_transfer")].toString(), QStringLiteral("bt709"));
                EXPECT_EQ(video[QStringLiteral("color_primaries")].toString(), QStringLiteral("bt709"));
            }
            const QJsonObject audio = stream(probed, QStringLiteral("audio"));
            EXPECT_FALSE(audio.isEmpty());
            EXPECT_NEAR(probed[QStringLiteral("format")].toObject()[QStringLiteral("duration")].toString().toDouble(),
                        seconds, 0.15);
            QFile::remove(dir->filePath(name));
        }
    }
    // The pairs the containers refuse: ProRes in MP4 and WebM, H.264 in WebM among them.
    EXPECT_GT(written, 20);
    EXPECT_GT(refused, 5);
    EXPECT_TRUE(AdvancedExportEncoding::pairRefusal(
                    quick(Config::VideoContainer::mp4, Config::VideoCodec::prores422, Config::AudioCodec::aac), true)
                    .has_value());
}

TEST_F(EncoderMatrixFixture, EveryContainerAndAudioCodecCarriesTheRateAndChannelsAsked)
{
    seconds = 1;
    ASSERT_FALSE(source().isEmpty());
    const struct {
        Config::AudioCodec codec;
        const char* codecName;
        qint64 sampleRate;
        Config::AudioChannels channels;
        int expectedRate;
        int expectedChannels;
    } codecs[] = {
        {Config::AudioCodec::aac, "aac", 44100, Config::AudioChannels::mono, 44100, 1},
        {Config::AudioCodec::mp3, "mp3", 48000, Config::AudioChannels::ch51, 48000, 2}, // MP3 holds two at most
        {Config::AudioCodec::pcm, "pcm_s24le", 96000, Config::AudioChannels::ch71, 96000, 8},
        {Config::AudioCodec::flac, "flac", 48000, Config::AudioChannels::ch51, 48000, 6},
        {Config::AudioCodec::opus, "opus", 44100, Config::AudioChannels::stereo, 48000, 2}, // Opus runs at 48 kHz
    };
    for (const Config::VideoContainer container : allCases<Config::VideoContainer>()) {
        for (const auto& c : codecs) {
            Config config = quick(container, videoFor(container), c.codec);
            config.sampleRate = c.sampleRate;
            config.audioChannels = c.channels;
            // MXF carries 48 kHz sound only.
            if (container == Config::VideoContainer::mxf)
                config.sampleRate = 48000;
            const QString name = nameOf(config);
            SCOPED_TRACE(name.toStdString());
            const auto refusal = AdvancedExportEncoding::pairRefusal(config, true);
            const auto result = exportAs(config, name);
            if (refusal) {
                ASSERT_FALSE(result);
                EXPECT_TRUE(result.error().description().contains(*refusal))
                    << result.error().description().toStdString();
                EXPECT_TRUE(leftovers().isEmpty());
                continue;
            }
            ASSERT_TRUE(result) << result.error().description().toStdString();
            const QJsonObject audio = stream(probe(dir->filePath(name)), QStringLiteral("audio"));
            EXPECT_EQ(audio[QStringLiteral("codec_name")].toString().toStdString(), c.codecName);
            EXPECT_EQ(audio[QStringLiteral("sample_rate")].toString().toInt(),
                      container == Config::VideoContainer::mxf ? 48000 : c.expectedRate);
            EXPECT_EQ(audio[QStringLiteral("channels")].toInt(), c.expectedChannels);
            QFile::remove(dir->filePath(name));
        }
    }
}

TEST_F(EncoderMatrixFixture, RateControlHoldsTheTargetBitRate)
{
    ASSERT_FALSE(source().isEmpty());
    const struct {
        Config::VideoContainer container;
        Config::VideoCodec codec;
        Config::BitrateModeV mode;
        qint64 passes;
        double tolerance;
    } cases[] = {
        {Config::VideoContainer::mp4, Config::VideoCodec::h264, Config::BitrateModeV::cbr, 1, 0.10},
        {Config::VideoContainer::mp4, Config::VideoCodec::h264, Config::BitrateModeV::vbr, 2, 0.20},
        {Config::VideoContainer::mov, Config::VideoCodec::h265, Config::BitrateModeV::cbr, 1, 0.10},
        {Config::VideoContainer::mkv, Config::VideoCodec::h265, Config::BitrateModeV::vbr, 2, 0.20},
        {Config::VideoContainer::webm, Config::VideoCodec::vp9, Config::BitrateModeV::cbr, 1, 0.10},
        {Config::VideoContainer::webm, Config::VideoCodec::vp9, Config::BitrateModeV::vbr, 2, 0.20},
    };
    for (const auto& c : cases) {
        Config config = quick(c.container, c.codec, audioFor(c.container));
        config.videoBitrateMode = c.mode;
        config.multiPass = c.passes;
        config.videoBitrateMbps = 0.6;
        config.maxBitrateMbps = 0.9;
        const QString name = QStringLiteral("rate_") + QString::number(&c - cases) + u'.'
            + AdvancedExportEncoding::fileExtension(c.container);
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(AdvancedExportEncoding::plan(config, {320, 180}, {1, 30}, true)->passes, int(c.passes));
        const auto result = exportAs(config, name);
        ASSERT_TRUE(result) << result.error().description().toStdString();
        EXPECT_NEAR(videoBitrate(dir->filePath(name)), 600'000.0, 600'000.0 * c.tolerance);
        // The first pass's statistics and file are gone with the export.
        EXPECT_EQ(leftovers(), QStringList{name});
        QFile::remove(dir->filePath(name));
    }
}

TEST_F(EncoderMatrixFixture, TheProfileDecidesTheStreamsProfileAndBitDepth)
{
    // The profile and bit depth are in the stream's header from its first picture.
    seconds = 1;
    ASSERT_FALSE(source().isEmpty());
    const struct {
        Config::VideoCodec codec;
        const char* profile;
        const char* expectedProfile;
        const char* pixelFormat;
    } cases[] = {
        {Config::VideoCodec::h264, "Baseline", "Constrained Baseline", "yuv420p"},
        {Config::VideoCodec::h264, "Main", "Main", "yuv420p"},
        {Config::VideoCodec::h264, "High 10", "High 10", "yuv420p10le"},
        {Config::VideoCodec::h265, "High 10", "Main 10", "yuv420p10le"},
        {Config::VideoCodec::vp9, "High 10", "Profile 2", "yuv420p10le"},
    };
    for (const auto& c : cases) {
        Config config = quick(Config::VideoContainer::mkv, c.codec, Config::AudioCodec::opus);
        config.videoProfile = QString::fromLatin1(c.profile);
        const QString name = QStringLiteral("profile_") + QString::number(&c - cases) + QStringLiteral(".mkv");
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(exportAs(config, name));
        const QJsonObject video = stream(probe(dir->filePath(name)), QStringLiteral("video"));
        EXPECT_EQ(video[QStringLiteral("profile")].toString().toStdString(), c.expectedProfile);
        EXPECT_EQ(video[QStringLiteral("pix_fmt")].toString().toStdString(), c.pixelFormat);
    }
}

qint64 atomOffset(const QByteArray& file, const char* type)
{
    qint64 at = 0;
    while (at + 8 <= file.size()) {
        const auto size = qint64(quint32(uchar(file[at])) << 24 | quint32(uchar(file[at + 1])) << 16
                                 | quint32(uchar(file[at + 2])) << 8 | quint32(uchar(file[at + 3])));
        if (file.mid(at + 4, 4) == type)
            return at;
        if (size < 8)
            return -1;
        at += size;
    }
    return -1;
}

TEST_F(EncoderMatrixFixture, ChaptersThumbnailFastStartMetadataAndScaleFollowTheOptions)
{
    ASSERT_FALSE(source().isEmpty());
    Marker intro{.id = "a", .frame = 0, .name = "Intro", .color = "#ffffff", .kind = MarkerKind::chapter};
    Marker same{.id = "b", .frame = 0, .name = "Twin", .color = "#ffffff", .kind = MarkerKind::chapter};
    Marker middle{.id = "c", .frame = 60, .name = "Middle", .color = "#ffffff", .kind = MarkerKind::chapter};
    Marker plain{.id = "d", .frame = 90, .name = "Note", .color = "#ffffff"};
    const QList<Marker> markers{middle, intro, same, plain};

    for (const Config::VideoContainer container :
         {Config::VideoContainer::mp4, Config::VideoContainer::mov, Config::VideoContainer::mkv}) {
        const bool holdsCover = container != Config::VideoContainer::mov;
        Config config = quick(container, Config::VideoCodec::h264, Config::AudioCodec::aac);
        config.includeChapters = true;
        config.embedThumbnail = true;
        config.outputScale = 0.5;
        const QString name = QStringLiteral("extras.") + AdvancedExportEncoding::fileExtension(container);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(exportAs(config, name, markers));
        const QJsonObject probed = probe(dir->filePath(name));
        const QJsonArray chapters = probed[QStringLiteral("chapters")].toArray();
        ASSERT_EQ(chapters.size(), 2); // the two markers at one frame are one chapter
        EXPECT_EQ(chapters[0].toObject()[QStringLiteral("tags")].toObject()[QStringLiteral("title")].toString(),
                  QStringLiteral("Intro"));
        EXPECT_NEAR(chapters[1].toObject()[QStringLiteral("start_time")].toString().toDouble(), 2.0, 0.01);
        EXPECT_EQ(stream(probed, QStringLiteral("video"), true).isEmpty(), !holdsCover) << "attached picture";
        const QJsonObject video = stream(probed, QStringLiteral("video"));
        EXPECT_EQ(video[QStringLiteral("width")].toInt(), 160);
        EXPECT_EQ(video[QStringLiteral("height")].toInt(), 90);
        const QJsonObject tags = probed[QStringLiteral("format")].toObject()[QStringLiteral("tags")].toObject();
        EXPECT_EQ(tags[QStringLiteral("title")].toString(), QStringLiteral("Matrix Title"));
        EXPECT_TRUE(tags.contains(QStringLiteral("creation_time")));
    }

    // Fast start puts the index before the pictures; without it the index follows
    // them. Neither that nor the tags below depend on the programme's length.
    seconds = 1;
    ASSERT_FALSE(source().isEmpty());
    for (const bool fast : {true, false}) {
        Config config = quick(Config::VideoContainer::mp4, Config::VideoCodec::h264, Config::AudioCodec::aac);
        config.fastStart = fast;
        const QString name = fast ? QStringLiteral("fast.mp4") : QStringLiteral("slow.mp4");
        ASSERT_TRUE(exportAs(config, name));
        QFile file(dir->filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_GE(atomOffset(bytes, "moov"), 0);
        EXPECT_EQ(atomOffset(bytes, "moov") < atomOffset(bytes, "mdat"), fast) << name.toStdString();
    }

    // Stripped: no title, date or encoder name anywhere.
    for (const Config::VideoContainer container : {Config::VideoContainer::mp4, Config::VideoContainer::mkv}) {
        Config config = quick(container, Config::VideoCodec::h264, Config::AudioCodec::aac);
        config.stripMetadata = true;
        const QString name = QStringLiteral("stripped.") + AdvancedExportEncoding::fileExtension(container);
        ASSERT_TRUE(exportAs(config, name));
        const QJsonObject probed = probe(dir->filePath(name));
        QList<QJsonObject> tagSets{probed[QStringLiteral("format")].toObject()[QStringLiteral("tags")].toObject()};
        for (const auto& s : probed[QStringLiteral("streams")].toArray())
            tagSets.append(s.toObject()[QStringLiteral("tags")].toObject());
        for (const QJsonObject& tags : tagSets) {
            for (const char* key : {"title", "creation_time", "ENCODER"})
                EXPECT_FALSE(tags.contains(QString::fromLatin1(key))) << name.toStdString() << " " << key;
            // Matroska must name a writing application: it names no version.
            const QString encoder = tags[QStringLiteral("encoder")].toString();
            EXPECT_TRUE(encoder.isEmpty() || encoder == QLatin1String("Lavf")) << encoder.toStdString();
        }
    }
}

TEST_F(EncoderMatrixFixture, CancellingInEitherPassLeavesNoFile)
{
    ASSERT_FALSE(source().isEmpty());
    // The quality mode's own preset (medium), as the tool below is given.
    speedPreset.clear();
    Config config = quick(Config::VideoContainer::mp4, Config::VideoCodec::h264, Config::AudioCodec::aac);
    config.videoBitrateMode = Config::BitrateModeV::vbr;
    config.multiPass = 2;
    for (const float at : {0.1f, 0.6f}) { // in the first pass, then in the second
        auto r = request(config, QStringLiteral("cancelled.mp4"));
        auto cancel = std::make_shared<std::atomic<bool>>(false);
        float last = 0;
        const auto result = TimelineExporter::run(
            r,
            [&](float fraction) {
                last = fraction;
                if (fraction >= at)
                    cancel->store(true);
            },
            cancel);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, TimelineExportError::Kind::cancelled);
        EXPECT_LT(last, 1.0f);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
}

TEST_F(EncoderMatrixFixture, AnEncoderThatRefusesTheSizeIsNamedWithItsReason)
{
    ASSERT_FALSE(source().isEmpty());
    // A quarter of 320 × 180 is 80 × 46: below the 64 lines AV1's encoder needs.
    Config config = quick(Config::VideoContainer::mkv, Config::VideoCodec::av1, Config::AudioCodec::opus);
    config.outputScale = 0.25;
    const auto result = exportAs(config, QStringLiteral("tiny.mkv"));
    ASSERT_FALSE(result);
    EXPECT_TRUE(
        result.error().description().contains(MovieEncoder::encoderName(MovieEncoderSettings::VideoEncoding::av1)))
        << result.error().description().toStdString();
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(EncoderMatrixFixture, AnUnwritableFolderOrAFullDiskLeavesNoFileAndSaysSo)
{
    ASSERT_FALSE(source().isEmpty());
    const Config config = quick(Config::VideoContainer::mkv, Config::VideoCodec::proresHQ, Config::AudioCodec::pcm);
    {
        auto r = request(config, QStringLiteral("x.mkv"));
        r.outputPath = dir->filePath(QStringLiteral("missing/folder/x.mkv"));
        const auto result = TimelineExporter::run(r);
        ASSERT_FALSE(result);
        EXPECT_TRUE(leftovers().isEmpty());
    }
    test::TinyVolume volume("size=256k");
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    auto r = request(config, QStringLiteral("x.mkv"));
    r.outputPath = volume.path() + QStringLiteral("/full.mkv");
    const auto result = TimelineExporter::run(r);
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.error().description().isEmpty());
    EXPECT_TRUE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// Two passes at one rate make the file ffmpeg's own tool makes: the same encoder
// options, written into the stream, and the same size within 5 %.
TEST_F(EncoderMatrixFixture, TwoPassH264MatchesTheFfmpegToolAtTheSameSettings)
{
    ASSERT_FALSE(source().isEmpty());
    // The quality mode's own preset (medium), as the tool below is given.
    speedPreset.clear();
    Config config = quick(Config::VideoContainer::mp4, Config::VideoCodec::h264, Config::AudioCodec::aac);
    config.videoBitrateMode = Config::BitrateModeV::vbr;
    config.multiPass = 2;
    config.videoBitrateMbps = 0.6;
    config.maxBitrateMbps = 0.9;
    ASSERT_TRUE(exportAs(config, QStringLiteral("ours.mp4")));

    const QString theirs = dir->filePath(QStringLiteral("theirs.mp4"));
    const QString log = dir->filePath(QStringLiteral("cli-pass"));
    const QStringList common{"-i",      source(),   "-t",         "5",        "-an",     "-c:v",         "libx264",
                             "-preset", "medium",   "-profile:v", "high",     "-b:v",    "600k",         "-maxrate",
                             "900k",    "-bufsize", "1800k",      "-pix_fmt", "yuv420p", "-passlogfile", log};
    ASSERT_TRUE(test::MediaFixtures::ffmpeg(common + QStringList{"-pass", "1", "-f", "null", "/dev/null"}));
    ASSERT_TRUE(test::MediaFixtures::ffmpeg(common + QStringList{"-pass", "2", theirs}));

    const double ourRate = videoBitrate(dir->filePath(QStringLiteral("ours.mp4")));
    const double theirRate = videoBitrate(theirs);
    EXPECT_NEAR(ourRate / theirRate, 1.0, 0.05) << ourRate << " vs " << theirRate;
    const auto options = [](const QString& path) {
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const qsizetype at = bytes.indexOf("options: ");
        return at < 0 ? QByteArray() : bytes.mid(at, bytes.indexOf('\0', at) - at);
    };
    const QByteArray ours = options(dir->filePath(QStringLiteral("ours.mp4")));
    ASSERT_FALSE(ours.isEmpty());
    EXPECT_EQ(ours, options(theirs));
}

} // namespace
} // namespace oryn
