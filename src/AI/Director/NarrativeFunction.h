#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// The beat a shot plays in a creator video's story, in story order.
enum class NarrativeFunction {
    hook,
    premise,
    context,
    complication,
    escalation,
    climax,
    resolution,
    callToAction,
    outro
};

template <>
struct EnumTraits<NarrativeFunction> {
    static constexpr std::array<EnumCase<NarrativeFunction>, 9> cases{{
        {NarrativeFunction::hook, "hook"},
        {NarrativeFunction::premise, "premise"},
        {NarrativeFunction::context, "context"},
        {NarrativeFunction::complication, "complication"},
        {NarrativeFunction::escalation, "escalation"},
        {NarrativeFunction::climax, "climax"},
        {NarrativeFunction::resolution, "resolution"},
        {NarrativeFunction::callToAction, "callToAction"},
        {NarrativeFunction::outro, "outro"},
    }};
};

/// "Hook", "Call to Action", …: the label shown for a beat.
QString displayLabel(NarrativeFunction function);

/// 0 for the hook up to 8 for the outro.
constexpr int storyIndex(NarrativeFunction function)
{
    return static_cast<int>(function);
}

} // namespace oryn
