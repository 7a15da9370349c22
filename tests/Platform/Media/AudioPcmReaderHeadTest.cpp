// Reading only the start of a long movie: the head reader gives the samples the
// whole-file reader gives (movie header at the end or the front, a picture track
// beside the sound), ends soon after the span asked for, and falls back to the
// usual open for headers that do not add up.

#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/detail/FfmpegInput.h"
#include "Platform/Media/detail/Mp4HeadInput.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// Thirty seconds of stereo AAC at 48 kHz, copied end to end into twenty minutes
/// (no second encode), so the movie's sample tables are long.
QString longMovie(const QString& tag, const QStringList& muxOptions = {})
{
    const QString base = fixtures().make(QStringLiteral("head_base_30s_v1.m4a"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                      "aevalsrc='0.4*sin(2*PI*440*t)*(0.5+0.5*sin(2*PI*0.3*t))|0.3*sin(2*PI*660*t)':"
                                      "s=48000:d=30",
                                      "-c:a", "aac", "-b:a", "96k", out});
    });
    return fixtures().make(QStringLiteral("head_long_%1_v1.m4a").arg(tag), [&](const QString& out) {
        return MediaFixtures::ffmpeg(QStringList{"-stream_loop", "39", "-i", base, "-c", "copy"} + muxOptions
                                     + QStringList{out});
    });
}

/// Ten seconds of a small picture with a tone, copied into twenty minutes.
QString longMovieWithPicture()
{
    const QString base = fixtures().make(QStringLiteral("head_av_base_10s_v1.mp4"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:duration=10", "-f", "lavfi",
                                      "-i", "sine=frequency=550:sample_rate=48000:duration=10", "-c:v", "libx264",
                                      "-preset", "ultrafast", "-c:a", "aac", "-shortest", out});
    });
    return fixtures().make(QStringLiteral("head_av_long_v1.mp4"), [&](const QString& out) {
        return MediaFixtures::ffmpeg({"-stream_loop", "119", "-i", base, "-c", "copy", out});
    });
}

/// A copy of `source` in `out` with four bytes written `at` bytes after an
/// occurrence of a box name (the first by default); empty when it is not there.
QString withFourBytes(const QString& source, const char* box, int at, quint32 value, const QString& out,
                      int occurrence = 0)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = in.readAll();
    qsizetype name = bytes.indexOf(box);
    for (int k = 0; k < occurrence && name >= 0; ++k)
        name = bytes.indexOf(box, name + 4);
    if (name < 4)
        return {};
    const char four[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    bytes.replace(name + 4 + at, 4, four, 4);
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return out;
}

/// Every interleaved sample a reader gives, up to `limit`.
QList<qint16> samplesOf(AudioPcmReader& reader, qsizetype limit)
{
    QList<qint16> all;
    (void)reader.readInterleavedS16([&](std::span<const qint16> chunk) {
        all.append(QList<qint16>(chunk.begin(), chunk.end()));
        return all.size() < limit;
    });
    return all;
}

TEST(AudioPcmReaderHead, TheStartOfALongMovieReadsAsTheWholeFileDoes)
{
    auto dir = test::makeTempDir();
    struct Case {
        const char* name;
        QString path;
    } cases[] = {
        {"header at the end", longMovie(QStringLiteral("end"))},
        {"header at the front", longMovie(QStringLiteral("front"), {"-movflags", "+faststart"})},
        {"with a picture track", longMovieWithPicture()},
        // A trimmed recording: its edit list shows the media from 615 s on (48 kHz
        // media clock), so its first seconds are samples from far into the track.
        {"an edit that starts far into the media",
         withFourBytes(longMovie(QStringLiteral("end")), "elst", 12, 615 * 48000,
                       dir->filePath(QStringLiteral("trimmed.m4a")))},
    };
    constexpr double kSeconds = 20;
    for (const Case& c : cases) {
        ASSERT_FALSE(c.path.isEmpty()) << c.name;
        auto whole = AudioPcmReader::open(c.path);
        auto head = AudioPcmReader::openHead(c.path, kSeconds);
        ASSERT_TRUE(whole.has_value()) << c.name;
        ASSERT_TRUE(head.has_value()) << c.name;
        EXPECT_EQ((*head)->sampleRate(), (*whole)->sampleRate()) << c.name;
        EXPECT_EQ((*head)->channelCount(), (*whole)->channelCount()) << c.name;
        const qsizetype span = qsizetype(kSeconds * (*whole)->sampleRate()) * (*whole)->channelCount();
        const QList<qint16> fromHead = samplesOf(**head, std::numeric_limits<qsizetype>::max());
        const QList<qint16> fromWhole = samplesOf(**whole, span);
        ASSERT_GE(fromHead.size(), span) << c.name << ": the span asked for is all there";
        // It ends after the chunk that holds the span (ffmpeg's muxer puts up to a
        // megabyte of sound alone in one chunk), far before the twenty minutes.
        EXPECT_LT(fromHead.size(), 6 * span) << c.name << ": the reading ends soon after it";
        ASSERT_GE(fromWhole.size(), span);
        EXPECT_TRUE(std::equal(fromWhole.begin(), fromWhole.begin() + span, fromHead.begin()))
            << c.name << ": the same samples";
        // A second read gives the same samples again.
        EXPECT_EQ(samplesOf(**head, span).mid(0, span), fromHead.mid(0, span)) << c.name;
    }
}

TEST(AudioPcmReaderHead, ShortFilesAndOtherFormatsOpenAsUsual)
{
    for (const QString& path : {fixtures().sineWav(48000), longMovie(QStringLiteral("end"))}) {
        auto whole = AudioPcmReader::open(path);
        auto head = AudioPcmReader::openHead(path, 3600);
        ASSERT_TRUE(whole && head);
        const QList<qint16> a = samplesOf(**whole, std::numeric_limits<qsizetype>::max());
        EXPECT_EQ(samplesOf(**head, std::numeric_limits<qsizetype>::max()), a);
    }
}

TEST(AudioPcmReaderHead, AHeaderThatDoesNotAddUpFallsBackToTheUsualOpen)
{
    const QString source = longMovie(QStringLiteral("end"));
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray original = in.readAll();
    // Each case writes four bytes just after the first occurrence of a box name.
    struct Case {
        const char* name;
        const char* box;
        int at; ///< bytes after the box's name
        quint32 value;
    } cases[] = {
        {"sample count past the table", "stsz", 8, 0xFFFFFFF0u},
        {"chunk count past the table", "stco", 4, 0x7FFFFFFFu},
        {"chunk runs starting at chunk 0", "stsc", 8, 0},
        {"a time table longer than its box", "stts", 4, 0x40000000u},
        {"a movie header larger than the file", "moov", -4, 0x7FFFFFF0u},
    };
    auto dir = test::makeTempDir();
    for (const Case& c : cases) {
        QByteArray bytes = original;
        const qsizetype name = bytes.indexOf(c.box);
        ASSERT_GT(name, 4) << c.name;
        const qsizetype at = name + 4 + c.at;
        const char value[4] = {char(c.value >> 24), char(c.value >> 16), char(c.value >> 8), char(c.value)};
        bytes.replace(at, 4, value, 4);
        const QString path = dir->filePath(QString::fromLatin1(c.box) + QStringLiteral(".m4a"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        auto whole = AudioPcmReader::open(path);
        auto head = AudioPcmReader::openHead(path, 20);
        ASSERT_EQ(head.has_value(), whole.has_value()) << c.name;
        if (!whole)
            continue;
        const QList<qint16> a = samplesOf(**whole, 96000), b = samplesOf(**head, 96000);
        EXPECT_EQ(a.mid(0, 96000), b.mid(0, 96000)) << c.name;
    }
}

/// The first `limit` packets of each track: their bytes.
std::vector<std::vector<QByteArray>> packetsOf(AVFormatContext* context, int limit)
{
    std::vector<std::vector<QByteArray>> tracks(context->nb_streams);
    AVPacket* packet = av_packet_alloc();
    for (int i = 0; i < limit && av_read_frame(context, packet) >= 0; ++i) {
        tracks[size_t(packet->stream_index)].push_back(
            QByteArray(reinterpret_cast<const char*>(packet->data), packet->size));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return tracks;
}

/// Three seconds of a small picture with a tone: the muxer lays both in many chunks.
QString shortMovieWithPicture()
{
    return fixtures().make(QStringLiteral("head_av_short_3s_v1.mp4"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f",   "lavfi", "-i",        "testsrc=size=32x24:rate=10:duration=3",
                                      "-f",   "lavfi", "-i",        "sine=frequency=440:sample_rate=16000:duration=3",
                                      "-c:v", "mpeg4", "-q:v",      "31",
                                      "-c:a", "aac",   "-b:a",      "24k",
                                      "-ac",  "1",     "-shortest", out});
    });
}

TEST(AudioPcmReaderHead, TheCutHeaderGivesThePacketsTheFileHolds)
{
    auto dir = test::makeTempDir();
    const QString source = longMovie(QStringLiteral("end"));
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const qsizetype movie = in.readAll().indexOf("moov") - 4;
    ASSERT_GT(movie, 0);
    const QString small = shortMovieWithPicture();
    struct Case {
        const char* name;
        QString path;
        double seconds;
        bool cut; ///< the head reader must cut this movie's tables (else it may)
    } cases[] = {
        {"header at the end", source, 20, true},
        {"with a picture track", longMovieWithPicture(), 20, true},
        {"a short movie, any header size", small, 0.7, true},
        // The first chunk's samples lie in the header itself, whose bytes the cut
        // copy replaces.
        {"a chunk inside the movie header",
         withFourBytes(source, "stco", 8, quint32(movie + 64 * 1024), dir->filePath(QStringLiteral("inside.m4a"))), 20,
         false},
        // The sound's second chunk run starts after the third: the demuxer mends it
        // from the third, which the cut would leave out.
        {"chunk runs out of order",
         withFourBytes(small, "stsc", 20, 0x2b0002, dir->filePath(QStringLiteral("runs.mp4")), 1), 0.7, false},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.path.isEmpty()) << c.name;
        auto file = std::make_unique<QFile>(c.path);
        ASSERT_TRUE(file->open(QIODevice::ReadOnly));
        auto head = media_detail::Mp4HeadInput::open(std::move(file), c.seconds, 0);
        ASSERT_TRUE(head || !c.cut) << c.name;
        if (!head)
            continue;
        auto cut = head->openFormat();
        auto whole = media_detail::openLocalInput(c.path);
        ASSERT_TRUE(cut && whole) << c.name;
        const auto fromCut = packetsOf(cut->get(), 200);
        const auto fromWhole = packetsOf(whole->get(), 400);
        ASSERT_EQ(fromCut.size(), fromWhole.size()) << c.name;
        for (size_t t = 0; t < fromCut.size(); ++t) {
            ASSERT_LE(fromCut[t].size(), fromWhole[t].size()) << c.name;
            EXPECT_TRUE(std::equal(fromCut[t].begin(), fromCut[t].end(), fromWhole[t].begin())) << c.name << t;
        }
    }
}

TEST(AudioPcmReaderHead, RandomlyDamagedHeadersOpenOrFailWithoutHarm)
{
    const QString source = longMovie(QStringLiteral("end"));
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray original = in.readAll();
    const qsizetype movie = original.indexOf("moov") - 4;
    ASSERT_GT(movie, 0);
    auto dir = test::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("damaged.m4a"));
    quint32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 40; ++round) {
        QByteArray bytes = original;
        // A few bytes of the header's first 64 KB (box headers and the tables' starts).
        for (int k = 0; k < 4; ++k) {
            const qsizetype at = movie + qsizetype(next() % 65536u);
            if (at < bytes.size())
                bytes[at] = char(next() >> 24);
        }
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        if (auto head = AudioPcmReader::openHead(path, 20)) {
            const QList<qint16> read = samplesOf(**head, 48000 * 2 * 30);
            EXPECT_LE(read.size(), 48000 * 2 * 30 + 48000 * 2 * 2) << round;
        }
    }
}

} // namespace
} // namespace oryn
