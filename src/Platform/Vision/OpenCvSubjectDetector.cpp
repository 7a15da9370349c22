#include "Platform/Vision/OpenCvSubjectDetector.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <tuple>
#include <vector>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcVision, "oryn.vision")

constexpr const char* kFaceCascade = "haarcascade_frontalface_alt2.xml";
constexpr const char* kUpperBodyCascade = "haarcascade_upperbody.xml";
/// Boxes of one person from the two people detectors overlap at least this much.
constexpr double kSamePersonOverlap = 0.3;

/// The SVM margin at which the HOG people detector reports a window.
constexpr double kHogHitThreshold = 0;
/// OpenCV's multi-scale defaults that the people search keeps: the pyramid's
/// step, the window stride, and the grouping (a group needs more than two windows;
/// windows whose sides differ by less than a fifth group together).
constexpr double kHogPyramidStep = 1.05;
constexpr int kHogStride = 8;
constexpr int kHogGroupThreshold = 2;
constexpr double kHogGroupEps = 0.2;
/// The coarse levels of the search around candidates: every fourth from the
/// third, so that every level lies within two of one (a scale of 1.05² ≈ 1.1).
constexpr int kHogFirstCoarseLevel = 2;
constexpr int kHogCoarseStep = 4;
/// Windows on a coarse level that score at least this are candidates. Measured
/// over 1,065 pictures of the OpenCV samples (pedestrians in many framings, sports,
/// faces, natural scenes, patterns): at −1.25 two pictures gained or lost a box
/// of a group and none gained or lost its only one; at −1.0 one lost a faint
/// person at the smallest scale, whose coarse window scored −1.16.
constexpr double kHogCandidateThreshold = -1.25;
/// How far around a candidate's box the levels near it are searched, in pixels of
/// each level: three window strides.
constexpr int kHogCandidateReach = 24;

/// Whether every pixel of a one-channel picture has the same value.
bool isFlat(const cv::Mat& grey)
{
    double low = 0, high = 0;
    cv::minMaxLoc(grey, &low, &high);
    return low == high;
}

double logistic(double x)
{
    return 1.0 / (1.0 + std::exp(-x));
}

/// The threshold of a cascade's last stage, which its level weights are compared
/// with; 0 when the file does not say.
double lastStageThreshold(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression stage(QStringLiteral("<stageThreshold>\\s*([-+0-9.eE]+)\\s*</stageThreshold>"));
    double last = 0;
    for (auto it = stage.globalMatch(text); it.hasNext();)
        last = it.next().captured(1).toDouble();
    return std::isfinite(last) ? last : 0.0;
}

double peopleConfidence(double svmMargin)
{
    return logistic(2.0 * svmMargin);
}

cv::Mat greyOf(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    cv::Mat wrapped(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                    size_t(grey.bytesPerLine()));
    return wrapped.clone();
}

QRectF normalised(const cv::Rect& r, double width, double height)
{
    const QRectF box(r.x / width, r.y / height, r.width / width, r.height / height);
    return box.intersected(QRectF(0, 0, 1, 1));
}

double overlap(const QRectF& a, const QRectF& b)
{
    const QRectF both = a.intersected(b);
    const double shared = both.width() * both.height();
    const double joined = a.width() * a.height() + b.width() * b.height() - shared;
    return joined > 0 ? shared / joined : 0.0;
}

/// One window of the HOG pyramid that scored: its box in the searched picture, as
/// OpenCV's multi-scale search reports it.
struct HogHit {
    cv::Rect box;
    double weight = 0;
    int level = 0;
};

/// The scales OpenCV's multi-scale search looks at: 1, 1.05, 1.05², … for as long
/// as the scaled picture holds a window.
std::vector<double> hogPyramid(const cv::HOGDescriptor& hog, cv::Size size)
{
    std::vector<double> scales;
    double scale = 1;
    for (int level = 0; level < std::max(hog.nlevels, 1); ++level) {
        if (cvRound(size.width / scale) < hog.winSize.width || cvRound(size.height / scale) < hog.winSize.height)
            break;
        scales.push_back(scale);
        scale *= kHogPyramidStep;
    }
    if (scales.empty())
        scales.push_back(1.0);
    return scales;
}

cv::Mat hogLevel(const cv::Mat& picture, double scale)
{
    const cv::Size size(cvRound(picture.cols / scale), cvRound(picture.rows / scale));
    if (size == picture.size())
        return picture;
    cv::Mat level;
    cv::resize(picture, level, size, 0, 0, cv::INTER_LINEAR_EXACT);
    return level;
}

/// The windows of `region` (level pixels, its corner on the stride grid) that score
/// at least `threshold`. The gradient at the region's edges is taken from the level
/// around it, so each window scores exactly as in a search of the whole level.
void searchHogRegion(const cv::HOGDescriptor& hog, const cv::Mat& level, const cv::Rect& region, double threshold,
                     double scale, int index, std::vector<HogHit>& into)
{
    std::vector<cv::Point> corners;
    std::vector<double> weights;
    hog.detect(level(region), corners, weights, threshold, cv::Size(kHogStride, kHogStride), cv::Size());
    const cv::Size box(cvRound(hog.winSize.width * scale), cvRound(hog.winSize.height * scale));
    for (size_t i = 0; i < corners.size() && i < weights.size(); ++i) {
        const cv::Point corner = corners[i] + region.tl();
        into.push_back(
            {cv::Rect(cvRound(corner.x * scale), cvRound(corner.y * scale), box.width, box.height), weights[i], index});
    }
}

int downToStride(double v)
{
    return int(std::floor(v / kHogStride)) * kHogStride;
}

/// Where on level `index` (of `size` pixels) to look around the candidates of the
/// coarse levels near it: each candidate's box at this level's scale with
/// `kHogCandidateReach` around it, at least one window large; regions that meet are
/// joined, so no window is scored twice.
std::vector<cv::Rect> regionsAround(const std::vector<HogHit>& candidates, int index, double scale, cv::Size size,
                                    cv::Size window)
{
    std::vector<cv::Rect> regions;
    for (const HogHit& candidate : candidates) {
        if (std::abs(candidate.level - index) > kHogCoarseStep)
            continue;
        const cv::Rect& b = candidate.box;
        int x0 = std::max(0, downToStride(b.x / scale - kHogCandidateReach));
        int y0 = std::max(0, downToStride(b.y / scale - kHogCandidateReach));
        int x1 = std::min(size.width, int(std::ceil((b.x + b.width) / scale + kHogCandidateReach)));
        int y1 = std::min(size.height, int(std::ceil((b.y + b.height) / scale + kHogCandidateReach)));
        if (x1 - x0 < window.width) {
            x0 = std::max(0, std::min(x0, downToStride(size.width - window.width)));
            x1 = std::min(size.width, x0 + window.width);
        }
        if (y1 - y0 < window.height) {
            y0 = std::max(0, std::min(y0, downToStride(size.height - window.height)));
            y1 = std::min(size.height, y0 + window.height);
        }
        if (x1 - x0 >= window.width && y1 - y0 >= window.height)
            regions.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < regions.size() && !joined; ++i)
            for (size_t j = i + 1; j < regions.size() && !joined; ++j)
                if ((regions[i] & regions[j]).area() > 0) {
                    regions[i] |= regions[j];
                    regions.erase(regions.begin() + std::ptrdiff_t(j));
                    joined = true;
                }
    }
    return regions;
}

/// The HOG people boxes of `picture`, grouped and clipped to it as OpenCV's
/// multi-scale search gives them, with their SVM margins.
void searchPeople(const cv::HOGDescriptor& hog, const cv::Mat& picture, OpenCvSubjectDetector::PeopleSearch search,
                  std::vector<cv::Rect>& boxes, std::vector<double>& weights)
{
    const std::vector<double> scales = hogPyramid(hog, picture.size());
    const int levels = int(scales.size());
    const bool coarseToFine =
        search == OpenCvSubjectDetector::PeopleSearch::aroundCandidates && levels > kHogFirstCoarseLevel;
    const auto coarse = [&](int level) {
        return !coarseToFine || (level >= kHogFirstCoarseLevel && (level - kHogFirstCoarseLevel) % kHogCoarseStep == 0);
    };
    std::vector<HogHit> hits;
    std::vector<HogHit> candidates;
    for (int level = 0; level < levels; ++level) {
        if (!coarse(level))
            continue;
        const cv::Mat scaled = hogLevel(picture, scales[size_t(level)]);
        std::vector<HogHit> found;
        searchHogRegion(hog, scaled, cv::Rect(0, 0, scaled.cols, scaled.rows),
                        coarseToFine ? kHogCandidateThreshold : kHogHitThreshold, scales[size_t(level)], level, found);
        for (const HogHit& hit : found) {
            if (hit.weight >= kHogHitThreshold)
                hits.push_back(hit);
            candidates.push_back(hit);
        }
    }
    for (int level = 0; level < levels && !candidates.empty(); ++level) {
        if (coarse(level))
            continue;
        const double scale = scales[size_t(level)];
        const cv::Size size(cvRound(picture.cols / scale), cvRound(picture.rows / scale));
        const std::vector<cv::Rect> regions = regionsAround(candidates, level, scale, size, hog.winSize);
        if (regions.empty())
            continue;
        const cv::Mat scaled = hogLevel(picture, scale);
        for (const cv::Rect& region : regions)
            searchHogRegion(hog, scaled, region, kHogHitThreshold, scale, level, hits);
    }
    boxes.clear();
    weights.clear();
    for (const HogHit& hit : hits) {
        boxes.push_back(hit.box);
        weights.push_back(hit.weight);
    }
    hog.groupRectangles(boxes, weights, kHogGroupThreshold, kHogGroupEps);
    // Clipped to the picture; a box left empty is dropped.
    const cv::Rect whole(0, 0, picture.cols, picture.rows);
    size_t kept = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const cv::Rect clipped = boxes[i] & whole;
        if (clipped.area() <= 0)
            continue;
        boxes[kept] = clipped;
        weights[kept] = weights[i];
        ++kept;
    }
    boxes.resize(kept);
    weights.resize(kept);
}

/// Surest first, then larger, then top to bottom and left to right. OpenCV's
/// detectors collect their hits on several threads, so the order they come in
/// differs from run to run; callers that take the first must always get the same.
void surestFirst(QList<DetectedSubject>& boxes)
{
    std::sort(boxes.begin(), boxes.end(), [](const DetectedSubject& a, const DetectedSubject& b) {
        const double areaA = a.box.width() * a.box.height();
        const double areaB = b.box.width() * b.box.height();
        return std::tuple(-a.confidence, -areaA, a.box.y(), a.box.x(), a.box.height(), a.box.width())
            < std::tuple(-b.confidence, -areaB, b.box.y(), b.box.x(), b.box.height(), b.box.width());
    });
}

/// Surest first; a box that overlaps a surer one is dropped.
QList<DetectedSubject> suppressed(QList<DetectedSubject> boxes)
{
    surestFirst(boxes);
    QList<DetectedSubject> kept;
    for (const DetectedSubject& box : boxes) {
        const bool covered = std::any_of(kept.begin(), kept.end(), [&](const DetectedSubject& k) {
            return overlap(k.box, box.box) > kSamePersonOverlap;
        });
        if (!covered)
            kept.append(box);
    }
    return kept;
}

} // namespace

struct OpenCvSubjectDetector::State {
    // detectMultiScale of one classifier is not safe to call from two threads at once.
    mutable std::mutex mutex;
    mutable cv::CascadeClassifier faces;
    mutable cv::CascadeClassifier upperBodies;
    mutable cv::HOGDescriptor hog;
    /// A picture of one grey level has no gradient anywhere, at any scale: every
    /// window's descriptor is zero and scores the SVM's bias alone. With a bias
    /// below the hit threshold such a picture holds nobody, and HOG need not look.
    bool flatFindsNobody = false;
    /// Nor has it any contrast for a Haar feature: every window of every scale of
    /// it gives each feature the same value, so a cascade that passes no window of
    /// one flat picture passes none of any (checked once when the cascade loads).
    bool flatHasNoFaces = false;
    bool flatHasNoUpperBodies = false;
    OpenCvSubjectDetector::PeopleSearch search = OpenCvSubjectDetector::PeopleSearch::aroundCandidates;
    bool hasFaces = false;
    bool hasUpperBodies = false;
    double faceThreshold = 0;
    double upperBodyThreshold = 0;
};

OpenCvSubjectDetector::OpenCvSubjectDetector(const QString& cascadeFolder, PeopleSearch search)
    : d(std::make_unique<State>())
{
    d->search = search;
    auto load = [&](cv::CascadeClassifier& classifier, const char* name) {
        const QString path = cascadeFolder + QLatin1Char('/') + QLatin1String(name);
        bool loaded = false;
        if (QFileInfo(path).isFile()) {
            try {
                loaded = classifier.load(path.toStdString());
            } catch (const cv::Exception&) {
                loaded = false;
            }
        }
        if (!loaded)
            qCWarning(lcVision) << "Cannot load the detector data" << path << "- nobody will be found with it";
        return loaded;
    };
    d->hasFaces = load(d->faces, kFaceCascade);
    d->hasUpperBodies = load(d->upperBodies, kUpperBodyCascade);
    if (d->hasFaces)
        d->faceThreshold = lastStageThreshold(cascadeFolder + QLatin1Char('/') + QLatin1String(kFaceCascade));
    if (d->hasUpperBodies)
        d->upperBodyThreshold = lastStageThreshold(cascadeFolder + QLatin1Char('/') + QLatin1String(kUpperBodyCascade));
    const auto passesNothingFlat = [](cv::CascadeClassifier& classifier) {
        try {
            const cv::Mat flat(64, 64, CV_8UC1, cv::Scalar(128));
            std::vector<cv::Rect> boxes;
            classifier.detectMultiScale(flat, boxes, 1.1, 0, 0, cv::Size(12, 12));
            return boxes.empty();
        } catch (const cv::Exception&) {
            return false;
        }
    };
    d->flatHasNoFaces = d->hasFaces && passesNothingFlat(d->faces);
    d->flatHasNoUpperBodies = d->hasUpperBodies && passesNothingFlat(d->upperBodies);
    const std::vector<float> svm = cv::HOGDescriptor::getDefaultPeopleDetector();
    d->hog.setSVMDetector(svm);
    d->flatFindsNobody = svm.size() > d->hog.getDescriptorSize() && svm[d->hog.getDescriptorSize()] < kHogHitThreshold;
}

OpenCvSubjectDetector::~OpenCvSubjectDetector() = default;

QString OpenCvSubjectDetector::defaultCascadeFolder()
{
    return QStringLiteral("/usr/share/opencv4/haarcascades");
}

double OpenCvSubjectDetector::cascadeConfidence(double margin)
{
    return logistic((margin - 0.5) * 2.0);
}

SubjectDetection OpenCvSubjectDetector::detect(const QImage& picture, Kind kinds) const
{
    SubjectDetection found;
    if (picture.isNull() || picture.width() < 16 || picture.height() < 16)
        return found;
    const cv::Mat grey = greyOf(picture);
    // A flat picture (a black or coloured shot) holds nobody for any detector that
    // says so of flat pictures: nothing need look at it.
    const bool flat = isFlat(grey);
    const bool lookForFaces = (kinds & faces) && d->hasFaces && !(flat && d->flatHasNoFaces);
    const bool lookForUpperBodies = (kinds & people) && d->hasUpperBodies && !(flat && d->flatHasNoUpperBodies);
    const bool lookForWalkers = (kinds & people) && !(flat && d->flatFindsNobody);
    if (!lookForFaces && !lookForUpperBodies && !lookForWalkers)
        return found;
    cv::Mat equalised;
    cv::equalizeHist(grey, equalised);
    const double width = grey.cols;
    const double height = grey.rows;
    const int shorter = std::min(grey.cols, grey.rows);

    std::lock_guard lock(d->mutex);
    try {
        if (lookForFaces) {
            std::vector<cv::Rect> boxes;
            std::vector<int> levels;
            std::vector<double> weights;
            const int smallest = std::max(12, shorter / 12);
            d->faces.detectMultiScale(equalised, boxes, levels, weights, 1.1, 3, 0, cv::Size(smallest, smallest),
                                      cv::Size(), true);
            for (size_t i = 0; i < boxes.size(); ++i)
                found.faces.append({normalised(boxes[i], width, height),
                                    cascadeConfidence(i < weights.size() ? weights[i] - d->faceThreshold : 0.0)});
            surestFirst(found.faces);
        }
        if (kinds & people) {
            QList<DetectedSubject> candidates;
            if (lookForUpperBodies) {
                std::vector<cv::Rect> boxes;
                std::vector<int> levels;
                std::vector<double> weights;
                const int smallest = std::max(24, shorter / 6);
                d->upperBodies.detectMultiScale(equalised, boxes, levels, weights, 1.1, 3, 0,
                                                cv::Size(smallest, smallest), cv::Size(), true);
                for (size_t i = 0; i < boxes.size(); ++i)
                    candidates.append(
                        {normalised(boxes[i], width, height),
                         cascadeConfidence(i < weights.size() ? weights[i] - d->upperBodyThreshold : 0.0)});
            }
            cv::Mat upscaled;
            if (lookForWalkers)
                cv::resize(grey, upscaled, cv::Size(grey.cols * 2, grey.rows * 2), 0, 0, cv::INTER_LINEAR);
            if (lookForWalkers && upscaled.cols >= d->hog.winSize.width && upscaled.rows >= d->hog.winSize.height) {
                std::vector<cv::Rect> boxes;
                std::vector<double> weights;
                searchPeople(d->hog, upscaled, d->search, boxes, weights);
                for (size_t i = 0; i < boxes.size(); ++i)
                    candidates.append({normalised(boxes[i], upscaled.cols, upscaled.rows),
                                       peopleConfidence(i < weights.size() ? weights[i] : 0.0)});
            }
            found.people = suppressed(std::move(candidates));
        }
    } catch (const cv::Exception& error) {
        qCWarning(lcVision) << "Subject detection failed:" << error.what();
    }
    return found;
}

std::shared_ptr<const SubjectDetector> SubjectDetector::shared()
{
    static const std::shared_ptr<const SubjectDetector> detector = std::make_shared<OpenCvSubjectDetector>();
    return detector;
}

} // namespace oryn
