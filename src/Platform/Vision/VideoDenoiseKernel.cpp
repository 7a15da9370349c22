#include "Platform/Vision/VideoDenoiseKernel.h"
#include "Platform/Vision/DenoiseRows.h"
#include "Platform/Vision/PlaneFilters.h"
#include "Platform/Vision/VideoDenoiser.h"

#include <QImage>
#include <QScopeGuard>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

namespace oryn {

namespace {

// The row loops below are built for AVX-512 and AVX2 too, the copy for the processor
// chosen when the program loads (the same integer and float operations, without
// fused multiply-adds, so the same results either way).
#define ORYN_ROW_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))

double unit(double v, double fallback)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : fallback;
}

// A picture for every pixel to be written: from `make` when there is one (and it
// gives one), else from the system.
QImage pictureOf(const cv::Size& size, const VideoDenoiser::PictureMaker& make)
{
    const QSize s(size.width, size.height);
    QImage out = make ? make(s) : QImage();
    return out.size() == s && out.format() == QImage::Format_RGB32 ? out : QImage(s, QImage::Format_RGB32);
}

// A picture written a row at a time from its three planes, the chroma at full size
// or (when `halfChroma`) at half size, doubled row by row on the way. Into the
// picture's own rows, opaque. The planes are the file's own code values when
// `codes` is given (by its matrix and range), else the denoiser's full-range BT.601.
class RowsToPicture {
public:
    RowsToPicture(const cv::Mat& cb, const cv::Mat& cr, bool halfChroma, const cv::Size& size,
                  const VideoDenoiser::PictureMaker& make, const DenoiseRows::CodeMatrix* codes)
        : m_cb(cb)
        , m_cr(cr)
        , m_half(halfChroma)
        , m_codes(codes ? std::optional<DenoiseRows::CodeMatrix>(*codes) : std::nullopt)
        , m_picture(pictureOf(size, make))
    {
        if (m_half) {
            m_quarters.resize(std::size_t(cb.cols) + 2);
            m_cbRow.resize(std::size_t(size.width));
            m_crRow.resize(std::size_t(size.width));
        }
    }

    /// Row `row`, from its luma.
    void write(int row, const uchar* luma)
    {
        const int width = m_picture.width();
        quint32* out = reinterpret_cast<quint32*>(m_picture.scanLine(row));
        if (!m_half) {
            rgbOf(luma, m_cb.ptr<uchar>(row), m_cr.ptr<uchar>(row), width, out);
            return;
        }
        PlaneFilters::doubledRow(m_cb, row, width, m_quarters.data(), m_cbRow.data());
        PlaneFilters::doubledRow(m_cr, row, width, m_quarters.data(), m_crRow.data());
        rgbOf(luma, m_cbRow.data(), m_crRow.data(), width, out);
    }

    QImage picture() const { return m_picture; }

private:
    void rgbOf(const uchar* luma, const uchar* cb, const uchar* cr, int width, quint32* out) const
    {
        if (m_codes)
            DenoiseRows::rgbOfCodeRow(luma, cb, cr, width, *m_codes, out);
        else
            DenoiseRows::rgbOfRow(luma, cb, cr, width, out);
    }

    const cv::Mat &m_cb, &m_cr;
    bool m_half;
    std::optional<DenoiseRows::CodeMatrix> m_codes;
    QImage m_picture;
    std::vector<ushort> m_quarters;
    std::vector<uchar> m_cbRow, m_crRow;
};

QImage imageOf(const cv::Mat& y, const cv::Mat& cb, const cv::Mat& cr, const VideoDenoiser::PictureMaker& make,
               const DenoiseRows::CodeMatrix* codes)
{
    RowsToPicture rows(cb, cr, false, y.size(), make, codes);
    for (int row = 0; row < y.rows; ++row)
        rows.write(row, y.ptr<uchar>(row));
    return rows.picture();
}

// The chroma at half size each way, as 4:2:0 pictures carry it: what the spatial
// stage filters.
cv::Size halfOf(const cv::Size& size)
{
    return {(size.width + 1) / 2, (size.height + 1) / 2};
}

// A plane of 8-bit chroma at half size each way (its own when it is so already).
cv::Mat halfSized(const cv::Mat& plane, const cv::Size& half)
{
    if (plane.size() == half)
        return plane;
    cv::Mat out;
    PlaneFilters::halve(plane, out);
    return out;
}

// The result's planes (the luma at full size, the chroma at half size) as the movie
// encoder writes them, video-range BT.709, from code values by the file's matrix
// (`kr`, `kb`) and range: as they are when they are those already, else by the
// linear map from one matrix to the other, which no clamp to RGB comes into. Each
// pixel's luma takes the chroma of its 2×2 block, each block's chroma the mean of
// its luma. Handed to `keep` with `picture`.
void keepEncoderCodes(const QImage& picture, const cv::Mat& luma, const cv::Mat& cb, const cv::Mat& cr, double kr,
                      double kb, bool fullRange, const VideoDenoiser::EncoderCodesKeeper& keep)
{
    const cv::Size size = luma.size(), half = halfOf(size);
    const cv::Mat cbHalf = halfSized(cb, half), crHalf = halfSized(cr, half);
    VideoDenoiser::EncoderPlanes planes;
    planes.width = size.width;
    planes.height = size.height;
    constexpr double kr709 = 0.2126, kb709 = 0.0722;
    if (kr == kr709 && kb == kb709 && !fullRange) {
        planes.luma = luma.ptr<uchar>(0);
        planes.lumaStride = qsizetype(luma.step[0]);
        planes.cb = cbHalf.ptr<uchar>(0);
        planes.cr = crHalf.ptr<uchar>(0);
        planes.chromaStride = qsizetype(cbHalf.step[0]);
        if (cbHalf.step[0] == crHalf.step[0])
            keep(picture, planes);
        return;
    }
    // The map from (Y', Pb, Pr) of the file's matrix to BT.709's, through the R'G'B'
    // both stand for, its columns the images of the three unit vectors.
    const auto to709 = [&](double y, double pb, double pr) {
        const double r = y + 2 * (1 - kr) * pr, b = y + 2 * (1 - kb) * pb, g = (y - kr * r - kb * b) / (1 - kr - kb);
        const double y7 = kr709 * r + (1 - kr709 - kb709) * g + kb709 * b;
        return std::array<double, 3>{y7, (b - y7) / (2 * (1 - kb709)), (r - y7) / (2 * (1 - kr709))};
    };
    const std::array<std::array<double, 3>, 3> columns{to709(1, 0, 0), to709(0, 1, 0), to709(0, 0, 1)};
    const double black = fullRange ? 0 : 16, lumaLevels = fullRange ? 255 : 219, chromaLevels = fullRange ? 255 : 224;
    const auto code = [](double v) { return uchar(std::clamp(std::lround(v), 0L, 255L)); };
    cv::Mat y709(size, CV_8U), cb709(half, CV_8U), cr709(half, CV_8U);
    for (int row = 0; row < size.height; ++row) {
        const uchar* from = luma.ptr<uchar>(row);
        const uchar* u = cbHalf.ptr<uchar>(row / 2);
        const uchar* v = crHalf.ptr<uchar>(row / 2);
        uchar* to = y709.ptr<uchar>(row);
        for (int x = 0; x < size.width; ++x) {
            const double yn = (from[x] - black) / lumaLevels, pb = (u[x / 2] - 128) / chromaLevels,
                         pr = (v[x / 2] - 128) / chromaLevels;
            to[x] = code(16 + 219 * (columns[0][0] * yn + columns[1][0] * pb + columns[2][0] * pr));
        }
    }
    for (int row = 0; row < half.height; ++row) {
        const uchar* top = luma.ptr<uchar>(2 * row);
        const uchar* bottom = luma.ptr<uchar>(std::min(2 * row + 1, size.height - 1));
        const uchar* u = cbHalf.ptr<uchar>(row);
        const uchar* v = crHalf.ptr<uchar>(row);
        uchar* toCb = cb709.ptr<uchar>(row);
        uchar* toCr = cr709.ptr<uchar>(row);
        for (int x = 0; x < half.width; ++x) {
            const int right = std::min(2 * x + 1, size.width - 1);
            const double mean = (top[2 * x] + top[right] + bottom[2 * x] + bottom[right]) / 4.0;
            const double yn = (mean - black) / lumaLevels, pb = (u[x] - 128) / chromaLevels,
                         pr = (v[x] - 128) / chromaLevels;
            toCb[x] = code(128 + 224 * (columns[0][1] * yn + columns[1][1] * pb + columns[2][1] * pr));
            toCr[x] = code(128 + 224 * (columns[0][2] * yn + columns[1][2] * pb + columns[2][2] * pr));
        }
    }
    planes.luma = y709.ptr<uchar>(0);
    planes.lumaStride = qsizetype(y709.step[0]);
    planes.cb = cb709.ptr<uchar>(0);
    planes.cr = cr709.ptr<uchar>(0);
    planes.chromaStride = qsizetype(cb709.step[0]);
    keep(picture, planes);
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

// Plane memory kept for the next frames: every frame makes planes of the same few
// sizes, which fresh memory from the system
// would cost as much again in page faults as the work done in them. A plane handed
// out shares its memory with the store; it is free again when no other copy is
// left. Safe to use from several threads.
class PlaneStore {
public:
    cv::Mat take(const cv::Size& size, int type)
    {
        std::lock_guard lock(m_mutex);
        for (const cv::Mat& kept : m_planes)
            if (kept.size() == size && kept.type() == type && isFree(kept))
                return kept;
        cv::Mat plane(size, type);
        if (m_planes.size() < kKept)
            m_planes.push_back(plane);
        return plane;
    }

private:
    // No copy but the store's (read as the copies count themselves, atomically).
    static bool isFree(const cv::Mat& kept) { return CV_XADD(&kept.u->refcount, 0) == 1; }

    /// Eight frames' planes, with room for the ones being made.
    static constexpr std::size_t kKept = 64;
    std::mutex m_mutex;
    std::vector<cv::Mat> m_planes;
};

// A picture as the denoiser works on it: its 8-bit Y'CbCr planes, the chroma also
// at half size, and its luma smoothed (the noise itself must not steer the flow)
// at the flow's scale.
struct Prepared {
    /// What holds the planes when they are read in place.
    std::shared_ptr<const void> holder;
    cv::Mat y;
    cv::Mat cbHalf, crHalf;
    cv::Mat flowLuma;
};

// A picture's chroma at full size, which only a denoiser that averages it without
// filtering it needs: made on demand.
struct FullChroma {
    cv::Mat cb, cr;
};

FullChroma fullChromaOf(const QImage& picture)
{
    FullChroma c;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const cv::Size size(rgb.width(), rgb.height());
    c.cb.create(size, CV_8U);
    c.cr.create(size, CV_8U);
    std::vector<uchar> luma(std::size_t(size.width));
    for (int row = 0; row < size.height; ++row)
        DenoiseRows::planesOfRow(reinterpret_cast<const quint32*>(rgb.constScanLine(row)), size.width, luma.data(),
                                 c.cb.ptr<uchar>(row), c.cr.ptr<uchar>(row));
    return c;
}

Prepared prepare(const QImage& picture, PlaneStore& store)
{
    Prepared p;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const cv::Size size(rgb.width(), rgb.height());
    p.y = store.take(size, CV_8U);
    p.cbHalf = store.take(halfOf(size), CV_8U);
    p.crHalf = store.take(halfOf(size), CV_8U);
    // The luma for the flow is reduced first, then smoothed as much at the small
    // scale: the reduction averages whole blocks of pixels, so the smoothing costs a
    // fraction of the full picture's. Each block's rows are reduced as soon as they
    // are made, while they are still in the processor's caches.
    const int scale = finestScaleFor(size.width), block = 1 << scale;
    cv::Mat small;
    if (scale > 0)
        small.create(size.height >> scale, size.width >> scale, CV_8U);
    // The chroma two rows at a time, halved as it comes.
    cv::Mat cb(2, size.width, CV_8U), cr(2, size.width, CV_8U);
    for (int top = 0; top < size.height; top += 2) {
        const int rows = std::min(2, size.height - top);
        for (int r = 0; r < rows; ++r)
            DenoiseRows::planesOfRow(reinterpret_cast<const quint32*>(rgb.constScanLine(top + r)), size.width,
                                     p.y.ptr<uchar>(top + r), cb.ptr<uchar>(r), cr.ptr<uchar>(r));
        cv::Mat cbRow = p.cbHalf.row(top / 2), crRow = p.crHalf.row(top / 2);
        PlaneFilters::halve(cb.rowRange(0, rows), cbRow);
        PlaneFilters::halve(cr.rowRange(0, rows), crRow);
        const int made = top + rows;
        if (scale > 0 && made % block == 0 && made / block <= small.rows) {
            cv::Mat reduced = small.row(made / block - 1);
            PlaneFilters::reduce(p.y.rowRange(made - block, made), scale, reduced);
        }
    }
    if (scale == 0) {
        cv::GaussianBlur(p.y, p.flowLuma, cv::Size(), 1.5);
        return p;
    }
    const double sigma = 1.5 / double(1 << scale);
    if (sigma >= 0.5)
        cv::GaussianBlur(small, p.flowLuma, cv::Size(), sigma);
    else
        p.flowLuma = small;
    return p;
}

using CodeValues = VideoDenoiser::CodeValues;

// A plane of 8-bit code values, packed, as a plane read in place: no copy of it is
// made, and nothing the denoiser makes is written into it.
cv::Mat planeOfCodes(const unsigned char* codes, const cv::Size& size)
{
    return cv::Mat(size, CV_8U, const_cast<unsigned char*>(codes));
}

// A picture as the denoiser works on it, from the 8-bit 4:2:0 code values it was
// decoded from: the planes as they are (the chroma already at half size), held
// with what holds them, the luma for the flow as `prepare` makes it.
Prepared prepareCodes(const CodeValues& f)
{
    Prepared p;
    const cv::Size size(f.width, f.height), half = halfOf(size);
    p.holder = f.holder;
    p.y = planeOfCodes(f.luma, size);
    p.cbHalf = planeOfCodes(f.cb, half);
    p.crHalf = planeOfCodes(f.cr, half);
    const int scale = finestScaleFor(size.width);
    if (scale == 0) {
        cv::GaussianBlur(p.y, p.flowLuma, cv::Size(), 1.5);
        return p;
    }
    cv::Mat small;
    PlaneFilters::reduce(p.y, scale, small);
    const double sigma = 1.5 / double(1 << scale);
    if (sigma >= 0.5)
        cv::GaussianBlur(small, p.flowLuma, cv::Size(), sigma);
    else
        p.flowLuma = small;
    return p;
}

// The chroma of those code values at full size, each row doubled from half size.
FullChroma fullChromaOfCodes(const CodeValues& f)
{
    FullChroma c;
    const cv::Size size(f.width, f.height), half = halfOf(size);
    const cv::Mat cb = planeOfCodes(f.cb, half), cr = planeOfCodes(f.cr, half);
    c.cb.create(size, CV_8U);
    c.cr.create(size, CV_8U);
    std::vector<ushort> quarters(std::size_t(half.width) + 2);
    for (int row = 0; row < size.height; ++row) {
        PlaneFilters::doubledRow(cb, row, size.width, quarters.data(), c.cb.ptr<uchar>(row));
        PlaneFilters::doubledRow(cr, row, size.width, quarters.data(), c.cr.ptr<uchar>(row));
    }
    return c;
}

// The code values `find` gives for `picture` when they are of its size.
std::shared_ptr<const CodeValues> codesOf(const VideoDenoiser::CodeValuesFinder& find, const QImage& picture)
{
    if (!find)
        return nullptr;
    std::optional<CodeValues> f = find(picture);
    if (!f || f->width != picture.width() || f->height != picture.height() || !f->luma || !f->cb || !f->cr)
        return nullptr;
    return std::make_shared<const CodeValues>(std::move(*f));
}

bool sameMatrix(const CodeValues& a, const CodeValues& b)
{
    return a.kr == b.kr && a.kb == b.kb && a.fullRange == b.fullRange;
}

// `work` with OpenCV's own loops in it run on the calling thread: OpenCV runs a
// loop inside another of its loops in turn, on that loop's thread. The pictures the
// denoiser hands OpenCV are small (the flow's scale); spread over the machine's
// threads they cost more in waking and waiting than in the work, and the frames
// drawn at once already keep every core busy. The same results either way.
template <typename Work>
void onCallingThread(const Work& work)
{
    cv::parallel_for_(cv::Range(0, 1), [&](const cv::Range&) { work(); });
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
// by one fixed-point step from −F(y), which takes each flow from about where the
// later picture's pixel came from. More steps move it by less than the agreement
// weights can tell: on a noisy card the pictures come the same to a thousandth of
// a decibel with none at all. Into `back`; `map` and `sampled` are working room
// kept by the caller.
void reversed(const cv::Mat& forward, cv::Mat& back, cv::Mat& map, cv::Mat& sampled)
{
    forward.convertTo(back, -1, -1.0);
    sampleMoved(forward, back, map, sampled);
    sampled.convertTo(back, -1, -1.0);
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
            // Each patch's search settles in a few steps: twice as many move the
            // denoised picture by a hundredth of a decibel on a noisy card.
            dis->setGradientDescentIterations(6);
            // The same frames must always denoise to the same picture, on any number
            // of cores. The variational refinement's parallel passes give a different
            // flow from run to run, and spatial propagation carries each patch's flow
            // on to the next within a stripe of rows, so its result follows the
            // number of stripes; without them every patch is searched on its own.
            dis->setUseSpatialPropagation(false);
            dis->setVariationalRefinementIterations(0);
        }
        // The pictures come at the flow's scale. From 240 pixels wide the search
        // stops a level above them and its flow is scaled up to their size: the
        // finest level costs twice the rest together, for under a decibel on a noisy
        // card. Smaller pictures are searched at their own size. The patches lie as
        // far apart as the preset has them: closer ones at the level above cost a
        // fifth again for five hundredths of a decibel, now that the chroma the
        // spatial stage filters no longer follows the flow.
        const bool coarser = from.cols >= 240;
        dis->setFinestScale(coarser ? 1 : 0);
        dis->setPatchStride(8);
        // Into a new flow: the search starts from a flow of the pictures' size that
        // it is given.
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

// The agreement weights exp(−d²/2h²) of every mean squared difference d² a 16-bit
// plane can hold, for the luma's width h and the chroma's, side by side: the same
// values as working each out, both found at once.
struct AgreementTable {
    float hLuma = 0, hChroma = 0;
    cv::Mat weights; ///< 1 × 65536, CV_32FC2: luma, chroma
};

// A frame's working pictures, kept for the next frame. Planes are indexed luma,
// blue-difference, red-difference.
struct Scratch {
    cv::Mat map, sampled; // temporal stage
    /// For each neighbour, its flow towards the picture when it is reversed, and its
    /// planes moved onto the picture, row by row as the means need them.
    std::vector<cv::Mat> backs;
    std::vector<PlaneFilters::MovedRows> moved;
    /// For each neighbour, its last three rows of squared differences (one for each
    /// 2×2 block of luma), a ring by row index; and its agreement weights for the
    /// luma and for the chroma of the row of blocks being averaged.
    cv::Mat differences, weights;
    std::vector<ushort> meanRow;
    std::vector<uint> sums;
    AgreementTable agreementTable;
    std::vector<const uchar*> movedRows; // one row's, for the weighted means
    std::vector<const float*> weightRows;
    std::vector<cv::Mat> temporal = std::vector<cv::Mat>(3);
    std::vector<cv::Mat> filtered = std::vector<cv::Mat>(3);
    cv::Mat padded, paddedHalf; // spatial stage
};

// The table for these widths, made when they changed.
const cv::Mat& agreementTable(float hLuma, float hChroma, AgreementTable& table)
{
    if (table.hLuma != hLuma || table.hChroma != hChroma || table.weights.empty()) {
        cv::Mat exponent(1, 65536, CV_32FC2);
        float* e = exponent.ptr<float>(0);
        const float lumaPerLevel = -1.0f / (2.0f * hLuma * hLuma);
        const float chromaPerLevel = -1.0f / (2.0f * hChroma * hChroma);
        for (int m = 0; m < 65536; ++m) {
            e[2 * m] = float(m) * lumaPerLevel;
            e[2 * m + 1] = float(m) * chromaPerLevel;
        }
        cv::exp(exponent.reshape(1), table.weights);
        table.weights = table.weights.reshape(2);
        table.hLuma = hLuma;
        table.hChroma = hChroma;
    }
    return table.weights;
}

// A row of mean squared luma differences (`m`) into their agreement weights for
// the luma, and for the chroma unless it is null.
void agreementOf(const ushort* m, int count, const cv::Mat& table, float* luma, float* chroma)
{
    const cv::Vec2f* w = table.ptr<cv::Vec2f>(0);
    if (!chroma) {
        for (int x = 0; x < count; ++x)
            luma[x] = w[m[x]][0];
        return;
    }
    for (int x = 0; x < count; ++x) {
        const cv::Vec2f both = w[m[x]];
        luma[x] = both[0];
        chroma[x] = both[1];
    }
}

// The row loops of the temporal and spatial stages, on single planes through
// pointers that alias nothing, so the compiler turns them into vector code.

// The weighted means of the temporal stage, a row at a time in one pass: the
// picture's own level weighs 1, each of the `count` moved neighbours' levels its
// agreement weight; each pixel's sums are made in the neighbours' order and
// rounded to the nearest level (means of 8-bit levels lie in 0 … 255). Counts up to
// four (the neighbours a clip gives) are unrolled for the compiler to make vector
// code of; more take the plain loop, with the same sums.

uchar levelOf(float sum, float total)
{
    return uchar(std::min(int(sum / total + 0.5f), 255));
}

// Weights at half size across, each serving the two pixels side by side that its
// block holds.
template <int N>
inline __attribute__((always_inline)) void meansOfPairsFor(const uchar* __restrict own, const uchar* const* moved,
                                                           const float* const* weights, int count, int width,
                                                           uchar* __restrict out)
{
    const int n = N > 0 ? N : count;
    for (int x = 0; x < width / 2; ++x) {
        float left = float(own[2 * x]), right = float(own[2 * x + 1]), total = 1.0f;
        for (int k = 0; k < n; ++k) {
            const float w = weights[k][x];
            left += w * float(moved[k][2 * x]);
            right += w * float(moved[k][2 * x + 1]);
            total += w;
        }
        out[2 * x] = levelOf(left, total);
        out[2 * x + 1] = levelOf(right, total);
    }
    if (width % 2 != 0) {
        const int x = width - 1;
        float sum = float(own[x]), total = 1.0f;
        for (int k = 0; k < n; ++k) {
            const float w = weights[k][width / 2];
            sum += w * float(moved[k][x]);
            total += w;
        }
        out[x] = levelOf(sum, total);
    }
}

ORYN_ROW_LOOP void meansOfPairs(const uchar* __restrict own, const uchar* const* moved, const float* const* weights,
                                int count, int width, uchar* __restrict out)
{
    switch (count) {
    case 0: meansOfPairsFor<0>(own, moved, weights, 0, width, out); break;
    case 1: meansOfPairsFor<1>(own, moved, weights, 1, width, out); break;
    case 2: meansOfPairsFor<2>(own, moved, weights, 2, width, out); break;
    case 3: meansOfPairsFor<3>(own, moved, weights, 3, width, out); break;
    case 4: meansOfPairsFor<4>(own, moved, weights, 4, width, out); break;
    default: meansOfPairsFor<0>(own, moved, weights, count, width, out); break;
    }
}

// What one frame is worked on from, once its pictures are chosen and prepared.
struct FrameWork {
    const QImage& picture;
    const QList<QImage>& neighbours;
    const VideoDenoiseStrength& strength;
    double luma = 0, chroma = 0;
    std::vector<qsizetype> usable; ///< the neighbours averaged in
    std::shared_ptr<const CodeValues> ownCodes; ///< null: every picture from its RGB
    std::vector<std::shared_ptr<const CodeValues>> theirCodes; ///< of the usable neighbours
    const DenoiseRows::CodeMatrix* matrix = nullptr; ///< of the code values
    std::shared_ptr<const Prepared> own;
    bool halfChroma = false;
    std::array<const cv::Mat*, 3> ownPlanes{};
    cv::Size size, chromaSize;
};

// A prepared picture's planes as a frame works on them: the chroma at half size,
// or whole (`full`).
std::array<const cv::Mat*, 3> planesOf(const Prepared& p, const FullChroma* full, bool halfChroma)
{
    return std::array<const cv::Mat*, 3>{&p.y, halfChroma ? &p.cbHalf : &full->cb, halfChroma ? &p.crHalf : &full->cr};
}

// The neighbours averaged in, each picture once, known by its key: at the ends
// of a file a clip gives its first or last picture for the frames it has not, so
// the picture may come as its own neighbour, or a neighbour twice, and counted
// again it would outweigh the frames round it.
std::vector<qsizetype> averagedNeighbours(const QImage& picture, const QList<QImage>& neighbours)
{
    std::vector<qsizetype> usable;
    std::vector<qint64> averagedIn{picture.cacheKey()};
    for (qsizetype i = 0; i < neighbours.size(); ++i) {
        const QImage& n = neighbours[i];
        if (n.size() != picture.size()
            || std::find(averagedIn.begin(), averagedIn.end(), n.cacheKey()) != averagedIn.end())
            continue;
        averagedIn.push_back(n.cacheKey());
        usable.push_back(i);
    }
    return usable;
}

// The file's own code values when every picture of the frame comes with them in
// one matrix and range: RGB has clipped whatever noise lay outside its range (on
// a saturated colour), and averaging what is left would move the colour. Else
// every picture from its RGB: null, with `theirCodes` null for every neighbour.
std::shared_ptr<const CodeValues> frameCodes(const VideoDenoiser::CodeValuesFinder& find, const QImage& picture,
                                             const QList<QImage>& neighbours, const std::vector<qsizetype>& usable,
                                             std::vector<std::shared_ptr<const CodeValues>>& theirCodes)
{
    std::shared_ptr<const CodeValues> ownCodes = codesOf(find, picture);
    theirCodes.clear();
    for (qsizetype i : usable) {
        if (!ownCodes)
            break;
        std::shared_ptr<const CodeValues> c = codesOf(find, neighbours[i]);
        if (!c || !sameMatrix(*c, *ownCodes))
            ownCodes.reset();
        theirCodes.push_back(std::move(c));
    }
    if (!ownCodes)
        theirCodes.assign(usable.size(), nullptr);
    return ownCodes;
}

// The spatial stage (see `denoise`) on the planes the temporal stage left in
// `result` (`averaged`: whether it averaged any neighbour in), and the picture made
// of them, its code values handed to `keepCodes` where it was made from code values.
QImage finishFrame(const FrameWork& f, Scratch& scratch, const std::array<const cv::Mat*, 3>& result, bool averaged,
                   const VideoDenoiser::EncoderCodesKeeper& keepCodes, const VideoDenoiser::PictureMaker& makePicture)
{
    const double luma = f.luma, chroma = f.chroma;
    const VideoDenoiseStrength& s = f.strength;
    const cv::Size size = f.size;
    const bool halfChroma = f.halfChroma;
    const DenoiseRows::CodeMatrix* matrix = f.matrix;
    const std::shared_ptr<const CodeValues>& ownCodes = f.ownCodes;
    // What the picture was made from, as the encoder writes it.
    const auto keepCodesOf = [&](const QImage& made, const cv::Mat& y, const cv::Mat& cb, const cv::Mat& cr) {
        if (keepCodes && ownCodes)
            keepEncoderCodes(made, y, cb, cr, ownCodes->kr, ownCodes->kb, ownCodes->fullRange, keepCodes);
        return made;
    };
    if (!s.spatial)
        return keepCodesOf(imageOf(*result[0], *result[1], *result[2], makePicture, matrix), *result[0], *result[1],
                           *result[2]);
    const double radius = std::isfinite(s.spatialRadius) ? std::clamp(s.spatialRadius, 0.5, 6.0) : 2.0;
    std::vector<cv::Mat>& filtered = scratch.filtered;
    // Chroma at half size: the pictures carry it at half size (4:2:0) on the way in
    // and out, and the filter reaches as far for a quarter of the work.
    const int halfReach = int(std::ceil(radius / 2));
    // From the file's code values the chroma reaches a pixel further: the noise it
    // leaves on a saturated colour is clipped by the picture's RGB on the way out,
    // which moves the colour by about half as much as that noise.
    const int chromaReach = halfReach + (matrix ? 1 : 0);
    for (size_t c : {size_t(1), size_t(2)}) {
        if (halfChroma)
            PlaneFilters::bilateral(*result[c], chromaReach, 40.0 * chroma, radius * (1.0 + chroma) / 2,
                                    scratch.paddedHalf, filtered[c]);
        else
            result[c]->copyTo(filtered[c]);
    }
    // Edges keep the temporal picture; sharpness recovery gives back part of
    // the detail the filter took.
    // Edge strength from the 3×3 Sobel pair of the temporal luma, the picture mirrored
    // past its borders. Each luma row is kept at its edges and written into the
    // picture as soon as the filter has made it.
    const float protect = float(unit(s.edgeProtect, 0.7)), recover = float(unit(s.sharpnessRecovery, 0.5)) * 0.5f;
    const cv::Mat& kept = *result[0];
    RowsToPicture rows(filtered[1], filtered[2], halfChroma, size, makePicture, matrix);
    // The luma rows kept whole only for the encoder's code values.
    cv::Mat finalLuma;
    if (keepCodes && ownCodes)
        finalLuma.create(size, CV_8U);
    const auto finish = [&](int y, uchar* out) {
        const uchar* above = kept.ptr<uchar>(y == 0 ? 1 : y - 1);
        const uchar* below = kept.ptr<uchar>(y == size.height - 1 ? size.height - 2 : y + 1);
        DenoiseRows::keepEdges(above, kept.ptr<uchar>(y), below, size.width, protect, recover, out);
        rows.write(y, out);
        if (!finalLuma.empty())
            std::memcpy(finalLuma.ptr<uchar>(y), out, std::size_t(size.width));
    };
    // After the neighbours are averaged in, what noise is left is fine grain, which
    // the luma's nearest neighbours smooth nearly as well as its whole radius does
    // (a tenth of a decibel on a noisy card) for a third of the work: its window
    // reaches half the radius then, as the chroma's does at half size, the weights
    // still falling off with the whole radius. Alone, the filter reaches it all.
    const int lumaReach = averaged ? halfReach : int(std::ceil(radius));
    if (luma > 0) {
        PlaneFilters::bilateralRows(*result[0], lumaReach, 40.0 * luma, radius, scratch.padded, filtered[0], finish);
    } else {
        result[0]->copyTo(filtered[0]);
        for (int y = 0; y < size.height; ++y)
            finish(y, filtered[0].ptr<uchar>(y));
    }
    if (finalLuma.empty())
        return rows.picture();
    return keepCodesOf(rows.picture(), finalLuma, filtered[1], filtered[2]);
}

// What moving the neighbours holds while the means read them: their flows and
// planes, which other threads' pictures may push out of the caches meanwhile.
struct MovedNeighbours {
    std::size_t used = 0; ///< the neighbours moved, in `Scratch::moved`
    std::vector<std::shared_ptr<const cv::Mat>> flows;
    std::vector<std::shared_ptr<const Prepared>> held;
    std::vector<std::shared_ptr<const FullChroma>> heldFull;
};

// The weighted means of the temporal stage over the `used` neighbours moved into
// `scratch`, into `result`.
void weightedMeans(const FrameWork& f, Scratch& scratch, std::size_t used, std::array<const cv::Mat*, 3>& result)
{
    const cv::Size size = f.size, chromaSize = f.chromaSize;
    const std::array<const cv::Mat*, 3>& ownPlanes = f.ownPlanes;
    const Prepared* const own = f.own.get();
    const bool averagesChroma = !f.halfChroma;
    // Narrower for the luma than the noise of a strong amount would allow: where the
    // flow misplaces moving detail, the neighbour differs from the picture by little
    // more than the noise does, and averaged in it blurs the detail, which an encoder
    // cannot give back (on the noisy camera cards, the chroma's width left the
    // exported movies' luma half a decibel below the noisy file encoded as it is;
    // this one leaves it over a decibel above).
    const float hLuma = float(std::max(1.0, VideoDenoiseKernel::kLumaAgreementWidth * f.luma));
    const float hChroma = float(std::max(1.0, 48.0 * f.chroma));
    const bool sharedWeights = hChroma == hLuma;
    const cv::Mat& table = agreementTable(hLuma, hChroma, scratch.agreementTable);
    const cv::Size half = halfOf(size);
    // Then the weighted means, a row of 2×2 blocks at a time, each neighbour's
    // agreement worked out on the way from its rows as they are needed.
    // Agreement over a small neighbourhood: noise differs pixel by pixel, a
    // misplaced edge over a patch. It is measured once for each 2×2 block of luma
    // pixels (the chroma at half size takes it as it is): the mean of the block's
    // squared differences, then of the 3×3 blocks round it (the picture mirrored
    // past its borders), a 6×6 neighbourhood. Their means to the nearest level
    // are far finer than the weights' steps.
    const int lastBlockRow = half.height - 1;
    scratch.differences.create(3 * int(std::max<std::size_t>(used, 1)), half.width, CV_16U);
    scratch.weights.create(2 * int(std::max<std::size_t>(used, 1)), half.width, CV_32F);
    scratch.meanRow.resize(std::size_t(half.width));
    scratch.sums.resize(std::size_t(half.width) + 2);
    const auto differencesOf = [&](std::size_t k, int yh) {
        return scratch.differences.ptr<ushort>(int(k) * 3 + yh % 3);
    };
    const auto makeDifferences = [&](std::size_t k, int yh) {
        const int top = 2 * yh, bottom = std::min(2 * yh + 1, size.height - 1);
        PlaneFilters::MovedRows& moved = scratch.moved[k];
        const uchar* movedTop = moved.row(0, top);
        DenoiseRows::squaredDifferencesHalved(movedTop, moved.row(0, bottom), own->y.ptr<uchar>(top),
                                              own->y.ptr<uchar>(bottom), size.width, differencesOf(k, yh));
    };
    const auto lumaWeightsOf = [&](std::size_t k) { return scratch.weights.ptr<float>(2 * int(k)); };
    const auto chromaWeightsOf = [&](std::size_t k) {
        return scratch.weights.ptr<float>(2 * int(k) + (sharedWeights ? 0 : 1));
    };
    for (std::size_t k = 0; k < used; ++k) {
        makeDifferences(k, 0);
        makeDifferences(k, 1);
    }
    std::vector<const uchar*>& movedRows = scratch.movedRows;
    std::vector<const float*>& weightRows = scratch.weightRows;
    movedRows.resize(used);
    weightRows.resize(used);
    std::vector<cv::Mat>& temporal = scratch.temporal;
    temporal[0].create(size, CV_8U);
    for (size_t c = 1; c < 3 && averagesChroma; ++c)
        temporal[c].create(chromaSize, CV_8U);
    // Rows of a plane averaged with the weights of the row of blocks, each weight
    // serving the two pixels side by side.
    const auto average = [&](std::size_t c, int y, const std::function<const float*(std::size_t)>& weightsOf) {
        const cv::Mat& ownPlane = *ownPlanes[c];
        for (std::size_t k = 0; k < used; ++k) {
            movedRows[k] = scratch.moved[k].row(int(c), y);
            weightRows[k] = weightsOf(k);
        }
        meansOfPairs(ownPlane.ptr<uchar>(y), movedRows.data(), weightRows.data(), int(used), ownPlane.cols,
                     temporal[c].ptr<uchar>(y));
    };
    for (int yh = 0; yh <= lastBlockRow; ++yh) {
        const int above = yh == 0 ? 1 : yh - 1, below = yh == lastBlockRow ? lastBlockRow - 1 : yh + 1;
        for (std::size_t k = 0; k < used; ++k) {
            if (yh + 1 <= lastBlockRow && yh + 1 >= 2)
                makeDifferences(k, yh + 1);
            PlaneFilters::mean3x3Row(differencesOf(k, above), differencesOf(k, yh), differencesOf(k, below), half.width,
                                     scratch.sums.data(), scratch.meanRow.data());
            agreementOf(scratch.meanRow.data(), half.width, table, lumaWeightsOf(k),
                        sharedWeights || !averagesChroma ? nullptr : scratch.weights.ptr<float>(2 * int(k) + 1));
        }
        for (int y = 2 * yh; y <= 2 * yh + 1 && y < size.height; ++y)
            average(0, y, lumaWeightsOf);
        // The chroma at full size: each weight serves the two pixels side by side
        // in each of the block's two rows.
        for (size_t c = 1; c < 3 && averagesChroma; ++c)
            for (int y = 2 * yh; y <= 2 * yh + 1 && y < size.height; ++y)
                average(c, y, chromaWeightsOf);
    }
    for (size_t c = 0; c < (averagesChroma ? 3 : 1); ++c)
        result[c] = &temporal[c];
}

} // namespace

struct VideoDenoiser::Caches {
    PlaneStore planes;
    /// By picture key and whether made from its code values.
    SharedResults<std::pair<qint64, bool>, Prepared> prepared{8};
    SharedResults<std::pair<qint64, bool>, FullChroma> fullChroma{8};
    /// Flows from an earlier picture to a later one, by their keys and whether
    /// searched on their code values.
    SharedResults<std::tuple<qint64, qint64, bool>, cv::Mat> flows{8};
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

    // Each picture is worked on from its code values (`codes`, when given) or
    // from its RGB; a frame's pictures all come one way.
    std::shared_ptr<const FullChroma> fullChromaOf(const QImage& picture, const CodeValues* codes)
    {
        return fullChroma.get({picture.cacheKey(), codes != nullptr},
                              [&] { return codes ? fullChromaOfCodes(*codes) : oryn::fullChromaOf(picture); });
    }

    std::shared_ptr<const Prepared> preparedOf(const QImage& picture, const CodeValues* codes)
    {
        return prepared.get({picture.cacheKey(), codes != nullptr}, [&] {
            Prepared p;
            onCallingThread([&] { p = codes ? prepareCodes(*codes) : prepare(picture, planes); });
            return p;
        });
    }

    std::shared_ptr<const cv::Mat> forward(const QImage& earlier, const CodeValues* earlierCodes, const QImage& later,
                                           const CodeValues* laterCodes)
    {
        return flows.get({earlier.cacheKey(), later.cacheKey(), earlierCodes != nullptr}, [&] {
            ++searches;
            const std::shared_ptr<const Prepared> from = preparedOf(earlier, earlierCodes),
                                                  to = preparedOf(later, laterCodes);
            cv::Mat flow;
            onCallingThread([&] { flow = solvers.flow(from->flowLuma, to->flowLuma); });
            return flow;
        });
    }

    // The temporal stage (see `denoise`) into `result`: whether any neighbour was
    // averaged in.
    bool averageIn(const FrameWork& f, Scratch& scratch, std::array<const cv::Mat*, 3>& result)
    {
        const MovedNeighbours moved = moveNeighbours(f, scratch);
        weightedMeans(f, scratch, moved.used, result);
        return moved.used > 0;
    }

    // Each neighbour the frame averages in moved onto its picture, row by row as
    // the means read them (`Scratch::moved`).
    MovedNeighbours moveNeighbours(const FrameWork& f, Scratch& scratch)
    {
        const QImage& picture = f.picture;
        const QList<QImage>& neighbours = f.neighbours;
        const bool halfChroma = f.halfChroma;
        const bool averagesChroma = !halfChroma;
        // Each neighbour moved onto the picture, its weights and the weighted means
        // row by row, each pixel's sums in one pass: the moved rows made as they are
        // needed. Its flow and its planes are held while they are read: other
        // threads' pictures may push them out of the caches meanwhile.
        MovedNeighbours m;
        std::size_t& used = m.used;
        std::vector<std::shared_ptr<const cv::Mat>>& theirFlows = m.flows;
        std::vector<std::shared_ptr<const Prepared>>& held = m.held;
        std::vector<std::shared_ptr<const FullChroma>>& heldFull = m.heldFull;
        // (Made before any is read: the moved rows keep where their flows are.)
        if (scratch.moved.size() < std::size_t(neighbours.size())) {
            scratch.moved.resize(std::size_t(neighbours.size()));
            scratch.backs.resize(std::size_t(neighbours.size()));
        }
        for (std::size_t u = 0; u < f.usable.size(); ++u) {
            const qsizetype i = f.usable[u];
            const QImage& n = neighbours[i];
            const CodeValues* codes = f.theirCodes[u].get();
            // One search per pair, from the earlier picture to the later: a neighbour
            // before this one lends its flow reversed.
            const bool before = i % 2 == 0;
            theirFlows.push_back(before ? forward(n, codes, picture, f.ownCodes.get())
                                        : forward(picture, f.ownCodes.get(), n, codes));
            cv::Mat& back = scratch.backs[used];
            if (before)
                onCallingThread([&] { reversed(*theirFlows.back(), back, scratch.map, scratch.sampled); });
            const cv::Mat& towards = before ? back : *theirFlows.back();
            held.push_back(preparedOf(n, codes));
            heldFull.push_back(halfChroma ? nullptr : fullChromaOf(n, codes));
            const std::array<const cv::Mat*, 3> theirs = planesOf(*held.back(), heldFull.back().get(), halfChroma);
            scratch.moved[used].start(towards, theirs.data(), averagesChroma ? 3 : 1);
            ++used;
        }
        return m;
    }

    std::atomic<qint64> searches{0};
};

VideoDenoiser::VideoDenoiser(PictureMaker makePicture, CodeValuesFinder codeValues, BeforeReadingRgb beforeReadingRgb)
    : m_caches(std::make_unique<Caches>())
    , m_makePicture(std::move(makePicture))
    , m_codeValues(std::move(codeValues))
    , m_beforeReadingRgb(std::move(beforeReadingRgb))
{
}

VideoDenoiser::~VideoDenoiser() = default;

qint64 VideoDenoiser::flowsSearched() const
{
    return m_caches->searches;
}

QImage VideoDenoiser::denoise(const QImage& picture, const QList<QImage>& neighbours, const VideoDenoiseStrength& s,
                              const EncoderCodesKeeper& keepCodes)
{
    const double scale = std::isfinite(s.scale) ? std::clamp(s.scale, 0.0, 2.0) : 1.0;
    const double luma = unit(s.luma, 0.3) * scale;
    const double chroma = unit(s.chroma, 0.4) * scale;
    if (picture.isNull() || picture.width() < 8 || picture.height() < 8 || (luma <= 0 && chroma <= 0))
        return picture;
    Caches& caches = *m_caches;
    FrameWork f{picture, neighbours, s};
    f.luma = luma;
    f.chroma = chroma;
    if (s.temporal)
        f.usable = averagedNeighbours(picture, neighbours);
    f.ownCodes = frameCodes(m_codeValues, picture, neighbours, f.usable, f.theirCodes);
    if (!f.ownCodes && m_beforeReadingRgb) {
        m_beforeReadingRgb(picture);
        for (qsizetype i : f.usable)
            m_beforeReadingRgb(neighbours[i]);
    }
    const std::optional<DenoiseRows::CodeMatrix> codeMatrix = f.ownCodes
        ? std::optional<DenoiseRows::CodeMatrix>(
            DenoiseRows::CodeMatrix::of(f.ownCodes->kr, f.ownCodes->kb, f.ownCodes->fullRange))
        : std::nullopt;
    f.matrix = codeMatrix ? &*codeMatrix : nullptr;
    f.own = caches.preparedOf(picture, f.ownCodes.get());
    std::unique_ptr<Scratch> borrowed = caches.borrowScratch();
    Scratch& scratch = *borrowed;
    const auto giveBack = qScopeGuard([&] { caches.giveBack(std::move(borrowed)); });
    f.size = f.own->y.size();
    // The chroma the spatial stage filters is worked on at half size; a picture that
    // keeps its chroma as it is (or only averages it) keeps it whole.
    f.halfChroma = s.spatial && chroma > 0;
    // (The full-size chroma is held, like the prepared planes, while it is read.)
    const std::shared_ptr<const FullChroma> ownFull =
        f.halfChroma ? nullptr : caches.fullChromaOf(picture, f.ownCodes.get());
    f.ownPlanes = planesOf(*f.own, ownFull.get(), f.halfChroma);
    f.chromaSize = f.ownPlanes[1]->size();
    std::array<const cv::Mat*, 3> result = f.ownPlanes;
    // Temporal: agreement weights from luma differences, one width for luma and
    // one for chroma (in 8-bit levels). Each plane is summed on its own: luma with
    // the luma weights, both chroma planes with the chroma ones. The chroma the
    // spatial stage filters is left to it: the agreement is measured on the luma, so
    // a neighbour misplaced where the brightness matches but the colour does not
    // (a coloured edge moving) would tint the picture there, which on a noisy card
    // costs more than its averaging gives; the filter alone takes its noise out.
    const bool averaged = s.temporal && caches.averageIn(f, scratch, result);
    return finishFrame(f, scratch, result, averaged, keepCodes, m_makePicture);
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
