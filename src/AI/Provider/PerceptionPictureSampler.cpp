#include "AI/Provider/PerceptionPictureSampler.h"

#include "AI/Provider/PerceptionMedia.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Media/FrameGate.h"
#include "Platform/Media/PictureCells.h"

#include <QHash>
#include <QImage>
#include <QSize>

#include <algorithm>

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
{
    const QList<Part> parts = plan(clips, assets, fps);
    QList<bool> requested(clips.size(), false);
    for (const Part& part : parts) {
        m_steps += part.requests.size();
        for (const Request& request : part.requests) {
            requested[request.clip] = true;
        }
    }
    m_clipsWithoutRequests = std::count(requested.begin(), requested.end(), false);
    m_steps += m_clipsWithoutRequests;
    m_parts.assign(parts.begin(), parts.end());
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
    while (std::optional<Part> part = take())
        read(std::move(*part), keepAlive);
}

std::optional<PerceptionPictureSampler::Part> PerceptionPictureSampler::take()
{
    std::lock_guard lock(m_mutex);
    if (m_parts.empty()) {
        // Leaving under the lock: whoever adds a part later sees this reader gone.
        --m_running;
        return std::nullopt;
    }
    Part part = std::move(m_parts.front());
    m_parts.pop_front();
    return part;
}

void PerceptionPictureSampler::read(Part part, const std::shared_ptr<void>& keepAlive)
{
    std::unique_ptr<PerceptionFrameReader> reader;
    if (!m_context.cancelled())
        reader = m_context.media->openFrames(part.path, kFrameSize);
    if (!reader) {
        tick(part.requests.size());
        return;
    }
    reader->setCancelFlag(m_context.cancel);
    measureInPassing(*reader, part);
    const auto keyFrames = [&](double seconds) { return reader->keyFrameAtOrBefore(seconds); };
    // The halves are weighed by how long decoding them takes, which a span of
    // detailed pictures makes several times that of as many flat ones.
    const auto decodeCost = [&](double from, double to) { return reader->decodeCost(from, to); };

    // The frames other than the middle ones are measured into the same memory.
    PictureCells cells;
    for (qsizetype next = 0; next < part.requests.size(); ++next) {
        // With a reader to spare and nothing else waiting, the back of what is left
        // goes to a reader of its own: at the start, and again whenever the other
        // reader has finished first, so both keep decoding to the end.
        if (next + 1 < part.requests.size() && !m_context.cancelled() && spareReader()) {
            const QList<Request> left = part.requests.mid(next);
            const std::optional<double> decodedTo = next > 0
                ? std::optional<double>(std::max(part.requests[next - 1].seconds - kReachBefore, 0.0))
                : std::nullopt;
            if (const auto cut = cutPoint(left, keyFrames, kLeastSplitSeconds, decodedTo, decodeCost)) {
                Part back{part.path, left.mid(*cut)};
                part.requests.resize(next + *cut);
                std::lock_guard lock(m_mutex);
                m_parts.push_front(std::move(back));
                // Else a reader still running (this one at least) takes it.
                if (m_running < kReaders) {
                    ++m_running;
                    DirectWork::start(DirectWork::media(),
                                      [self = shared_from_this(), keepAlive] { self->readParts(keepAlive); });
                }
            }
        }
        const Request& request = part.requests[next];
        // Only the middle frame is looked at as a picture (subjects, colour); the
        // others are compared as signatures, measured without converting them.
        const bool asPicture = request.role == Role::middle;
        std::optional<QImage> picture;
        bool measured = false;
        if (!m_context.cancelled()) {
            // The permit is held only while the picture is decoded.
            FrameGate::Permit permit(*m_context.gate, m_context.cancel);
            if (permit && asPicture)
                picture = reader->frameInside(request.seconds, request.earliest, request.latest);
            else if (permit)
                measured = reader->cellsInside(request.seconds, request.earliest, request.latest,
                                               FrameSignature::kColumns, FrameSignature::kRows, cells);
        }
        if (picture && !m_context.cancelled())
            measure(request, *picture, keepAlive);
        else if (measured && !m_context.cancelled())
            measure(request, FrameSignature::of(cells));
        else
            tick();
    }
    // The part is read: nothing more to measure on the way.
    reader->measureCellsInPassing({}, 0, 0, {});
}

void PerceptionPictureSampler::measureInPassing(PerceptionFrameReader& reader, const Part& part)
{
    // Every frame of each clip the part asks for, as the look at every frame asks
    // for it; a frame of two clips is measured for each. A measure costs about a
    // tenth of decoding a flat picture, and every clip is then looked at frame by
    // frame: whatever the reader passes here is not decoded a second time. No clip
    // is passed over for looking still or alike at its samples: a cutaway between
    // them, or one inside grain, is a cut all the same.
    QList<qsizetype> clips;
    for (const Request& request : part.requests)
        if (!clips.contains(request.clip))
            clips.append(request.clip);
    struct Frame {
        qsizetype clip = 0;
        qint64 frame = 0;
        PerceptionCellsRequest request;
    };
    std::vector<Frame> frames;
    for (qsizetype clip : clips) {
        const Clip& c = m_clips[clip];
        for (qint64 k = 0; k < c.durationFrames; ++k)
            frames.push_back({clip, c.sourceInFrame + k, cutSearchRequest(c.sourceInFrame + k, m_fps)});
    }
    if (frames.empty())
        return;
    std::stable_sort(frames.begin(), frames.end(),
                     [](const Frame& a, const Frame& b) { return a.request.seconds < b.request.seconds; });
    std::vector<PerceptionCellsRequest> requests;
    requests.reserve(frames.size());
    std::vector<std::pair<qsizetype, qint64>> owners;
    owners.reserve(frames.size());
    for (const Frame& f : frames) {
        requests.push_back(f.request);
        owners.emplace_back(f.clip, f.frame);
    }
    reader.measureCellsInPassing(std::move(requests), FrameSignature::kColumns, FrameSignature::kRows,
                                 [this, owners = std::move(owners)](size_t index, const PictureCells& cells) {
                                     const auto [clip, frame] = owners[index];
                                     const FrameSignature signature = FrameSignature::of(cells);
                                     std::lock_guard lock(m_passedMutex);
                                     m_measures[size_t(clip)].passedSignatures.insert(frame, signature);
                                 });
}

bool PerceptionPictureSampler::spareReader()
{
    std::lock_guard lock(m_mutex);
    return m_parts.empty() && m_running < kReaders;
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
