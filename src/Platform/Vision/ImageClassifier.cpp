/*
 * Labels a picture by measuring it: classify() fits it to a working size, makes grey and HSV
 * copies, and passes them through four groups of measurements that append to one list. People come
 * from the subject detector and a profile cascade; the other groups are plain pixel statistics.
 * The colour group returns how natural the scene looks, which the light group needs to choose
 * between outdoors and indoors, so it has to run first. The cascade is the state that calls share
 * and change, and a mutex guards it.
 */
#include "Platform/Vision/ImageClassifier.h"

#include "Platform/Vision/OpenCvSubjectDetector.h"
#include "Platform/Vision/SubjectDetector.h"

#include <QDir>
#include <QImage>
#include <QLoggingCategory>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <mutex>
#include <vector>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcClassifier, "oryn.vision.classifier")

constexpr const char* kProfileCascade = "haarcascade_profileface.xml";
// The cascade call used here returns rectangles without a score, so a profile face gets this fixed
// confidence.
constexpr float kProfileFaceConfidence = 0.7f;
constexpr double kSkyShare = 0.30;
constexpr double kVegetationShare = 0.15;
constexpr double kWaterShare = 0.30;
constexpr double kPortraitHeight = 0.25;
constexpr double kSharpRatio = 0.12;
constexpr double kStructureVariance = 30.0;
constexpr double kSmoothSky = 400.0;
constexpr int kLargestSide = 1024;

/// Fraction of the pixels of `mask` (0 or 255) that are set.
double share(const cv::Mat& mask)
{
    // An empty mask counts as 0 rather than dividing by zero.
    return mask.empty() ? 0.0 : double(cv::countNonZero(mask)) / double(mask.total());
}

double variance(const cv::Mat& values)
{
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(values, mean, deviation);
    // meanStdDev gives the deviation, so it is squared; only the first channel is read.
    return deviation[0] * deviation[0];
}

double laplacianVariance(const cv::Mat& grey)
{
    cv::Mat laplacian;
    // The floating-point output keeps negative responses, which an 8-bit result would cut to 0 and
    // so falsify the variance.
    cv::Laplacian(grey, laplacian, CV_64F);
    return variance(laplacian);
}

void addLabel(QList<ImageClassification>& labels, const char* identifier, double confidence)
{
    // Callers may pass sums above 1: vegetation over 90 % of the picture gives 0.3 + 0.9 = 1.2,
    // stored as 1.
    labels.append({QString::fromLatin1(identifier), float(std::clamp(confidence, 0.0, 1.0))});
}

/// Sky, vegetation and water; how much of the picture they make natural.
double addColourRegionLabels(const cv::Mat& hsv, const cv::Mat& grey, QList<ImageClassification>& labels)
{
    const auto add = [&](const char* identifier, double confidence) { addLabel(labels, identifier, confidence); };
    // With an odd height the middle row belongs to the bottom half: 5 rows split into 2 and 3.
    const int half = hsv.rows / 2;
    const cv::Mat top = hsv.rowRange(0, half);
    const cv::Mat bottom = hsv.rowRange(half, hsv.rows);
    const auto blueIn = [](const cv::Mat& region) {
        cv::Mat mask;
        // OpenCV stores 8-bit hue as half degrees (0 to 180) and saturation and value as 0 to 255,
        // so 38 and 89 are about 0.15 and 0.35.
        cv::inRange(region, cv::Scalar(90, 38, 89), cv::Scalar(130, 255, 255), mask);
        return mask;
    };
    cv::Mat haze;
    // Haze may have any hue, since hue means little at such low saturation.
    cv::inRange(top, cv::Scalar(0, 0, 204), cv::Scalar(180, 30, 255), haze);
    // A sky is smooth: a busy top half (a pattern, a wall of text) is not one.
    const bool smoothTop = laplacianVariance(grey.rowRange(0, half)) < kSmoothSky;
    const double skyShare = smoothTop ? share(blueIn(top) | haze) : 0.0;
    cv::Mat green;
    cv::inRange(hsv, cv::Scalar(33, 64, 31), cv::Scalar(85, 255, 255), green);
    const double greenShare = share(green);
    const double waterShare = share(blueIn(bottom));
    // Channel 2 of HSV is the value, the brightness compared for water below.
    const double topValue = cv::mean(top)[2];
    const double bottomValue = cv::mean(bottom)[2];
    double natural = 0;
    if (skyShare > kSkyShare) {
        add("sky", skyShare);
        natural = std::max(natural, skyShare);
    }
    if (greenShare > kVegetationShare) {
        add("vegetation", 0.3 + greenShare);
        // Capped like the label itself, so `natural` stays within 0 to 1.
        natural = std::max(natural, std::min(1.0, 0.3 + greenShare));
    }
    if (waterShare > kWaterShare && bottomValue < topValue) {
        add("water", waterShare);
        natural = std::max(natural, waterShare);
    }
    return natural;
}

/// Night, darkness, and whether the picture is outdoors or in.
void addLightLabels(const cv::Mat& grey, double natural, QList<ImageClassification>& labels)
{
    const auto add = [&](const char* identifier, double confidence) { addLabel(labels, identifier, confidence); };
    const double meanLuma = cv::mean(grey)[0] / 255.0;
    cv::Mat lights;
    cv::threshold(grey, lights, 0.75 * 255, 255, cv::THRESH_BINARY);
    const double lightShare = share(lights);
    // Darkness alone is not night: some bright pixels must be there, but not so many that they
    // fill the scene.
    const bool night = meanLuma < 0.2 && lightShare >= 0.001 && lightShare <= 0.15;
    if (night)
        add("night", 0.6 + (0.2 - meanLuma) * 2);
    // These labels add up rather than exclude each other: a mean of 0.1 gives "dark" 0.67 and
    // "low_light" 0.7, and with lights also "night" 0.8.
    if (meanLuma < 0.15)
        add("dark", 0.5 + (0.15 - meanLuma) / 0.15 * 0.5);
    if (meanLuma < 0.3)
        add("low_light", 0.3 + (0.3 - meanLuma) / 0.3 * 0.6);
    // `natural` is 0 unless a region passed its threshold. Without one, a mean of 0.18 is "indoor"
    // only if the night test failed.
    if (natural > 0)
        add("outdoor", 0.9 * std::min(1.0, natural));
    else if (!night && meanLuma >= 0.15)
        add("indoor", 0.5);
}

void addSharpnessLabel(const cv::Mat& grey, QList<ImageClassification>& labels)
{
    const auto add = [&](const char* identifier, double confidence) { addLabel(labels, identifier, confidence); };
    cv::Mat small;
    // At least one pixel each way, because a side under 4 pixels would divide to 0, a size
    // resize() refuses.
    cv::resize(grey, small, cv::Size(std::max(1, grey.cols / 4), std::max(1, grey.rows / 4)), 0, 0, cv::INTER_AREA);
    const double coarse = laplacianVariance(small);
    // Besides skipping flat pictures, this keeps the division below away from a zero or tiny
    // divisor.
    if (coarse >= kStructureVariance) {
        const double ratio = laplacianVariance(grey) / coarse;
        // The confidence grows from 0.5 at the threshold to 1 at a ratio of 0: a ratio of 0.06
        // gives 0.75.
        if (ratio < kSharpRatio)
            add("blur", 0.5 + (kSharpRatio - ratio) / kSharpRatio * 0.5);
    }
}

} // namespace

// What classify() works with. It is const, yet running the cascade changes the cascade object, so
// `profile` may be used only while `profileLock` is held; `hasProfile` is written in the
// constructor and only read afterwards.
struct ImageClassifier::State {
    std::shared_ptr<const SubjectDetector> detector;
    cv::CascadeClassifier profile;
    bool hasProfile = false;
    std::mutex profileLock;

    /// Faces, frontal and in profile, and people.
    void addPeopleLabels(const QImage& fitted, const cv::Mat& grey, QList<ImageClassification>& labels)
    {
        const auto add = [&](const char* identifier, double confidence) { addLabel(labels, identifier, confidence); };
        const SubjectDetection subjects = detector->detect(fitted);
        double faceConfidence = 0;
        double tallestFace = 0;
        for (const DetectedSubject& face : subjects.faces) {
            faceConfidence = std::max(faceConfidence, face.confidence);
            // Box heights count as fractions of the picture's height, which is why the cascade's
            // pixel heights are divided by the rows below.
            tallestFace = std::max(tallestFace, face.box.height());
        }
        if (hasProfile) {
            std::vector<cv::Rect> found;
            cv::Mat mirrored;
            // The second pass over the mirrored picture finds faces turned the other way.
            // Mirroring leaves heights unchanged, so nothing has to be mapped back.
            cv::flip(grey, mirrored, 1);
            const std::lock_guard lock(profileLock);
            for (const cv::Mat* view : {&grey, &std::as_const(mirrored)}) {
                profile.detectMultiScale(*view, found, 1.1, 4, 0, cv::Size(24, 24));
                for (const cv::Rect& r : found) {
                    faceConfidence = std::max(faceConfidence, double(kProfileFaceConfidence));
                    tallestFace = std::max(tallestFace, double(r.height) / grey.rows);
                }
            }
        }
        // Starting from the face makes a face alone count as a person, never with less confidence
        // than the face.
        double personConfidence = faceConfidence;
        for (const DetectedSubject& person : subjects.people)
            personConfidence = std::max(personConfidence, person.confidence);
        if (faceConfidence > 0)
            add("face", faceConfidence);
        if (personConfidence > 0)
            add("person", personConfidence);
        // A face 0.4 of the height gives 0.9; from half the height on, the label is at 1.
        if (tallestFace >= kPortraitHeight)
            add("portrait", 0.5 + tallestFace);
    }
};

ImageClassifier::ImageClassifier(std::shared_ptr<const SubjectDetector> detector, const QString& cascadeFolder)
    : d(std::make_unique<State>())
{
    d->detector = detector ? std::move(detector) : SubjectDetector::shared();
    const QString folder = cascadeFolder.isEmpty() ? OpenCvSubjectDetector::defaultCascadeFolder() : cascadeFolder;
    const QString path = QDir(folder).filePath(QString::fromLatin1(kProfileCascade));
    // A cascade that fails to load is not fatal: the profile pass is skipped and the other labels
    // still come.
    d->hasProfile = d->profile.load(path.toStdString());
    if (!d->hasProfile)
        qCWarning(lcClassifier) << "Cannot load" << path << "- profile faces will not be found";
}

ImageClassifier::~ImageClassifier() = default;

std::shared_ptr<const ImageClassifier> ImageClassifier::shared()
{
    // A local static is initialised once even when several threads make the first call together.
    static const auto instance = std::make_shared<const ImageClassifier>();
    return instance;
}

QList<ImageClassification> ImageClassifier::classify(const QImage& picture) const
{
    QList<ImageClassification> labels;
    if (picture.isNull() || picture.width() < 2 || picture.height() < 2)
        return labels;
    // A picture far larger than asked for is looked at fitted to 1024 pixels, so one
    // huge still cannot hold a worker for long.
    const QImage fitted = std::max(picture.width(), picture.height()) > kLargestSide
        ? picture.scaled(kLargestSide, kLargestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
    const QImage rgb = fitted.convertToFormat(QImage::Format_RGB888);
    // This matrix only borrows the pixels of `rgb`, with Qt's padded row length as its step; the
    // clone below owns its data.
    const cv::Mat wrapped(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                          size_t(rgb.bytesPerLine()));
    const cv::Mat colour = wrapped.clone();
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_RGB2GRAY);
    cv::Mat hsv;
    cv::cvtColor(colour, hsv, cv::COLOR_RGB2HSV);
    d->addPeopleLabels(fitted, grey, labels);
    const double natural = addColourRegionLabels(hsv, grey, labels);
    addLightLabels(grey, natural, labels);
    addSharpnessLabel(grey, labels);
    // Stable, so equal confidences keep the order they were added in: a profile face alone lists
    // "face" before "person", both 0.7.
    std::stable_sort(labels.begin(), labels.end(), [](const ImageClassification& a, const ImageClassification& b) {
        return a.confidence > b.confidence;
    });
    return labels;
}

} // namespace oryn
