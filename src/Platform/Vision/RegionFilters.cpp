/*
 * Blurs or pixelates a rectangle of an image in place. Both filters get a matrix view that shares
 * the image's own memory, so writing to the view changes the image, and an empty view means there
 * is nothing to do.
 */
#include "Platform/Vision/RegionFilters.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace oryn::RegionFilters {

namespace {

// The picture's pixels inside `region` as a 4-channel view; empty when none are.
cv::Mat regionOf(QImage& picture, const QRect& region)
{
    if (picture.isNull())
        return {};
    const QImage::Format f = picture.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const QRect inside = region.intersected(picture.rect());
    if (inside.isEmpty())
        return {};
    // bits() first: it may detach into a copy whose lines are laid out differently.
    uchar* pixels = picture.bits();
    // The view owns no pixels: it holds only while `picture` lives and its buffer is neither
    // detached nor replaced.
    const cv::Mat whole(picture.height(), picture.width(), CV_8UC4, pixels, size_t(picture.bytesPerLine()));
    return whole(cv::Rect(inside.x(), inside.y(), inside.width(), inside.height()));
}

} // namespace

void gaussianBlur(QImage& picture, const QRect& region, double sigma)
{
    if (!std::isfinite(sigma) || sigma <= 0)
        return;
    cv::Mat view = regionOf(picture, region);
    if (view.empty())
        return;
    sigma = std::min(sigma, 200.0);
    cv::Mat blurred;
    cv::GaussianBlur(view, blurred, cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);
    // The size and type match, so this writes into the picture's memory instead of allocating a
    // new matrix.
    blurred.copyTo(view);
}

void mosaic(QImage& picture, const QRect& region, int cell)
{
    if (cell <= 1)
        return;
    cv::Mat view = regionOf(picture, region);
    if (view.empty())
        return;
    for (int y = 0; y < view.rows; y += cell) {
        for (int x = 0; x < view.cols; x += cell) {
            // The block shares the view's pixels, so setTo() fills the picture itself. With 10
            // columns and a cell of 4, the blocks start at 0, 4 and 8 and are 4, 4 and 2 wide.
            cv::Mat block = view(cv::Rect(x, y, std::min(cell, view.cols - x), std::min(cell, view.rows - y)));
            const cv::Scalar mean = cv::mean(block);
            block.setTo(cv::Scalar(std::round(mean[0]), std::round(mean[1]), std::round(mean[2]), std::round(mean[3])));
        }
    }
}

} // namespace oryn::RegionFilters
