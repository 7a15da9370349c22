#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The signal format an output monitor is set to (recorded: a desktop screen's
/// mode belongs to the system).
enum class OutputSignal { hd1080p, uhd4k, dci4k, hd720p, sd480p };

template <>
struct EnumTraits<OutputSignal> {
    static constexpr std::array<EnumCase<OutputSignal>, 5> cases{{
        {OutputSignal::hd1080p, "1080p HD"},
        {OutputSignal::uhd4k, "4K UHD"},
        {OutputSignal::dci4k, "4K DCI"},
        {OutputSignal::hd720p, "720p HD"},
        {OutputSignal::sd480p, "480p SD"},
    }};
};

} // namespace oryn
