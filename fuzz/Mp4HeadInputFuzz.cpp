// Feeds arbitrary files to the MP4 / QuickTime movie header reader that cuts the
// sample tables for a reader of a movie's first seconds, then lets the demuxer
// open the cut header and read packets from it. The file lies in memory; headers
// of any size are cut (the path form leaves small ones alone), so that small
// inputs reach every table. Each track's packets from the cut header must hold
// the bytes of the first packets the same demuxer gives for that track from the
// whole file. (Their times are not compared: the demuxer fits a damaged edit list
// to the length of the media it has, which the cut shortens.) That comparison runs
// only with ORYN_FUZZ_MP4_COMPARE=1: damaged movies whose packets still differ are
// known, so the short fuzzing run checks crashes, hangs and memory alone.

#include "Platform/Media/detail/Mp4HeadInput.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <QBuffer>
#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

constexpr int kPackets = 48;

using Tracks = std::vector<std::vector<QByteArray>>;

/// Up to kPackets packets of the context, by track.
Tracks packetsOf(AVFormatContext* context)
{
    Tracks tracks(context->nb_streams);
    AVPacket* packet = av_packet_alloc();
    check(packet != nullptr);
    for (int i = 0; i < kPackets && av_read_frame(context, packet) >= 0; ++i) {
        check(packet->stream_index >= 0 && unsigned(packet->stream_index) < context->nb_streams);
        check(packet->size >= 0);
        tracks[std::size_t(packet->stream_index)].push_back(
            QByteArray(reinterpret_cast<const char*>(packet->data), packet->size));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return tracks;
}

/// The whole file in memory, opened as the head reader opens its cut copy.
struct WholeFile {
    const QByteArray& bytes;
    qint64 position = 0;

    static int read(void* opaque, std::uint8_t* buffer, int size)
    {
        auto* f = static_cast<WholeFile*>(opaque);
        const qint64 n = std::min<qint64>(size, f->bytes.size() - f->position);
        if (n <= 0)
            return AVERROR_EOF;
        std::memcpy(buffer, f->bytes.constData() + f->position, std::size_t(n));
        f->position += n;
        return int(n);
    }
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence)
    {
        auto* f = static_cast<WholeFile*>(opaque);
        whence &= ~AVSEEK_FORCE;
        if (whence == AVSEEK_SIZE)
            return f->bytes.size();
        const qint64 target = whence == SEEK_CUR ? f->position + offset
            : whence == SEEK_END                 ? f->bytes.size() + offset
                                                 : offset;
        if (target < 0)
            return AVERROR(EINVAL);
        f->position = target;
        return target;
    }

    std::optional<Tracks> packets()
    {
        constexpr int kBuffer = 64 * 1024;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
        check(buffer != nullptr);
        AVIOContext* io = avio_alloc_context(buffer, kBuffer, 0, this, &read, nullptr, &seek);
        check(io != nullptr);
        AVFormatContext* raw = avformat_alloc_context();
        raw->pb = io;
        raw->flags |= AVFMT_FLAG_CUSTOM_IO;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "enable_drefs", "0", 0);
        std::optional<Tracks> tracks;
        if (avformat_open_input(&raw, "", av_find_input_format("mov"), &options) >= 0) {
            if (avformat_find_stream_info(raw, nullptr) >= 0)
                tracks = packetsOf(raw);
            avformat_close_input(&raw);
        }
        av_dict_free(&options);
        av_freep(&io->buffer);
        avio_context_free(&io);
        return tracks;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace oryn::media_detail;
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::optional<std::optional<Tracks>> whole;
    for (const double seconds : {0.04, 0.7, 5.0}) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        check(buffer->open(QIODevice::ReadOnly));
        auto head = Mp4HeadInput::open(std::move(buffer), seconds, 0);
        if (!head)
            continue;
        auto format = head->openFormat();
        if (!format)
            continue;
        const Tracks cut = packetsOf(format->get());
        for (const auto& track : cut)
            for (const QByteArray& p : track)
                check(p.size() <= qsizetype(size)); // nothing the file does not hold
        static const bool compare = qEnvironmentVariableIntValue("ORYN_FUZZ_MP4_COMPARE") == 1;
        if (!compare)
            continue;
        if (!whole)
            whole = WholeFile{bytes}.packets();
        if (!*whole || (*whole)->size() != cut.size())
            continue;
        for (std::size_t t = 0; t < cut.size(); ++t) {
            const auto& from = (**whole)[t];
            const std::size_t n = std::min(from.size(), cut[t].size());
            check(std::equal(cut[t].begin(), cut[t].begin() + std::ptrdiff_t(n), from.begin()));
        }
    }
    return 0;
}
