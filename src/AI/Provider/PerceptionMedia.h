#pragma once

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QSize;
class QString;

namespace oryn {

struct PictureCells;

/// A picture a reader is asked for by `cellsInside(seconds, earliest, latest, …)`.
struct PerceptionCellsRequest {
    double seconds = 0;
    double earliest = 0;
    double latest = 0;
};

/// Pictures of one media file, asked for in any order; a request may return the
/// nearest convenient frame within a second of the time.
class PerceptionFrameReader {
public:
    virtual ~PerceptionFrameReader() = default;
    /// The upright picture near `seconds` into the file, at most the size the reader
    /// was opened with; none when there is no frame there.
    virtual std::optional<QImage> frameAt(double seconds) = 0;
    /// As `frameAt`, but never a picture outside [earliest, latest] (one on screen
    /// somewhere in it): a clip's own pictures, never a neighbouring shot of the
    /// same file. The reader may answer with a key frame near the time there.
    virtual std::optional<QImage> frameInside(double seconds, double earliest, double latest);
    /// The picture `frameInside` would give, reduced to `columns` × `rows` cell
    /// means (see PictureCells), into `into`'s memory: for a look at every frame,
    /// which needs no picture. False (null cells) when there is none.
    virtual bool cellsInside(double seconds, double earliest, double latest, int columns, int rows, PictureCells& into);
    /// Measures, as this reader decodes them on the way to its own requests, the
    /// pictures that `requests` (rising by time) would get from `cellsInside` of
    /// another reader of the same file opened alike that asks frame after frame:
    /// `sink(i, cells)` receives the very cells that reader would give for
    /// `requests[i]`, from the decoding thread, for each request whose picture passes
    /// here and can be told exactly; the others that reader decodes itself. An empty
    /// list ends it. Readers that cannot do this never call `sink`.
    virtual void measureCellsInPassing(std::vector<PerceptionCellsRequest> requests, int columns, int rows,
                                       std::function<void(size_t request, const PictureCells& cells)> sink)
    {
        (void)requests;
        (void)columns;
        (void)rows;
        (void)sink;
    }
    /// How many pictures the reader has decoded so far (0 where it cannot tell).
    virtual qint64 picturesDecoded() const { return 0; }
    /// The latest key frame at or before `seconds`, where the file's index tells:
    /// reading from there needs nothing decoded before it. None when unknown.
    virtual std::optional<double> keyFrameAtOrBefore(double seconds) const
    {
        (void)seconds;
        return std::nullopt;
    }
    /// About how long decoding from `from` to `to` takes, in seconds of the file
    /// whose pictures cost no more than their size to decode: the span itself, or
    /// more where its pictures carry much coded data (as the file's index tells).
    virtual double decodeCost(double from, double to) const { return std::max(to - from, 0.0); }
    /// While `*cancel` is set, a request may stop decoding early and give nothing.
    /// The flag must outlive the reader.
    virtual void setCancelFlag(const std::atomic<bool>* cancel) { (void)cancel; }
};

/// How loud a span of a file's sound is, as sums (never the samples).
struct PerceptionAudioLevel {
    enum class Status {
        /// The file has no sound track (or could not be opened at all).
        noTrack,
        /// There is a sound track that cannot be decoded.
        readerFailed,
        /// The span held no samples.
        noSamples,
        measured,
    };
    Status status = Status::noTrack;
    /// Σ (sample / 32768)² over the mono 16-bit samples at 22,050 Hz, and their count.
    double sumOfSquares = 0;
    qint64 count = 0;
};

/// Where the perception passes get their pictures and sound. The default reads
/// local files with the media layer; tests hand in stand-ins that count and time
/// the requests.
///
/// Thread-safe: each pass opens its own readers.
class PerceptionMedia {
public:
    virtual ~PerceptionMedia() = default;
    /// A reader of `path` that scales pictures down to fit `maximumSize`; none when
    /// the file has no pictures that can be decoded.
    virtual std::unique_ptr<PerceptionFrameReader> openFrames(const QString& path, const QSize& maximumSize) = 0;
    /// The level of [startSeconds, startSeconds + durationSeconds) of `path`'s first
    /// sound track, mixed to mono. Stops early when `cancel` is set.
    virtual PerceptionAudioLevel measureAudio(const QString& path, double startSeconds, double durationSeconds,
                                              const std::atomic<bool>* cancel) = 0;

    /// Local files through VideoFrameGenerator and AudioPcmReader.
    static std::shared_ptr<PerceptionMedia> files();
};

} // namespace oryn
