#include "AI/Provider/PerceptionPictureSampler.h"

#include "AI/Provider/PerceptionMedia.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Media/FrameGate.h"
#include "Platform/Media/PictureCells.h"

#include <QHash>
#include <QImage>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

using namespace PerceptionGraphBuilder;

namespace {

/// One size for every use: the detector's (brightness and colour are averages,
/// which the size hardly changes).
constexpr QSize kFrameSize{320, 180};
/// How far before its time a request may be answered (the readers' tolerance):
/// where decoding stops for it.
constexpr double kReachBefore = 1.0;

} // namespace

QList<PerceptionPictureSampler::Part>
PerceptionPictureSampler::plan(const QList<Clip>& clips, const QMap<QString, MediaAsset>& assets, double fps)
{
    QList<Part> parts;
    QHash<QString, qsizetype> partOfPath;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips[i];
        const QString path = usableFilePath(clip, assets);
        if (path.isEmpty())
            continue;
        auto found = partOfPath.constFind(path);
        if (found == partOfPath.constEnd()) {
            found = partOfPath.insert(path, parts.size());
            parts.append(Part{path, {}});
        }
        QList<Request>& requests = parts[*found].requests;
        const double earliest = (double(clip.sourceInFrame) + 0.25) / fps;
        const double latest = std::max(double(clip.sourceInFrame + clip.durationFrames) - 0.25, 0.0) / fps;
        // The first and last frames themselves (a quarter frame either side of their
        // middles), so that the four frames see every shot that lasts into an end.
        const double lastFrame = double(std::max<qint64>(clip.sourceInFrame + clip.durationFrames - 1, 0));
        requests.append({i, Role::first, (double(clip.sourceInFrame) + 0.5) / fps, earliest,
                         std::min((double(clip.sourceInFrame) + 0.75) / fps, latest)});
        requests.append({i, Role::quarter, sampleTime(clip, fps, 0.25), earliest, latest});
        requests.append({i, Role::middle, sampleTime(clip, fps, 0.5), earliest, latest});
        requests.append({i, Role::last, (lastFrame + 0.5) / fps, std::max((lastFrame + 0.25) / fps, earliest), latest});
    }
    for (Part& part : parts)
        std::stable_sort(part.requests.begin(), part.requests.end(),
                         [](const Request& a, const Request& b) { return a.seconds < b.seconds; });
    return parts;
}

std::optional<qsizetype> PerceptionPictureSampler::cutPoint(
    const QList<Request>& requests, const std::function<std::optional<double>(double)>& keyFrameAtOrBefore,
    double leastBack, std::optional<double> decodedTo, const std::function<double(double, double)>& decodeCost)
{
    const qsizetype n = requests.size();
    if (n < 2)
        return std::nullopt;
    // What a reader decodes: from a key frame (or the start) up to where each request
    // is answered, jumping to a key frame that lies beyond what it has decoded.
    QList<double> costBefore(n + 1, 0.0);
    QList<bool> cuttable(n, false);
    std::optional<double> position = decodedTo;
    for (qsizetype j = 0; j < n; ++j) {
        const double reach = std::max(requests[j].seconds - kReachBefore, 0.0);
        const std::optional<double> key = keyFrameAtOrBefore(reach);
        cuttable[j] = j > 0 && key && *key >= requests[j - 1].seconds;
        double from = position.value_or(key.value_or(0.0));
        if (key && *key > from)
            from = *key;
        const double cost = reach <= from ? 0.0 : decodeCost ? std::max(decodeCost(from, reach), 0.0) : reach - from;
        costBefore[j + 1] = costBefore[j] + cost;
        position = std::max(position.value_or(0.0), std::max(reach, from));
    }
    const double total = costBefore[n];
    std::optional<qsizetype> best;
    double bestLonger = total;
    for (qsizetype j = 1; j < n; ++j) {
        if (!cuttable[j] || total - costBefore[j] < leastBack)
            continue;
        const double longer = std::max(costBefore[j], total - costBefore[j]);
        if (longer < bestLonger) {
            bestLonger = longer;
            best = j;
        }
    }
    return best;
}

PerceptionPictureSampler::PerceptionPictureSampler(const QList<Clip>& clips, const QMap<QString, MediaAsset>& assets,
                                                   double fps, PassContext context)
    : m_context(std::move(context))
    , m_clips(clips)
    , m_fps(fps)
    , m_measures(size_t(clips.size()))
    , m_scans(size_t(clips.size()))
{
    const QList<Part> parts = plan(clips, assets, fps);
    QList<bool> requested(clips.size(), false);
    for (const Part& part : parts) {
        m_steps += part.requests.size();
        Pass pass;
        pass.path = part.path;
        pass.from = std::numeric_limits<qint64>::max();
        pass.to = std::numeric_limits<qint64>::min();
        for (const Request& request : part.requests) {
            if (requested[request.clip])
                continue;
            requested[request.clip] = true;
            const Clip& clip = m_clips.at(request.clip);
            pass.clips.append(request.clip);
            pass.from = std::min(pass.from, clip.sourceInFrame);
            pass.to = std::max(pass.to, frames::plus(clip.sourceInFrame, std::max<qint64>(clip.durationFrames, 1)));
        }
        std::stable_sort(pass.clips.begin(), pass.clips.end(), [this](qsizetype a, qsizetype b) {
            return m_clips.at(a).sourceInFrame < m_clips.at(b).sourceInFrame;
        });
        // A file has no frames before its start: a clip said to begin earlier is read
        // from there (its frames before it would all be the file's first picture).
        pass.from = std::max<qint64>(pass.from, 0);
        pass.to = std::max(pass.to, pass.from);
        pass.contextTo = pass.to;
        m_parts.push_back(std::move(pass));
    }
    m_clipsWithoutRequests = std::count(requested.begin(), requested.end(), false);
    m_steps += m_clipsWithoutRequests;
}

void PerceptionPictureSampler::start(const std::shared_ptr<void>& keepAlive)
{
    tick(m_clipsWithoutRequests);
    std::lock_guard lock(m_mutex);
    const int readers = int(std::min<size_t>(m_parts.size(), size_t(kReaders)));
    for (int i = 0; i < readers; ++i) {
        ++m_running;
        DirectWork::start(DirectWork::media(), [self = shared_from_this(), keepAlive] { self->readParts(keepAlive); });
    }
}

void PerceptionPictureSampler::readParts(const std::shared_ptr<void>& keepAlive)
{
    while (std::optional<Pass> pass = take())
        read(std::move(*pass), keepAlive);
}

std::optional<PerceptionPictureSampler::Pass> PerceptionPictureSampler::take()
{
    std::lock_guard lock(m_mutex);
    if (m_parts.empty()) {
        // Leaving under the lock: whoever adds a pass later sees this reader gone.
        --m_running;
        return std::nullopt;
    }
    Pass pass = std::move(m_parts.front());
    m_parts.pop_front();
    return pass;
}

std::array<qint64, 4> PerceptionPictureSampler::sampleFrames(qsizetype index) const
{
    const Clip& clip = m_clips.at(index);
    const qint64 first = clip.sourceInFrame;
    const qint64 last = frames::plus(first, std::max<qint64>(clip.durationFrames, 1) - 1);
    const auto at = [&](double fraction) {
        const double frame = std::floor(sampleTime(clip, m_fps, fraction) * m_fps + 1e-6);
        return std::isfinite(frame) ? std::clamp(qint64(std::clamp(frame, -9.0e18, 9.0e18)), first, last) : first;
    };
    return {first, at(0.25), at(0.5), last};
}

QList<qint64> PerceptionPictureSampler::cutFrames(const Pass& pass, const PerceptionFrameReader& reader) const
{
    const auto seconds = [this](qint64 f) { return double(f) / m_fps; };
    const double total = reader.decodeCost(seconds(pass.from), seconds(pass.to));
    QList<qint64> cuts;
    if (!(total >= 2 * kLeastSplitSeconds) || !std::isfinite(total))
        return cuts;
    const int pieces = int(std::min(std::floor(total / kLeastSplitSeconds), double(kPiecesPerFile)));
    qint64 before = pass.from;
    for (int i = 1; i < pieces; ++i) {
        // The frame where i pieces' worth of decoding lies behind, then the key frame
        // before it.
        const double share = total * double(i) / double(pieces);
        qint64 low = pass.from, high = pass.to;
        while (high - low > 1) {
            const qint64 mid = low + (high - low) / 2;
            (reader.decodeCost(seconds(pass.from), seconds(mid)) < share ? low : high) = mid;
        }
        const std::optional<double> key = reader.keyFrameAtOrBefore(seconds(high));
        if (!key || !std::isfinite(*key))
            continue;
        // The first frame whose picture lies at or after the key frame: decoding it
        // needs nothing before the key frame.
        const double first = std::ceil(*key * m_fps - 0.25 - 1e-6);
        if (!(first > double(before) + 2 * ShotBoundaryDetector::kContext + 1) || !(first < double(pass.to)))
            continue;
        const qint64 cut = qint64(first);
        if (reader.decodeCost(seconds(before), seconds(cut)) < kLeastSplitSeconds
            || reader.decodeCost(seconds(cut), seconds(pass.to)) < kLeastSplitSeconds)
            continue;
        cuts.append(cut);
        before = cut;
    }
    return cuts;
}

// What this pass found for each clip it looks at: its detector, and the looks of the
// frames it owns.
struct PerceptionPictureSampler::Seen {
    qsizetype clip = 0;
    /// Cuts at frames from here on are this pass's to report: before it the detector
    /// had not seen the frames a cut is weighed against.
    qint64 acceptFrom = 0;
    ShotBoundaryDetector detector;
    ScanPiece piece;
    std::array<qint64, 4> samples{};
    std::array<bool, 4> sampled{};
    /// Its frames stopped decoding: the rest of it is not looked at.
    bool givenUp = false;
};

void PerceptionPictureSampler::read(Pass pass, const std::shared_ptr<void>& keepAlive)
{
    std::unique_ptr<PerceptionFrameReader> reader;
    if (!m_context.cancelled())
        reader = m_context.media->openFrames(pass.path, kFrameSize);
    if (reader)
        reader->setCancelFlag(m_context.cancel);
    if (reader && !pass.divided)
        divide(pass, *reader, keepAlive);
    std::vector<Seen> seen = seenOf(pass);
    scanFrames(pass, reader.get(), seen, keepAlive);
    // Samples never reached (cancelled, or frames that did not decode) still count as done.
    for (const Seen& s : seen)
        for (size_t r = 0; r < 4; ++r)
            if (!s.sampled[r])
                tick();
    if (m_context.cancelled())
        return;
    keepCuts(pass, seen);
}

void PerceptionPictureSampler::divide(Pass& pass, const PerceptionFrameReader& reader,
                                      const std::shared_ptr<void>& keepAlive)
{
    // The file's key frames alone say where it is cut into pieces, so every run reads
    // the same pieces whatever the load; the readers take them in turn.
    const QList<qint64> cuts = cutFrames(pass, reader);
    const Pass whole = pass;
    std::vector<Pass> pieces;
    pieces.reserve(size_t(cuts.size()));
    for (qsizetype k = 0; k <= cuts.size(); ++k) {
        Pass piece = whole;
        piece.divided = true;
        if (k > 0)
            piece.from = cuts[k - 1];
        if (k < cuts.size()) {
            // The frames the detector weighs a frame against: three after it, and
            // three before each of those. Cuts past the first few frames of the next
            // piece are that piece's.
            piece.to = cuts[k];
            piece.contextTo = std::min(whole.contextTo, cuts[k] + 2 * ShotBoundaryDetector::kContext + 1);
            piece.acceptTo = cuts[k] + ShotBoundaryDetector::kContext + 1;
        }
        if (k == 0)
            pass = piece;
        else
            pieces.push_back(std::move(piece));
    }
    pass.divided = true;
    if (pieces.empty())
        return;
    std::lock_guard lock(m_mutex);
    m_parts.insert(m_parts.begin(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    // Else a reader still running (this one at least) takes them.
    for (size_t i = 0; i < pieces.size() && m_running < kReaders; ++i) {
        ++m_running;
        DirectWork::start(DirectWork::media(), [self = shared_from_this(), keepAlive] { self->readParts(keepAlive); });
    }
}

std::vector<PerceptionPictureSampler::Seen> PerceptionPictureSampler::seenOf(const Pass& pass) const
{
    std::vector<Seen> seen;
    seen.reserve(size_t(pass.clips.size()));
    for (qsizetype clip : std::as_const(pass.clips)) {
        const Clip& c = m_clips.at(clip);
        if (frames::plus(c.sourceInFrame, std::max<qint64>(c.durationFrames, 1)) <= pass.from
            || c.sourceInFrame >= pass.contextTo)
            continue;
        Seen s;
        s.clip = clip;
        // A clip already running where this pass starts was cut from the pass
        // before: that one decided its frames up to a few past the cut.
        s.acceptFrom = c.sourceInFrame < pass.from ? pass.from + ShotBoundaryDetector::kContext + 1
                                                   : std::numeric_limits<qint64>::min();
        s.piece.firstFrame = std::max(c.sourceInFrame, pass.from);
        s.samples = sampleFrames(clip);
        for (size_t r = 0; r < 4; ++r)
            s.sampled[r] = s.samples[r] < pass.from || s.samples[r] >= pass.to;
        seen.push_back(std::move(s));
    }
    return seen;
}

ClipsAtSourceFrame PerceptionPictureSampler::sweepOf(const std::vector<Seen>& seen) const
{
    std::vector<std::pair<qint64, qint64>> ranges;
    ranges.reserve(seen.size());
    for (const Seen& s : seen) {
        const Clip& c = m_clips.at(s.clip);
        ranges.emplace_back(c.sourceInFrame, frames::plus(c.sourceInFrame, c.durationFrames));
    }
    return ClipsAtSourceFrame(std::move(ranges));
}

// The clips showing `frame`; past the pass's own end only those running on.
PerceptionPictureSampler::Shown PerceptionPictureSampler::shownAt(const Pass& pass, const std::vector<Seen>& seen,
                                                                  ClipsAtSourceFrame& sweep, qint64 frame) const
{
    const bool owned = frame < pass.to;
    Shown shown;
    for (const qsizetype i : sweep.at(frame)) {
        const Seen& s = seen[size_t(i)];
        if (owned || m_clips.at(s.clip).sourceInFrame < pass.to) {
            shown.any = true;
            shown.picture = shown.picture || (owned && s.samples[2] == frame);
        }
    }
    if (owned)
        if (const std::optional<qint64> next = sweep.nextStartAfter(frame); next && *next < pass.to)
            shown.next = *next;
    return shown;
}

void PerceptionPictureSampler::scanFrames(const Pass& pass, PerceptionFrameReader* reader, std::vector<Seen>& seen,
                                          const std::shared_ptr<void>& keepAlive)
{
    PictureCells cells;
    ClipsAtSourceFrame sweep = sweepOf(seen);
    qint64 frame = pass.from;
    int failures = 0;
    while (reader && frame < pass.contextTo && !m_context.cancelled()) {
        const Shown shown = shownAt(pass, seen, sweep, frame);
        if (!shown.any) {
            // No clip shows it: on to the next clip's first frame.
            if (shown.next == std::numeric_limits<qint64>::max() || shown.next >= pass.contextTo)
                break;
            frame = shown.next;
            continue;
        }
        const PerceptionCellsRequest request = cutSearchRequest(frame, m_fps);
        bool measured = false;
        std::optional<QImage> image;
        {
            // The permit is held only while the picture is decoded.
            FrameGate::Permit permit(*m_context.gate, m_context.cancel);
            if (permit) {
                measured = reader->cellsInside(request.seconds, request.earliest, request.latest,
                                               FrameSignature::kColumns, FrameSignature::kRows, cells);
                if (measured && shown.picture)
                    image = reader->frameInside(request.seconds, request.earliest, request.latest);
            }
        }
        if (!measured) {
            // A file shorter than its clips say: past a second or two of frames that
            // do not decode, the clips showing them are given up.
            if (++failures >= std::max(60, int(2 * m_fps))) {
                const std::optional<qint64> after = giveUp(pass, seen, sweep, frame);
                if (!after)
                    break;
                failures = 0;
                frame = *after;
                continue;
            }
            ++frame;
            continue;
        }
        failures = 0;
        const Request timing{0, Role::middle, request.seconds, request.earliest, request.latest};
        record(pass, seen, sweep, frame, FrameSignature::of(cells), timing, image, keepAlive);
        ++frame;
    }
}

std::optional<qint64> PerceptionPictureSampler::giveUp(const Pass& pass, std::vector<Seen>& seen,
                                                       ClipsAtSourceFrame& sweep, qint64 frame) const
{
    const std::vector<qsizetype> showing = sweep.at(frame);
    for (const qsizetype i : showing) {
        seen[size_t(i)].givenUp = true;
        sweep.drop(i);
    }
    const std::optional<qint64> after = sweep.nextStartAfter(frame);
    if (!after || *after >= pass.to)
        return std::nullopt;
    return after;
}

// The measured frame to each clip showing it: its detector, its look, and the
// samples taken at it.
void PerceptionPictureSampler::record(const Pass& pass, std::vector<Seen>& seen, ClipsAtSourceFrame& sweep,
                                      qint64 frame, const FrameSignature& signature, const Request& timing,
                                      const std::optional<QImage>& image, const std::shared_ptr<void>& keepAlive)
{
    const bool owned = frame < pass.to;
    const LumaWarmth look = averageLuminanceAndWarmth(signature);
    for (const qsizetype i : sweep.at(frame)) {
        Seen& s = seen[size_t(i)];
        if (!owned && m_clips.at(s.clip).sourceInFrame >= pass.to)
            continue;
        s.detector.push(frame, signature);
        if (!owned)
            continue;
        const size_t at = size_t(frame - s.piece.firstFrame);
        if (s.piece.looks.size() <= at)
            s.piece.looks.resize(at + 1);
        s.piece.looks[at] = look;
        for (size_t r = 0; r < 4; ++r) {
            if (s.sampled[r] || s.samples[r] != frame)
                continue;
            s.sampled[r] = true;
            const Request sample{s.clip, Role(r), timing.seconds, timing.earliest, timing.latest};
            if (Role(r) == Role::middle && image && !m_context.cancelled())
                measure(sample, *image, keepAlive);
            else if (Role(r) == Role::middle)
                tick();
            else
                measure(sample, signature);
        }
    }
}

void PerceptionPictureSampler::keepCuts(const Pass& pass, std::vector<Seen>& seen)
{
    std::lock_guard lock(m_scanMutex);
    for (Seen& s : seen) {
        s.detector.finish();
        const Clip& c = m_clips.at(s.clip);
        ClipScan& scan = m_scans[size_t(s.clip)];
        for (const ShotBoundaryDetector::Cut& cut : s.detector.takeCuts())
            if (cut.frame > c.sourceInFrame && cut.frame >= s.acceptFrom && cut.frame < pass.acceptTo)
                scan.cuts.append(cut);
        if (!s.piece.looks.empty())
            scan.pieces.push_back(std::move(s.piece));
    }
}

std::vector<ClipCuts> PerceptionPictureSampler::cuts() const
{
    std::lock_guard lock(m_scanMutex);
    std::vector<ClipCuts> all(m_scans.size());
    for (size_t i = 0; i < m_scans.size(); ++i) {
        const ClipScan& scan = m_scans[i];
        ClipCuts& found = all[i];
        found.cuts = scan.cuts;
        std::sort(
            found.cuts.begin(), found.cuts.end(),
            [](const ShotBoundaryDetector::Cut& a, const ShotBoundaryDetector::Cut& b) { return a.frame < b.frame; });
        if (found.cuts.isEmpty())
            continue;
        const auto lookAt = [&](qint64 frame) -> std::optional<LumaWarmth> {
            for (const ScanPiece& piece : scan.pieces)
                if (frame >= piece.firstFrame && frame - piece.firstFrame < qint64(piece.looks.size()))
                    return piece.looks[size_t(frame - piece.firstFrame)];
            return std::nullopt;
        };
        const Clip& clip = m_clips.at(qsizetype(i));
        qint64 start = clip.sourceInFrame;
        for (qsizetype k = 0; k <= found.cuts.size(); ++k) {
            const qint64 end =
                k < found.cuts.size() ? found.cuts[k].frame : frames::plus(clip.sourceInFrame, clip.durationFrames);
            const std::optional<LumaWarmth> middle = lookAt(start + (end - start) / 2);
            const std::optional<LumaWarmth> quarter = lookAt(start + (end - start) / 4);
            found.looks.append(middle.value_or(LumaWarmth{}));
            // The clip's own figure spans the cut; each shot is measured inside itself.
            found.motions.append(middle && quarter ? std::min(4.0 * std::abs(middle->luma - quarter->luma), 1.0) : 0.0);
            start = end;
        }
    }
    return all;
}

void PerceptionPictureSampler::measure(const Request& request, const QImage& picture,
                                       const std::shared_ptr<void>& keepAlive)
{
    if (request.role != Role::middle) {
        measure(request, FrameSignature::of(picture));
        return;
    }
    ClipPictureMeasures& measured = m_measures[size_t(request.clip)];
    measured.middle = averageLuminanceAndWarmth(picture);
    measured.middleSignature = FrameSignature::of(picture);
    if (const auto rgb = areaAverage(picture))
        measured.middleColour = srgbToLab((*rgb)[0] / 255.0, (*rgb)[1] / 255.0, (*rgb)[2] / 255.0);
    if (m_queuedDetections.fetch_add(1) < kQueuedDetections) {
        DirectWork::startCompute([self = shared_from_this(), keepAlive, clip = request.clip, picture] {
            self->detect(clip, picture);
            --self->m_queuedDetections;
            self->tick();
        });
        return;
    }
    --m_queuedDetections;
    detect(request.clip, picture);
    tick();
}

void PerceptionPictureSampler::measure(const Request& request, const FrameSignature& signature)
{
    ClipPictureMeasures& measured = m_measures[size_t(request.clip)];
    switch (request.role) {
    case Role::first: measured.firstSignature = signature; break;
    case Role::quarter:
        measured.quarter = averageLuminanceAndWarmth(signature);
        measured.quarterSignature = signature;
        break;
    case Role::last:
        measured.lastLuma = averageLuminanceAndWarmth(signature).luma;
        measured.lastSignature = signature;
        break;
    case Role::middle: measured.middleSignature = signature; break;
    }
    tick();
}

void PerceptionPictureSampler::detect(qsizetype clip, const QImage& picture)
{
    if (m_context.cancelled())
        return;
    // The process's detector loads its data when first asked for: on this worker,
    // while the readers go on decoding.
    std::shared_ptr<const SubjectDetector> process;
    const SubjectDetector* detector = m_context.detector;
    if (!detector) {
        process = SubjectDetector::shared();
        detector = process.get();
    }
    // People count only where no face is found: the people detector, the slower
    // one, looks only then.
    SubjectDetection found = detector->detect(picture, SubjectDetector::faces);
    if (found.faces.isEmpty() && !m_context.cancelled())
        found.people = detector->detect(picture, SubjectDetector::people).people;
    else
        found.people.clear();
    m_measures[size_t(clip)].subjects = std::move(found);
}

void PerceptionPictureSampler::tick(qsizetype count) const
{
    if (m_context.clipDone)
        for (qsizetype i = 0; i < count; ++i)
            m_context.clipDone();
}

} // namespace oryn
