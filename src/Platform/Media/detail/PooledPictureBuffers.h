#pragma once
// Private to the media layer.

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace oryn::media_detail::PooledPictureBuffers {

/// A decoder's `get_buffer2` that lays a picture's planes out exactly as FFmpeg's
/// own does (the same line sizes, plane sizes and padding, so a decoder writes the
/// same pixels) but takes their memory from the frame pool: a plane freed when its
/// last frame goes serves the next picture of any decoder, so the decoders opened
/// clip after clip, and the pictures converted from them, reuse pages already
/// touched rather than each faulting in fresh ones. A plane holds what FFmpeg's own
/// would for the same bytes: zeros, or what the same decoder wrote in it before
/// (never another decoder's picture; a damaged file's unwritten pixels are then
/// FFmpeg's own too). A plane returns to
/// the pool only when nothing refers to it any more (a held frame keeps its own).
/// Hardware frames, codecs that cannot decode into the caller's memory and sizes
/// FFmpeg's layout refuses go to FFmpeg's own allocator. Thread-safe, as frame
/// threads need.
int getBuffer(AVCodecContext* context, AVFrame* frame, int flags);

/// Has a video decoder about to be opened take its pictures' planes from the frame
/// pool (`getBuffer`). Names the decoder in its `opaque`, which must stay as set.
void use(AVCodecContext* context);

} // namespace oryn::media_detail::PooledPictureBuffers
