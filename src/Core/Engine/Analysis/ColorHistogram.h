#pragma once

namespace oryn {

/// The mean and spread (standard deviation) of each channel of one frame, 0…1.
struct ColorHistogram {
    float rMean = 0.5f;
    float gMean = 0.5f;
    float bMean = 0.5f;
    float rStdDev = 0.0f;
    float gStdDev = 0.0f;
    float bStdDev = 0.0f;
};

} // namespace oryn
