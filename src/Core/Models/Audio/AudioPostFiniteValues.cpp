// The mixer's part of the non-finite value check: it lives beside the mixer's
// model so the timeline models below never include the audio ones.

#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/Timeline/FiniteValues.h"

#include <cmath>

namespace oryn {

// Describes the first NaN or infinity met and stops there, or gives nullopt when all checked
// numbers are finite. Buses come first, then the master, then the automation, so a fault in a bus
// hides later ones.
std::optional<QString> FiniteValues::firstNonFiniteValue(const AudioPostModel& mixer)
{
    for (const SubmixBus& bus : mixer.buses) {
        // The two-argument arg() fills both places at once, so a bus name that itself contains
        // "%2" stays as typed.
        if (auto found = FiniteValues::firstNonFiniteNumber(
                {{"volume", bus.volume}, {"pan", bus.pan}, {"limiterCeiling", bus.limiterCeiling}}, ""))
            return QStringLiteral("bus %1: %2").arg(bus.name, *found);
        for (const APSBusSend& send : bus.sends)
            if (!std::isfinite(send.sendLevel))
                return QStringLiteral("bus %1: send level").arg(bus.name);
        // The effect's type name goes in front of the parameter, telling apart effects in one
        // chain that share a key.
        for (const Effect& effect : bus.chain)
            if (auto found = firstNonFiniteParameter(effect.parameters, effect.type.name() + QStringLiteral(": ")))
                return QStringLiteral("bus %1: %2").arg(bus.name, *found);
    }
    if (auto found = FiniteValues::firstNonFiniteNumber(
            {{"volume", mixer.masterBus.volume}, {"limiterCeiling", mixer.masterBus.limiterCeiling}}, "master: "))
        return found;
    // The message names only the map key, not the lane or the keyframe that holds the value.
    for (auto it = mixer.automationLanes.cbegin(); it != mixer.automationLanes.cend(); ++it)
        for (const AutomationLane& lane : it.value())
            for (const AutomationKeyframe& key : lane.keyframes)
                if (!std::isfinite(key.value))
                    return QStringLiteral("automation of %1").arg(it.key());
    return std::nullopt;
}

} // namespace oryn
