// Feeds arbitrary files to the media readers' decoding: the file is opened as the
// editor opens local media (file protocol only, bounded probing), the first picture
// track decoded a few pictures into the frame pool's planes (every plane a decoder
// is given must be laid out whole, damaged pictures too), and the first sound
// track's frames placed as a seek places them (the packet count that FLAC, Opus and
// coarse-tick containers are placed by, with its CRC and identity checks). Crashes,
// hangs, sanitizer reports and unbounded memory are the findings.

#include "Platform/Media/detail/FfmpegInput.h"
#include "Platform/Media/detail/PooledPictureBuffers.h"
#include "Platform/Media/detail/SoundFramePlacer.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

using namespace oryn::media_detail;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

constexpr int kPictures = 6;
constexpr int kPackets = 64;

/// A few pictures of the first picture track, decoded into pooled planes.
void decodePictures(AVFormatContext* format)
{
    const int track = firstVideoTrack(format);
    if (track < 0)
        return;
    auto decoder = openDecoder(format->streams[track], false, 1, &PooledPictureBuffers::use);
    if (!decoder)
        return;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    check(packet && frame);
    int pictures = 0;
    for (int read = 0; read < kPackets && pictures < kPictures && av_read_frame(format, packet.get()) >= 0; ++read) {
        if (packet->stream_index == track && avcodec_send_packet(decoder->get(), packet.get()) >= 0) {
            while (pictures < kPictures && avcodec_receive_frame(decoder->get(), frame.get()) >= 0) {
                // Every plane the picture's format has was given memory.
                check(frame->width > 0 && frame->height > 0 && frame->data[0] != nullptr);
                ++pictures;
                av_frame_unref(frame.get());
            }
        }
        av_packet_unref(packet.get());
    }
}

/// The first sound track's frames placed as after a seek.
void placeSound(const QString& path)
{
    auto format = openLocalInput(path, ProbedStreams::soundOnly);
    if (!format)
        return;
    const int track = firstAudioTrack(format->get());
    if (track < 0)
        return;
    const AVStream* stream = (*format)->streams[track];
    SoundFramePlacer placer(path, stream);
    const qint64 start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    (void)placer.firstSampleOf(start);
    if (const auto found = placer.packetAtOrBefore(48'000))
        check(found->second >= 0 && found->second <= 48'000);
    (void)placer.firstSampleOf(start + 1000);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    static const QString path = QDir::tempPath() + QStringLiteral("/oryn-fuzz-media-%1.bin").arg(getpid());
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    if (auto format = openLocalInput(path))
        decodePictures(format->get());
    placeSound(path);
    return 0;
}
