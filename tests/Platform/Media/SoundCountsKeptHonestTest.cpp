// A sound read after a seek in a file stamped to the millisecond, or of FLAC, is
// placed by a count of its packets: that count is what a read from the start gives.
// A FLAC frame whose CRC fails is counted as the decoder takes it, whatever its
// block-size code and container, never as its header claims (nor as the frames'
// times after it claim); and the count of a file belongs to its bytes, so a file
// rewritten in place with its size and time kept, or another moved into its place,
// is counted again.

#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/detail/AudioSourceReader.h"
#include "Platform/Media/detail/FfmpegInput.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

constexpr int kRate = 48000;
constexpr int kSeconds = 12;

/// Two channels of tones that share no period, so a slip of a sample is loud.
const QString kTones = QStringLiteral("aevalsrc='0.3*sin(2*PI*3137*t)+0.2*sin(2*PI*(1171+90*t)*t)|"
                                      "0.3*sin(2*PI*4409*t)+0.2*sin(2*PI*(733+70*t)*t)':s=48000:d=12");

/// Where the sound is read after a seek: past the first cluster of five seconds,
/// after the damaged frame, to the sample.
constexpr qint64 kSeekPoints[] = {qint64(6.3 * kRate) + 17, qint64(9.7 * kRate) + 5};

/// How far `got` (from sample `first`) is off `whole` (from the start) over a quarter
/// second from `from`: none when the same (lossless), or, lossy, when they line up
/// at no slip better than at any slip up to a millisecond and lie within the
/// codec's error.
std::string mismatch(const std::vector<float>& whole, const std::vector<float>& got, qint64 first, qint64 from,
                     bool lossless)
{
    constexpr qint64 kLength = kRate / 4;
    constexpr qint64 kSlip = 48;
    if (from < first || from - first + kLength > qint64(got.size()) || from + kLength + kSlip > qint64(whole.size()))
        return "the read gives too few samples";
    if (lossless) {
        for (qint64 i = 0; i < kLength; ++i)
            if (got[size_t(from - first + i)] != whole[size_t(from + i)])
                return "sample " + std::to_string(from + i) + " differs";
        return {};
    }
    const auto error = [&](qint64 slip) {
        double sum = 0;
        for (qint64 i = 0; i < kLength; ++i) {
            const double e = got[size_t(from - first + i)] - whole[size_t(from + slip + i)];
            sum += e * e;
        }
        return sum;
    };
    double energy = 0;
    for (qint64 i = 0; i < kLength; ++i)
        energy += double(whole[size_t(from + i)]) * whole[size_t(from + i)];
    const double aligned = error(0);
    for (qint64 slip = -kSlip; slip <= kSlip; ++slip)
        if (slip != 0 && error(slip) < aligned)
            return "lines up better " + std::to_string(slip) + " samples off";
    if (10 * std::log10(aligned / energy) > -20)
        return "differs by " + std::to_string(10 * std::log10(aligned / energy)) + " dB";
    return {};
}

/// The first channel of `path` read from the start.
std::vector<float> fromTheStart(const QString& path)
{
    const auto whole = readPlanarFloat(path);
    if (!whole || whole->channels.isEmpty())
        return {};
    return {whole->channels[0].begin(), whole->channels[0].end()};
}

/// Reads after a seek to each point, by the sound reader and by the mix's reader
/// (after a jump near the end and back), give what `whole` holds there.
void checkSeeks(const QString& path, const std::vector<float>& whole, bool lossless)
{
    ASSERT_GT(whole.size(), size_t(kSeconds - 2) * kRate);
    for (const qint64 at : kSeekPoints) {
        SCOPED_TRACE(at);
        auto reader = AudioPcmReader::open(path);
        ASSERT_TRUE(reader);
        std::vector<float> got;
        qint64 first = -1;
        ASSERT_TRUE((*reader)->readPlanarFloatFrom(double(at) / kRate,
                                                   [&](qint64 frame, const QList<std::span<const float>>& planes) {
                                                       if (first < 0)
                                                           first = frame;
                                                       got.insert(got.end(), planes[0].begin(), planes[0].end());
                                                       return first + qint64(got.size()) < at + kRate / 2;
                                                   }));
        const std::string off = mismatch(whole, got, first, at, lossless);
        EXPECT_TRUE(off.empty()) << "read from a time: " << off;

        auto mix = media_detail::AudioSourceReader::open(path);
        ASSERT_TRUE(mix);
        constexpr int kBlock = 1024;
        std::vector<float> out(2 * kBlock), gain(kBlock, 1.0f), heard;
        const auto mixFrom = [&](qint64 position, qint64 frames) {
            heard.clear();
            for (qint64 p = position; p < position + frames; p += kBlock) {
                std::fill(out.begin(), out.end(), 0.0f);
                (*mix)->mixInto(p, kBlock, out.data(), gain.data());
                for (int i = 0; i < kBlock; ++i)
                    heard.push_back(out[size_t(2 * i)]);
            }
        };
        mixFrom(qint64(kSeconds - 1) * kRate, 2048);
        mixFrom(at, kRate / 2);
        // The mix's reader converts afresh at the jump; a lossy decoder settles too.
        const qint64 settle = lossless ? 0 : kRate / 8;
        const std::string jumped = mismatch(whole, heard, at, at + settle, lossless);
        EXPECT_TRUE(jumped.empty()) << "the mix after a jump: " << jumped;
    }
}

/// Each FLAC block-size code and a frame size that the encoder writes with it: the
/// table's sizes, and sizes of one byte (6) and two bytes (7) after the header.
struct BlockSize {
    int code;
    int frames;
};
constexpr BlockSize kBlockSizes[] = {{1, 192},   {2, 576},   {3, 1152},  {4, 2304},   {5, 4608},
                                     {6, 200},   {7, 1000},  {8, 256},   {9, 512},    {10, 1024},
                                     {11, 2048}, {12, 4096}, {13, 8192}, {14, 16384}, {15, 32768}};

/// Ways to break a frame's CRC by flipping bytes.
enum class Damage {
    header, ///< a bit of the frame's number: the header's CRC-8 fails
    body, ///< a byte in the middle of the frame: the frame's CRC-16 fails
};

/// The bytes of the first sound packet at or after `seconds`, and where the
/// container's index says its block begins in the file.
std::pair<qint64, QByteArray> packetAt(const QString& path, double seconds)
{
    auto input = media_detail::openLocalInput(path, media_detail::ProbedStreams::soundOnly);
    if (!input)
        return {-1, {}};
    const int track = media_detail::firstAudioTrack(input->get());
    media_detail::PacketPtr packet(av_packet_alloc());
    std::pair<qint64, QByteArray> found{-1, {}};
    while (track >= 0 && found.first < 0 && av_read_frame(input->get(), packet.get()) >= 0) {
        const AVStream* stream = (*input)->streams[track];
        if (packet->stream_index == track && packet->pts != AV_NOPTS_VALUE
            && double(packet->pts) * av_q2d(stream->time_base) >= seconds)
            found = {packet->pos, QByteArray(reinterpret_cast<const char*>(packet->data), packet->size)};
        av_packet_unref(packet.get());
    }
    return found;
}

/// A Matroska FLAC file of frames of `size`, its block-size code checked from the first
/// frame's header, with one frame two seconds in damaged as `damage` says.
QString damagedFlac(const BlockSize& size, Damage damage, const char* extension)
{
    const QString name = QStringLiteral("honest_flac_%1_%2.%3")
                             .arg(size.frames)
                             .arg(damage == Damage::header ? QStringLiteral("header") : QStringLiteral("body"))
                             .arg(QLatin1String(extension));
    return fixtures().make(name, [&](const QString& out) {
        if (!test::MediaFixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), kTones,
                                          QStringLiteral("-c:a"), QStringLiteral("flac"), QStringLiteral("-frame_size"),
                                          QString::number(size.frames), out}))
            return false;
        const auto [block, frame] = packetAt(out, 2.0);
        QFile file(out);
        if (block < 0 || frame.size() < 16 || !file.open(QIODevice::ReadWrite))
            return false;
        QByteArray data = file.readAll();
        // The frame itself follows its block's header.
        const qint64 at = data.indexOf(frame, block);
        const qint64 bytes = frame.size();
        if (at < 0 || quint8(data[at]) != 0xFF || (quint8(data[at + 2]) >> 4) != size.code)
            return false;
        if (damage == Damage::header)
            data[at + 4] = char(data[at + 4] ^ 0x01);
        else
            data[at + bytes / 2] = char(data[at + bytes / 2] ^ 0xFF);
        return file.seek(0) && file.write(data) == data.size() && file.flush();
    });
}

TEST(SoundCountsKeptHonest, AFlacFrameWhoseCrcFailsIsCountedAsTheDecoderTakesItForEveryBlockSizeCode)
{
    // Matroska stamps its packets to the millisecond; a FLAC file numbers its frames.
    for (const char* container : {"mkv", "flac"}) {
        for (const BlockSize& size : kBlockSizes) {
            for (const Damage damage : {Damage::header, Damage::body}) {
                SCOPED_TRACE(std::string(container) + ", block-size code " + std::to_string(size.code)
                             + (damage == Damage::header ? " with its header's CRC failing" : " with its CRC failing"));
                const QString path = damagedFlac(size, damage, container);
                ASSERT_FALSE(path.isEmpty()) << "ffmpeg could not make the file, or it holds another block-size code";
                checkSeeks(path, fromTheStart(path), true);
            }
        }
    }
}

/// The file's stat, for its identity and times.
struct stat statOf(const QString& path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

/// Gives `path` the modification and access times of `times`, to the nanosecond.
bool keepTimes(const QString& path, const struct stat& times)
{
    const timespec both[2] = {times.st_atim, times.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), both, 0) == 0;
}

/// Ways another file of the same size and time comes to stand at a path.
enum class Replacement {
    rewrittenInPlace, ///< the same inode, truncated and written again
    movedIntoPlace, ///< another file renamed over it
};

TEST(SoundCountsKeptHonest, AFileRewrittenWithItsSizeAndTimeKeptIsCountedAgain)
{
    // The same Opus packets with every time 40 ms later: the same size, to the byte,
    // and each packet's time now begins 1,920 samples earlier in a read from the start.
    const QString first = fixtures().make(QStringLiteral("honest_opus_v1.webm"), [](const QString& out) {
        return test::MediaFixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), kTones,
                                            QStringLiteral("-c:a"), QStringLiteral("libopus"), QStringLiteral("-b:a"),
                                            QStringLiteral("96k"), out});
    });
    ASSERT_FALSE(first.isEmpty());
    const QString later = fixtures().make(QStringLiteral("honest_opus_later_v1.webm"), [&](const QString& out) {
        return test::MediaFixtures::ffmpeg({QStringLiteral("-i"), first, QStringLiteral("-c"), QStringLiteral("copy"),
                                            QStringLiteral("-bsf:a"), QStringLiteral("setts=ts=PTS+40"), out});
    });
    ASSERT_FALSE(later.isEmpty());
    QFile laterFile(later);
    ASSERT_TRUE(laterFile.open(QIODevice::ReadOnly));
    const QByteArray laterBytes = laterFile.readAll();
    ASSERT_EQ(laterBytes.size(), QFileInfo(first).size()) << "the remux changed the file's size";
    const std::vector<float> wholeFirst = fromTheStart(first);
    const std::vector<float> wholeLater = fromTheStart(later);

    for (const Replacement replacement : {Replacement::rewrittenInPlace, Replacement::movedIntoPlace}) {
        SCOPED_TRACE(replacement == Replacement::rewrittenInPlace ? "rewritten in place" : "moved into place");
        const auto dir = test::makeTempDir();
        const QString path = dir->filePath(QStringLiteral("take.webm"));
        ASSERT_TRUE(QFile::copy(first, path));
        {
            SCOPED_TRACE("before");
            checkSeeks(path, wholeFirst, false);
        }
        const struct stat before = statOf(path);
        if (replacement == Replacement::rewrittenInPlace) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(laterBytes), laterBytes.size());
            file.close();
        } else {
            const QString beside = dir->filePath(QStringLiteral("take.webm.new"));
            ASSERT_TRUE(QFile::copy(later, beside));
            ASSERT_TRUE(keepTimes(beside, before));
            ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()), 0);
        }
        ASSERT_TRUE(keepTimes(path, before));
        const struct stat after = statOf(path);
        ASSERT_EQ(after.st_size, before.st_size);
        ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        ASSERT_EQ(after.st_ino == before.st_ino, replacement == Replacement::rewrittenInPlace);
        SCOPED_TRACE("after");
        checkSeeks(path, wholeLater, false);
    }
}

TEST(SoundCountsKeptHonest, AFlacFileRewrittenInPlaceWithOnlyAMiddleFrameChangedIsCountedAgain)
{
    // The same FLAC file whole and with one frame two seconds in damaged: the same
    // size, the same first and last 64 KiB, so only the middle tells them apart. A
    // count of the whole file placed on the damaged one would put every sample after
    // the frame the decoder leaves out a frame late.
    constexpr BlockSize kSize{12, 4096};
    const QString whole = fixtures().make(QStringLiteral("honest_flac_4096_whole.flac"), [](const QString& out) {
        return test::MediaFixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), kTones,
                                            QStringLiteral("-c:a"), QStringLiteral("flac"),
                                            QStringLiteral("-frame_size"), QString::number(kSize.frames), out});
    });
    const QString damaged = damagedFlac(kSize, Damage::header, "flac");
    ASSERT_FALSE(whole.isEmpty());
    ASSERT_FALSE(damaged.isEmpty());
    QFile wholeFile(whole), damagedFile(damaged);
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(damagedFile.open(QIODevice::ReadOnly));
    const QByteArray wholeBytes = wholeFile.readAll();
    const QByteArray damagedBytes = damagedFile.readAll();
    constexpr qsizetype kEnds = 64 * 1024;
    ASSERT_EQ(wholeBytes.size(), damagedBytes.size());
    ASSERT_GT(wholeBytes.size(), 4 * kEnds);
    ASSERT_EQ(wholeBytes.first(kEnds), damagedBytes.first(kEnds)) << "the damage reaches the first 64 KiB";
    ASSERT_EQ(wholeBytes.last(kEnds), damagedBytes.last(kEnds)) << "the damage reaches the last 64 KiB";
    ASSERT_NE(wholeBytes, damagedBytes);
    const std::vector<float> fromWhole = fromTheStart(whole);
    const std::vector<float> fromDamaged = fromTheStart(damaged);
    ASSERT_EQ(fromWhole.size(), fromDamaged.size() + size_t(kSize.frames))
        << "the decoder does not leave the damaged frame out, so the case tells nothing";

    // Damaged after whole, and whole again after damaged (a repair put back).
    const auto dir = test::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("take.flac"));
    ASSERT_TRUE(QFile::copy(whole, path));
    {
        SCOPED_TRACE("whole");
        checkSeeks(path, fromWhole, true);
    }
    const struct stat before = statOf(path);
    for (const bool damage : {true, false}) {
        SCOPED_TRACE(damage ? "rewritten damaged" : "rewritten whole again");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray& bytes = damage ? damagedBytes : wholeBytes;
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        ASSERT_TRUE(keepTimes(path, before));
        const struct stat after = statOf(path);
        ASSERT_EQ(after.st_ino, before.st_ino);
        ASSERT_EQ(after.st_size, before.st_size);
        ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        checkSeeks(path, damage ? fromDamaged : fromWhole, true);
    }
}

} // namespace
} // namespace oryn
