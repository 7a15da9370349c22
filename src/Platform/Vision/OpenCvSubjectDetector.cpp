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
    bool hasFaces = false;
    bool hasUpperBodies = false;
    double faceThreshold = 0;
    double upperBodyThreshold = 0;
};

OpenCvSubjectDetector::OpenCvSubjectDetector(const QString& cascadeFolder)
    : d(std::make_unique<State>())
{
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
    cv::Mat equalised;
    cv::equalizeHist(grey, equalised);
    const double width = grey.cols;
    const double height = grey.rows;
    const int shorter = std::min(grey.cols, grey.rows);

    std::lock_guard lock(d->mutex);
    try {
        if ((kinds & faces) && d->hasFaces) {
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
            if (d->hasUpperBodies) {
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
            cv::resize(grey, upscaled, cv::Size(grey.cols * 2, grey.rows * 2), 0, 0, cv::INTER_LINEAR);
            if (upscaled.cols >= d->hog.winSize.width && upscaled.rows >= d->hog.winSize.height
                && !(d->flatFindsNobody && isFlat(upscaled))) {
                std::vector<cv::Rect> boxes;
                std::vector<double> weights;
                d->hog.detectMultiScale(upscaled, boxes, weights, kHogHitThreshold, cv::Size(8, 8), cv::Size(), 1.05,
                                        2.0);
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
