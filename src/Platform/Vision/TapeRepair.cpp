/*
 * Repairs the marks of worn video tape in single pictures, each function on its own and without
 * shared state. The row repairs (tracking lines, dropouts, line offsets) compare the luma with its
 * vertical median through `RowView`. The colour and contrast repairs run through `onPlanes`, which
 * splits the picture into Y'CbCr and joins it again. `offsetOf` measures the shift between two
 * pictures and `shifted` applies one. A repair with zero strength or nothing to mend returns the
 * picture it was given.
 */
#include "Platform/Vision/TapeRepair.h"

#include "Platform/Vision/PictureInpaint.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace oryn::TapeRepair {

namespace {

constexpr int kMedianReach = 4; // rows above and below in the vertical median
constexpr float kWhite = 200, kBlack = 40; // luma a dropout streak lies beyond

double strengthOf(double s)
{
    // NaN has to be caught before the clamp, which would pass it through. Any value that is not
    // finite counts as strength 0, infinity included, so the repairs leave the picture alone.
    return std::isfinite(s) ? std::clamp(s, 0.0, 1.0) : 0.0;
}

// The picture as 8-bit RGB, rows its own (a copy).
cv::Mat rgbOf(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    cv::Mat out(rgb.height(), rgb.width(), CV_8UC3);
    // Copied row by row because QImage pads its rows to 4 bytes while this matrix packs them.
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), size_t(rgb.width()) * 3, out.ptr<uchar>(y));
    return out;
}

QImage pictureOf(const cv::Mat& rgb)
{
    QImage out(rgb.cols, rgb.rows, QImage::Format_RGB888);
    for (int y = 0; y < rgb.rows; ++y)
        std::copy_n(rgb.ptr<uchar>(y), size_t(rgb.cols) * 3, out.scanLine(y));
    // A changed picture leaves here as RGB32 whatever its format was, so an alpha channel is not
    // carried over.
    return out.convertToFormat(QImage::Format_RGB32);
}

// Luma (BT.601 weights) on the 0…255 scale, as floats.
cv::Mat greyOf(const cv::Mat& rgb)
{
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    grey.convertTo(grey, CV_32F);
    return grey;
}

// Each pixel's median over its column, `kMedianReach` rows each way (edges repeated).
cv::Mat verticalMedian(const cv::Mat& grey)
{
    cv::Mat out(grey.size(), CV_32F);
    std::array<float, 2 * kMedianReach + 1> column{};
    // The window spans nine rows, so a band of up to four spoiled rows is outvoted by the five
    // others and the median still shows the picture around it.
    for (int y = 0; y < grey.rows; ++y) {
        std::array<const float*, 2 * kMedianReach + 1> rows{};
        for (int k = -kMedianReach; k <= kMedianReach; ++k)
            rows[size_t(k + kMedianReach)] = grey.ptr<float>(std::clamp(y + k, 0, grey.rows - 1));
        auto* line = out.ptr<float>(y);
        for (int x = 0; x < grey.cols; ++x) {
            for (size_t k = 0; k < column.size(); ++k)
                column[k] = rows[k][x];
            // Puts just the middle value in its place, which is cheaper than a sort. It shuffles
            // `column`, which is refilled for the next pixel.
            std::nth_element(column.begin(), column.begin() + kMedianReach, column.end());
            line[x] = column[kMedianReach];
        }
    }
    return out;
}

// Takes its own copy, since the selection reorders the values. An even count gives the upper of
// the two middle values: 1, 2, 3, 4 gives 3.
float medianOf(std::vector<float> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The picture's Y'CbCr (BT.601, 8 bits) split into its three planes.
std::array<cv::Mat, 3> planesOf(const cv::Mat& rgb)
{
    cv::Mat ycc;
    // OpenCV's order is Y, Cr, Cb: plane 0 is the luma, planes 1 and 2 the chroma that the repairs
    // below loop over.
    cv::cvtColor(rgb, ycc, cv::COLOR_RGB2YCrCb);
    std::array<cv::Mat, 3> planes;
    cv::split(ycc, planes.data());
    return planes;
}

QImage pictureOfPlanes(const std::array<cv::Mat, 3>& planes)
{
    cv::Mat ycc, rgb;
    cv::merge(planes.data(), planes.size(), ycc);
    cv::cvtColor(ycc, rgb, cv::COLOR_YCrCb2RGB);
    return pictureOf(rgb);
}

void smoothChroma(std::array<cv::Mat, 3>& planes, double sigma)
{
    // So slight a blur would hardly change 8-bit values, so it is skipped.
    if (sigma < 0.3)
        return;
    for (size_t c = 1; c < 3; ++c)
        cv::GaussianBlur(planes[c], planes[c], cv::Size(), sigma, sigma, cv::BORDER_REPLICATE);
}

// The luma plane stretched so that its 1st and 99th percentiles reach black and
// white, mixed in by `s`; as it is when it spans the range or is nearly flat.
bool stretchLuma(cv::Mat& luma, double s)
{
    // The luma's 1st and 99th percentiles, from its histogram.
    std::array<int, 256> counts{};
    for (int y = 0; y < luma.rows; ++y) {
        const uchar* line = luma.ptr<uchar>(y);
        for (int x = 0; x < luma.cols; ++x)
            ++counts[line[x]];
    }
    const qint64 total = qint64(luma.rows) * luma.cols;
    // The first level at which the running count reaches `share` of all pixels.
    const auto percentile = [&](double share) {
        qint64 seen = 0;
        for (int v = 0; v < 256; ++v) {
            seen += counts[size_t(v)];
            if (double(seen) >= share * double(total))
                return v;
        }
        return 255;
    };
    const int low = percentile(0.01), high = percentile(0.99);
    // A spread below 8 levels would need a gain above 30 and turn noise into contrast. False tells
    // `onPlanes` to keep the original picture.
    if (high - low < 8 || (low == 0 && high == 255))
        return false;
    const double gain = 255.0 / (high - low);
    std::array<uchar, 256> table{};
    // With low 50 and high 200 the gain is 1.7, so level 100 stretches to 85; at s = 0.4 it moves
    // 0.4 of the way, to 94. Levels beyond the percentiles are clamped.
    for (int v = 0; v < 256; ++v) {
        const double stretched = (v - low) * gain;
        table[size_t(v)] = uchar(std::clamp(std::lround(v + s * (stretched - v)), 0L, 255L));
    }
    // Wraps `table` without a copy, so the table must live until the look-up is done.
    const cv::Mat lookUp(1, 256, CV_8UC1, table.data());
    cv::Mat stretched;
    cv::LUT(luma, lookUp, stretched);
    luma = stretched;
    return true;
}

// A picture as the row repairs read it: its RGB, its luma, and the luma's
// vertical median.
struct RowView {
    cv::Mat rgb, grey, median;
};

RowView rowViewOf(const QImage& picture)
{
    RowView v;
    v.rgb = rgbOf(picture);
    v.grey = greyOf(v.rgb);
    v.median = verticalMedian(v.grey);
    return v;
}

// `picture`'s Y'CbCr planes changed by `change` at strength `s` (0…1); the
// picture as it is at no strength, or when `change` says it changed nothing.
template <class Change>
QImage onPlanes(const QImage& picture, double strength, Change change)
{
    const double s = strengthOf(strength);
    if (picture.isNull() || s <= 0)
        return picture;
    std::array<cv::Mat, 3> planes = planesOf(rgbOf(picture));
    // Returning the original when nothing changed also spares it the rounding of a trip through
    // 8-bit Y'CbCr.
    return change(planes, s) ? pictureOfPlanes(planes) : picture;
}

} // namespace

// Finds rows that differ from the vertical median over most of their width and replaces each run
// of them by a blend of the nearest good rows above and below.
QImage repairTrackingLines(const QImage& picture, double strength)
{
    const double s = strengthOf(strength);
    if (picture.isNull() || s <= 0 || picture.height() < 3)
        return picture;
    const RowView view = rowViewOf(picture);
    const cv::Mat &rgb = view.rgb, &grey = view.grey, &median = view.median;
    // A row's distance from the vertical median, as the median over the row: a
    // tracking line spoils most of its row, a thin stroke of the picture only part.
    std::vector<float> error(size_t(grey.rows)), distances(size_t(grey.cols));
    for (int y = 0; y < grey.rows; ++y) {
        const auto* g = grey.ptr<float>(y);
        const auto* m = median.ptr<float>(y);
        for (int x = 0; x < grey.cols; ++x)
            distances[size_t(x)] = std::abs(g[x] - m[x]);
        error[size_t(y)] = medianOf(distances);
    }
    const float typical = medianOf(error);
    // The limit follows the picture's own texture but has a floor, without which a plain picture
    // with a typical error near 0 would have harmless rows flagged. At full strength it is the
    // larger of 2 × typical and 8, at half strength of 4 × typical and 20: a typical error of 6
    // then gives 24.
    const float limit = std::max(float(typical * (2 + 4 * (1 - s))), float(8 + 24 * (1 - s)));
    std::vector<bool> bad(error.size());
    bool any = false;
    for (size_t y = 0; y < error.size(); ++y) {
        bad[y] = error[y] > limit;
        any = any || bad[y];
    }
    if (!any)
        return picture;
    // Repairs are written to a copy while the good rows are read from `rgb`.
    cv::Mat out = rgb.clone();
    for (int y = 0; y < rgb.rows;) {
        if (!bad[size_t(y)]) {
            ++y;
            continue;
        }
        int end = y;
        // The whole run is measured before any row is filled, so that the blend ends on good rows
        // and not on a spoiled neighbour.
        while (end < rgb.rows && bad[size_t(end)])
            ++end;
        const int above = y - 1, below = end;
        for (int row = y; row < end; ++row) {
            auto* line = out.ptr<uchar>(row);
            if (above < 0 && below >= rgb.rows)
                break;
            const uchar* a = rgb.ptr<uchar>(above < 0 ? below : above);
            const uchar* b = rgb.ptr<uchar>(below >= rgb.rows ? above : below);
            // For bad rows 10 to 12, `above` is 9 and `below` 13, so t is 0.25, 0.5 and 0.75;
            // between values of 200 and 100 the rows get 175, 150 and 125.
            const float t = above < 0 || below >= rgb.rows ? 0.0f : float(row - above) / float(below - above);
            for (int i = 0; i < rgb.cols * 3; ++i)
                line[i] = uchar(std::lround(float(a[i]) + (float(b[i]) - float(a[i])) * t));
        }
        y = end;
    }
    return pictureOf(out);
}

// Marks short horizontal streaks that are nearly white or black and stand out from the rows next
// to them as well as from the vertical median, then has the marked pixels inpainted.
QImage concealDropouts(const QImage& picture, double strength)
{
    const double s = strengthOf(strength);
    if (picture.isNull() || s <= 0 || picture.height() < 3 || picture.width() < 3)
        return picture;
    const RowView view = rowViewOf(picture);
    const cv::Mat &rgb = view.rgb, &grey = view.grey, &median = view.median;
    // The contrast a streak needs falls as strength rises: about 83 levels at 0.5 and 51 at 1.
    const float t = float(255 * (0.45 - 0.25 * s));
    cv::Mat marks = cv::Mat::zeros(grey.size(), CV_8UC1);
    // The first and last rows are left out because the test reads the rows above and below.
    for (int y = 1; y + 1 < grey.rows; ++y) {
        const auto* g = grey.ptr<float>(y);
        const auto* up = grey.ptr<float>(y - 1);
        const auto* down = grey.ptr<float>(y + 1);
        const auto* m = median.ptr<float>(y);
        auto* mark = marks.ptr<uchar>(y);
        int run = 0;
        // Runs one step past the last column so that a streak touching the right edge is closed
        // too; the test of x comes first and keeps that step from reading beyond the row.
        for (int x = 0; x <= grey.cols; ++x) {
            // Tape drops out to white or black, never to a colour of the picture.
            const bool out = x < grey.cols
                && ((g[x] > kWhite && g[x] - m[x] > t && g[x] - up[x] > t && g[x] - down[x] > t)
                    || (g[x] < kBlack && m[x] - g[x] > t && up[x] - g[x] > t && down[x] - g[x] > t));
            if (out) {
                ++run;
                continue;
            }
            // Runs of one or two pixels are taken for picture detail. A run of 4 that ends before
            // x = 10 marks columns 6 to 9.
            if (run >= 3)
                std::fill(mark + x - run, mark + x, uchar(255));
            run = 0;
        }
    }
    if (cv::countNonZero(marks) == 0)
        return picture;
    // Grows the marks by a pixel on each side to take in a streak's soft fringe, which would
    // otherwise bleed into the fill.
    cv::dilate(marks, marks, cv::Mat::ones(3, 3, CV_8UC1));
    QImage mask(marks.cols, marks.rows, QImage::Format_Grayscale8);
    for (int y = 0; y < marks.rows; ++y)
        std::copy_n(marks.ptr<uchar>(y), size_t(marks.cols), mask.scanLine(y));
    return PictureInpaint::fill(pictureOf(rgb), mask, 3, PictureInpaint::Method::telea);
}

// Evens out rows that are brighter or darker as a whole. The differences keep their sign here,
// unlike in `repairTrackingLines`, so texture that goes both ways cancels and a common offset
// remains.
QImage cleanLines(const QImage& picture, double strength)
{
    const double s = strengthOf(strength);
    if (picture.isNull() || s <= 0 || picture.height() < 3)
        return picture;
    const RowView view = rowViewOf(picture);
    const cv::Mat &rgb = view.rgb, &grey = view.grey, &median = view.median;
    cv::Mat out = rgb.clone();
    bool changed = false;
    std::vector<float> offsets(size_t(grey.cols));
    for (int y = 0; y < grey.rows; ++y) {
        const auto* g = grey.ptr<float>(y);
        const auto* m = median.ptr<float>(y);
        for (int x = 0; x < grey.cols; ++x)
            offsets[size_t(x)] = g[x] - m[x];
        const float offset = medianOf(offsets);
        // An offset of one level or less is within rounding and is left.
        if (std::abs(offset) <= 1)
            continue;
        changed = true;
        // Taking the same amount off all three channels shifts the luma by that amount and keeps
        // their differences. A row 12 levels too bright loses 6 at strength 0.5.
        const float by = float(s) * offset;
        auto* line = out.ptr<uchar>(y);
        for (int i = 0; i < rgb.cols * 3; ++i)
            line[i] = uchar(std::clamp(std::lround(float(line[i]) - by), 0L, 255L));
    }
    return changed ? pictureOf(out) : picture;
}

QImage sharpen(const QImage& picture, double strength)
{
    const double s = strengthOf(strength);
    if (picture.isNull() || s <= 0)
        return picture;
    const cv::Mat rgb = rgbOf(picture);
    cv::Mat soft, out;
    cv::GaussianBlur(rgb, soft, cv::Size(), 1.5, 1.5, cv::BORDER_REPLICATE);
    // Adds 1.5·s times the difference from the blurred picture. The weights sum to 1, so flat
    // areas keep their value; at s = 1 a pixel of 120 over a blur of 110 becomes 135. Results
    // saturate at 0 and 255.
    cv::addWeighted(rgb, 1 + 1.5 * s, soft, -1.5 * s, 0, out);
    return pictureOf(out);
}

QImage reduceChromaNoise(const QImage& picture, double strength)
{
    return onPlanes(picture, strength, [](std::array<cv::Mat, 3>& planes, double s) {
        smoothChroma(planes, 2.5 * s);
        return true;
    });
}

QImage recoverChroma(const QImage& picture, double strength)
{
    return onPlanes(picture, strength, [](std::array<cv::Mat, 3>& planes, double s) {
        // Blurs before the gain below, which would otherwise amplify the colour noise as well.
        smoothChroma(planes, 1.25 * s);
        for (size_t c = 1; c < 3; ++c)
            planes[c].convertTo(planes[c], CV_8U, 1 + s, -128 * s);
        return true;
    });
}

QImage recoverLuma(const QImage& picture, double strength)
{
    return onPlanes(picture, strength,
                    [](std::array<cv::Mat, 3>& planes, double s) { return stretchLuma(planes[0], s); });
}

QPointF offsetOf(const QImage& picture, const QImage& other)
{
    if (picture.isNull() || picture.size() != other.size())
        return {};
    const cv::Mat a = greyOf(rgbOf(picture)), b = greyOf(rgbOf(other));
    cv::Mat window;
    // Phase correlation treats a picture as if it repeated at its borders; the window fades them
    // out so that the jump there does not pass for content.
    cv::createHanningWindow(window, a.size(), CV_32F);
    const cv::Point2d shift = cv::phaseCorrelate(a, b, window);
    return std::isfinite(shift.x) && std::isfinite(shift.y) ? QPointF(shift.x, shift.y) : QPointF();
}

QImage shifted(const QImage& picture, QPointF shift)
{
    // A shift under a thousandth of a pixel on both axes would cost a resampling for no visible
    // move.
    if (picture.isNull() || !std::isfinite(shift.x()) || !std::isfinite(shift.y())
        || (std::abs(shift.x()) < 1e-3 && std::abs(shift.y()) < 1e-3))
        return picture;
    const cv::Mat rgb = rgbOf(picture);
    // A forward matrix, which `warpAffine` inverts itself, so positive values move the content
    // right and down: with a shift of (2, 0), output column 10 reads column 8.
    const cv::Mat move = (cv::Mat_<double>(2, 3) << 1, 0, shift.x(), 0, 1, shift.y());
    cv::Mat out;
    cv::warpAffine(rgb, out, move, rgb.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return pictureOf(out);
}

} // namespace oryn::TapeRepair
