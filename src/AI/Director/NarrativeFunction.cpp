/*
 * Maps each story beat to the label that narrative segments and flow issue texts show.
 */
#include "AI/Director/NarrativeFunction.h"

namespace oryn {

QString displayLabel(NarrativeFunction function)
{
    switch (function) {
    case NarrativeFunction::hook: return QStringLiteral("Hook");
    case NarrativeFunction::premise: return QStringLiteral("Premise");
    case NarrativeFunction::context: return QStringLiteral("Context");
    case NarrativeFunction::complication: return QStringLiteral("Complication");
    case NarrativeFunction::escalation: return QStringLiteral("Escalation");
    case NarrativeFunction::climax: return QStringLiteral("Climax");
    case NarrativeFunction::resolution: return QStringLiteral("Resolution");
    case NarrativeFunction::callToAction: return QStringLiteral("Call to Action");
    case NarrativeFunction::outro: return QStringLiteral("Outro");
    }
    // Reached only by a value outside the enumerators, which gives an empty label. The switch has
    // no default, so compilers can warn about an unhandled beat.
    return {};
}

} // namespace oryn
