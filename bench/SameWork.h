#pragma once

// Whether two movies of a benchmark pair are the same work for the encoder: a
// ratio of CPU between an encoder capped at 6 Mb/s and one writing 200 Mb/s, or
// between pictures of two sizes, says nothing about the pipelines that fed them.

#include "BenchHarness.h"

#include <QString>

#include <optional>

namespace oryn::bench {

/// How far apart two movies' video bit rates may lie, of the larger.
inline constexpr double kSameRate = 0.05;

/// Nothing when `ours` and `peer` hold video of one codec, size and pixel format,
/// written with the same x264 or x265 settings but thread counts (preset, rate
/// control and cap among them), and for a rate-controlled codec at video bit rates
/// within `rateTolerance` of each other, with what they share in `alike`; else
/// what differs.
std::optional<QString> differentWork(const QString& ours, const QString& peer, double rateTolerance = kSameRate,
                                     QString* alike = nullptr);

/// The mean PSNR over all planes that ffmpeg's psnr filter measures in `graph`
/// (its last filter) over the inputs `inputs` ("-i" and the like); none when ffmpeg
/// fails or prints none.
std::optional<double> ffmpegPsnr(const QStringList& inputs, const QString& graph);
/// The mean PSNR over all planes of movie `a` against movie `b`, frame for frame,
/// for a pair whose pictures should agree.
std::optional<double> moviePsnr(const QString& a, const QString& b);
/// Nothing when `ours` and `peer` tag their video with the same colour matrix,
/// range, primaries and transfer, so that both pipelines converted the pictures
/// alike (a range left untagged reads as limited, as players read it); else what
/// differs.
std::optional<QString> differentColour(const QString& ours, const QString& peer, QString* alike = nullptr);

/// Fails both runs (when both are ok) with what differs when their movies are not
/// the same work (see differentWork and, with `sameColour`, differentColour), else
/// prints what they share; the movies stay where they are.
void checkSameWork(Run& ours, const QString& ourMovie, Run& peer, const QString& peerMovie, bool sameColour = false);

} // namespace oryn::bench
