#include "Platform/Vision/ObjectTracking.h"

#include <QImage>
#include <QLoggingCategory>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/tracking.hpp>

#include <algorithm>
#include <cmath>

namespace oryn::ObjectTracking {

namespace {

Q_LOGGING_CATEGORY(lcTracking, "oryn.tracking")

/// The picture as an 8-bit BGR matrix that owns its pixels.
cv::Mat toMat(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const cv::Mat view(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                       size_t(rgb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(view, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

/// The normalised box in whole pixels of a picture of `size`, kept inside it and at
/// least 2 × 2 pixels (the tracker needs an area to learn from).
cv::Rect toPixels(const QRectF& box, const cv::Size& size)
{
    const QRectF n = box.normalized();
    const int w = std::max(2, int(std::lround(n.width() * size.width)));
    const int h = std::max(2, int(std::lround(n.height() * size.height)));
    const int x = std::clamp(int(std::lround(n.x() * size.width)), 0, std::max(0, size.width - w));
    const int y = std::clamp(int(std::lround(n.y() * size.height)), 0, std::max(0, size.height - h));
    return cv::Rect(x, y, std::min(w, size.width), std::min(h, size.height));
}

QRectF toNormalised(const cv::Rect& r, const cv::Size& size)
{
    return QRectF(double(r.x) / size.width, double(r.y) / size.height, double(r.width) / size.width,
                  double(r.height) / size.height);
}

/// How much the patch under `box` looks like the subject as first marked: the
/// normalised correlation of the grey patches at the subject's first size, 0 to 1.
float similarity(const cv::Mat& frame, const cv::Rect& box, const cv::Mat& subject)
{
    const cv::Rect inside = box & cv::Rect(0, 0, frame.cols, frame.rows);
    if (inside.area() <= 0 || subject.empty())
        return 0.0f;
    cv::Mat grey;
    cv::cvtColor(frame(inside), grey, cv::COLOR_BGR2GRAY);
    cv::resize(grey, grey, subject.size(), 0, 0, cv::INTER_AREA);
    cv::Mat score;
    cv::matchTemplate(grey, subject, score, cv::TM_CCOEFF_NORMED);
    const float value = score.at<float>(0, 0);
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

} // namespace

QList<TrackPoint> track(const FrameSource& frames, const QRectF& startBox, qint64 startFrame, qint64 frameCount,
                        const std::function<void(double)>& progress, const std::atomic<bool>* cancel)
{
    QList<TrackPoint> points;
    const qint64 n = std::min(frameCount, kMaxTrackedFrames);
    if (n <= 0 || !frames)
        return points;
    cv::Ptr<cv::TrackerCSRT> tracker;
    cv::Mat subject;
    cv::Rect last;
    for (qint64 k = 0; k < n; ++k) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        const qint64 f = startFrame + k;
        const std::optional<QImage> image = frames(f);
        if (image && !image->isNull()) {
            const cv::Mat picture = toMat(*image);
            const cv::Size size = picture.size();
            try {
                if (!tracker) {
                    last = toPixels(startBox, size);
                    cv::cvtColor(picture(last), subject, cv::COLOR_BGR2GRAY);
                    tracker = cv::TrackerCSRT::create();
                    tracker->init(picture, last);
                    points.append({f, toNormalised(last, size), 1.0f});
                } else if (cv::Rect found; tracker->update(picture, found) && found.area() > 0) {
                    last = found;
                    points.append({f, toNormalised(found, size), similarity(picture, found, subject)});
                } else {
                    points.append({f, toNormalised(last, size), kHeldConfidence});
                }
            } catch (const cv::Exception& e) {
                qCWarning(lcTracking) << "tracking failed at frame" << f << ":" << e.what();
                if (!points.isEmpty())
                    points.append({f, points.last().box, kHeldConfidence});
            }
        }
        if (progress)
            progress(double(k + 1) / double(n));
    }
    return points;
}

} // namespace oryn::ObjectTracking
