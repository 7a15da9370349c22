#pragma once

#include "Core/Engine/Audio/Repair/ORYNAudioCompression.h"
#include "Core/Engine/Audio/Repair/ORYNAudioRenderError.h"
#include "Core/Engine/Audio/Repair/ORYNEQBand.h"

#include <QList>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace oryn {

class AudioProcessor;
struct AudioProcessSetup;

/// Renders a media file's sound through a chain of treatments into a new file
/// beside it, as fast as the machine allows:
///
///     decode (blocks of 32,768 frames) -> stages (slices of 4,096) -> CAF writer
///
/// The output is `<folder>/<base name>.<suffix>.caf`, 32-bit float at the source's
/// rate and channel count. It is written under a temporary name and renamed over
/// an earlier file of that name only when complete: a failed, cancelled or
/// disk-full render leaves the earlier file as it was and no partial file behind.
/// Memory stays flat in the file's length. Stages that delay their output
/// (`latencyFrames`) are compensated, so the output lines up with the source.
///
/// Threading: blocking; run it on a job, never the GUI thread. `progress` is called
/// on the caller's thread after each source block with the fraction read so far
/// (rising to 1.0); `cancel` is checked before each block.
namespace ORYNAudioRenderEngine {

inline constexpr int kSourceBlockFrames = 32768;
inline constexpr int kSliceFrames = 4096;

using Progress = std::function<void(double fraction)>;
/// Makes the stages for the source's format; called once, before the first block.
using ChainFactory = std::function<std::vector<std::unique_ptr<AudioProcessor>>(const AudioProcessSetup&)>;

/// `<folder of source>/<base name>.<suffix>.caf`.
QString outputPath(const QString& sourcePath, const QString& outputSuffix);

/// High-pass (when `highPassHz` > 0) -> the bands -> dynamics (when given).
std::expected<QString, ORYNAudioRenderError>
renderProcessed(const QString& sourcePath, const QString& outputSuffix, const QList<ORYNEQBand>& eqBands,
                std::optional<ORYNAudioCompression> compression, std::optional<float> highPassHz,
                const Progress& progress = {}, const std::atomic<bool>* cancel = nullptr);

/// The stages of `renderProcessed`, for callers that add stages of their own.
std::vector<std::unique_ptr<AudioProcessor>> standardStages(const QList<ORYNEQBand>& eqBands,
                                                            std::optional<ORYNAudioCompression> compression,
                                                            std::optional<float> highPassHz);

/// Through whatever stages `chain` makes (none: a plain conversion).
std::expected<QString, ORYNAudioRenderError> renderThrough(const QString& sourcePath, const QString& outputSuffix,
                                                           const ChainFactory& chain, const Progress& progress = {},
                                                           const std::atomic<bool>* cancel = nullptr);

} // namespace ORYNAudioRenderEngine

} // namespace oryn
