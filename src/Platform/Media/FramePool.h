#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace oryn {

/// Pixel memory for the pictures made at every frame while playing or exporting
/// (the decoders' planes, decoded pictures converted to RGB, working frames, keyed
/// layers, finished output), kept for the next frame instead of being handed back
/// to the system and asked for, and cleared, again. Shared by every thread. Blocks
/// of a few megabytes or more start at a huge page, so where the system backs
/// touched memory with huge pages a picture's first use faults in once every 2 MB
/// rather than every 4 KB; they do not ask for huge pages (see FramePool.cpp).
///
/// A picture taken from the pool owns its pixels like any other; when its last
/// copy goes, the memory returns to the pool (a few frames' worth are kept, the
/// rest freed). The pixels of a taken picture are not cleared: its maker writes
/// every one.
namespace FramePool {

/// A picture of `size` and `format` with undefined pixels; null for an empty or
/// unreasonably large size.
QImage take(QSize size, QImage::Format format);

/// As `take`, with lines `stride` bytes apart (at least the pixels of a line, a
/// multiple of 4) and `slack` bytes more after the last line: for a converter that
/// writes whole blocks past the end of a line. Slack is undefined too. Null for a
/// shorter stride.
QImage takeWithStride(QSize size, QImage::Format format, qsizetype stride, std::size_t slack);
/// As `takeWithStride`, with `companion` held for as long as the picture's pixels
/// are: what describes the pixels (the code values they were converted from) then
/// goes when the last copy of the picture goes, and never outlives them.
QImage takeWithStride(QSize size, QImage::Format format, qsizetype stride, std::size_t slack,
                      std::shared_ptr<const void> companion);

/// A picture of `picture`'s size and format, with its colour space, resolution
/// and texts, and undefined pixels: for a kernel that writes every pixel of a
/// shared picture's copy from the shared pixels, rather than copying them first.
/// Null where `take` would be.
QImage takeLike(const QImage& picture);
/// Before `picture` is written in place: a picture that shares its pixels with
/// another copy gets them copied into pooled memory (where writing would have
/// QImage copy them into fresh memory from the system), with its colour space,
/// resolution and texts. A picture that is the only owner is left as it is.
void detach(QImage& picture);

/// Memory for a decoder's picture plane, `bytes` long and 64-byte aligned, from the
/// same blocks as the pictures (so a plane freed at one frame is the next frame's,
/// pages already touched); null when none can be had. `writer` (not 0) names who
/// will write it: a block that writer was given last is preferred, and `ownPixels`
/// says whether the block holds what that writer left in it, rather than another's
/// pixels or undefined ones. Given back with `giveBlock` once nothing refers to it.
void* takeBlock(std::size_t bytes, std::uint64_t writer, bool& ownPixels);
/// Gives back a block from `takeBlock`.
void giveBlock(void* block);

/// The bytes the pool keeps for reuse now (for tests and measurements).
std::size_t keptBytes();

} // namespace FramePool

} // namespace oryn
