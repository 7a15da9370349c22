#pragma once

#include "Platform/Media/HDRToneMapKernel.h"

namespace oryn {

/// How a decoded HDR picture becomes the SDR picture (see
/// `HDRToneMapKernel::toStandardPicture`).
struct HDRToSDROptions {
    HDRToneCurve curve = HDRToneCurve::reinhard;
    /// The brightest level on the 100-nit scale (10 for 1000 nits).
    double peak = 10;
    /// The curve maps the largest channel and scales all three alike (hue kept);
    /// else each channel goes through it alone.
    bool maxRGB = true;
    /// The gamma of the display the SDR picture is encoded for (BT.1886's is 2.4).
    double displayGamma = 2.2;
    double saturation = 1.0;
    /// Pixels whose light is above this many nits are striped (the viewer's zebra);
    /// 0 marks none.
    double zebraAboveNits = 0;

    bool operator==(const HDRToSDROptions&) const = default;
};

} // namespace oryn
