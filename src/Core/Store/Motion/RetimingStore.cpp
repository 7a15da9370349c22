/*
 * Turns a clip's stored retiming into one editable record and derives a readout and a length
 * factor from it. Presets are folded into a copy of that record and go through `setSettings`, so
 * one preset causes at most one signal. Speed is kept as a magnitude with the direction in a
 * separate flag, and a speed of exactly 0 stands for a freeze.
 */
#include "Core/Store/Motion/RetimingStore.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn {

RetimingStore::RetimingStore(QObject* parent)
    : QObject(parent)
{
    const std::pair<const char*, std::pair<double, RetimeQuality>> table[] = {
        {"Normal", {1.0, RetimeQuality::frame}},
        {"2\u00d7 Fast", {2.0, RetimeQuality::frame}},
        {"4\u00d7 Fast", {4.0, RetimeQuality::frame}},
        {"8\u00d7 Fast", {8.0, RetimeQuality::frame}},
        {"50% Slow", {0.5, RetimeQuality::optical}},
        {"25% Slow", {0.25, RetimeQuality::opticalBetter}},
        {"12% Slow", {0.125, RetimeQuality::opticalBetter}},
        {"Freeze Frame", {0.0, RetimeQuality::frame}},
        {"Reverse", {-1.0, RetimeQuality::frame}},
    };
    // Ids are made anew for each store, so a preset's id cannot be compared across two stores. The
    // names hold non-ASCII signs, hence the UTF-8 decoding.
    for (const auto& [name, preset] : table)
        m_presets.append(RetimingPreset{newUuidString(), QString::fromUtf8(name), preset.first, preset.second});
}

ClipRetimingSettings RetimingStore::settingsOf(const Clip& clip)
{
    const ClipDetails& details = clip.details();
    // The first enabled retime effect decides. If its text is missing or cannot be decoded, the
    // search ends and the clip's own fields are used.
    for (const Effect& effect : details.effects) {
        if (!effect.enabled || effect.type != EffectTypeName::videoRetime)
            continue;
        const auto it = effect.parameters.constFind(QStringLiteral("settingsJSON"));
        const QString* text = it == effect.parameters.constEnd() ? nullptr : it->asString();
        if (!text)
            break;
        if (auto stored = decodeValue<ClipRetimingSettings>(text->toUtf8()))
            return *stored;
        break;
    }
    ClipRetimingSettings settings;
    if (details.speed && std::isfinite(*details.speed))
        settings.speed = std::abs(*details.speed);
    settings.reversed = details.reversed.value_or(false);
    return settings;
}

void RetimingStore::setSettings(const ClipRetimingSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT changed();
}

void RetimingStore::setFrameRate(double fps)
{
    if (std::isfinite(fps))
        m_frameRate = fps;
}

void RetimingStore::applyPreset(const RetimingPreset& preset)
{
    ClipRetimingSettings s = m_settings;
    const double f = preset.speedFactor;
    // A factor of -1 gives speed 1 with `reversed` set, which reads "100% ↩"; 2 gives speed 2
    // forwards.
    if (f < 0) {
        s.speed = std::abs(f);
        s.reversed = true;
    } else if (f == 0) {
        s.speed = 0;
        s.freezeAtEnd = true;
    } else {
        s.speed = f;
        s.reversed = false;
    }
    s.quality = preset.quality;
    setSettings(s);
}

QString RetimingStore::displaySpeed() const
{
    // Tested before the direction, so a reversed freeze also reads "Freeze".
    if (m_settings.speed == 0)
        return QStringLiteral("Freeze");
    if (m_settings.reversed)
        return QString::asprintf("%.0f%% \u21a9", std::abs(m_settings.speed) * 100);
    return QString::asprintf("%.0f%%", m_settings.speed * 100);
}

// Speed 0.25 gives 4, and 0.001 is held at 0.01 and gives 100. A freeze of 60 frames at 30 gives
// 2. The lower bound on the rate matters because `setFrameRate` accepts zero and negative numbers.
double RetimingStore::outputDurationFactor() const
{
    if (m_settings.speed == 0)
        return double(m_settings.freezeDurationFrames) / std::max(m_frameRate, 1.0);
    return 1.0 / std::max(m_settings.speed, 0.01);
}

} // namespace oryn
