#pragma once

#include "Export/InterchangeTime.h"

#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace oryn {

/// An exact time in seconds, `num / den` with `den` > 0, as interchange documents
/// write them ("3003/30000s", "10s", "0s", "1.5s").
///
/// Positions in a document are sums and differences of such times (an offset in
/// a parent's local time, less the parent's start, plus the parent's place), and
/// are only turned into frames once at the end, so a chain of them never drifts
/// by a frame the way separately rounded frame counts would. Arithmetic that
/// would overflow gives no value; that only happens in hostile documents.
struct InterchangeSeconds {
    __int128 num = 0;
    __int128 den = 1;

    /// Reads "N/Ds", "Ns" or "N" (one trailing "s" optional) exactly. None for text
    /// that is not a time, or whose parts have more digits than are kept exactly.
    static std::optional<InterchangeSeconds> parse(QStringView text);
    /// `frames` frames at `rate` (rate > 0).
    static InterchangeSeconds ofFrames(qint64 frames, InterchangeRate rate);

    std::optional<InterchangeSeconds> plus(const InterchangeSeconds& other) const;
    std::optional<InterchangeSeconds> minus(const InterchangeSeconds& other) const;
    /// This time × `numerator` ÷ `denominator` (a ratio of two times, such as a
    /// speed); none when `denominator` is 0 or the result does not fit.
    std::optional<InterchangeSeconds> scaled(const InterchangeSeconds& numerator,
                                             const InterchangeSeconds& denominator) const;

    /// The frame nearest this time at `rate` (halves away from zero), held within
    /// ±kMaxInterchangeFrames; `clamped` tells when the bound was used.
    /// A rate of 0 or less gives frame 0.
    qint64 frames(InterchangeRate rate, bool* clamped = nullptr) const;

    bool isNegative() const { return num < 0; }
    bool operator==(const InterchangeSeconds& other) const { return num * other.den == other.num * den; }
    bool operator<(const InterchangeSeconds& other) const { return num * other.den < other.num * den; }
};

} // namespace oryn
