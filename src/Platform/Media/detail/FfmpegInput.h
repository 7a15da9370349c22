#pragma once
// Private to the media layer: FFmpeg types never appear in public headers.

#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaTime.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <QString>

#include <expected>
#include <memory>

namespace oryn::media_detail {

struct FormatContextDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

/// Closes the file of a `format` made for writing, when it opened one, and frees it.
inline void freeOutputFormat(AVFormatContext* format)
{
    if (!format)
        return;
    if (format->pb)
        avio_closep(&format->pb);
    avformat_free_context(format);
}

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

/// Which streams of a file opened for reading have their parameters probed.
enum class ProbedStreams {
    every,
    /// The sound alone, for a reader of sound: where the container lists its streams
    /// up front, no picture is decoded to learn the format of a video track (a
    /// 1080p H.264 track costs about seven decoded pictures), and a file without
    /// sound says so at once. The other streams' formats are then left unknown.
    soundOnly,
};

/// Opens `path` as a local file: only the "file" protocol, only the demuxers of
/// ordinary single-file media (no playlists, concat lists or image sequences, which
/// would read other files), external references off, probing bounded.
std::expected<FormatContextPtr, MediaError> openLocalInput(const QString& path,
                                                           ProbedStreams probed = ProbedStreams::every);
/// `avformat_find_stream_info` on a context just opened, over the streams `probed`
/// names; every stream is read as usual afterwards.
int findStreamInfo(AVFormatContext* context, ProbedStreams probed);

/// Demuxers that read one still picture; their streams never count as video tracks.
bool isImageDemuxer(const AVFormatContext* context);

/// Video streams that are real tracks: not cover art, not a still-image container,
/// not a damaged stream that names no codec or no picture size.
bool isVideoTrack(const AVFormatContext* context, const AVStream* stream);

/// Width of a pixel over its height: the container's when it says, else the
/// frame's, else the codec's; 1 when none says or the value is absurd.
double pixelAspectRatio(const AVStream* stream, const AVFrame* frame = nullptr);

/// The video track a player shows: the first one marked as the default, else the
/// first video track; -1 when there is none.
int firstVideoTrack(const AVFormatContext* context);
/// First audio stream index, or -1.
int firstAudioTrack(const AVFormatContext* context);

/// A decoder for the stream, opened with bounded picture size and `threads` threads
/// (0: one per core). `frameThreads` false decodes with slice threads only: no
/// pictures queued ahead, for a look at single pictures after seeks. `prepare`, when
/// given, sets the context up further just before it opens.
std::expected<CodecContextPtr, MediaError> openDecoder(const AVStream* stream, bool frameThreads = true,
                                                       int threads = 0, void (*prepare)(AVCodecContext*) = nullptr);

/// Largest picture we agree to decode (8K with room); larger streams are refused
/// before any buffer is allocated.
inline constexpr int kMaxDecodeDimension = 16384;
inline constexpr qint64 kMaxDecodePixels = qint64(8192) * 8192;

/// Stream ticks as a media time relative to the stream's start.
MediaTime streamTime(const AVStream* stream, qint64 ticks);

/// A media time (from the asset's start) in stream ticks, including the stream start.
qint64 streamTicks(const AVStream* stream, const MediaTime& time);

} // namespace oryn::media_detail
