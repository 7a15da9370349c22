#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class ClipList;
struct Clip;

/// The measures the timeline cards of the learning analytics share: the video
/// track (video clips by start, ties in given order), the frame-rate floor, the
/// timeline length and the clips' midpoints.
///
/// The length is the latest end among the video clips, so a short connected clip
/// near the start does not make a long cut read as seconds long.
///
/// A timeline whose frame sums leave the 64-bit range, or whose frame rate is not
/// a number, has no measures (of() gives none) and the cards are hidden.
struct TimelineMeasures {
    QList<const Clip*> video;
    double fpsSafe = 1;
    /// T, in seconds.
    double length = 0;

    /// Measured over `clips`, which must outlive the result.
    static std::optional<TimelineMeasures> of(const ClipList& clips, double fps);

    double midpoint(const Clip& clip) const;
    /// Video clips whose midpoint m lies in [a·T, b·T).
    qsizetype countIn(double a, double b) const;
    /// Cuts per minute of that window.
    double windowCPM(double a, double b) const;
    double overallCPM() const;
};

/// Numbers in card texts: truncated toward zero, plain digits.
QString wholeText(double value);
/// printf-style "%.0f%%" of `fraction` × 100.
QString percentText(double fraction);

} // namespace oryn
