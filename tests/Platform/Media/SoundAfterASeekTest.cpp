// Sound read after a seek is the sound a read from the start gives at the same
// sample, in every container the editor opens: the sound reader's reads from a
// time and of a range, and the mix's random-access reader after a jump. Matroska
// and WebM, FLV and ASF stamp their packets to the millisecond, so a frame's time
// there is not its place; the readers count their way to the sample instead.

#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/detail/AudioSourceReader.h"
#include "Platform/Media/detail/FfmpegInput.h"
#include "Platform/Media/detail/SoundFramePlacer.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

struct Container {
    const char* name; ///< the file's name, its extension choosing the container
    const char* codec;
    int rate;
    /// Decoded samples are the encoded ones (PCM, FLAC): a read after a seek gives
    /// the very same values. A lossy codec's decoder settles after a seek to within
    /// its own error; there the sound must line up to the sample.
    bool lossless;
};

constexpr Container kContainers[] = {
    {"seek_v3_pcm.mkv", "pcm_s16le", 48000, true},   {"seek_v3_pcm_picture.mkv", "pcm_s16le", 48000, true},
    {"seek_v3_flac.mkv", "flac", 48000, true},       {"seek_v3_f32_44k.mka", "pcm_f32le", 44100, true},
    {"seek_v3_aac.mkv", "aac", 48000, false},        {"seek_v3_vorbis.mkv", "libvorbis", 48000, false},
    {"seek_v3_opus.webm", "libopus", 48000, false},  {"seek_v3_aac.mp4", "aac", 48000, false},
    {"seek_v3_pcm24.mov", "pcm_s24le", 48000, true}, {"seek_v3_pcm.wav", "pcm_s16le", 48000, true},
    {"seek_v3_pcm.w64", "pcm_s16le", 48000, true},   {"seek_v3_pcm.aiff", "pcm_s16be", 48000, true},
    {"seek_v3_pcm.caf", "pcm_s16le", 48000, true},   {"seek_v3_pcm.avi", "pcm_s16le", 48000, true},
    {"seek_v3.flac", "flac", 48000, true},           {"seek_v3_vorbis.ogg", "libvorbis", 48000, false},
    {"seek_v3.opus", "libopus", 48000, false},       {"seek_v3_mp2.ts", "mp2", 48000, false},
    {"seek_v3_aac.m4a", "aac", 44100, false},        {"seek_v3_pcm.flv", "pcm_s16le", 44100, true},
    {"seek_v3_aac.flv", "aac", 44100, false},        {"seek_v3_wma.asf", "wmav2", 48000, false},
};

/// Long enough that a seek lands past the first cluster of a Matroska file (a
/// cluster holds five seconds), on a packet whose time is rounded.
constexpr double kSeconds = 20;

/// Tones that share no period, three a channel, high enough that a sample's slip
/// is loud against a lossy codec's error.
QString make(const Container& c)
{
    return fixtures().make(QString::fromLatin1(c.name), [&](const QString& out) {
        const QString tones =
            QStringLiteral("aevalsrc='0.3*sin(2*PI*3137*t)+0.2*sin(2*PI*(1171+90*t)*t)+0.1*sin(2*PI*6073*t)|"
                           "0.3*sin(2*PI*4409*t)+0.2*sin(2*PI*(733+70*t)*t)+0.1*sin(2*PI*2293*t)'"
                           ":s=%1:d=%2")
                .arg(c.rate)
                .arg(int(kSeconds));
        QStringList arguments{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), tones};
        // A moving picture beside the sound, as a camera's file has: its key frames
        // index the file, and a seek lands on one of them.
        if (QString::fromLatin1(c.name).contains(QLatin1String("_picture.")))
            arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                      << QStringLiteral("testsrc2=s=160x90:r=25:d=%1").arg(int(kSeconds)) << QStringLiteral("-c:v")
                      << QStringLiteral("ffv1");
        arguments << QStringLiteral("-c:a") << QString::fromLatin1(c.codec) << QStringLiteral("-b:a")
                  << QStringLiteral("192k") << out;
        return test::MediaFixtures::ffmpeg(arguments);
    });
}

/// Seek points drawn for this run's table: anywhere in the middle of the track,
/// to the sample.
std::vector<qint64> seekPoints(int rate)
{
    std::mt19937 draw(20270102);
    std::uniform_int_distribution<qint64> at(qint64(5.5 * rate), qint64(18 * rate));
    return {at(draw), at(draw), at(draw), at(draw)};
}

/// How far `got` (from sample `first` of the track) is off `whole` (from the start),
/// checked over `length` samples from `from`: none when they are the same, or,
/// lossy, when they line up at no slip better than at any slip up to a
/// millisecond and lie within the codec's error.
std::string mismatch(const std::vector<float>& whole, const std::vector<float>& got, qint64 first, qint64 from,
                     qint64 length, bool lossless)
{
    constexpr qint64 kSlip = 48; // a millisecond
    if (from < first || from - first + length > qint64(got.size()) || from + length + kSlip > qint64(whole.size()))
        return "the read gives too few samples";
    if (lossless) {
        for (qint64 i = 0; i < length; ++i)
            if (got[size_t(from - first + i)] != whole[size_t(from + i)])
                return "sample " + std::to_string(from + i) + " differs";
        return {};
    }
    const auto error = [&](qint64 slip) {
        double sum = 0;
        for (qint64 i = 0; i < length; ++i) {
            const double e = got[size_t(from - first + i)] - whole[size_t(from + slip + i)];
            sum += e * e;
        }
        return sum;
    };
    double energy = 0;
    for (qint64 i = 0; i < length; ++i)
        energy += double(whole[size_t(from + i)]) * whole[size_t(from + i)];
    const double aligned = error(0);
    qint64 best = 0;
    double bestError = aligned;
    for (qint64 slip = -kSlip; slip <= kSlip; ++slip)
        if (slip != 0 && error(slip) <= bestError) {
            best = slip;
            bestError = error(slip);
        }
    if (best != 0)
        return "lines up better " + std::to_string(best) + " samples off";
    if (10 * std::log10(aligned / energy) > -20)
        return "differs by " + std::to_string(10 * std::log10(aligned / energy)) + " dB";
    return {};
}

/// A read from each seek point of `path` gives what a read of it from the start gives.
void checkReadsFromATime(const Container& c, const QString& path)
{
    const auto whole = readPlanarFloat(path);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->sampleRate, c.rate);
    for (const qint64 at : seekPoints(c.rate)) {
        SCOPED_TRACE(at);
        auto reader = AudioPcmReader::open(path);
        ASSERT_TRUE(reader);
        std::vector<std::vector<float>> got(2);
        qint64 first = -1;
        ASSERT_TRUE((*reader)->readPlanarFloatFrom(
            double(at) / c.rate, [&](qint64 frame, const QList<std::span<const float>>& planes) {
                if (first < 0)
                    first = frame;
                for (int ch = 0; ch < 2; ++ch)
                    got[size_t(ch)].insert(got[size_t(ch)].end(), planes[ch].begin(), planes[ch].end());
                return first + qint64(got[0].size()) < at + c.rate / 2;
            }));
        for (int ch = 0; ch < 2; ++ch) {
            const std::vector<float> from(whole->channels[ch].begin(), whole->channels[ch].end());
            const std::string off = mismatch(from, got[size_t(ch)], first, at, c.rate / 4, c.lossless);
            EXPECT_TRUE(off.empty()) << "channel " << ch << ": " << off;
        }
    }
}

/// A range read from each seek point of `path` gives what a range read of it from
/// the start gives.
void checkRangeReads(const Container& c, const QString& path)
{
    auto reader = AudioPcmReader::open(path);
    ASSERT_TRUE(reader);
    std::vector<float> whole;
    ASSERT_TRUE((*reader)->readS32Range(c.rate, 0, kSeconds + 1, [&](std::span<const qint32> s) {
        for (size_t i = 0; i < s.size(); i += 2)
            whole.push_back(float(s[i]) / 2147483648.0f);
        return true;
    }));
    for (const qint64 at : seekPoints(c.rate)) {
        SCOPED_TRACE(at);
        std::vector<float> got;
        ASSERT_TRUE((*reader)->readS32Range(c.rate, double(at) / c.rate, 0.25, [&](std::span<const qint32> s) {
            for (size_t i = 0; i < s.size(); i += 2)
                got.push_back(float(s[i]) / 2147483648.0f);
            return true;
        }));
        const std::string off = mismatch(whole, got, at, at, c.rate / 4, c.lossless);
        EXPECT_TRUE(off.empty()) << off;
    }
}

/// The mix's reader, read in blocks from `position` for `frames` 48 kHz frames.
std::vector<float> mixed(media_detail::AudioSourceReader& reader, qint64 position, qint64 frames, int channel)
{
    constexpr int kBlock = 1024;
    std::vector<float> out(size_t(2 * kBlock)), gain(size_t(kBlock), 1.0f), samples;
    for (qint64 at = position; at < position + frames; at += kBlock) {
        std::fill(out.begin(), out.end(), 0.0f);
        reader.mixInto(at, kBlock, out.data(), gain.data());
        for (int i = 0; i < kBlock; ++i)
            samples.push_back(out[size_t(2 * i + channel)]);
    }
    return samples;
}

/// The mix's reader of `path` hears, after a jump to each seek point, what it hears
/// there playing from the start.
void checkMixJumps(const Container& c, const QString& path)
{
    constexpr int kRate = media_detail::AudioSourceReader::kSampleRate;
    auto straight = media_detail::AudioSourceReader::open(path);
    ASSERT_TRUE(straight);
    const std::vector<float> whole = mixed(**straight, 0, qint64(kSeconds * kRate), 1);
    for (const qint64 at : seekPoints(kRate)) {
        SCOPED_TRACE(at);
        auto reader = media_detail::AudioSourceReader::open(path);
        ASSERT_TRUE(reader);
        // Near the end first, then back: the jump seeks.
        (void)mixed(**reader, qint64((kSeconds - 1) * kRate), 2048, 1);
        const std::vector<float> got = mixed(**reader, at, kRate / 2, 1);
        // A resampler or a lossy decoder starts afresh at the jump; a quarter of
        // a second later it has settled.
        const bool same = c.lossless && c.rate == kRate;
        const qint64 settle = same ? 0 : kRate / 4;
        const std::string off = mismatch(whole, got, at, at + settle, kRate / 8, same);
        EXPECT_TRUE(off.empty()) << off;
    }
}

TEST(SoundAfterASeek, AReadFromATimeGivesTheSamplesAReadFromTheStartGives)
{
    for (const Container& c : kContainers) {
        SCOPED_TRACE(c.name);
        const QString path = make(c);
        ASSERT_FALSE(path.isEmpty());
        checkReadsFromATime(c, path);
    }
}

TEST(SoundAfterASeek, ARangeReadGivesTheSamplesAReadFromTheStartGives)
{
    for (const Container& c : kContainers) {
        SCOPED_TRACE(c.name);
        const QString path = make(c);
        ASSERT_FALSE(path.isEmpty());
        checkRangeReads(c, path);
    }
}

TEST(SoundAfterASeek, TheMixHearsTheSameSampleAfterAJump)
{
    for (const Container& c : kContainers) {
        SCOPED_TRACE(c.name);
        const QString path = make(c);
        ASSERT_FALSE(path.isEmpty());
        checkMixJumps(c, path);
    }
}

/// The containers whose packets are stamped more coarsely than their samples: there
/// a seek is placed by counting packets, and where no packet's time tells the place,
/// the reader reads from the start instead.
bool stampsCoarsely(const Container& c)
{
    const QString name = QString::fromLatin1(c.name);
    for (const char* extension : {".mkv", ".mka", ".webm", ".flv", ".asf"})
        if (name.endsWith(QLatin1String(extension)))
            return true;
    return false;
}

/// Of those, the ones whose writer keeps two packets at one time (ASF's moves a
/// repeated time on by a tick).
bool canShareTimes(const Container& c)
{
    return stampsCoarsely(c) && !QString::fromLatin1(c.name).endsWith(QLatin1String(".asf"));
}

/// Two ways a file's packets come to share times, as a remux that stamps packets to
/// a coarse clock leaves them.
struct SharedTimes {
    const char* name;
    /// The time of each sound packet (ffmpeg's setts notation).
    const char* expression;
};

constexpr SharedTimes kSharedTimes[] = {
    // Every second packet carries the time of the one before it: no packet's time
    // tells its place, and a seek reads from the start.
    {"every_other", "if(mod(N,2),PREV_INPTS,PTS)"},
    // Only near each whole second: a seek lands on a packet whose time tells its
    // place, but the demuxer starts at the cluster before it, whose first packet
    // shares its time; the reader finds out after the seek and reads from the start.
    {"near_seconds", "if(mod(N,2)*lt(mod(PTS*TB+0.1,1),0.2),PREV_INPTS,PTS)"},
};

QString makeWithSharedTimes(const Container& c, const SharedTimes& shared)
{
    const QString source = make(c);
    if (source.isEmpty())
        return {};
    const QString name = QString::fromLatin1(shared.name) + QLatin1Char('_') + QString::fromLatin1(c.name);
    return fixtures().make(name, [&](const QString& out) {
        QString expression = QString::fromLatin1(shared.expression);
        expression.replace(QLatin1Char(','), QLatin1String("\\,"));
        return test::MediaFixtures::ffmpeg({QStringLiteral("-i"), source, QStringLiteral("-map"), QStringLiteral("0"),
                                            QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-bsf:a"),
                                            QStringLiteral("setts=ts=") + expression, out});
    });
}

/// How many of the first sound track's packets carry the time of the one before.
int packetsSharingATime(const QString& path)
{
    auto input = media_detail::openLocalInput(path, media_detail::ProbedStreams::soundOnly);
    if (!input)
        return -1;
    const int track = media_detail::firstAudioTrack(input->get());
    media_detail::PacketPtr packet(av_packet_alloc());
    int shared = 0;
    qint64 previous = AV_NOPTS_VALUE;
    while (track >= 0 && av_read_frame(input->get(), packet.get()) >= 0) {
        if (packet->stream_index == track) {
            shared += packet->pts != AV_NOPTS_VALUE && packet->pts == previous;
            previous = packet->pts;
        }
        av_packet_unref(packet.get());
    }
    return shared;
}

TEST(SoundAfterASeek, AReadThatFallsBackToTheStartGivesTheSamplesAReadFromTheStartGives)
{
    for (const Container& c : kContainers) {
        if (!canShareTimes(c))
            continue;
        for (const SharedTimes& shared : kSharedTimes) {
            SCOPED_TRACE(std::string(shared.name) + " " + c.name);
            const QString path = makeWithSharedTimes(c, shared);
            ASSERT_FALSE(path.isEmpty());
            ASSERT_GT(packetsSharingATime(path), 0);
            {
                SCOPED_TRACE("from a time");
                checkReadsFromATime(c, path);
            }
            {
                SCOPED_TRACE("a range");
                checkRangeReads(c, path);
            }
            {
                SCOPED_TRACE("the mix");
                checkMixJumps(c, path);
            }
        }
    }
}

TEST(SoundAfterASeek, TheMixFindsAFarJumpCountedAheadOfIt)
{
    constexpr int kRate = media_detail::AudioSourceReader::kSampleRate;
    using media_detail::SoundFramePlacer;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Container& c : kContainers) {
        if (!stampsCoarsely(c))
            continue;
        SCOPED_TRACE(c.name);
        // A copy nobody has counted yet.
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QFile::copy(make(c), path));
        JobRegistry::media().waitForIdle();
        const auto before = SoundFramePlacer::countingWorkSoFar();
        auto reader = media_detail::AudioSourceReader::open(path);
        ASSERT_TRUE(reader);
        // The file is counted on the media work's threads from the reader's opening,
        // each packet's length read from its header where the codec has one.
        JobRegistry::media().waitForIdle();
        const auto counted = SoundFramePlacer::countingWorkSoFar();
        EXPECT_GT(counted.packetsRead, before.packetsRead);
        if (QLatin1String(c.codec) != QLatin1String("wmav2")) {
            EXPECT_EQ(counted.packetsDecoded, before.packetsDecoded);
        }
        // A jump near the end counts nothing more, and every jump lands to the sample.
        (void)mixed(**reader, qint64(kSeconds - 2) * kRate, 2048, 1);
        const auto jumped = SoundFramePlacer::countingWorkSoFar();
        EXPECT_EQ(jumped.packetsRead, counted.packetsRead);
        EXPECT_EQ(jumped.packetsDecoded, counted.packetsDecoded);
        checkMixJumps(c, path);
    }
}

} // namespace
} // namespace oryn
