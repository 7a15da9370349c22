#pragma once

#include "AI/Provider/PerceptionGraphBuilder.h"

#include <QList>
#include <QString>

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
/// Each analysed clip with a usable file asks for its first frame, the frame a
/// quarter of the way in, the middle one (which serves brightness, colour and
/// subjects alike) and its last frame (which serves the hard-cut test of the clip
/// after it); first and last exactly, so that a cut near either end changes them. Only
/// the middle frame is converted to a picture; the others are measured as cell means
/// straight from the decoded frame (see PictureCells). The requests of one file are sorted
/// by time and read by one reader that decodes forward. When the file's index shows a key frame between two requests, a
/// part may be cut there into two halves read at once by two readers, each decoding what the other does not; so a long
/// file keeps both permits of the frame gate busy. The halves are weighed by how long decoding them takes (the index's
/// coded sizes tell detailed pictures from flat ones), so both readers finish at about the same time. A reader cuts
/// what it has left whenever a reader is to spare: at its start, and again when the other reader is done first. Subject
/// detection runs on the compute pool beside the decoding, a few pictures at a time; past that the reader detects
/// itself, so pictures never pile up. Each reader also measures, as it decodes them,
/// the frames of its clips as the look at every frame of a clip would
/// (`findCutsInside`): a clip whose four frames then differ is looked at from those
/// measures, without decoding its frames again; a clip whose frames do not differ
/// lets them go once its last request is answered. A clip whose coded pictures carry
/// next to no data (a still, or nearly) is not measured so: it is rarely looked at.
///
/// Threading: `start` returns at once; the readers run on `DirectWork::media()`, at
/// most `kReaders` of them. No task waits for another task: a reader that cuts its
/// part starts a reader for the other half. Every task holds `keepAlive` until it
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

    /// The frames to read for `clips`, one part per file in the order of first use.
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

private:
    void readParts(const std::shared_ptr<void>& keepAlive);
    std::optional<Part> take();
    void read(Part part, const std::shared_ptr<void>& keepAlive);
    /// Whether a reader could start and no part waits for one.
    bool spareReader();
    void measure(const Request& request, const QImage& picture, const std::shared_ptr<void>& keepAlive);
    /// The measures of a frame other than the middle one, from its signature.
    void measure(const Request& request, const FrameSignature& signature);
    void detect(qsizetype clip, const QImage& picture);
    void tick(qsizetype count = 1) const;
    /// Has `reader` measure, as it passes them, the frames of the clips `part`
    /// asks for, as the look at every frame of a clip would measure them.
    void measureInPassing(PerceptionFrameReader& reader, const Part& part);

    PerceptionGraphBuilder::PassContext m_context;
    /// Read by every reader at once: const, so no access detaches it from the
    /// build's own list, which shares its data.
    const QList<Clip> m_clips;
    double m_fps = 1;
    std::vector<PerceptionGraphBuilder::ClipPictureMeasures> m_measures;
    /// Guards the clips' `passedSignatures`.
    std::mutex m_passedMutex;
    qsizetype m_steps = 0;
    qsizetype m_clipsWithoutRequests = 0;
    std::atomic<int> m_queuedDetections{0};

    std::mutex m_mutex;
    std::deque<Part> m_parts;
    int m_running = 0;
};

} // namespace oryn
