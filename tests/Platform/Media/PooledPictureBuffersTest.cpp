#include "Platform/Media/detail/PooledPictureBuffers.h"
#include "Platform/Media/FramePool.h"
#include "Platform/Media/detail/FfmpegInput.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <QSet>
#include <QStringList>

#include <cstring>
#include <vector>

namespace oryn {
namespace {

using namespace media_detail;

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

// One stream read from the start (or from a seek) by a decoder of three frame
// threads, with or without the pooled planes.
class Reader {
public:
    Reader(const QString& path, bool pooled)
    {
        auto format = openLocalInput(path);
        if (!format)
            return;
        m_format = std::move(*format);
        m_index = firstVideoTrack(m_format.get());
        if (m_index < 0)
            return;
        auto codec = openDecoder(m_format->streams[m_index], true, 3, pooled ? PooledPictureBuffers::use : nullptr);
        if (codec)
            m_codec = std::move(*codec);
    }

    bool isOpen() const { return m_codec != nullptr; }

    /// The next decoded picture, or null at the end.
    FramePtr next()
    {
        FramePtr frame(av_frame_alloc());
        while (true) {
            const int received = avcodec_receive_frame(m_codec.get(), frame.get());
            if (received >= 0)
                return frame;
            if (received != AVERROR(EAGAIN))
                return nullptr;
            if (m_drained) {
                return nullptr;
            }
            const int read = av_read_frame(m_format.get(), m_packet.get());
            if (read < 0) {
                avcodec_send_packet(m_codec.get(), nullptr);
                m_drained = true;
                continue;
            }
            if (m_packet->stream_index == m_index)
                avcodec_send_packet(m_codec.get(), m_packet.get());
            av_packet_unref(m_packet.get());
        }
    }

    /// Back to the key frame at or before `seconds`, the decoder emptied.
    bool seek(double seconds)
    {
        const AVStream* stream = m_format->streams[m_index];
        const qint64 target = qint64(seconds * stream->time_base.den / stream->time_base.num);
        if (avformat_seek_file(m_format.get(), m_index, INT64_MIN, target, target, 0) < 0)
            return false;
        avcodec_flush_buffers(m_codec.get());
        m_drained = false;
        return true;
    }

private:
    FormatContextPtr m_format;
    CodecContextPtr m_codec;
    PacketPtr m_packet{av_packet_alloc()};
    int m_index = -1;
    bool m_drained = false;
};

// Every visible byte of every plane (line padding aside) alike, and the layout alike.
::testing::AssertionResult samePicture(const AVFrame& pooled, const AVFrame& plain)
{
    if (pooled.width != plain.width || pooled.height != plain.height || pooled.format != plain.format)
        return ::testing::AssertionFailure() << "another picture size or format";
    const auto format = AVPixelFormat(pooled.format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    int lineBytes[4] = {};
    if (!descriptor || av_image_fill_linesizes(lineBytes, format, pooled.width) < 0)
        return ::testing::AssertionFailure() << "an unknown format";
    for (int plane = 0; plane < 4 && lineBytes[plane] > 0; ++plane) {
        if (pooled.linesize[plane] != plain.linesize[plane])
            return ::testing::AssertionFailure() << "plane " << plane << " laid out " << pooled.linesize[plane]
                                                 << " bytes a line, FFmpeg's own " << plain.linesize[plane];
        const bool chroma = plane == 1 || plane == 2;
        const int rows = chroma ? AV_CEIL_RSHIFT(pooled.height, descriptor->log2_chroma_h) : pooled.height;
        for (int y = 0; y < rows; ++y)
            if (std::memcmp(pooled.data[plane] + qsizetype(y) * pooled.linesize[plane],
                            plain.data[plane] + qsizetype(y) * plain.linesize[plane], size_t(lineBytes[plane]))
                != 0)
                return ::testing::AssertionFailure() << "plane " << plane << " differs at line " << y;
    }
    return ::testing::AssertionSuccess();
}

QSet<const void*> planesOf(const AVFrame& frame)
{
    QSet<const void*> planes;
    for (int plane = 0; plane < 4 && frame.buf[plane]; ++plane)
        planes.insert(frame.buf[plane]->data);
    return planes;
}

struct StreamCase {
    const char* name;
    QStringList encoder; ///< ffmpeg's arguments between the source and the output
    const char* size;
    const char* container;
};

QString makeStream(const StreamCase& c)
{
    const QString name =
        QStringLiteral("pooled_planes_%1_v1.%2").arg(QLatin1String(c.name), QLatin1String(c.container));
    return fixtures().make(name, [&](const QString& out) {
        QStringList arguments{"-f", "lavfi", "-i", QStringLiteral("testsrc2=s=%1:r=30:d=2").arg(QLatin1String(c.size))};
        arguments << c.encoder << out;
        return test::MediaFixtures::ffmpeg(arguments);
    });
}

const StreamCase kH264 = {"h264_420",
                          {"-c:v", "libx264", "-preset", "fast", "-bf", "3", "-g", "30", "-pix_fmt", "yuv420p"},
                          "320x180",
                          "mp4"};

// Pictures decoded into planes from the frame pool are FFmpeg's own pictures byte
// for byte, in the codecs and formats the editor reads (8 and 10 bits, 4:2:0 and
// 4:2:2, odd sizes, intra and predicted, frame-threaded): from the start, after a
// seek back, and for every picture held while the decoder went on (a plane is
// never handed out again while a picture refers to it, so no later picture is
// written into a held one).
TEST(PooledPictureBuffers, DecodedPicturesAreFfmpegsOwnAndHeldOnesStayIntact)
{
    const StreamCase cases[] = {
        kH264,
        {"h264_420_10bit",
         {"-c:v", "libx264", "-preset", "fast", "-g", "30", "-pix_fmt", "yuv420p10le"},
         "320x180",
         "mp4"},
        {"h264_422", {"-c:v", "libx264", "-preset", "fast", "-g", "30", "-pix_fmt", "yuv422p"}, "322x180", "mp4"},
        {"hevc_422_10bit",
         {"-c:v", "libx265", "-preset", "fast", "-g", "30", "-pix_fmt", "yuv422p10le"},
         "320x184",
         "mp4"},
        {"prores_422_10bit", {"-c:v", "prores_ks", "-profile:v", "2", "-pix_fmt", "yuv422p10le"}, "318x180", "mov"},
        {"ffv1_420_odd", {"-c:v", "ffv1", "-pix_fmt", "yuv420p"}, "321x181", "mkv"},
        {"ffv1_422_10bit_odd", {"-c:v", "ffv1", "-pix_fmt", "yuv422p10le"}, "323x179", "mkv"},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeStream(c);
        ASSERT_FALSE(path.isEmpty());
        Reader pooled(path, true), plain(path, false);
        ASSERT_TRUE(pooled.isOpen() && plain.isOpen());
        std::vector<FramePtr> heldPooled, heldPlain;
        QSet<const void*> held;
        const auto readAll = [&](int most) {
            for (int i = 0; i < most; ++i) {
                FramePtr a = pooled.next(), b = plain.next();
                ASSERT_EQ(a == nullptr, b == nullptr) << "picture " << i;
                if (!a)
                    return;
                EXPECT_TRUE(samePicture(*a, *b)) << "picture " << i;
                for (const void* plane : planesOf(*a))
                    EXPECT_FALSE(held.contains(plane)) << "picture " << i << " written into a held picture's plane";
                held.unite(planesOf(*a));
                heldPooled.push_back(std::move(a));
                heldPlain.push_back(std::move(b));
            }
        };
        readAll(1000);
        EXPECT_EQ(heldPooled.size(), 60u);
        ASSERT_TRUE(pooled.seek(1.0) && plain.seek(1.0));
        readAll(20);
        for (std::size_t i = 0; i < heldPooled.size(); ++i)
            EXPECT_TRUE(samePicture(*heldPooled[i], *heldPlain[i])) << "held picture " << i;
    }
}

// The planes a closed decoder's pictures gave back are the next decoder's: a clip
// after a clip decodes into pages already touched.
TEST(PooledPictureBuffers, TheNextDecoderGetsTheLastOnesPlanesBack)
{
    const QString path = makeStream(kH264);
    ASSERT_FALSE(path.isEmpty());
    const auto planesOfFirstPictures = [&] {
        QSet<const void*> planes;
        Reader reader(path, true);
        EXPECT_TRUE(reader.isOpen());
        for (int i = 0; i < 5; ++i) {
            const FramePtr frame = reader.next();
            EXPECT_NE(frame, nullptr);
            if (frame)
                planes.unite(planesOf(*frame));
        }
        return planes;
    };
    const QSet<const void*> first = planesOfFirstPictures();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_GT(FramePool::keptBytes(), 0u);
    const QSet<const void*> second = planesOfFirstPictures();
    EXPECT_TRUE(first.intersects(second)) << "none of the planes came back";
}

} // namespace
} // namespace oryn
