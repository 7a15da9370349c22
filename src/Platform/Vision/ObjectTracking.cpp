#include "Platform/Vision/ObjectTracking.h"

#include <QImage>
#include <QLoggingCategory>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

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

/// The smallest picture side the tracker is given: below it there is nothing to learn.
constexpr int kMinimumPictureSide = 8;

struct Started {
    cv::Ptr<cv::TrackerCSRT> tracker;
    cv::Mat subject;
    cv::Rect box;
};

/// A tracker that has learnt the subject under `box` in `picture`, or the reason it could not.
std::expected<Started, ObjectTrackingError> start(const cv::Mat& picture, const QRectF& box)
{
    const cv::Size size = picture.size();
    if (size.width < kMinimumPictureSide || size.height < kMinimumPictureSide)
        return std::unexpected(ObjectTrackingError::cannotStartHere);
    Started started;
    started.box = toPixels(box, size);
    if (started.box.area() <= 0 || (started.box & cv::Rect(0, 0, size.width, size.height)) != started.box)
        return std::unexpected(ObjectTrackingError::cannotStartHere);
    try {
        cv::cvtColor(picture(started.box), started.subject, cv::COLOR_BGR2GRAY);
        cv::Ptr<cv::TrackerCSRT> tracker = cv::TrackerCSRT::create();
        tracker->init(picture, started.box);
        started.tracker = std::move(tracker);
    } catch (const cv::Exception& e) {
        qCWarning(lcTracking) << "the tracker refused the start box:" << e.what();
        return std::unexpected(ObjectTrackingError::cannotStartHere);
    }
    return started;
}

} // namespace

std::optional<QRectF> usableStartBox(const QRectF& box)
{
    const double values[] = {box.x(), box.y(), box.width(), box.height()};
    if (!std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); }))
        return std::nullopt;
    const QRectF n = box.normalized();
    // A sum of two finite values may still overflow to infinity; compare edges as they are.
    const double right = n.x() + n.width();
    const double bottom = n.y() + n.height();
    if (!std::isfinite(right) || !std::isfinite(bottom) || n.x() >= 1 || n.y() >= 1 || right < 0 || bottom < 0)
        return std::nullopt;
    const double left = std::clamp(n.x(), 0.0, 1.0);
    const double top = std::clamp(n.y(), 0.0, 1.0);
    return QRectF(left, top, std::clamp(right, 0.0, 1.0) - left, std::clamp(bottom, 0.0, 1.0) - top);
}

std::expected<QList<TrackPoint>, ObjectTrackingError> track(const FrameSource& frames, const QRectF& startBox,
                                                            qint64 startFrame, qint64 frameCount,
                                                            const std::function<void(double)>& progress,
                                                            const std::atomic<bool>* cancel)
{
    QList<TrackPoint> points;
    const qint64 n = std::min(frameCount, kMaxTrackedFrames);
    if (n <= 0 || !frames)
        return points;
    const std::optional<QRectF> box = usableStartBox(startBox);
    if (!box) {
        qCInfo(lcTracking) << "start box" << startBox << "lies outside the picture";
        return std::unexpected(ObjectTrackingError::cannotStartHere);
    }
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
            if (!tracker) {
                // The tracker is kept only once it has learnt the subject: one that
                // threw half-way through init must never see another picture.
                auto started = start(picture, *box);
                if (!started) {
                    qCWarning(lcTracking) << "tracking could not start at frame" << f << "with" << *box;
                    return std::unexpected(started.error());
                }
                tracker = started->tracker;
                subject = started->subject;
                last = started->box;
                points.append({f, toNormalised(last, size), 1.0f});
            } else {
                try {
                    // The tracker may follow the subject past the picture's edge; only
                    // what lies inside the picture is kept.
                    cv::Rect found;
                    const bool updated = tracker->update(picture, found);
                    found &= cv::Rect(0, 0, size.width, size.height);
                    if (updated && found.area() > 0) {
                        last = found;
                        points.append({f, toNormalised(found, size), similarity(picture, found, subject)});
                    } else {
                        points.append({f, toNormalised(last, size), kHeldConfidence});
                    }
                } catch (const cv::Exception& e) {
                    qCWarning(lcTracking) << "tracking failed at frame" << f << ":" << e.what();
                    points.append({f, points.last().box, kHeldConfidence});
                }
            }
        }
        if (progress)
            progress(double(k + 1) / double(n));
    }
    return points;
}

} // namespace oryn::ObjectTracking
