#pragma once

namespace oryn {

/// The filter of one equaliser band; the raw values are those of the platform
/// equaliser the settings were first written for.
enum class ORYNEQFilterType {
    parametric = 0,
    lowPass = 1,
    highPass = 2,
    bandPass = 5,
    bandStop = 6,
    lowShelf = 7,
    highShelf = 8,
};

/// One band of the offline render's equaliser.
struct ORYNEQBand {
    float frequency = 1000.0f; ///< Hz: centre, or corner of a pass or shelf
    float gainDB = 0.0f; ///< negative cuts
    float bandwidth = 1.0f; ///< octaves
    bool bypass = false;
    ORYNEQFilterType filterType = ORYNEQFilterType::parametric;

    bool operator==(const ORYNEQBand&) const = default;
};

} // namespace oryn
