#pragma once

#include "Core/Engine/Analysis/BroadcastLevels.h"
#include "Core/Models/Export/BroadcastCheckResult.h"
#include "Core/Models/Export/BroadcastIssue.h"
#include "Core/Models/Export/BroadcastStandard.h"

#include <QList>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>

namespace oryn {

struct YCbCrFrame;

/// The broadcast-safe measurement: decoded Y'CbCr code values of frames taken
/// across a clip (one a second, at most `kMaxFrames` spread evenly over a long
/// clip) against a standard's legal range.
///
/// - Rec. 709 and Rec. 2020: luma below code 16 is illegal black, above 235 a
///   clipped highlight (scaled to the bit depth: 64 and 940 at ten bits).
/// - NTSC and PAL: black must stand at the 7.5 % setup, so luma below 7.5 % of the
///   video range is illegal; the white limit is the digital one.
/// - HDR10: luma goes through the PQ curve to nits; above 1000 nits clips, below
///   the video range is illegal black.
/// - HLG: the signal level on a 0…1000 scale (1000 the nominal peak).
/// - Over-saturation: the decoded R'G'B' (the file's matrix) outside −5…105 %,
///   with luma held inside its range, so that a sub-black grey counts as black
///   only.
///
/// Full-range files are measured on their own scale (code 0 is 0 %).
namespace BroadcastSafeCheck {

inline constexpr int kMaxFrames = 600;
/// The share of offending pixels above which an issue is reported.
inline constexpr double kReportShare = 0.001;

/// One frame's levels.
BroadcastLevels measure(const YCbCrFrame& frame, BroadcastStandard standard);

/// The issues of measured levels, in the order blacks, highlights, saturation.
QList<BroadcastCheckResult> issues(const BroadcastLevels& levels, BroadcastStandard standard);

/// The advice text of an issue under a standard (numbers in the user's locale).
QString recommendation(BroadcastIssue issue, BroadcastStandard standard);

/// The seconds (from the clip's in point) of the frames a clip of `duration` is measured at.
QList<double> sampleTimes(double duration);

/// Measures the clip at `path` from `startSeconds` for `durationSeconds`. Fails with
/// the unreadable-pictures message when no frame decodes; stops early when
/// `cancel` is set (the result then counts what was measured).
std::expected<BroadcastLevels, QString> run(const QString& path, double startSeconds, double durationSeconds,
                                            BroadcastStandard standard, const std::function<void(double)>& progress,
                                            const std::atomic<bool>* cancel);

} // namespace BroadcastSafeCheck

} // namespace oryn
