#pragma once

#include "Export/ExportAudioSegmentPlan.h"
#include "Export/ExportAutoColorSettings.h"
#include "Export/ExportCaptionSettings.h"
#include "Export/ExportCreativeSettings.h"
#include "Export/ExportPreset.h"
#include "Export/ExportProDepthSettings.h"
#include "Platform/Media/AudioMix.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QTransform>

#include <optional>

class QPainter;

namespace oryn {

/// The treatments an export applies over its assembled programme: the audio mix
/// (crossfade fades, creative level), the burned-in caption and colour wash painted
/// over each frame, and the depth push-in folded into each picture's transform.
namespace ExportTreatments {

/// The creative level L, or none when the audio group is off.
std::optional<float> audioLevel(const std::optional<ExportCreativeSettings>& creative);

/// Volume automation for the two programme audio tracks, or none when there are
/// no fades and no creative level.
std::optional<AudioMix> makeAudioMix(int trackCount, const QList<ExportAudioSegmentPlan>& plans,
                                     const std::optional<ExportCreativeSettings>& creative, MediaTime totalDuration);

/// Geometry and colours of the caption in a frame of `size` (y measured from the top).
struct CaptionLayout {
    QString text;
    double fontSize = 0;
    QRectF box;
    QColor textColor;
    QColor boxColor;
};
std::optional<CaptionLayout> captionLayout(const ExportCaptionSettings& settings, QSizeF size);

/// The wash colour with its opacity as alpha, or none.
std::optional<QColor> colorWash(const ExportAutoColorSettings& settings);

/// Paints wash then caption (caption on top). Text needs a GUI application's fonts;
/// without one the caption is left out and a warning is logged.
void paintOverlay(QPainter& painter, QSizeF size, const ExportCreativeSettings& creative);

/// `base` followed by the push-in of `settings` about the frame's centre.
QTransform applyProDepthTransform(const QTransform& base, QSizeF renderSize,
                                  const std::optional<ExportProDepthSettings>& settings);

} // namespace ExportTreatments
} // namespace oryn
