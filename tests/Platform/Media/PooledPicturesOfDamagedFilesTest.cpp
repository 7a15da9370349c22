#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Media/YCbCrFrame.h"
#include "Platform/Media/detail/FfmpegInput.h"
#include "Platform/Media/detail/PooledPictureBuffers.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace oryn {
namespace {

using namespace media_detail;

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

std::uint32_t crc32Of(const char* data, qsizetype size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= std::uint8_t(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Damage: what it does to a file's bytes (empty when the file is not of the shape
// it expects), and whether the damaged file declares twice the intact one's height.
struct Damage {
    const char* name;
    std::function<QByteArray(const QByteArray&)> apply;
    bool doublesHeight = false;
};

// The file cut `share` of the way through.
std::function<QByteArray(const QByteArray&)> cutAt(double share)
{
    return [share](const QByteArray& bytes) { return bytes.left(qsizetype(double(bytes.size()) * share)); };
}

using SampleDamage = std::function<QByteArray(const QByteArray& sample, double share)>;

// The sample's first bytes, as a file cut there holds them.
QByteArray firstBytes(const QByteArray& sample, double share)
{
    return sample.left(qsizetype(double(sample.size()) * share));
}

// H.264 and HEVC samples: length-prefixed units, the one the cut falls in ending
// there (a length past the sample's end makes the decoder refuse it whole).
QByteArray unitsCut(const QByteArray& sample, double share)
{
    QByteArray cut = firstBytes(sample, share);
    for (qsizetype at = 0; at + 4 < cut.size();) {
        auto* length = reinterpret_cast<uchar*>(cut.data()) + at;
        const qsizetype unit = qFromBigEndian<quint32>(length);
        if (at + 4 + unit > cut.size()) {
            qToBigEndian<quint32>(quint32(cut.size() - at - 4), length);
            return cut;
        }
        at += 4 + unit;
    }
    return cut;
}

// A ProRes frame: its header and slice table whole, the slices after the share
// zeroed; a slice that does not decode leaves its blocks unwritten, and the frame
// is given all the same.
QByteArray proresSlicesLost(const QByteArray& sample, double share)
{
    QByteArray lost = sample;
    const auto from = qsizetype(double(sample.size()) * share);
    std::memset(lost.data() + from, 0, size_t(sample.size() - from));
    return lost;
}

// An FFV1 frame keeps each slice's size and check sum after it, found from the
// frame's end: the last slice's bytes after the share are zeroed, its trailer
// kept, so its check sum fails and its rows are left unwritten.
QByteArray ffv1LastSliceLost(const QByteArray& sample, double share)
{
    constexpr qsizetype kTrailer = 8; // 3 bytes of size, 1 of error status, 4 of CRC
    QByteArray lost = sample;
    const auto from = qsizetype(double(sample.size()) * share);
    if (from < sample.size() - kTrailer)
        std::memset(lost.data() + from, 0, size_t(sample.size() - kTrailer - from));
    return lost;
}

// A movie of one picture whose sample is damaged by `damage` at `share` of its
// bytes, its index saying how long it now is (a demuxer hands a sample the file
// lacks to no decoder). Empty for a movie not of that shape.
std::function<QByteArray(const QByteArray&)> sampleDamaged(SampleDamage damage, double share = 1)
{
    return [damage, share](QByteArray bytes) -> QByteArray {
        const qsizetype sizes = bytes.indexOf("stsz"), chunks = bytes.indexOf("stco");
        if (sizes < 4 || chunks < 4 || sizes + 20 > bytes.size() || chunks + 16 > bytes.size())
            return {};
        auto* at = reinterpret_cast<uchar*>(bytes.data());
        if (qFromBigEndian<quint32>(at + chunks + 8) != 1 || qFromBigEndian<quint32>(at + sizes + 12) != 1)
            return {};
        // One sample: its size is the box's fixed size, or its one entry.
        uchar* size = qFromBigEndian<quint32>(at + sizes + 8) != 0 ? at + sizes + 8 : at + sizes + 16;
        const qsizetype whole = qFromBigEndian<quint32>(size);
        const qsizetype offset = qFromBigEndian<quint32>(at + chunks + 12);
        if (offset + whole != bytes.size())
            return {}; // the sample is not the file's last bytes
        const QByteArray sample = damage(bytes.mid(offset, whole), share);
        if (sample.isEmpty() || sample.size() > whole)
            return {};
        qToBigEndian<quint32>(quint32(sample.size()), size);
        return bytes.left(offset) + sample;
    };
}

// Row-short images: the header claims twice the rows the data holds.
QByteArray jpegTallerThanItsData(QByteArray bytes)
{
    for (qsizetype i = 2; i + 9 < bytes.size(); ++i)
        if (uchar(bytes[i]) == 0xFF && (uchar(bytes[i + 1]) == 0xC0 || uchar(bytes[i + 1]) == 0xC1)) {
            const auto at = reinterpret_cast<uchar*>(bytes.data()) + i + 5;
            qToBigEndian<quint16>(quint16(qFromBigEndian<quint16>(at) * 2), at);
            return bytes;
        }
    return {};
}

QByteArray pngTallerThanItsData(QByteArray bytes)
{
    if (bytes.size() < 33 || bytes.mid(12, 4) != "IHDR")
        return {};
    const auto at = reinterpret_cast<uchar*>(bytes.data());
    qToBigEndian<quint32>(qFromBigEndian<quint32>(at + 20) * 2, at + 20);
    qToBigEndian<quint32>(crc32Of(bytes.constData() + 12, 17), at + 29);
    return bytes;
}

QByteArray tiffTallerThanItsData(QByteArray bytes)
{
    if (bytes.size() < 8 || !bytes.startsWith("II*"))
        return {};
    const auto at = reinterpret_cast<uchar*>(bytes.data());
    const quint32 ifd = qFromLittleEndian<quint32>(at + 4);
    if (ifd + 2 > quint32(bytes.size()))
        return {};
    const int entries = qFromLittleEndian<quint16>(at + ifd);
    for (int e = 0; e < entries && ifd + 2 + 12 * (e + 1) <= quint32(bytes.size()); ++e) {
        uchar* entry = at + ifd + 2 + 12 * e;
        if (qFromLittleEndian<quint16>(entry) != 257) // ImageLength
            continue;
        if (qFromLittleEndian<quint16>(entry + 2) == 3)
            qToLittleEndian<quint16>(quint16(qFromLittleEndian<quint16>(entry + 8) * 2), entry + 8);
        else
            qToLittleEndian<quint32>(qFromLittleEndian<quint32>(entry + 8) * 2, entry + 8);
        return bytes;
    }
    return {};
}

QByteArray webpTallerThanItsData(QByteArray bytes)
{
    // A simple lossy WebP: the VP8 frame header's height at byte 28.
    if (bytes.size() < 30 || bytes.mid(12, 4) != "VP8 " || uchar(bytes[23]) != 0x9D)
        return {};
    const auto at = reinterpret_cast<uchar*>(bytes.data()) + 28;
    const quint16 field = qFromLittleEndian<quint16>(at);
    qToLittleEndian<quint16>(quint16((field & 0xC000) | ((field & 0x3FFF) * 2)), at);
    return bytes;
}

// A whole-file damage as a sample's (a movie's picture is a whole image file).
SampleDamage taller(QByteArray (*damage)(QByteArray))
{
    return [damage](const QByteArray& sample, double) { return damage(sample); };
}

struct Medium {
    const char* name;
    QStringList encoder; ///< ffmpeg's arguments between the source and the output
    const char* suffix;
    std::vector<Damage> damages;
    /// A still image file: the reader leaves it to the still picture reader, so
    /// its decoder is given the pooled planes directly.
    bool still = false;
};

const int kWidth = 128, kHeight = 96;

// Every decoder of pictures the frame pool's planes serve: the still-image codecs
// as movies hold them (and as still files, read by their decoder alone), and the
// video codecs; each damaged as its files come: cut short, or missing the rows a
// picture's header or index claims.
std::vector<Medium> media()
{
    // Movies of one picture, its sample cut early (most rows missing) or late (cut
    // short). The damaged picture is the first its decoder makes, so FFmpeg's own
    // allocator gives it fresh zeroed planes: later ones it gives planes the
    // decoder wrote before, which of them depends on when the caller lets its
    // pictures go.
    const auto movie = [](SampleDamage damage, double early = 0.3, double late = 0.7) {
        return std::vector<Damage>{{"rows_missing", sampleDamaged(damage, early)},
                                   {"cut_short", sampleDamaged(damage, late)}};
    };
    const QStringList front{"-movflags", "+faststart"};
    const Damage cutShort{"cut_short", cutAt(0.6)};
    return {
        {"mjpeg_movie", QStringList{"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"} + front, "mov", movie(firstBytes)},
        {"png_movie",
         QStringList{"-c:v", "png", "-pix_fmt", "rgb24"} + front,
         "mov",
         {{"cut_short", sampleDamaged(firstBytes, 0.7)},
          {"rows_missing", sampleDamaged(taller(pngTallerThanItsData)), true}}},
        {"tiff_movie",
         QStringList{"-c:v", "tiff", "-pix_fmt", "rgb24"} + front,
         "mov",
         {{"cut_short", sampleDamaged(firstBytes, 0.7)},
          {"rows_missing", sampleDamaged(taller(tiffTallerThanItsData)), true}}},
        {"h264", QStringList{"-c:v", "libx264", "-preset", "fast", "-pix_fmt", "yuv420p"} + front, "mp4",
         movie(unitsCut)},
        {"hevc",
         QStringList{"-c:v", "libx265", "-preset", "fast", "-x265-params", "log-level=error", "-pix_fmt", "yuv420p"}
             + front,
         "mp4", movie(unitsCut)},
        {"mpeg2", QStringList{"-c:v", "mpeg2video", "-pix_fmt", "yuv420p"} + front, "mov", movie(firstBytes)},
        {"prores", QStringList{"-c:v", "prores_ks", "-profile:v", "2", "-pix_fmt", "yuv422p10le"} + front, "mov",
         movie(proresSlicesLost)},
        {"ffv1",
         QStringList{"-c:v", "ffv1", "-level", "3", "-slices", "4", "-slicecrc", "1", "-pix_fmt", "yuv420p"} + front,
         "mov", movie(ffv1LastSliceLost, 0.8, 0.9)},
        // A suffix the image sequence reader does not claim: the file is known by
        // its bytes, as a still from outside is.
        {"jpeg",
         {"-f", "image2", "-c:v", "mjpeg", "-pix_fmt", "yuvj420p"},
         "still",
         {cutShort, {"rows_missing", jpegTallerThanItsData, true}},
         true},
        {"png",
         {"-f", "image2", "-c:v", "png", "-pix_fmt", "rgb24"},
         "still",
         {cutShort, {"rows_missing", pngTallerThanItsData, true}},
         true},
        {"tiff",
         {"-f", "image2", "-c:v", "tiff", "-pix_fmt", "rgb24", "-compression_algo", "raw"},
         "still",
         {cutShort, {"rows_missing", tiffTallerThanItsData, true}},
         true},
        {"webp",
         {"-f", "image2", "-c:v", "libwebp"},
         "still",
         {cutShort, {"rows_missing", webpTallerThanItsData, true}},
         true},
    };
}

// One picture of `source` (an ffmpeg filter) encoded as `medium` is, `height` high.
QString encoded(const Medium& medium, const QString& tag, const QString& source, int height)
{
    const QString name = QStringLiteral("damaged_planes_%1_%2_%3x%4_v1.%5")
                             .arg(QLatin1String(medium.name), tag)
                             .arg(kWidth)
                             .arg(height)
                             .arg(QLatin1String(medium.suffix));
    return fixtures().make(name, [&](const QString& out) {
        QStringList arguments{"-f", "lavfi", "-i", source.arg(kWidth).arg(height), "-frames:v", "1"};
        arguments << medium.encoder;
        if (medium.still)
            arguments << "-update"
                      << "1"; // one image, not a numbered sequence
        arguments << out;
        return test::MediaFixtures::ffmpeg(arguments);
    });
}

QString damaged(const Medium& medium, const Damage& damage)
{
    const QString intact = encoded(medium, QStringLiteral("intact"), QStringLiteral("testsrc2=s=%1x%2:r=10"), kHeight);
    if (intact.isEmpty())
        return {};
    const QString name = QStringLiteral("damaged_planes_%1_%2_v6.%3")
                             .arg(QLatin1String(medium.name), QLatin1String(damage.name), QLatin1String(medium.suffix));
    return fixtures().make(name, [&](const QString& out) {
        const QByteArray bytes = damage.apply(bytesOf(intact));
        return !bytes.isEmpty() && writeBytes(out, bytes);
    });
}

struct Decoded {
    MediaTime time;
    YCbCrFrame planes;
};

// The file's pictures as its decoder gives them on the reader's threads: with
// libavcodec's own allocator (`prepare` null), or with another's.
std::vector<Decoded> decodedPictures(const QString& path, void (*prepare)(AVCodecContext*))
{
    std::vector<Decoded> pictures;
    auto format = openLocalInput(path);
    if (!format)
        return pictures;
    // A still's picture is no video track, but its file's one stream all the same.
    const int index = isImageDemuxer(format->get()) ? 0 : firstVideoTrack(format->get());
    if (index < 0 || unsigned(index) >= (*format)->nb_streams)
        return pictures;
    const AVStream* stream = (*format)->streams[index];
    auto codec = openDecoder(stream, true, 3, prepare);
    if (!codec)
        return pictures;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    bool drained = false;
    while (true) {
        const int received = avcodec_receive_frame(codec->get(), frame.get());
        if (received >= 0) {
            pictures.push_back(
                {streamTime(stream, frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame->best_effort_timestamp),
                 YCbCrFrame::fromDecoded(frame.get())});
            av_frame_unref(frame.get());
            continue;
        }
        if (received != AVERROR(EAGAIN) || drained)
            break;
        if (av_read_frame(format->get(), packet.get()) < 0) {
            avcodec_send_packet(codec->get(), nullptr);
            drained = true;
            continue;
        }
        if (packet->stream_index == index)
            avcodec_send_packet(codec->get(), packet.get());
        av_packet_unref(packet.get());
    }
    return pictures;
}

std::unique_ptr<VideoFrameGenerator> readerOf(const QString& path)
{
    auto reader = VideoFrameGenerator::open(path);
    if (!reader)
        return nullptr;
    (*reader)->setDecoderThreads(3);
    return std::move(*reader);
}

::testing::AssertionResult samePlanes(const YCbCrFrame& pooled, const YCbCrFrame& plain)
{
    if (pooled.width != plain.width || pooled.height != plain.height || pooled.bitDepth != plain.bitDepth
        || pooled.chromaShiftX != plain.chromaShiftX || pooled.chromaShiftY != plain.chromaShiftY)
        return ::testing::AssertionFailure() << "another size or format: " << pooled.width << "x" << pooled.height
                                             << " against " << plain.width << "x" << plain.height;
    const std::array<std::pair<const char*, std::pair<const std::vector<quint16>*, const std::vector<quint16>*>>, 3>
        planes{
            {{"luma", {&pooled.luma, &plain.luma}}, {"cb", {&pooled.cb, &plain.cb}}, {"cr", {&pooled.cr, &plain.cr}}}};
    for (const auto& [name, pair] : planes) {
        const auto& [a, b] = pair;
        if (a->size() != b->size())
            return ::testing::AssertionFailure() << name << " of another size";
        for (std::size_t i = 0; i < a->size(); ++i)
            if ((*a)[i] != (*b)[i])
                return ::testing::AssertionFailure() << name << " differs first at sample " << i << " (row "
                                                     << i / std::size_t(std::max(1, pooled.width)) << "): " << (*a)[i]
                                                     << " where FFmpeg's own decoder gives " << (*b)[i];
    }
    return ::testing::AssertionSuccess();
}

// A damaged file read right after a white picture of its size and format gives
// the picture FFmpeg's own decoder gives for its bytes, byte for byte: where the
// decoder writes nothing (rows the file lacks, the bytes after a cut), the planes
// hold zeros as FFmpeg's fresh ones do, never the white picture the frame pool's
// memory held before. Every codec whose decoder the reader fills from the pool,
// each damaged as its files come: cut short, and missing rows the header claims.
TEST(PooledPicturesOfDamagedFiles, DamagedPicturesAreFfmpegsOwnAfterAWhitePicture)
{
    for (const Medium& medium : media()) {
        for (const Damage& damage : medium.damages) {
            SCOPED_TRACE(std::string(medium.name) + " " + damage.name);
            const QString path = damaged(medium, damage);
            ASSERT_FALSE(path.isEmpty()) << "the damaged file could not be made";
            const std::vector<Decoded> plain = decodedPictures(path, nullptr);
            const int height = damage.doublesHeight ? kHeight * 2 : kHeight;
            for (const Decoded& picture : plain)
                ASSERT_EQ(picture.planes.height, height);

            const QString white =
                encoded(medium, QStringLiteral("white"), QStringLiteral("color=c=white:s=%1x%2:r=10"), height);
            ASSERT_FALSE(white.isEmpty());
            std::vector<Decoded> pooled;
            if (medium.still) {
                // The reader leaves stills to the still picture reader; their decoder
                // is given the pooled planes here, as a movie's is.
                const auto refused = VideoFrameGenerator::open(path);
                ASSERT_FALSE(refused.has_value());
                EXPECT_EQ(refused.error(), MediaError::stillImage);
                const std::vector<Decoded> whitePictures = decodedPictures(white, PooledPictureBuffers::use);
                ASSERT_EQ(whitePictures.size(), 1u);
                ASSERT_GT(whitePictures.front().planes.luma.front(), 200u);
                pooled = decodedPictures(path, PooledPictureBuffers::use);
            } else {
                {
                    auto whiteReader = readerOf(white);
                    ASSERT_NE(whiteReader, nullptr);
                    const auto whitePicture = whiteReader->copyCodeValues(MediaTime::zero());
                    ASSERT_TRUE(whitePicture.has_value());
                    ASSERT_GT(whitePicture->luma.front(), 200u << (whitePicture->bitDepth - 8));
                } // its planes go back to the pool
                auto reader = readerOf(path);
                ASSERT_NE(reader, nullptr);
                for (const Decoded& picture : plain) {
                    // The reader may pass over a picture its decoder marks damaged
                    // (as it does after a seek, when a frame threads' run finds the
                    // error late): it then shows no memory at all.
                    const auto read = reader->copyCodeValues(picture.time);
                    if (!read) {
                        EXPECT_TRUE(read.error() == MediaError::noFrameAtTime
                                    || read.error() == MediaError::decodeFailed);
                        pooled.push_back({picture.time, picture.planes});
                        continue;
                    }
                    pooled.push_back({picture.time, *read});
                }
            }
            ASSERT_EQ(pooled.size(), plain.size());
            // A decoder may refuse a cut file whole (both then give no picture); a
            // header claiming more rows than the data holds still gives one.
            if (damage.doublesHeight) {
                EXPECT_EQ(plain.size(), 1u) << "no picture to compare";
            }
            std::printf("%s %s: %zu picture(s)\n", medium.name, damage.name, plain.size());
            for (std::size_t i = 0; i < plain.size(); ++i)
                EXPECT_TRUE(samePlanes(pooled[i].planes, plain[i].planes)) << "picture " << i;
        }
    }
}

// Several decoders at once on the one pool, each thread going through every codec
// and damage from another place in the list, a white picture of the damaged one's
// size and format decoded before each: every damaged picture is FFmpeg's own, byte
// for byte, whatever the other threads' decoders gave back meanwhile.
TEST(PooledPicturesOfDamagedFiles, DecodersOnManyThreadsAtOnceNeverShowEachOthersPixels)
{
    struct Case {
        std::string name;
        QString white;
        QString damaged;
        std::vector<Decoded> plain;
    };
    std::vector<Case> cases;
    for (const Medium& medium : media()) {
        for (const Damage& damage : medium.damages) {
            Case c{std::string(medium.name) + " " + damage.name, {}, damaged(medium, damage), {}};
            ASSERT_FALSE(c.damaged.isEmpty()) << c.name;
            c.plain = decodedPictures(c.damaged, nullptr);
            c.white = encoded(medium, QStringLiteral("white"), QStringLiteral("color=c=white:s=%1x%2:r=10"),
                              damage.doublesHeight ? kHeight * 2 : kHeight);
            ASSERT_FALSE(c.white.isEmpty()) << c.name;
            cases.push_back(std::move(c));
        }
    }
    constexpr int kThreads = 6;
    constexpr int kRounds = 2;
    std::vector<std::vector<std::string>> faults(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                for (std::size_t i = 0; i < cases.size(); ++i) {
                    const Case& c = cases[(i + std::size_t(t) * 5) % cases.size()];
                    const std::vector<Decoded> white = decodedPictures(c.white, PooledPictureBuffers::use);
                    if (white.empty())
                        faults[std::size_t(t)].push_back(c.name + ": no white picture");
                    const std::vector<Decoded> pooled = decodedPictures(c.damaged, PooledPictureBuffers::use);
                    if (pooled.size() != c.plain.size()) {
                        faults[std::size_t(t)].push_back(c.name + ": another number of pictures");
                        continue;
                    }
                    for (std::size_t k = 0; k < pooled.size(); ++k)
                        if (const auto same = samePlanes(pooled[k].planes, c.plain[k].planes); !same)
                            faults[std::size_t(t)].push_back(c.name + ": " + same.message());
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (const std::string& fault : faults[std::size_t(t)])
            ADD_FAILURE() << "thread " << t << ", " << fault;
}

} // namespace
} // namespace oryn
