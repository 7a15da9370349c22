/*
 * Finds four-sided shapes in a still image and gives their bounding boxes as fractions of its
 * width and height. The pixels become outer contours, and a loop then fits a polygon to each
 * contour and drops it at the first failed test. The cap on results comes after the sort, so it
 * cuts the least confident ones.
 */
#include "Platform/Vision/RectangleDetection.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn::RectangleDetection {

namespace {

// Both shares are of the frame's area: at 1920 × 1080 a quadrilateral must cover between about
// 2,074 and 2,032,128 pixels.
constexpr double kMinimumShare = 0.001;
constexpr double kFrameShare = 0.98;
constexpr double kPolygonTolerance = 0.02;

} // namespace

QList<VisionObservation> find(const QImage& picture, const RectangleSearch& search)
{
    if (picture.isNull() || picture.width() < 8 || picture.height() < 8 || search.maximumObservations <= 0)
        return {};
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // Borrows the pixels of `grey`, which must outlive this view; the stride is passed because
    // QImage pads its lines to 32 bits.
    const cv::Mat view(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                       size_t(grey.bytesPerLine()));
    cv::Mat smooth, edges;
    cv::GaussianBlur(view, smooth, cv::Size(5, 5), 0);
    cv::Canny(smooth, edges, 50, 150);
    cv::dilate(edges, edges, cv::Mat());
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(edges, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);

    const double w = picture.width(), h = picture.height();
    const double frameArea = w * h;
    std::vector<VisionObservation> found;
    for (const auto& contour : contours) {
        std::vector<cv::Point> quad;
        cv::approxPolyDP(contour, quad, kPolygonTolerance * cv::arcLength(contour, true), true);
        if (quad.size() != 4 || !cv::isContourConvex(quad))
            continue;
        const double quadArea = std::abs(cv::contourArea(quad));
        const double contourArea = std::abs(cv::contourArea(contour));
        if (quadArea < kMinimumShare * frameArea || quadArea > kFrameShare * frameArea || contourArea <= 0)
            continue;
        // Both areas are above zero here. Contour 900 against quadrilateral 1,000 gives 0.9, and
        // so does the reverse.
        const double confidence = std::min(contourArea, quadArea) / std::max(contourArea, quadArea);
        const cv::Rect bounds = cv::boundingRect(quad);
        if (bounds.height <= 0)
            continue;
        const double aspect = double(bounds.width) / double(bounds.height);
        if (aspect < search.minimumAspectRatio || aspect > search.maximumAspectRatio)
            continue;
        if (confidence < search.minimumConfidence)
            continue;
        found.push_back({QRectF(bounds.x / w, bounds.y / h, bounds.width / w, bounds.height / h), confidence, {}});
    }
    // Stable, so equally confident shapes keep the order of their contours.
    std::stable_sort(found.begin(), found.end(), [](const VisionObservation& a, const VisionObservation& b) {
        return a.confidence > b.confidence;
    });
    QList<VisionObservation> out;
    for (const VisionObservation& o : found) {
        if (out.size() >= search.maximumObservations)
            break;
        out.append(o);
    }
    return out;
}

} // namespace oryn::RectangleDetection
