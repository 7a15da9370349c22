/*
 * Writes a transition suggestion as a JSON object, with texts converted to UTF-8 and transitions
 * given by raw value.
 */
#include "Core/Models/TransitionSuggestion.h"

namespace oryn {

Json toJson(const TransitionSuggestion& s)
{
    Json j{{"id", s.id.toStdString()},
           {"fromSceneName", s.fromSceneName.toStdString()},
           {"toSceneName", s.toSceneName.toStdString()},
           {"suggestedTransition", TransitionTypes::rawValue(s.suggestedTransition).toStdString()},
           {"reason", s.reason.toStdString()},
           {"confidence", s.confidence},
           {"durationFrames", s.durationFrames}};
    // The key exists only when a transition is set, so no null is written.
    if (s.appliedTransition)
        j["appliedTransition"] = TransitionTypes::rawValue(*s.appliedTransition).toStdString();
    // The outgoing clip's id goes under the shorter key "clipID", and an empty id leaves it out.
    if (!s.outgoingClipID.isEmpty())
        j["clipID"] = s.outgoingClipID.toStdString();
    return j;
}

} // namespace oryn
