#pragma once

#include <QSize>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>

class QImage;

namespace oryn {

class ClipPictureSampler;
class SubjectDetector;

/// The frame of a clip most worth freezing.
///
/// Ten pictures (at most 160 × 90) at i ÷ 11 of the clip, i = 1…10, each scored
/// 0.7 × sharpness + 0.3 × faces; the highest score wins and an equal score keeps
/// the earlier picture. Sharpness: the mean Laplacian magnitude of the BT.709 luma
/// (channels 0…1) over every second pixel of every second row, over 0.06, at most
/// 1. Faces: the surest face's confidence plus 0.05 for each further face, at
/// most 1; 0 without a face.
namespace BestFrameSearch {

inline constexpr int kSamples = 10;
inline constexpr QSize kPictureSize{160, 90};

struct BestFrame {
    double secondsIntoClip = 0; ///< from the clip's in point
    double score = 0;

    bool operator==(const BestFrame&) const = default;
};

double sharpness(const QImage& picture);
double faceScore(const QImage& picture, const SubjectDetector& detector);

/// The best frame within the clip. `progress` gets i ÷ 10 after each sample;
/// `cancel` stops between samples. Fails with the unreadable message when no
/// picture of the clip could be read.
std::expected<BestFrame, QString> find(ClipPictureSampler& pictures, const SubjectDetector& detector,
                                       const std::function<void(double)>& progress = {},
                                       const std::atomic<bool>* cancel = nullptr);

} // namespace BestFrameSearch

} // namespace oryn
