#pragma once

#include "Core/Models/Video/RollingShutterAmount.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <optional>

class QImage;

namespace oryn {

class ClipPictureSampler;

/// How strongly a clip shows rolling-shutter skew.
///
/// Two consecutive frames (at most 120 × 68) are compared band by band: each of
/// eight horizontal bands of the first is matched against the second at shifts of
/// −10…+10 pixels, and the spread of the best shifts between bands (a skewed
/// frame moves its bands by different amounts) becomes a score, the standard
/// deviation over 6, at most 1. Bands without texture (every shift matches as
/// well) are left out; with fewer than two textured bands the score is 0. The clip's score is the mean over several
/// pairs spread over the clip; pairs that cannot be read are left out.
namespace RollingShutterAnalysis {

inline constexpr int kPairs = 5;
/// The largest picture the comparison looks at.
inline constexpr QSize kPictureSize{120, 68};

/// The band score of two frames; none when the first has fewer than 5 rows or
/// their sizes differ.
std::optional<double> bandScore(const QImage& a, const QImage& b);

/// The clip's score. `progress` gets the share of pairs looked at; `cancel` stops
/// between pairs. Fails with the unreadable message when no pair could be read.
std::expected<double, QString> measure(ClipPictureSampler& pictures, double frameInterval,
                                       const std::function<void(double)>& progress = {},
                                       const std::atomic<bool>* cancel = nullptr);

/// The amount a score suggests (each bound to the higher grade).
RollingShutterAmount suggestion(double score);
/// The grade's words, the score in whole percent and the suggestion, as shown.
QString resultText(double score);

} // namespace RollingShutterAnalysis

} // namespace oryn
