#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// One angle switch inside a multicam clip.
struct MulticamSwitchMarker {
    QString id;
    qint64 frame = 0;
    QString toAngleID;
    std::optional<QString> note;

    bool operator==(const MulticamSwitchMarker&) const = default;
};

size_t qHash(const MulticamSwitchMarker& marker, size_t seed = 0);

Json toJson(const MulticamSwitchMarker& marker);
/// Every key except "note" is required.
JsonStatus fromJson(const Json& j, MulticamSwitchMarker& out);

} // namespace oryn
