/*
 * Gives the cleanup modules a fixed order, a raw name and a display name. Raw names are read back
 * by searching the listed modules, so a new module needs an entry in the list and in both
 * switches.
 */
#include "Core/Store/Audio/AudioCleanupModule.h"

namespace oryn {

QList<AudioCleanupModule> AudioCleanupModules::all()
{
    using M = AudioCleanupModule;
    return {M::deClick, M::deClip, M::deHum, M::deNoise, M::deReverb, M::dePlosive, M::deEss};
}

QString AudioCleanupModules::rawValue(AudioCleanupModule module)
{
    // Without a default case, a compiler that checks enum switches can point out a module that has
    // no name. The empty string below is left for values outside the enum.
    switch (module) {
    case AudioCleanupModule::deClick: return QStringLiteral("deClick");
    case AudioCleanupModule::deClip: return QStringLiteral("deClip");
    case AudioCleanupModule::deHum: return QStringLiteral("deHum");
    case AudioCleanupModule::deNoise: return QStringLiteral("deNoise");
    case AudioCleanupModule::deReverb: return QStringLiteral("deReverb");
    case AudioCleanupModule::dePlosive: return QStringLiteral("dePlosive");
    case AudioCleanupModule::deEss: return QStringLiteral("deEss");
    }
    return {};
}

QString AudioCleanupModules::displayName(AudioCleanupModule module)
{
    switch (module) {
    case AudioCleanupModule::deClick: return QStringLiteral("De-Click");
    case AudioCleanupModule::deClip: return QStringLiteral("De-Clip");
    case AudioCleanupModule::deHum: return QStringLiteral("De-Hum");
    case AudioCleanupModule::deNoise: return QStringLiteral("De-Noise");
    case AudioCleanupModule::deReverb: return QStringLiteral("De-Reverb");
    case AudioCleanupModule::dePlosive: return QStringLiteral("De-Plosive");
    case AudioCleanupModule::deEss: return QStringLiteral("De-Ess");
    }
    return {};
}

std::optional<AudioCleanupModule> AudioCleanupModules::fromRaw(const QString& raw)
{
    // The match is exact: "deHum" is found, while "DeHum" and the display name "De-Hum" give
    // nothing.
    for (AudioCleanupModule m : all())
        if (rawValue(m) == raw)
            return m;
    return std::nullopt;
}

} // namespace oryn
