#include "Platform/Vision/FlowInterpolation.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Flow forward and back that disagree by more than this many pixels marks a pixel
// the other picture does not show.
constexpr float kOcclusion = 1.5f;
// How much an occluded side still counts, so a pixel both sides miss stays a mix.
constexpr float kOccludedWeight = 0.05f;

// The picture as 8-bit RGB. The 32-bit formats pictures are decoded in are turned
// to RGB here, on this thread, as Qt turns them (its alpha is dropped): Qt's own
// conversion of a large picture hands its rows to Qt's thread pool, waking its
// threads twice for every frame drawn.
cv::Mat rgbOf(const QImage& image)
{
    const auto wrap = [](const QImage& picture, int type) {
        return cv::Mat(picture.height(), picture.width(), type, const_cast<uchar*>(picture.constBits()),
                       size_t(picture.bytesPerLine()));
    };
    cv::Mat rgb;
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        && (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)) {
        cv::cvtColor(wrap(image, CV_8UC4), rgb, cv::COLOR_BGRA2RGB);
        return rgb;
    }
    if (image.format() == QImage::Format_RGB888)
        return wrap(image, CV_8UC3).clone();
    return wrap(image.convertToFormat(QImage::Format_RGB888), CV_8UC3).clone();
}

cv::Mat flowOf(const cv::Mat& from, const cv::Mat& to, bool finer)
{
    cv::Ptr<cv::DISOpticalFlow> dis =
        cv::DISOpticalFlow::create(finer ? cv::DISOpticalFlow::PRESET_MEDIUM : cv::DISOpticalFlow::PRESET_FAST);
    cv::Mat flow;
    dis->calc(from, to, flow);
    return flow;
}

// OpenCV's loops inside `work` run in turn on the calling thread (a loop inside
// one of OpenCV's own loops runs on that loop's thread): the frames being drawn
// already keep the cores busy, and spread over OpenCV's pool the flow of one
// 1080p frame costs more in its workers' spinning and waking (in the kernel's
// time) than it saves. The pictures are the same either way.
template <typename Work>
void onCallingThread(const Work& work)
{
    cv::parallel_for_(cv::Range(0, 1), [&](const cv::Range&) { work(); });
}

} // namespace

struct FlowInterpolation::Flows {
    QString key;
    bool finer = false;
    cv::Mat forward; ///< a → b
    cv::Mat backward; ///< b → a
};

FlowInterpolation::FlowInterpolation() = default;
FlowInterpolation::~FlowInterpolation() = default;

QImage FlowInterpolation::between(const QImage& a, const QImage& b, double t, bool finer, const QString& pairKey)
{
    if (a.isNull() || a.size() != b.size() || !std::isfinite(t))
        return {};
    QImage made;
    onCallingThread([&] { made = interpolate(a, b, std::clamp(t, 0.0, 1.0), finer, pairKey); });
    return made;
}

QImage FlowInterpolation::interpolate(const QImage& a, const QImage& b, double t, bool finer, const QString& pairKey)
{
    const cv::Mat ra = rgbOf(a), rb = rgbOf(b);
    if (!m_flows || pairKey.isEmpty() || m_flows->key != pairKey || m_flows->finer != finer) {
        cv::Mat ga, gb;
        cv::cvtColor(ra, ga, cv::COLOR_RGB2GRAY);
        cv::cvtColor(rb, gb, cv::COLOR_RGB2GRAY);
        auto flows = std::make_unique<Flows>();
        flows->key = pairKey;
        flows->finer = finer;
        flows->forward = flowOf(ga, gb, finer);
        flows->backward = flowOf(gb, ga, finer);
        m_flows = std::move(flows);
    }
    const cv::Mat& fab = m_flows->forward;
    const cv::Mat& fba = m_flows->backward;
    const int w = a.width(), h = a.height();
    cv::Mat mapA(h, w, CV_32FC2), mapB(h, w, CV_32FC2), weightA(h, w, CV_32F), weightB(h, w, CV_32F);
    const float ft = float(t);
    for (int y = 0; y < h; ++y) {
        const auto* fwd = fab.ptr<cv::Vec2f>(y);
        const auto* bwd = fba.ptr<cv::Vec2f>(y);
        auto* ma = mapA.ptr<cv::Vec2f>(y);
        auto* mb = mapB.ptr<cv::Vec2f>(y);
        auto* wa = weightA.ptr<float>(y);
        auto* wb = weightB.ptr<float>(y);
        for (int x = 0; x < w; ++x) {
            // Where this moment's pixel came from in each picture.
            ma[x] = cv::Vec2f(float(x) - ft * fwd[x][0], float(y) - ft * fwd[x][1]);
            mb[x] = cv::Vec2f(float(x) - (1 - ft) * bwd[x][0], float(y) - (1 - ft) * bwd[x][1]);
            // Seen from both sides when the flow there and back returns home.
            const auto consistent = [&](const cv::Vec2f& there, const cv::Mat& back) {
                const int tx = std::clamp(int(std::lround(float(x) + there[0])), 0, w - 1);
                const int ty = std::clamp(int(std::lround(float(y) + there[1])), 0, h - 1);
                const cv::Vec2f r = back.at<cv::Vec2f>(ty, tx);
                return std::hypot(there[0] + r[0], there[1] + r[1]) <= kOcclusion;
            };
            wa[x] = (1 - ft) * (consistent(fwd[x], fba) ? 1.0f : kOccludedWeight);
            wb[x] = ft * (consistent(bwd[x], fab) ? 1.0f : kOccludedWeight);
        }
    }
    cv::Mat warpedA, warpedB;
    cv::remap(ra, warpedA, mapA, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    cv::remap(rb, warpedB, mapB, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const auto* pa = warpedA.ptr<cv::Vec3b>(y);
        const auto* pb = warpedB.ptr<cv::Vec3b>(y);
        const auto* wa = weightA.ptr<float>(y);
        const auto* wb = weightB.ptr<float>(y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float sum = std::max(wa[x] + wb[x], 1e-6f);
            const auto mix = [&](int c) { return int(std::lround((pa[x][c] * wa[x] + pb[x][c] * wb[x]) / sum)); };
            line[x] = qRgb(mix(0), mix(1), mix(2));
        }
    }
    return out;
}

} // namespace oryn
