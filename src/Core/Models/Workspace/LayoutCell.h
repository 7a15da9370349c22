#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Uuid.h"

#include <QString>

#include <optional>

namespace oryn {

/// One cell of a mosaic layout, in fractions of the frame (0,0 the top left).
struct LayoutCell {
    QString id = newUuidString();
    double x = 0;
    double y = 0;
    double w = 1;
    double h = 1;
    std::optional<QString> assignedClipName; ///< the clip meant for the cell
    double borderWidth = 1.0; ///< points
    double cornerRadius = 0.0; ///< points

    bool operator==(const LayoutCell&) const = default;
};

Json toJson(const LayoutCell& cell);
/// Every key but "assignedClipName" is required.
JsonStatus fromJson(const Json& j, LayoutCell& out);

} // namespace oryn
