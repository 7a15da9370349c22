#pragma once

#include "Core/Engine/Analysis/FramePhotometry.h"
#include "Core/Models/Color/ColorMatchAnalysis.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <expected>

namespace oryn {

/// The measurements of a colour match. A movie is measured on one frame a tenth
/// into the range asked for (a clip's used range, or a whole reference file), at
/// most 160 × 90; a still (JPEG, PNG, BMP, TIFF where the image plugin exists)
/// through the image reader at its own size, refused past a size cap.
namespace ColorMatchMeasure {

inline constexpr QSize kPictureSize{160, 90};
inline constexpr qint64 kMaxStillPixels = qint64(12000) * 12000;

struct Frame {
    QString path;
    double startSeconds = 0;
    /// The range measured; zero or less for a whole file.
    double durationSeconds = 0;
};

FramePhotometry photometry(const QImage& image);
/// True for the still types a reference may be, whatever the case of the name.
bool isStillName(const QString& path);
/// The photometry of a file's frame; confidence 0 when none can be read.
FramePhotometry measure(const Frame& frame);
/// Why a reference file is refused before measuring (an unsupported type); none when it is taken.
std::optional<QString> refusal(const QString& path);

/// The analysis of two measurements, or the message naming the side that failed.
std::expected<ColorMatchAnalysis, QString> analysis(const FramePhotometry& source, const FramePhotometry& reference);
/// `analysis` scaled by the strength and the three options.
ColorMatchAnalysis effective(const ColorMatchAnalysis& analysis, double strength, bool luma, bool colour,
                             bool saturation);

} // namespace ColorMatchMeasure

} // namespace oryn
