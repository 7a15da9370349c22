/*
 * Plain values for a 360° view, with two tables that pair its enum cases with their texts. The
 * settings carry no behaviour beyond their defaults and a member-by-member comparison; the tables
 * are found through the EnumTraits specialisation for each enum.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The 360° panel's virtual camera (degrees), the stereo packing of the source,
/// the output projection and the nadir patch.
struct Video360Settings {
    enum class StereoMode { mono, leftRight, topBottom };
    enum class OutputFormat { equirectangular, cubemap, fisheye };

    double tilt = 0;
    double pan = 0;
    double roll = 0;
    double fov = 90;
    StereoMode stereoMode = StereoMode::mono;
    bool showNadirPatch = false;
    double nadirOpacity = 1.0;
    OutputFormat outputFormat = OutputFormat::equirectangular;

    // Compares the doubles exactly, with no tolerance: a pan of 0.1 + 0.2 differs from one of 0.3.
    bool operator==(const Video360Settings&) const = default;
};

template <>
struct EnumTraits<Video360Settings::StereoMode> {
    // The row count is written out, so a new case needs both a row and a larger count.
    static constexpr std::array<EnumCase<Video360Settings::StereoMode>, 3> cases{{
        {Video360Settings::StereoMode::mono, "mono"},
        {Video360Settings::StereoMode::leftRight, "Left/Right"},
        {Video360Settings::StereoMode::topBottom, "Top/Bottom"},
    }};
};

template <>
struct EnumTraits<Video360Settings::OutputFormat> {
    // The two escapes are the multiplication sign and the degree sign; a plain "x" would be a
    // different text.
    static constexpr std::array<EnumCase<Video360Settings::OutputFormat>, 3> cases{{
        {Video360Settings::OutputFormat::equirectangular, "Equirectangular"},
        {Video360Settings::OutputFormat::cubemap, "Cubemap 3\u00d72"},
        {Video360Settings::OutputFormat::fisheye, "Fisheye 180\u00b0"},
    }};
};

} // namespace oryn
