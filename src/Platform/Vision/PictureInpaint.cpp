#include "Platform/Vision/PictureInpaint.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <cmath>

namespace oryn::PictureInpaint {

QImage fill(const QImage& picture, const QImage& mask, double radius, Method method)
{
    if (picture.isNull() || mask.size() != picture.size() || !std::isfinite(radius) || radius <= 0)
        return picture;
    QImage grey = mask.format() == QImage::Format_Grayscale8 ? mask : mask.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat marks(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                        size_t(grey.bytesPerLine()));
    if (cv::countNonZero(marks) == 0)
        return picture;
    QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const cv::Mat source(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                         size_t(rgb.bytesPerLine()));
    cv::Mat filled;
    cv::inpaint(source, marks, filled, std::min(radius, 50.0),
                method == Method::telea ? cv::INPAINT_TELEA : cv::INPAINT_NS);
    QImage out(filled.cols, filled.rows, QImage::Format_RGB888);
    for (int y = 0; y < filled.rows; ++y)
        std::copy_n(filled.ptr<uchar>(y), size_t(filled.cols) * 3, out.scanLine(y));
    return out.convertToFormat(QImage::Format_RGB32);
}

} // namespace oryn::PictureInpaint
