/*
 * Holds one record of HDR settings, announces it only when it differs, and turns slider values
 * into whole numbers.
 */
#include "Core/Store/Color/HDRStore.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/HDRNode.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/Clip.h"

#include <algorithm>
#include <cmath>

namespace oryn {

HDRStore::HDRStore(const HDRSettings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
}

HDRSettings HDRStore::storedSettings(const Clip& clip)
{
    return HDRNode::settingsOf(clip);
}

qint64 HDRStore::wholeNits(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Just under the qint64 maximum of about 9.22e18, since converting a double outside that range
    // is undefined behaviour; -3.7 becomes -3.
    constexpr double kLimit = 9.0e18;
    return qint64(std::trunc(std::clamp(value, -kLimit, kLimit)));
}

bool HDRStore::setSettings(const HDRSettings& settings)
{
    if (settings == m_settings)
        return false;
    m_settings = settings;
    Q_EMIT changed();
    return true;
}

} // namespace oryn
