#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QtGlobal>

#include <array>

namespace oryn {

/// How a stereo pair is written out.
enum class SpatialVideoFormat { mv_hevc, side_by_side, over_under, anaglyphic };
/// Where the stereo pair comes from.
enum class SpatialVideoSource { dualCamera, aiConverted, vr180 };

template <>
struct EnumTraits<SpatialVideoFormat> {
    static constexpr std::array<EnumCase<SpatialVideoFormat>, 4> cases{{
        {SpatialVideoFormat::mv_hevc, "MV-HEVC (Apple Vision Pro)"},
        {SpatialVideoFormat::side_by_side, "Side by Side (SBS)"},
        {SpatialVideoFormat::over_under, "Over/Under (TB)"},
        {SpatialVideoFormat::anaglyphic, "Anaglyphic (Red-Cyan)"},
    }};
};

template <>
struct EnumTraits<SpatialVideoSource> {
    static constexpr std::array<EnumCase<SpatialVideoSource>, 3> cases{{
        {SpatialVideoSource::dualCamera, "Dual Camera Rig"},
        {SpatialVideoSource::aiConverted, "AI 2D\u21923D Conversion"},
        {SpatialVideoSource::vr180, "VR180 / Equirect"},
    }};
};

/// Stereo output: format, source, geometry (interpupillary baseline in mm,
/// convergence, depth strength, parallax limit), calibration switches and the
/// export bit-rate ceiling (Mbit/s).
struct SpatialVideoConfig {
    SpatialVideoFormat format = SpatialVideoFormat::mv_hevc;
    SpatialVideoSource source = SpatialVideoSource::dualCamera;
    double baselineIPD = 65.0;
    double convergencePoint = 0.5;
    double depthStrength = 0.7;
    double parallaxLimit = 0.05;
    bool colorMatch = true;
    bool geometricCorrection = true;
    bool cropOverscan = true;
    qint64 maxVideoBitrateMbps = 200;

    bool operator==(const SpatialVideoConfig&) const = default;
};

Json toJson(const SpatialVideoConfig& config);
/// All ten keys are required with their kinds; the format and source must match exactly.
JsonStatus fromJson(const Json& j, SpatialVideoConfig& out);

} // namespace oryn
