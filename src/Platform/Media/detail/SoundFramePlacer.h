#pragma once
// Private to the media layer.

#include "Platform/Media/detail/FfmpegInput.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace oryn::media_detail {

/// Where a sound frame decoded after a seek begins, in samples of the stream's own
/// rate counted as a read from the start counts them.
///
/// A stream whose ticks are no longer than its samples (MP4, QuickTime, WAV, Ogg,
/// CAF, AIFF) says so with each frame's time. A stream with coarser ticks (Matroska
/// and WebM count milliseconds, FLV and ASF too) cannot: a frame's time there is its
/// first sample rounded to the tick, up to half a millisecond off; nor can FLAC in
/// any container, whose frames' times count a damaged frame that the decoder (and
/// so a read from the start) leaves out. Their packets are counted instead, from a second opening of the file, as far
/// as a seek has needed or, for a reader that seeks about at will, ahead in the background (countAhead): each packet's
/// length from its size where the codec fixes it (PCM, AAC, AC-3, MP3), from its first bytes where those tell it
/// (Opus's frame count and duration, Vorbis's block size by the setup header, FLAC's block size where the frame's two
/// CRCs hold), or by decoding it where nothing else does (WMA, a FLAC frame whose CRC fails: what the decoder makes of
/// it, as a read from the start gets it), with what the decoder trims from the start (an encoder's delay) trimmed here
/// too. The count of a file is shared by the placers of every reader that has it open (and a few files' counts are kept
/// a while after), so a file read in parts or read again is counted once; a file is known by its identity on disk
/// (device, inode), size, time and a hash of its first and last blocks, so a file rewritten in place, or another put in
/// its place, is counted anew. One placer per reader; placers of one file may be used from several threads.
class SoundFramePlacer {
public:
    SoundFramePlacer(QString path, const AVStream* stream);
    ~SoundFramePlacer();
    SoundFramePlacer(const SoundFramePlacer&) = delete;
    SoundFramePlacer& operator=(const SoundFramePlacer&) = delete;

    /// Decodes the first frame of a decoder that has decoded nothing yet, before
    /// its first seek: a decoder trims an encoder's delay (Opus's pre-skip) from
    /// the first frame it gives, wherever that lies, so a frame after a seek would
    /// otherwise lose its first samples.
    static void primeBeforeSeek(AVFormatContext* format, AVCodecContext* decoder, int streamIndex);

    /// Whether a frame's time tells its first sample: every sample of the stream has
    /// a tick of its own, and the decoder gives every frame it is handed (not FLAC,
    /// whose decoder refuses a frame that fails its header's CRC).
    static bool ticksAreSamples(const AVStream* stream);

    /// Counts the rest of the file in the background (media work of the
    /// application's registry), once for all its readers, so that a far seek finds
    /// its place counted already, or counts on from where the background has got to.
    /// For a reader that seeks about at will (the mix's); nothing for fine ticks.
    void countAhead();

    /// The first sample of the frame whose time is `ticks` (stream ticks, as the
    /// demuxer gives them), decoded after a seek. None when that cannot be told to
    /// the sample: no packet has that time, two packets share it, or the file cannot
    /// be counted. The caller then reads from the start.
    std::optional<qint64> firstSampleOf(qint64 ticks);

    /// The time of the last packet that begins at or before `sample`, with a time
    /// no other packet shares, and the sample it begins at: where a seek to that
    /// sample lands to the sample. None when no such packet is known.
    std::optional<std::pair<qint64, qint64>> packetAtOrBefore(qint64 sample);

    /// The packets every count has read from its file, and of those decoded to learn
    /// their lengths, since the program started: what placing seeks has cost.
    struct CountingWork {
        qint64 packetsRead = 0;
        qint64 packetsDecoded = 0;
    };
    static CountingWork countingWorkSoFar();

private:
    /// The packets of one file counted so far, shared by every reader of it.
    struct Count;

    int m_sampleRate = 0;
    AVRational m_timeBase{1, 1};
    qint64 m_origin = 0;
    bool m_exact = false;
    std::shared_ptr<Count> m_count; ///< for coarse ticks only
};

} // namespace oryn::media_detail
