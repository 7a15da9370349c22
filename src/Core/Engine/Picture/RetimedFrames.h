#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace oryn {

class ClipTimeMap;
class FlowInterpolation;

/// The picture a clip shows at one of its frames, made from the source frames its
/// time map names: one frame as it is; a timelapse's motion blur as the mean of
/// the frames it averages; a frame between two source frames by optical flow
/// where the clip asks for it and the frame is drawn to be kept, else by blending
/// the two by distance.
namespace RetimedFrames {

/// `decodeAt` gives the source picture at a position (null when the media cannot);
/// `flow` keeps the flows of the last pair; `playing` blends instead of computing
/// flow; `pairKey` names the clip and lane, so pairs of other clips are told apart.
QImage at(const ClipTimeMap& time, qint64 clipFrame, const std::function<QImage(double at)>& decodeAt,
          FlowInterpolation& flow, bool playing, const QString& pairKey);

} // namespace RetimedFrames

} // namespace oryn
