#pragma once

#include <QString>
#include <QtGlobal>

namespace oryn {

/// Frames per second as an exact ratio in lowest terms: 30000/1001 for 29.97, 25/1
/// for 25. Timecode, seconds and milliseconds are computed from the ratio with
/// integer arithmetic, so 29.97 is never taken as 29 or 30 where it matters.
///
/// Both terms are at least 1. A value made by hand with a term below 1 behaves as
/// 30/1 everywhere (see `normalized()`), so no division by zero can happen.
struct RationalFrameRate {
    qint64 numerator = 30;
    qint64 denominator = 1;

    /// Largest numerator and denominator kept; larger ratios are reduced first.
    static constexpr qint64 kMaxTerm = 1'000'000'000;

    /// The ratio for a rate given in frames per second. The broadcast rates written
    /// as decimals (23.976, 29.97, 47.952, 59.94, 119.88) become their exact x/1001
    /// ratios; other rates are kept to a thousandth of a frame per second. A rate
    /// that is not finite or not above zero gives 30/1.
    static RationalFrameRate fromFramesPerSecond(double fps);

    /// The same rate in lowest terms, with terms of 1…kMaxTerm (30/1 when invalid).
    RationalFrameRate normalized() const;
    bool isValid() const;
    double framesPerSecond() const;
    /// Frames counted per timecode second: the rate rounded to the nearest whole
    /// number (24 for 23.976, 30 for 29.97), at least 1.
    qint64 timecodeBase() const;
    /// Drop-frame counting exists only for 29.97 and 59.94.
    bool supportsDropFrame() const;
    /// "29.97", "25", "23.976".
    QString label() const;

    bool operator==(const RationalFrameRate& other) const
    {
        const RationalFrameRate a = normalized();
        const RationalFrameRate b = other.normalized();
        return a.numerator == b.numerator && a.denominator == b.denominator;
    }
};

} // namespace oryn
