#pragma once
// Private to the media layer.

#include "Platform/Media/detail/FfmpegInput.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

struct AVIOContext;

namespace oryn::media_detail {

/// An MP4 / QuickTime movie as the demuxer sees it when only its first seconds are
/// wanted: the movie header is handed over with each track's sample tables cut
/// after the chunk that holds the wanted span, and every other byte of the file is
/// read where it lies. The demuxer reads a movie's sample tables whole when it
/// opens one (hundreds of thousands of entries for a two-hour track), so a reader
/// of a file's beginning would otherwise pay for its whole length. The samples that
/// are kept decode exactly as they do from the file itself.
///
/// None when the file is not a plain movie (no movie header, fragments, compact
/// sample sizes), when its tables are short already, or when anything in the
/// header does not add up: the caller then opens the file as usual.
class Mp4HeadInput {
public:
    static std::unique_ptr<Mp4HeadInput> open(const QString& path, double seconds);
    /// The same over a device open for reading at random (a file, or a memory
    /// buffer under the fuzzer). Headers smaller than `worthCutting` bytes are left
    /// to the usual open; the path form passes 64 KiB.
    static std::unique_ptr<Mp4HeadInput> open(std::unique_ptr<QIODevice> device, double seconds, qint64 worthCutting);
    ~Mp4HeadInput();
    Mp4HeadInput(const Mp4HeadInput&) = delete;
    Mp4HeadInput& operator=(const Mp4HeadInput&) = delete;

    /// The demuxer opened over the cut header (the movie demuxers only). The
    /// context reads through this input, which must outlive it.
    std::expected<FormatContextPtr, MediaError> openFormat(ProbedStreams probed = ProbedStreams::every);

    struct State;

private:
    explicit Mp4HeadInput(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace oryn::media_detail
