// The mixer's part of the non-finite value check: it lives beside the mixer's
// model so the timeline models below never include the audio ones.

#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/FiniteValues.h"

#include <cmath>

namespace oryn {

namespace {

struct Named {
    const char* name;
    double value;
};

std::optional<QString> firstNonFiniteNumber(std::initializer_list<Named> values, const char* prefix)
{
    for (const Named& v : values)
        if (!std::isfinite(v.value))
            return QString::fromLatin1(prefix) + QString::fromLatin1(v.name);
    return std::nullopt;
}

} // namespace

std::optional<QString> firstNonFiniteValue(const AudioPostModel& mixer)
{
    for (const SubmixBus& bus : mixer.buses) {
        if (auto found = firstNonFiniteNumber(
                {{"volume", bus.volume}, {"pan", bus.pan}, {"limiterCeiling", bus.limiterCeiling}}, ""))
            return QStringLiteral("bus %1: %2").arg(bus.name, *found);
        for (const APSBusSend& send : bus.sends)
            if (!std::isfinite(send.sendLevel))
                return QStringLiteral("bus %1: send level").arg(bus.name);
        for (const Effect& effect : bus.chain)
            if (auto found = firstNonFiniteParameter(effect.parameters, effect.type + QStringLiteral(": ")))
                return QStringLiteral("bus %1: %2").arg(bus.name, *found);
    }
    if (auto found = firstNonFiniteNumber(
            {{"volume", mixer.masterBus.volume}, {"limiterCeiling", mixer.masterBus.limiterCeiling}}, "master: "))
        return found;
    for (auto it = mixer.automationLanes.cbegin(); it != mixer.automationLanes.cend(); ++it)
        for (const AutomationLane& lane : it.value())
            for (const AutomationKeyframe& key : lane.keyframes)
                if (!std::isfinite(key.value))
                    return QStringLiteral("automation of %1").arg(it.key());
    return std::nullopt;
}

} // namespace oryn
