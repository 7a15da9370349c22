#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The level of service a quote offers; stored by its capitalised label.
enum class QuoteServiceTier { basic, smart, pro, premium };

template <>
struct EnumTraits<QuoteServiceTier> {
    static constexpr std::array<EnumCase<QuoteServiceTier>, 4> cases{{
        {QuoteServiceTier::basic, "Basic"},
        {QuoteServiceTier::smart, "Smart"},
        {QuoteServiceTier::pro, "Pro"},
        {QuoteServiceTier::premium, "Premium"},
    }};
};

} // namespace oryn
