#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// The command texts the video tab's SPATIAL, REDUCE NOISE, TAPE / VHS RESTORATION and
/// AI UPSCALE & MODERNIZE controls send to the editor's command handler. The texts
/// are a protocol: numbers are whole, truncated toward zero, in plain digits.
namespace VideoInspectorCommands {

/// `value` truncated toward zero in plain digits ("-" before a negative one). Not
/// finite or beyond what a 64-bit integer holds: none, and no command is sent.
std::optional<QString> wholeNumber(double value);
/// wholeNumber(`fraction` × 100), the product taken in double: 0.29 gives "28".
std::optional<QString> percent(double fraction);

QString stabilize(bool on);
QString rollingShutter(bool on);
/// Only switching on sends anything.
QString subjectReframe();
/// On: the strength command with the current `strength`; off: "reduce noise off".
std::optional<QString> reduceNoise(bool on, double strength);
std::optional<QString> reduceNoiseStrength(double strength);
std::optional<QString> reduceNoiseSharpness(double sharpness);
/// On: the edges command with the current `edges`; off: "sharpen off".
std::optional<QString> sharpen(bool on, double edges);
std::optional<QString> sharpenEdges(double edges);
/// Denoise and sharpen on 0…100.
std::optional<QString> tapeRestore(double denoise, bool trackingFix, bool chromaRestore, double sharpen);
/// `aspect` is "original" for Keep.
QString upscale(const QString& resolution, const QString& aspect);

} // namespace VideoInspectorCommands

} // namespace oryn
