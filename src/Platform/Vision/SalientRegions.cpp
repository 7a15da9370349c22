/*
 * Shrinks the picture, scores how much each place stands out, and turns the strong connected areas
 * into normalised boxes, strongest first. The steps form one chain: the saliency map is smoothed,
 * stretched to 8 bits, split by a threshold and labelled. The 8-bit map is then read again through
 * the labels to weigh each region. Nothing is kept between calls.
 */
#include "Platform/Vision/SalientRegions.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/saliency.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace oryn::SalientRegions {

namespace {

constexpr double kMinimumShare = 0.01;
constexpr int kLargestSide = 320;

} // namespace

QList<QRectF> find(const QImage& picture)
{
    if (picture.isNull() || picture.width() < 8 || picture.height() < 8)
        return {};
    // Never enlarges. Each side is held at 8 or more, so a 4000 × 20 strip becomes 320 × 8.
    const double scale = std::min(1.0, double(kLargestSide) / std::max(picture.width(), picture.height()));
    const QImage grey =
        picture
            .scaled(std::max(8, int(picture.width() * scale)), std::max(8, int(picture.height() * scale)),
                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_Grayscale8);
    // Wraps the pixels of `grey` without a copy, so `grey` must outlive `view`; the stride is
    // passed because QImage pads its rows.
    const cv::Mat view(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                       size_t(grey.bytesPerLine()));
    cv::Mat map;
    const auto saliency = cv::saliency::StaticSaliencyFineGrained::create();
    if (!saliency->computeSaliency(view, map) || map.empty())
        return {};
    // Centre-surround contrast is strongest at an object's edges; smoothed, the
    // edges of one object merge into one region.
    const double sigma = 0.02 * std::max(map.cols, map.rows);
    cv::GaussianBlur(map, map, cv::Size(), sigma, sigma);
    cv::Mat map8;
    double low = 0, high = 0;
    cv::minMaxLoc(map, &low, &high);
    // A flat map has no range to stretch, and the next line would divide by zero.
    if (!(high > low))
        return {};
    map.convertTo(map8, CV_8U, 255.0 / (high - low), -low * 255.0 / (high - low));
    cv::Mat mask;
    cv::threshold(map8, mask, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    cv::Mat labels, stats, centroids;
    // Label 0 is the background and counts in `n`, so the loop over regions starts at 1.
    const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    const double minimumArea = kMinimumShare * double(mask.rows) * mask.cols;
    std::vector<double> mass(size_t(std::max(n, 0)), 0.0);
    for (int y = 0; y < labels.rows; ++y) {
        const int* row = labels.ptr<int>(y);
        const uchar* value = map8.ptr<uchar>(y);
        for (int x = 0; x < labels.cols; ++x)
            mass[size_t(row[x])] += value[x];
    }
    std::vector<std::pair<double, QRectF>> regions;
    for (int i = 1; i < n; ++i) {
        // At 320 × 180 the bound is 576 pixels: a region of 576 is dropped, one of 577 kept.
        if (stats.at<int>(i, cv::CC_STAT_AREA) <= minimumArea)
            continue;
        const double w = mask.cols, h = mask.rows;
        regions.emplace_back(mass[size_t(i)],
                             QRectF(stats.at<int>(i, cv::CC_STAT_LEFT) / w, stats.at<int>(i, cv::CC_STAT_TOP) / h,
                                    stats.at<int>(i, cv::CC_STAT_WIDTH) / w, stats.at<int>(i, cv::CC_STAT_HEIGHT) / h));
    }
    std::stable_sort(regions.begin(), regions.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<QRectF> out;
    for (const auto& [weight, box] : regions)
        out.append(box);
    return out;
}

} // namespace oryn::SalientRegions
