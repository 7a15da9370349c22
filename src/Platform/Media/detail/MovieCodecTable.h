#pragma once
// Private to the media layer: FFmpeg types never appear in public headers.

extern "C" {
#include <libavcodec/codec_id.h>
}

#include "Platform/Media/MovieEncoder.h"

#include <string>

struct AVCodec;
struct AVCodecContext;

namespace oryn::media_detail::MovieCodecTable {

/// FFmpeg's muxer name of a container.
const char* muxerName(MovieEncoderSettings::Container container);
/// The encoder a video codec is written with here, or null.
const AVCodec* videoEncoder(MovieEncoderSettings::VideoEncoding codec);
const char* audioEncoderName(MovieEncoderSettings::AudioEncoding codec);
const AVCodec* audioEncoder(MovieEncoderSettings::AudioEncoding codec);
/// Whether the container's muxer stores the codec.
bool containerTakes(MovieEncoderSettings::Container container, AVCodecID id);
/// Sets rate control, profile, speed and passes on an allocated, unopened
/// encoder, as each encoder's own options name them.
void configureVideo(AVCodecContext* video, const MovieEncoderSettings& s, const std::string& passLog);

} // namespace oryn::media_detail::MovieCodecTable
