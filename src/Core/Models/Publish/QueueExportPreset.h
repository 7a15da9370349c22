#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QSize>
#include <QString>

#include <array>

namespace oryn {

/// The delivery preset of a publishing target; the raw values are the labels.
enum class QueueExportPreset { h264_1080p, h264_720p, h265_4k, vertical_1080p, prores422, proresHQ, gif };

template <>
struct EnumTraits<QueueExportPreset> {
    static constexpr std::array<EnumCase<QueueExportPreset>, 7> cases{{
        {QueueExportPreset::h264_1080p, "H.264 1080p"},
        {QueueExportPreset::h264_720p, "H.264 720p"},
        {QueueExportPreset::h265_4k, "HEVC 4K"},
        {QueueExportPreset::vertical_1080p, "Vertical 1080×1920"},
        {QueueExportPreset::prores422, "ProRes 422"},
        {QueueExportPreset::proresHQ, "ProRes 4444"},
        {QueueExportPreset::gif, "Animated GIF"},
    }};
};

/// The nominal frame size of a preset, and its text ("1920×1080").
QSize nominalFrameSize(QueueExportPreset preset);
QString nominalFrameSizeText(QueueExportPreset preset);

} // namespace oryn
