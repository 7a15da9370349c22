#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Engine/Picture/ReframeSubjectSample.h"
#include "Core/Models/EffectTypeName.h"
#include "Core/Models/ReframeSettings.h"

#include <QList>
#include <QRectF>

#include <functional>

class QImage;

namespace oryn {

class SubjectDetector;

/// The "vertical_reframe" effect drawn: the clip's picture is cut to the target
/// aspect and the cut is placed in the project frame like any picture, so a 16:9
/// clip fills a 9:16 project.
///
/// The window follows the clip's real shape: its width is the target ratio over
/// the picture's own ratio (a target wider than the picture keeps the full width
/// and cuts the height). It stays where the horizontal bias puts it, or, with face
/// or saliency tracking on and a subject found, follows the subject: the subject's
/// centre across, at the vertical bias down, moved so the padding round the subject
/// stays inside where it fits, averaged over neighbouring samples with smooth
/// tracking, narrowed by the zoom. Windows are normalised to the picture.
///
/// The analysis samples the clip's own frames (every 8th, at most 120 samples,
/// never outside the clip) with the process's face detector and the salient regions.
namespace VerticalReframeNode {

inline constexpr auto kType = EffectTypeName::verticalReframe.data();
inline constexpr qint64 kSampleStep = 8;
inline constexpr int kMaxSamples = 120;

EffectNode node();

/// The window that stays put: full height (or width) at the bias.
QRectF staticWindow(const ReframeSettings& settings, double pictureAspect);
/// The window at `clipFrame`: following the subject of `samples` where tracking
/// is on and a subject was found, else the static window.
QRectF window(const ReframeSettings& settings, double pictureAspect, const QList<ReframeSubjectSample>& samples,
              double clipFrame);
/// Faces and salient regions of the clip's frames 0…durationFrames−1 through
/// `frameAt` (a null picture is a sample with nothing found).
QList<ReframeSubjectSample> analyse(qint64 durationFrames, const std::function<QImage(qint64)>& frameAt,
                                    const SubjectDetector& detector);

} // namespace VerticalReframeNode

} // namespace oryn
