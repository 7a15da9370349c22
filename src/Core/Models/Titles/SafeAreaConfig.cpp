/*
 * Applies preset sizes to the safe-area guides, turns percentages into drawable fractions and
 * passes the configuration to and from JSON.
 */
#include "Core/Models/Titles/SafeAreaConfig.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

namespace {

// Both sizes are plain doubles, so a row with action and title swapped would still compile.
struct PresetSizes {
    SafeAreaPreset preset;
    double action;
    double title;
};

// The table of the header's comment.
constexpr PresetSizes kSizes[] = {
    {SafeAreaPreset::broadcast, 93.75, 80}, {SafeAreaPreset::youtube, 95, 90}, {SafeAreaPreset::tiktok, 85, 75},
    {SafeAreaPreset::instagram, 86, 76},    {SafeAreaPreset::twitter, 92, 85},
};

} // namespace

SafeAreaConfig SafeAreaConfig::withPreset(SafeAreaPreset target) const
{
    SafeAreaConfig next = *this;
    next.preset = target;
    // Custom has no row, so the loop leaves both percentages as copied.
    for (const PresetSizes& sizes : kSizes) {
        if (sizes.preset == target) {
            next.actionSafePercent = sizes.action;
            next.titleSafePercent = sizes.title;
        }
    }
    return next;
}

double SafeAreaConfig::fraction(double percent)
{
    // Tested before the clamp, which would let NaN through. Finite input: 93.75 gives 0.9375, 120
    // gives 1.
    if (!std::isfinite(percent))
        return 1;
    return std::clamp(percent / 100.0, 0.0, 1.0);
}

Json toJson(const SafeAreaConfig& config)
{
    return RecordJson::write(config);
}

JsonStatus fromJson(const Json& json, SafeAreaConfig& out)
{
    return RecordJson::read(json, out);
}

} // namespace oryn
