#pragma once

#include "AI/Provider/ClipsAtSourceFrame.h"
#include "AI/Provider/PerceptionGraphBuilder.h"

#include <QList>
#include <QString>

#include <array>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace oryn {

class PerceptionFrameReader;

/// Reads the pictures the perception graph looks at, decoding each file once for
/// all its uses.
///
/// Every frame of each analysed clip is decoded once, in the file's order, by one
/// pass that both samples and looks for cuts: each frame is measured as cell means
/// straight from the decoded planes (see PictureCells) and fed to the clip's
/// `ShotBoundaryDetector`; the clip's first frame, the frame a quarter of the way in
/// and its last frame keep their signatures (the hard-cut test against the clip
/// before and after), and the middle frame alone is converted to a picture (which
/// serves brightness, colour and subjects). A frame that two clips share is decoded
/// once for both. Between clips the reader decodes on, or seeks where the file's index
/// shows a key frame in between.
///
/// When the file's index shows key frames, a file's pass is cut at some of them into
/// pieces read by the readers in turn, each decoding what the others do not; so a long
/// file keeps both permits of the frame gate busy. The pieces are weighed by how long
/// decoding them takes (the index's coded sizes tell detailed pictures from flat ones)
/// and chosen from the index alone, never from how fast the readers go: every run
/// reads the same pieces. Each piece decodes a few frames past its end, so the
/// detector decides every frame with the frames around it; each reports only the cuts
/// it could decide so, and no cut twice. Subject detection runs on the compute pool beside the decoding, a
/// few pictures at a time; past that the reader detects itself, so pictures never
/// pile up.
///
/// Threading: `start` returns at once; the readers run on `DirectWork::media()`, at
/// most `kReaders` of them. No task waits for another task: a reader that cuts its
/// pass into pieces starts readers for them. Every task holds `keepAlive` until it
/// ends, also when a pool drops it unstarted, so whoever owns `keepAlive` learns
/// from its release that every measure is final.
class PerceptionPictureSampler : public std::enable_shared_from_this<PerceptionPictureSampler> {
public:
    /// Readers of one build that decode at the same time (the frame gate's permits).
    static constexpr int kReaders = 2;
    /// Pictures waiting for the detector, per build, before a reader detects itself.
    static constexpr int kQueuedDetections = 2;
    /// The least a part cut off for another reader must decode (seconds of the
    /// file, weighed as PerceptionFrameReader::decodeCost does): less is not worth
    /// that reader's opening of the file.
    static constexpr double kLeastSplitSeconds = 3.0;
    /// The most pieces a file is cut into: more than readers, so that one that
    /// finishes first takes another piece while the others read on.
    static constexpr int kPiecesPerFile = 2 * kReaders;

    enum class Role { first, quarter, middle, last };
    struct Request {
        qsizetype clip = 0;
        Role role = Role::middle;
        double seconds = 0;
        /// The span of the file the clip shows (less a quarter frame at each end):
        /// the picture answering the request lies inside it.
        double earliest = 0;
        double latest = std::numeric_limits<double>::infinity();
    };
    /// Requests of one file, in rising time order.
    struct Part {
        QString path;
        QList<Request> requests;
    };

    /// The samples of `clips`, one part per file in the order of first use: which
    /// files the sampler reads and which clips each holds (each clip's every frame
    /// is then read in its file's pass), and the progress steps it counts.
    static QList<Part> plan(const QList<Clip>& clips, const QMap<QString, MediaAsset>& assets, double fps);
    /// Where to cut `requests` into two halves that decode about as much each: the
    /// index of the back half's first request. A cut lies only where a key frame
    /// (as `keyFrameAtOrBefore` tells) comes after the request before it, so the
    /// back half starts decoding where the front half has stopped; none when no cut
    /// shortens the longer half, or leaves the back half less than `leastBack`
    /// seconds to decode. `decodedTo` is where the reader of the front half has
    /// decoded to already, if it has started. `decodeCost(from, to)` weighs a span
    /// decoded (see PerceptionFrameReader::decodeCost); without it, by its length.
    static std::optional<qsizetype> cutPoint(const QList<Request>& requests,
                                             const std::function<std::optional<double>(double)>& keyFrameAtOrBefore,
                                             double leastBack = 0, std::optional<double> decodedTo = std::nullopt,
                                             const std::function<double(double, double)>& decodeCost = {});

    /// `context` (and what it points at) must outlive every task, which holding it
    /// in what `keepAlive` keeps alive does.
    PerceptionPictureSampler(const QList<Clip>& clips, const QMap<QString, MediaAsset>& assets, double fps,
                             PerceptionGraphBuilder::PassContext context);

    /// Progress steps the sampler reports through the context: one per request,
    /// and one per clip without any.
    qsizetype steps() const { return m_steps; }
    /// Starts reading. The measures are final once every task has let go of
    /// `keepAlive`.
    void start(const std::shared_ptr<void>& keepAlive);
    /// One per clip, in clip order.
    const std::vector<PerceptionGraphBuilder::ClipPictureMeasures>& measures() const { return m_measures; }
    /// The cuts found inside each clip, and the look and motion of each of its shots;
    /// one per clip, in clip order (empty for a clip without a file).
    std::vector<PerceptionGraphBuilder::ClipCuts> cuts() const;

private:
    void readParts(const std::shared_ptr<void>& keepAlive);
    void measure(const Request& request, const QImage& picture, const std::shared_ptr<void>& keepAlive);
    /// The measures of a frame other than the middle one, from its signature.
    void measure(const Request& request, const FrameSignature& signature);
    void detect(qsizetype clip, const QImage& picture);
    void tick(qsizetype count = 1) const;
    /// Frames of one file that one reader decodes, each once: every frame in
    /// [from, to) that some clip of `clips` shows, and past `to` up to `contextTo`
    /// the frames of clips running on, only for the detector's view of what follows.
    struct Pass {
        QString path;
        /// Indices of the clips of the file, by source in point.
        QList<qsizetype> clips;
        qint64 from = 0;
        qint64 to = 0;
        qint64 contextTo = 0;
        /// Cuts at frames from here on are another piece's.
        qint64 acceptTo = std::numeric_limits<qint64>::max();
        /// Already a piece of its file's pass (see `cutFrames`).
        bool divided = false;
    };
    /// The cuts one pass found inside a clip, and the looks of the frames it owned.
    struct ScanPiece {
        qint64 firstFrame = 0;
        std::vector<std::optional<PerceptionGraphBuilder::LumaWarmth>> looks;
    };
    struct ClipScan {
        QList<ShotBoundaryDetector::Cut> cuts;
        std::vector<ScanPiece> pieces;
    };
    std::optional<Pass> take();
    void read(Pass pass, const std::shared_ptr<void>& keepAlive);
    /// What a pass found for each clip it looks at.
    struct Seen;
    /// Which clips a frame of a pass shows.
    struct Shown {
        bool any = false;
        bool picture = false; ///< the middle sample of one of them
        qint64 next = std::numeric_limits<qint64>::max(); ///< the next clip's first frame, when none
    };
    /// Cuts `pass` into pieces at the file's key frames, keeps the first and hands
    /// the rest to the readers.
    void divide(Pass& pass, const PerceptionFrameReader& reader, const std::shared_ptr<void>& keepAlive);
    std::vector<Seen> seenOf(const Pass& pass) const;
    /// Which of `seen` show each frame, for the pass's frames in rising order.
    ClipsAtSourceFrame sweepOf(const std::vector<Seen>& seen) const;
    Shown shownAt(const Pass& pass, const std::vector<Seen>& seen, ClipsAtSourceFrame& sweep, qint64 frame) const;
    void scanFrames(const Pass& pass, PerceptionFrameReader* reader, std::vector<Seen>& seen,
                    const std::shared_ptr<void>& keepAlive);
    /// Gives up the clips showing `frame`; the next clip's first frame to go on from.
    std::optional<qint64> giveUp(const Pass& pass, std::vector<Seen>& seen, ClipsAtSourceFrame& sweep,
                                 qint64 frame) const;
    void record(const Pass& pass, std::vector<Seen>& seen, ClipsAtSourceFrame& sweep, qint64 frame,
                const FrameSignature& signature, const Request& timing, const std::optional<QImage>& image,
                const std::shared_ptr<void>& keepAlive);
    void keepCuts(const Pass& pass, std::vector<Seen>& seen);
    /// Where to cut `pass` into pieces that decode about as much each: the first
    /// frame of each piece after the first, each at a key frame, every piece worth a
    /// reader. Told by the file's index alone (its key frames and coded sizes).
    QList<qint64> cutFrames(const Pass& pass, const PerceptionFrameReader& reader) const;
    /// The frames of `clip` whose samples are taken: first, quarter, middle, last.
    std::array<qint64, 4> sampleFrames(qsizetype clip) const;

    PerceptionGraphBuilder::PassContext m_context;
    /// Read by every reader at once: const, so no access detaches it from the
    /// build's own list, which shares its data.
    const QList<Clip> m_clips;
    double m_fps = 1;
    std::vector<PerceptionGraphBuilder::ClipPictureMeasures> m_measures;
    /// Guards `m_scans`, which two passes of one file may add to at once.
    mutable std::mutex m_scanMutex;
    std::vector<ClipScan> m_scans;
    qsizetype m_steps = 0;
    qsizetype m_clipsWithoutRequests = 0;
    std::atomic<int> m_queuedDetections{0};

    std::mutex m_mutex;
    std::deque<Pass> m_parts;
    int m_running = 0;
};

} // namespace oryn
