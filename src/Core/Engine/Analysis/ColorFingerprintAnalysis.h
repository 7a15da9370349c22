#pragma once

#include "Core/Models/Color/ColorFingerprint.h"
#include "Core/Models/Color/SimilarityGroup.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <atomic>

namespace oryn {

/// Colour fingerprints of media files and their similarity groups.
///
/// An asset is measured on `kFrames` frames spread over the whole file (a tenth
/// in, then evenly to nine tenths), each at most `kPictureSize`; its hue is the
/// circular mean of the pixels' HSL hues weighted by their saturation, so greys
/// do not pull it and hues either side of red average to red. Groups gather the
/// fingerprints whose hue lies within the threshold of a seed's around the circle.
namespace ColorFingerprintAnalysis {

inline constexpr int kFrames = 5;
inline constexpr QSize kPictureSize{120, 68};
inline constexpr double kDefaultThreshold = 0.15;

/// The fingerprint of pictures (all of them pooled).
ColorFingerprint measure(const QList<QImage>& pictures, const QString& name);
/// What an asset gets when none of its pictures can be read.
ColorFingerprint neutral(const QString& name);
/// The fingerprint of the file at `path`; neutral when it has no readable picture.
ColorFingerprint ofFile(const QString& path, const QString& name, const std::atomic<bool>* cancel = nullptr);

/// Groups in seed order, then sorted by deviation (largest first, stable).
QList<SimilarityGroup> group(const QList<ColorFingerprint>& fingerprints, double threshold = kDefaultThreshold);
/// Clips of the groups whose deviation is above 0.1.
int outliersCount(const QList<SimilarityGroup>& groups);

} // namespace ColorFingerprintAnalysis

} // namespace oryn
