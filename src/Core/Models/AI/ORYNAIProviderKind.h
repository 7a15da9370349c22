#pragma once

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Which provider made an AI plan, draft or model. Stored as its raw string.
enum class ORYNAIProviderKind { inHouseLocal, inHouseCloud, applePlatformFallback, legacyClaudeParserFallback };

template <>
struct EnumTraits<ORYNAIProviderKind> {
    static constexpr std::array<EnumCase<ORYNAIProviderKind>, 4> cases{{
        {ORYNAIProviderKind::inHouseLocal, "inHouseLocal"},
        {ORYNAIProviderKind::inHouseCloud, "inHouseCloud"},
        {ORYNAIProviderKind::applePlatformFallback, "applePlatformFallback"},
        {ORYNAIProviderKind::legacyClaudeParserFallback, "legacyClaudeParserFallback"},
    }};
};

} // namespace oryn
