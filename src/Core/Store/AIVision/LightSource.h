#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QColor>
#include <QString>

namespace oryn {

/// One virtual light of the relight tool. Positions are fractions of the light
/// canvas (0 at the left and top edges, 1 at the right and bottom).
struct LightSource {
    enum class LightType { point, directional, area, rim };

    QString id;
    QString name;
    double positionX = 0.5;
    double positionY = 0.5;
    double positionZ = 1.0;
    double intensity = 0.6;
    double temperature = 5600;
    double radius = 0.1;
    QColor color = Qt::white;
    LightType type = LightType::point;
    bool isEnabled = true;

    bool operator==(const LightSource&) const = default;
};

template <>
struct EnumTraits<LightSource::LightType> {
    static constexpr std::array<EnumCase<LightSource::LightType>, 4> cases{{
        {LightSource::LightType::point, "Point"},
        {LightSource::LightType::directional, "Directional"},
        {LightSource::LightType::area, "Area"},
        {LightSource::LightType::rim, "Rim Light"},
    }};
};

} // namespace oryn
