#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Engine/Picture/ReframeSubjectSample.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/ReframeSettings.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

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

inline constexpr EffectType kType = EffectTypeName::verticalReframe;
inline constexpr qint64 kSampleStep = 8;
inline constexpr int kMaxSamples = 120;

EffectNode node();

/// The platform reframe record drawn the same way: "targetAspect" ("9:16",
/// "1:1", "4:5" or "16:9") gives the window's shape, and "subjectTracking" "true"
/// lets it follow a face or the salient subject; any other aspect leaves the
/// picture whole.
EffectNode platformNode();

/// The subject reframe record drawn: its keyframed "positionX" and "positionY"
/// (the subject's offset from the centre, in pixels of a 1920 × 1080 frame) and
/// "scale" (the zoom onto it) cut a window of the picture's own shape, 1 / scale of
/// its size (a scale of 1 or less keeps the whole picture), centred on the subject
/// as far as the picture reaches; keyframes count from the clip's start.
EffectNode smartNode();
/// That window, normalised to the picture.
QRectF smartWindow(double positionX, double positionY, double scale);
/// The frame the subject reframe's offsets are measured in.
inline constexpr QSizeF kSmartFrame{1920, 1080};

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
