#pragma once

#include "Core/Models/Export/CompressionReport.h"

#include <QList>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>

namespace oryn {

struct VideoPacketLog;
struct YCbCrFrame;

/// The compression analysis of a clip's video: measured from its packets and,
/// for the artifact zones, from its decoded luma at two frames a second.
///
/// - Codec and profile come from the stream's parameters (H.264, H.265 / HEVC,
///   AV1, Apple ProRes, DNxHD by name; others by their four-character code).
/// - Bit rates: the average over the clip's range; one history point per second
///   of the range (kilobits of the packets shown in it, key frames marked); the
///   peak is the largest whole second (a clip shorter than a second: its rate).
/// - Grade: the average against 15000 kbps (HEVC, AV1, ProRes) or 25000 kbps.
/// - "Macroblock": small luma steps between smooth neighbours on the 8×8 block
///   grid, against the same steps off the grid; "Banding": steps of one to three
///   code values between flat runs of a row, off the grid. Noise, aliasing and
///   motion blur are not measured.
namespace CompressionAnalysis {

inline constexpr double kFramesPerSecond = 2.0;
inline constexpr int kMaxFrames = 240;

/// Grade letter and quality (0…1) of an average bit rate for a codec's display name.
std::pair<QString, double> grade(const QString& codec, double kbps);
/// Codec display name and profile of a packet log's stream.
std::pair<QString, QString> codecOf(const VideoPacketLog& log);
/// The report's packet figures from a log, over [from, from + duration) seconds.
CompressionReport fromPackets(const VideoPacketLog& log, double fromSeconds, double durationSeconds);

/// How much more often block steps fall on the 8×8 grid than off it (1 for a
/// picture without blocking).
double blockEdgeRatio(const YCbCrFrame& frame);
/// The share of rows (0…1) that hold a staircase of flat runs.
double bandingShare(const YCbCrFrame& frame);

/// The whole analysis of the clip at `path`; fails with the unreadable message
/// when the file has no readable video.
std::expected<CompressionReport, QString> run(const QString& path, double startSeconds, double durationSeconds,
                                              const std::function<void(double)>& progress,
                                              const std::atomic<bool>* cancel);

} // namespace CompressionAnalysis

} // namespace oryn
