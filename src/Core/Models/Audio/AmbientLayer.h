#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>

namespace oryn {

/// The ambience beds of the ambient sound panel; the raw texts are their names.
enum class AmbientPreset {
    indoorRoom,
    openOffice,
    outdoorUrban,
    natureForest,
    rainLight,
    heavyRain,
    cafeChatter,
    gentleWind,
    oceanWaves,
    cityTraffic,
    pureSilence,
    custom,
};

template <>
struct EnumTraits<AmbientPreset> {
    static constexpr std::array<EnumCase<AmbientPreset>, 12> cases{{
        {AmbientPreset::indoorRoom, "Indoor Room"},
        {AmbientPreset::openOffice, "Open Office"},
        {AmbientPreset::outdoorUrban, "Outdoor Urban"},
        {AmbientPreset::natureForest, "Nature Forest"},
        {AmbientPreset::rainLight, "Rain Light"},
        {AmbientPreset::heavyRain, "Heavy Rain"},
        {AmbientPreset::cafeChatter, "Café Chatter"},
        {AmbientPreset::gentleWind, "Gentle Wind"},
        {AmbientPreset::oceanWaves, "Ocean Waves"},
        {AmbientPreset::cityTraffic, "City Traffic"},
        {AmbientPreset::pureSilence, "Pure Silence"},
        {AmbientPreset::custom, "Custom"},
    }};
};

/// One layer of the ambient mix: its bed, level (0 … 1), stereo position
/// (−1 left … 1 right) and the band it is heard through.
struct AmbientLayer {
    QString id;
    AmbientPreset preset = AmbientPreset::indoorRoom;
    double volume = 0.5;
    double pan = 0.0;
    double lowPassHz = 8000.0;
    double highPassHz = 20.0;
    bool enabled = true;
    /// The row's drawn curve: 60 values in 0.15 … 0.5 made from the preset's name.
    QList<float> waveformSamples;

    bool operator==(const AmbientLayer&) const = default;
};

} // namespace oryn
