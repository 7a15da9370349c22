#include "Core/Store/Video/Video360Store.h"
#include "Core/Store/PanelKeptSettings.h"

#include <algorithm>
#include <cmath>

namespace oryn {

Video360Store::Video360Store(QObject* parent)
    : QObject(parent)
{
}

void Video360Store::edit(const std::function<void(Video360Settings&)>& change)
{
    Video360Settings next = m_settings;
    change(next);
    for (const double v : {next.tilt, next.pan, next.roll, next.fov, next.nadirOpacity})
        if (!std::isfinite(v))
            return;
    next.tilt = std::clamp(next.tilt, -90.0, 90.0);
    next.pan = std::clamp(next.pan, -180.0, 180.0);
    next.roll = std::clamp(next.roll, -45.0, 45.0);
    next.fov = std::clamp(next.fov, 30.0, 180.0);
    next.nadirOpacity = std::clamp(next.nadirOpacity, 0.0, 1.0);
    if (next == m_settings)
        return;
    m_settings = next;
    Q_EMIT changed();
}

QString Video360Store::statusText() const
{
    return m_status.isEmpty() ? QStringLiteral("360° ready") : m_status;
}

void Video360Store::reset()
{
    m_settings.tilt = m_settings.pan = m_settings.roll = 0;
    m_settings.fov = 90;
    m_status = QStringLiteral("Camera reset");
    Q_EMIT changed();
}

void Video360Store::apply()
{
    m_status = PanelKeptSettings::status(QStringLiteral("360\u00B0 settings"));
    Q_EMIT changed();
}

} // namespace oryn
