#pragma once

#include "Export/AdvancedExportConfig.h"
#include "Export/ExportFileFormat.h"
#include "Export/ExportFrameRate.h"
#include "Export/ExportPreset.h"
#include "Export/ExportQualityMode.h"

#include <QSize>

#include <optional>

namespace oryn {

/// How a queued export encodes: the destination's choices, or advanced settings
/// that take their place.
struct QueuedExportSettings {
    ExportPreset preset = ExportPreset::youtube16x9;
    ExportFileFormat fileFormat = ExportFileFormat::mp4;
    ExportQualityMode qualityMode = ExportQualityMode::high;
    ExportFrameRate frameRate = ExportFrameRate::fps30;
    std::optional<QSize> renderSize;
    std::optional<AdvancedExportConfig> advanced;
    /// Threads the video encoder may use; 0 leaves the choice to the encoder.
    int encoderThreads = 0;
    /// The H.264 encoder's speed preset; empty for the quality mode's own.
    QString encoderSpeedPreset;
    /// A sound-only file: the timeline's mix as 128 kb/s AAC (M4A), brought to
    /// this loudness (LUFS). The picture fields above are then not read.
    std::optional<double> audioOnlyLUFS;

    bool operator==(const QueuedExportSettings&) const = default;
};

} // namespace oryn
