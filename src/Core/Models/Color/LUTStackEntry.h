#pragma once

#include "Platform/Foundation/RecordField.h"

#include "Core/Models/Color/ColorLUT.h"

namespace oryn {

/// One slot of a LUT stack. The slot's id is its own: one LUT may fill several slots.
struct LUTStackEntry {
    QString id;
    ColorLUT lut;
    bool enabled = true;
    double intensity = 1.0;

    bool operator==(const LUTStackEntry&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &LUTStackEntry::id), field("lut", &LUTStackEntry::lut),
                          field("enabled", &LUTStackEntry::enabled), field("intensity", &LUTStackEntry::intensity)};
    }
};

} // namespace oryn
