#include "Platform/Vision/VideoDenoiseKernel.h"
#include "Platform/Vision/VideoDenoiser.h"

#include <QImage>
#include <QScopeGuard>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace oryn {

namespace {

double unit(double v, double fallback)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : fallback;
}

// The picture as 8-bit Y'CrCb into `ycc` (its buffer reused when it fits), in one
// pass: the conversion reads the fourth byte past.
void yccOf(const QImage& picture, cv::Mat& ycc)
{
    // 32-bit RGB lies in memory as B, G, R, A: OpenCV's BGRA.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const cv::Mat bgra(rgb.height(), rgb.width(), CV_8UC4, const_cast<uchar*>(rgb.constBits()),
                       size_t(rgb.bytesPerLine()));
    cv::cvtColor(bgra, ycc, cv::COLOR_BGR2YCrCb);
}

// Straight into the image's own rows, opaque.
QImage imageOf(const cv::Mat& ycc)
{
    QImage out(ycc.cols, ycc.rows, QImage::Format_RGB32);
    cv::Mat view(ycc.rows, ycc.cols, CV_8UC4, out.bits(), size_t(out.bytesPerLine()));
    cv::cvtColor(ycc, view, cv::COLOR_YCrCb2BGR, 4);
    return out;
}

// The flow is worked out on a picture 240 to 480 pixels wide at its finest and
// scaled up: finer flow changes little in what the averaging weights keep (they
// leave out whatever it misplaces), at many times the cost on large pictures.
int finestScaleFor(int width)
{
    int scale = 0;
    while (scale < 3 && (width >> (scale + 1)) >= 240)
        ++scale;
    return scale;
}

// A picture as the denoiser works on it: 8-bit Y'CrCb, and its luma smoothed (the
// noise itself must not steer the flow) at the flow's scale.
struct Prepared {
    cv::Mat ycc;
    cv::Mat flowLuma;
};

Prepared prepare(const QImage& picture)
{
    Prepared p;
    yccOf(picture, p.ycc);
    cv::Mat grey;
    cv::extractChannel(p.ycc, grey, 0);
    const int scale = finestScaleFor(grey.cols);
    if (scale == 0) {
        cv::GaussianBlur(grey, p.flowLuma, cv::Size(), 1.5);
        return p;
    }
    // Reduced first, then smoothed as much at the small scale: the reduction averages
    // whole blocks of pixels, so the smoothing costs a fraction of the full picture's.
    cv::Mat small;
    cv::resize(grey, small, cv::Size(grey.cols >> scale, grey.rows >> scale), 0, 0, cv::INTER_AREA);
    const double sigma = 1.5 / double(1 << scale);
    if (sigma >= 0.5)
        cv::GaussianBlur(small, p.flowLuma, cv::Size(), sigma);
    else
        p.flowLuma = small;
    return p;
}

// Results by key, made once however many threads ask at once, the last few kept.
template <typename Key, typename Value>
class SharedResults {
public:
    explicit SharedResults(std::size_t capacity)
        : m_capacity(capacity)
    {
    }

    std::shared_ptr<const Value> get(const Key& key, const std::function<Value()>& make)
    {
        std::promise<std::shared_ptr<const Value>> promise;
        std::unique_lock lock(m_mutex);
        const auto it =
            std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
        if (it != m_entries.end()) {
            m_entries.splice(m_entries.begin(), m_entries, it);
            const auto known = it->second;
            lock.unlock();
            return known.get();
        }
        m_entries.emplace_front(key, promise.get_future().share());
        while (m_entries.size() > m_capacity)
            m_entries.pop_back();
        lock.unlock();
        try {
            auto value = std::make_shared<const Value>(make());
            promise.set_value(value);
            return value;
        } catch (...) {
            promise.set_exception(std::current_exception());
            lock.lock();
            m_entries.remove_if([&](const Entry& e) { return e.first == key; });
            throw;
        }
    }

private:
    using Entry = std::pair<Key, std::shared_future<std::shared_ptr<const Value>>>;
    std::mutex m_mutex;
    std::list<Entry> m_entries; ///< most recently asked first
    std::size_t m_capacity;
};

// `field` (a CV_32FC2 displacement per pixel) sampled at each pixel moved by `by`.
void sampleMoved(const cv::Mat& field, const cv::Mat& by, cv::Mat& map, cv::Mat& out)
{
    map.create(by.size(), CV_32FC2);
    for (int y = 0; y < by.rows; ++y) {
        const cv::Point2f* f = by.ptr<cv::Point2f>(y);
        cv::Point2f* m = map.ptr<cv::Point2f>(y);
        for (int x = 0; x < by.cols; ++x)
            m[x] = cv::Point2f(float(x) + f[x].x, float(y) + f[x].y);
    }
    cv::remap(field, out, map, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
}

// The flow from the later picture back to the earlier one, on the later one's
// grid, from `forward` (earlier to later, on the earlier one's): G(y) = −F(y + G(y)),
// by a few fixed-point steps from −F(y).
cv::Mat reversed(const cv::Mat& forward)
{
    cv::Mat back = -forward, map, sampled;
    for (int step = 0; step < 3; ++step) {
        sampleMoved(forward, back, map, sampled);
        back = -sampled;
    }
    return back;
}

// `neighbour` moved onto the picture along `flow` (at the flow's scale, towards the
// neighbour), into `out`. The flow, in the picture's pixels, is scaled up
// bilinearly (pixel centres on pixel centres, as the resampler scales) into `moved`,
// and each pixel's own place added to it gives the map the picture is sampled along.
void warpOnto(const cv::Mat& flow, const cv::Mat& neighbour, cv::Mat& moved, cv::Mat& map, cv::Mat& out)
{
    const cv::Size size = neighbour.size();
    const double sx = double(size.width) / double(flow.cols);
    const double sy = double(size.height) / double(flow.rows);
    cv::Mat inPixels;
    cv::multiply(flow, cv::Scalar(sx, sy), inPixels);
    cv::resize(inPixels, moved, size, 0, 0, cv::INTER_LINEAR);
    map.create(size, CV_32FC2);
    for (int y = 0; y < size.height; ++y) {
        const float* v = moved.ptr<float>(y);
        float* m = map.ptr<float>(y);
        const float row = float(y);
        for (int x = 0; x < size.width; ++x) {
            m[2 * x] = float(x) + v[2 * x];
            m[2 * x + 1] = row + v[2 * x + 1];
        }
    }
    cv::remap(neighbour, out, map, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
}

// Motion searches: each solver keeps its buffers from one search to the next and
// is used by one thread at a time. A search's result does not depend on what the
// solver searched before: nothing of an earlier search is read.
class FlowSolvers {
public:
    cv::Mat flow(const cv::Mat& from, const cv::Mat& to)
    {
        cv::Ptr<cv::DISOpticalFlow> dis;
        {
            std::lock_guard lock(m_mutex);
            if (!m_idle.empty()) {
                dis = m_idle.back();
                m_idle.pop_back();
            }
        }
        if (!dis) {
            dis = cv::DISOpticalFlow::create(cv::DISOpticalFlow::PRESET_MEDIUM);
            dis->setFinestScale(0); // the pictures come at the flow's scale
            dis->setPatchStride(4);
            dis->setGradientDescentIterations(12);
            // The same frames must always denoise to the same picture, on any number
            // of cores. The variational refinement's parallel passes give a different
            // flow from run to run, and spatial propagation carries each patch's flow
            // on to the next within a stripe of rows, so its result follows the
            // number of stripes; without them every patch is searched on its own.
            dis->setUseSpatialPropagation(false);
            dis->setVariationalRefinementIterations(0);
        }
        cv::Mat flow;
        dis->calc(from, to, flow);
        std::lock_guard lock(m_mutex);
        m_idle.push_back(dis);
        return flow;
    }

private:
    std::mutex m_mutex;
    std::vector<cv::Ptr<cv::DISOpticalFlow>> m_idle;
};

// A frame's working pictures, kept for the next frame.
struct Scratch {
    cv::Mat warped, d2, moved, map, exponent, lumaAgreement, chromaAgreement; // temporal stage
    std::vector<cv::Mat> own = std::vector<cv::Mat>(3), moving = std::vector<cv::Mat>(3);
    std::vector<cv::Mat> sums = std::vector<cv::Mat>(3), weights = std::vector<cv::Mat>(2);
    std::vector<cv::Mat> temporal = std::vector<cv::Mat>(3), filtered = std::vector<cv::Mat>(3);
    cv::Mat small, smooth, gx, gy, merged; // spatial stage
};

// The agreement weights exp(−d²/2h²) of a row of mean squared luma differences d²
// (`m`), into `weights`; `exponent` is kept for the next row.
void agreementOf(const ushort* m, int count, float h, cv::Mat& exponent, cv::Mat& weights)
{
    exponent.create(1, count, CV_32F);
    float* e = exponent.ptr<float>(0);
    const float perLevel = -1.0f / (2.0f * h * h);
    for (int x = 0; x < count; ++x)
        e[x] = float(m[x]) * perLevel;
    cv::exp(exponent, weights);
}

// The row loops of the temporal and spatial stages, on single planes through
// pointers that alias nothing, so the compiler turns them into vector code.

// Squared differences of a warped neighbour's luma row and the picture's.
void squaredDifferences(const uchar* __restrict warped, const uchar* __restrict own, int width, ushort* __restrict d2)
{
    for (int x = 0; x < width; ++x) {
        const int d = int(warped[x]) - int(own[x]);
        d2[x] = ushort(d * d);
    }
}

// A row of one plane added into its weighted sum.
void addWeighted(const uchar* __restrict plane, const float* __restrict weight, int width, float* __restrict sum)
{
    for (int x = 0; x < width; ++x)
        sum[x] += weight[x] * float(plane[x]);
}

// A row of weights added into their total.
void addInto(const float* __restrict weight, int width, float* __restrict total)
{
    for (int x = 0; x < width; ++x)
        total[x] += weight[x];
}

// The weighted means of a row, in 8-bit levels. Means of 8-bit levels lie in
// 0…255: rounded as they are.
void meansOf(const float* __restrict sum, const float* __restrict weights, int width, uchar* __restrict out)
{
    for (int x = 0; x < width; ++x)
        out[x] = uchar(std::min(int(sum[x] / weights[x] + 0.5f), 255));
}

// Where the luma's gradient is strong, part of the temporal picture's row `kept`
// back into the filtered row: the blend lies between the two 8-bit levels.
void keepEdges(const short* __restrict gx, const short* __restrict gy, const uchar* __restrict kept, int width,
               float protect, float recover, uchar* __restrict filtered)
{
    for (int x = 0; x < width; ++x) {
        const float e = std::min(std::sqrt(float(gx[x] * gx[x] + gy[x] * gy[x])) / 160.0f, 1.0f);
        const float keep = std::clamp(protect * e + recover * e, 0.0f, 1.0f);
        const float f = float(filtered[x]);
        filtered[x] = uchar(int(f + (float(kept[x]) - f) * keep + 0.5f));
    }
}

} // namespace

struct VideoDenoiser::Caches {
    SharedResults<qint64, Prepared> prepared{8};
    /// Flows from an earlier picture to a later one, by their keys.
    SharedResults<std::pair<qint64, qint64>, cv::Mat> flows{8};
    FlowSolvers solvers;
    /// Working pictures not in use. Two are kept, which is what a picture drawn for
    /// the viewer while an export runs needs; more threads at once make their own.
    std::mutex scratchMutex;
    std::vector<std::unique_ptr<Scratch>> idleScratch;
    static constexpr std::size_t kIdleScratch = 2;

    std::unique_ptr<Scratch> borrowScratch()
    {
        std::lock_guard lock(scratchMutex);
        if (idleScratch.empty())
            return std::make_unique<Scratch>();
        std::unique_ptr<Scratch> s = std::move(idleScratch.back());
        idleScratch.pop_back();
        return s;
    }

    void giveBack(std::unique_ptr<Scratch> s)
    {
        std::lock_guard lock(scratchMutex);
        if (idleScratch.size() < kIdleScratch)
            idleScratch.push_back(std::move(s));
    }

    std::shared_ptr<const Prepared> preparedOf(const QImage& picture)
    {
        return prepared.get(picture.cacheKey(), [&] { return prepare(picture); });
    }

    std::shared_ptr<const cv::Mat> forward(const QImage& earlier, const QImage& later)
    {
        return flows.get({earlier.cacheKey(), later.cacheKey()},
                         [&] { return solvers.flow(preparedOf(earlier)->flowLuma, preparedOf(later)->flowLuma); });
    }
};

VideoDenoiser::VideoDenoiser()
    : m_caches(std::make_unique<Caches>())
{
}

VideoDenoiser::~VideoDenoiser() = default;

QImage VideoDenoiser::denoise(const QImage& picture, const QList<QImage>& neighbours, const VideoDenoiseStrength& s)
{
    const double scale = std::isfinite(s.scale) ? std::clamp(s.scale, 0.0, 2.0) : 1.0;
    const double luma = unit(s.luma, 0.3) * scale;
    const double chroma = unit(s.chroma, 0.4) * scale;
    if (picture.isNull() || picture.width() < 8 || picture.height() < 8 || (luma <= 0 && chroma <= 0))
        return picture;
    Caches& caches = *m_caches;
    const std::shared_ptr<const Prepared> own = caches.preparedOf(picture);
    const cv::Mat& ycc8 = own->ycc;
    std::unique_ptr<Scratch> borrowed = caches.borrowScratch();
    Scratch& scratch = *borrowed;
    const auto giveBack = qScopeGuard([&] { caches.giveBack(std::move(borrowed)); });

    // Temporal: agreement weights from luma differences, one width for luma and
    // one for chroma (in 8-bit levels). Each plane is summed on its own: luma with
    // the luma weights, both chroma planes with the chroma ones.
    cv::split(ycc8, scratch.own);
    const std::vector<cv::Mat>* result = &scratch.own;
    if (s.temporal) {
        cv::Mat& warped8 = scratch.warped;
        cv::Mat& d2 = scratch.d2;
        std::vector<cv::Mat>& sums = scratch.sums;
        std::vector<cv::Mat>& weights = scratch.weights;
        const float hLuma = float(std::max(1.0, 48.0 * luma));
        const float hChroma = float(std::max(1.0, 48.0 * chroma));
        const bool sameWidth = hChroma == hLuma;
        for (size_t c = 0; c < 3; ++c)
            scratch.own[c].convertTo(sums[c], CV_32F);
        for (cv::Mat& w : weights) {
            w.create(ycc8.size(), CV_32F);
            w.setTo(1.0f);
        }
        const int width = ycc8.cols;
        for (qsizetype i = 0; i < neighbours.size(); ++i) {
            const QImage& n = neighbours[i];
            if (n.size() != picture.size())
                continue;
            // One search per pair, from the earlier picture to the later: a neighbour
            // before this one lends its flow reversed.
            const bool before = i % 2 == 0;
            const std::shared_ptr<const cv::Mat> flow =
                before ? caches.forward(n, picture) : caches.forward(picture, n);
            warpOnto(before ? reversed(*flow) : *flow, caches.preparedOf(n)->ycc, scratch.moved, scratch.map, warped8);
            std::vector<cv::Mat>& moving = scratch.moving;
            cv::split(warped8, moving);
            // Agreement over a small neighbourhood: noise differs pixel by pixel,
            // a misplaced edge over a patch. Squares of 8-bit differences fit 16 bits,
            // and their mean to the nearest level is far finer than the weights' steps.
            d2.create(ycc8.size(), CV_16U);
            for (int y = 0; y < ycc8.rows; ++y)
                squaredDifferences(moving[0].ptr<uchar>(y), scratch.own[0].ptr<uchar>(y), width, d2.ptr<ushort>(y));
            cv::blur(d2, d2, cv::Size(5, 5));
            for (int y = 0; y < ycc8.rows; ++y) {
                const ushort* m = d2.ptr<ushort>(y);
                agreementOf(m, width, hLuma, scratch.exponent, scratch.lumaAgreement);
                if (!sameWidth)
                    agreementOf(m, width, hChroma, scratch.exponent, scratch.chromaAgreement);
                const float* wl = scratch.lumaAgreement.ptr<float>(0);
                const float* wc = (sameWidth ? scratch.lumaAgreement : scratch.chromaAgreement).ptr<float>(0);
                addWeighted(moving[0].ptr<uchar>(y), wl, width, sums[0].ptr<float>(y));
                addWeighted(moving[1].ptr<uchar>(y), wc, width, sums[1].ptr<float>(y));
                addWeighted(moving[2].ptr<uchar>(y), wc, width, sums[2].ptr<float>(y));
                addInto(wl, width, weights[0].ptr<float>(y));
                addInto(wc, width, weights[1].ptr<float>(y));
            }
        }
        std::vector<cv::Mat>& temporal = scratch.temporal;
        for (size_t c = 0; c < 3; ++c) {
            temporal[c].create(ycc8.size(), CV_8U);
            const cv::Mat& k = weights[c == 0 ? 0 : 1];
            for (int y = 0; y < ycc8.rows; ++y)
                meansOf(sums[c].ptr<float>(y), k.ptr<float>(y), width, temporal[c].ptr<uchar>(y));
        }
        result = &temporal;
    }

    if (s.spatial) {
        const double radius = std::isfinite(s.spatialRadius) ? std::clamp(s.spatialRadius, 0.5, 6.0) : 2.0;
        const std::vector<cv::Mat>& planes = *result;
        std::vector<cv::Mat>& filtered = scratch.filtered;
        const int d = 2 * int(std::ceil(radius)) + 1;
        const auto bilateral = [d](const cv::Mat& plane, cv::Mat& out, double colour, double space) {
            cv::bilateralFilter(plane, out, d, colour, space);
        };
        if (luma > 0)
            bilateral(planes[0], filtered[0], 40.0 * luma, radius);
        else
            planes[0].copyTo(filtered[0]);
        // Chroma at half size: the pictures carry it at half size (4:2:0) on the way in
        // and out, and the filter reaches as far for a quarter of the work.
        const cv::Size half((planes[1].cols + 1) / 2, (planes[1].rows + 1) / 2);
        const int halfD = 2 * int(std::ceil(radius / 2)) + 1;
        for (int c : {1, 2}) {
            if (chroma > 0) {
                cv::resize(planes[size_t(c)], scratch.small, half, 0, 0, cv::INTER_AREA);
                cv::bilateralFilter(scratch.small, scratch.smooth, halfD, 40.0 * chroma, radius * (1.0 + chroma) / 2);
                cv::resize(scratch.smooth, filtered[size_t(c)], planes[size_t(c)].size(), 0, 0, cv::INTER_LINEAR);
            } else {
                planes[size_t(c)].copyTo(filtered[size_t(c)]);
            }
        }
        // Edges keep the temporal picture; sharpness recovery gives back part of
        // the detail the filter took.
        cv::Mat& gx = scratch.gx;
        cv::Mat& gy = scratch.gy;
        cv::spatialGradient(planes[0], gx, gy, 3); // the 3×3 Sobel pair in one pass
        const float protect = float(unit(s.edgeProtect, 0.7));
        const float recover = float(unit(s.sharpnessRecovery, 0.5)) * 0.5f;
        for (int y = 0; y < gx.rows; ++y)
            keepEdges(gx.ptr<short>(y), gy.ptr<short>(y), planes[0].ptr<uchar>(y), gx.cols, protect, recover,
                      filtered[0].ptr<uchar>(y));
        cv::merge(filtered, scratch.merged);
        return imageOf(scratch.merged);
    }
    cv::merge(*result, scratch.merged);
    return imageOf(scratch.merged);
}

namespace VideoDenoiseKernel {

QImage denoise(const QImage& picture, const QList<QImage>& neighbours, const VideoDenoiseStrength& strength)
{
    return VideoDenoiser().denoise(picture, neighbours, strength);
}

QImage noiseMap(const QImage& original, const QImage& denoised)
{
    if (original.isNull() || original.size() != denoised.size())
        return original;
    const QImage a = original.convertToFormat(QImage::Format_RGB32);
    const QImage b = denoised.convertToFormat(QImage::Format_RGB32);
    QImage out(a.size(), QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const auto amplified = [](int v, int w) { return std::clamp(128 + 8 * (v - w), 0, 255); };
            o[x] = qRgb(amplified(qRed(p[x]), qRed(q[x])), amplified(qGreen(p[x]), qGreen(q[x])),
                        amplified(qBlue(p[x]), qBlue(q[x])));
        }
    }
    return out;
}

} // namespace VideoDenoiseKernel

} // namespace oryn
