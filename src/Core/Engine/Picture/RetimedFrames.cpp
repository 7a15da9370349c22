/*
 * Makes one picture for a clip frame by trying cases in order: a mean of several positions, a
 * single source frame, then a pair joined by flow or a weighted sum. When part of the input cannot
 * be decoded, it falls back to what could be.
 */
#include "Core/Engine/Picture/RetimedFrames.h"

#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Platform/Media/FrameDissolve.h"
#include "Platform/Vision/FlowInterpolation.h"

namespace oryn::RetimedFrames {

QImage at(const ClipTimeMap& time, qint64 clipFrame, const std::function<QImage(double at)>& decodeAt,
          FlowInterpolation& flow, bool playing, const QString& pairKey)
{
    if (const QList<double> blurred = time.blurredAt(clipFrame); blurred.size() > 1) {
        QList<QImage> pictures;
        for (const double position : blurred) {
            const QImage p = decodeAt(position);
            if (!p.isNull() && (pictures.isEmpty() || p.size() == pictures.front().size()))
                pictures.append(p.convertToFormat(QImage::Format_RGB32));
        }
        // The weights divide by the pictures kept, not the positions asked for, so they still sum
        // to 1: with four of five decoded, each counts 0.25 and brightness holds.
        if (pictures.size() > 1)
            return weightedSum(pictures, QList<float>(pictures.size(), 1.0f / float(pictures.size())));
        return pictures.isEmpty() ? QImage() : pictures.front();
    }
    const ShownSourceFrames shown = time.shownAt(clipFrame);
    if (shown.weight <= 0)
        return decodeAt(shown.first);
    const QImage a = decodeAt(shown.first);
    const QImage b = decodeAt(shown.second);
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return a.isNull() ? b : a;
    if (time.isOpticalFlow() && !playing) {
        // The weight is left out of the key, so all clip frames between the same two source frames
        // share it.
        const QString pair = QStringLiteral("%1|%2|%3").arg(pairKey).arg(shown.first).arg(shown.second);
        const bool finer = time.pick() == ClipTimeMap::FramePick::opticalFlowBetter;
        if (QImage made = flow.between(a, b, shown.weight, finer, pair); !made.isNull())
            return made;
    }
    // A weight of 0.25 gives 0.75 of the first picture and 0.25 of the second.
    return weightedSum({a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32)},
                       {1.0f - shown.weight, shown.weight});
}

} // namespace oryn::RetimedFrames
