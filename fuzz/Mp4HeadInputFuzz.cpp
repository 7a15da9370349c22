// Feeds arbitrary files to the MP4 / QuickTime movie header reader that cuts the
// sample tables for a reader of a movie's first seconds, then lets the demuxer
// open the cut header and read a few packets from it. The file lies in memory;
// headers of any size are cut (the path form leaves small ones alone), so that
// small inputs reach every table.

#include "Platform/Media/detail/Mp4HeadInput.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

constexpr int kPackets = 32;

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
        AVPacket* packet = av_packet_alloc();
        check(packet != nullptr);
        for (int i = 0; i < kPackets && av_read_frame(format->get(), packet) >= 0; ++i) {
            check(packet->stream_index >= 0 && unsigned(packet->stream_index) < (*format)->nb_streams);
            // Every packet lies in the file: the demuxer reads nothing that is not there.
            check(packet->size >= 0 && std::size_t(packet->size) <= size);
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    return 0;
}
