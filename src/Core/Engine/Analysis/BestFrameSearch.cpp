/*
 * Scores evenly spaced pictures of a clip by sharpness and faces and keeps the best. The search
 * itself holds only the best time and score, so one decoded picture is needed at a time.
 */
#include "Core/Engine/Analysis/BestFrameSearch.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Platform/Vision/SubjectDetector.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace oryn::BestFrameSearch {

double sharpness(const QImage& picture)
{
    if (picture.width() < 3 || picture.height() < 3)
        return 0;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const auto luma = [&](int x, int y) {
        const QRgb p = rgb.pixel(x, y);
        return (0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)) / 255.0;
    };
    double sum = 0;
    int n = 0;
    // Starting at 1 and stopping before the last row and column gives each visited pixel its four
    // neighbours. The step of 2 visits about a quarter of the pixels.
    for (int y = 1; y < rgb.height() - 1; y += 2)
        for (int x = 1; x < rgb.width() - 1; x += 2, ++n)
            sum += std::abs(4 * luma(x, y) - luma(x - 1, y) - luma(x + 1, y) - luma(x, y - 1) - luma(x, y + 1));
    // A mean of 0.03 gives 0.5; from 0.06 on the score stays at 1.
    return n > 0 ? std::min(sum / n / 0.06, 1.0) : 0.0;
}

double faceScore(const QImage& picture, const SubjectDetector& detector)
{
    const SubjectDetection found = detector.detect(picture, SubjectDetector::faces);
    if (found.faces.isEmpty())
        return 0;
    double surest = 0;
    for (const DetectedSubject& f : found.faces)
        surest = std::max(surest, std::isfinite(f.confidence) ? f.confidence : 0.0);
    // A surest face of 0.8 among three faces gives 0.9.
    return std::min(surest + 0.05 * double(found.faces.size() - 1), 1.0);
}

std::expected<BestFrame, QString> find(ClipPictureSampler& pictures, const SubjectDetector& detector,
                                       const std::function<void(double)>& progress, const std::atomic<bool>* cancel)
{
    const double d = pictures.durationSeconds();
    // This starting point a tenth into the clip is the answer when no picture scores above 0,
    // because the comparison below is strict.
    BestFrame best{d * 0.1, 0};
    int read = 0;
    for (int i = 1; i <= kSamples && pictures.isOpen(); ++i) {
        // Stopping early is no error in itself: the best picture so far is returned, and only a
        // stop before the first readable one fails below.
        if (cancel && cancel->load())
            break;
        // Dividing by one more than the count keeps samples off both ends: a clip of 22 s is read
        // at 2, 4 … 20 s.
        const double t = d * i / (kSamples + 1);
        if (const auto picture = pictures.at(t)) {
            ++read;
            const double score = 0.7 * sharpness(*picture) + 0.3 * faceScore(*picture, detector);
            if (score > best.score)
                best = {t, score};
        }
        if (progress)
            progress(double(i) / kSamples);
    }
    if (read == 0)
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    return best;
}

} // namespace oryn::BestFrameSearch
