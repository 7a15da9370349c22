#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The repair modules of the audio cleanup, in their listed order.
enum class AudioCleanupModule { deClick, deClip, deHum, deNoise, deReverb, dePlosive, deEss };

namespace AudioCleanupModules {
QList<AudioCleanupModule> all();
QString rawValue(AudioCleanupModule module); ///< "deClick" …
QString displayName(AudioCleanupModule module); ///< "De-Click" …
std::optional<AudioCleanupModule> fromRaw(const QString& raw);
} // namespace AudioCleanupModules

/// The settings of one module.
struct AudioCleanupModuleConfig {
    AudioCleanupModule id = AudioCleanupModule::deClick;
    bool isEnabled = false;
    double strength = 0.5; ///< 0…1
    bool learnActive = false;
    double extraParam = 0.5;

    bool operator==(const AudioCleanupModuleConfig&) const = default;
};

} // namespace oryn
