#include "Media/Output/OutputMonitorModel.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace oryn {

namespace {

QStringList applicationScreens()
{
    QStringList names;
    for (const QScreen* screen : QGuiApplication::screens())
        names << screen->name();
    return names;
}

} // namespace

OutputMonitorModel::OutputMonitorModel(ScreenList screens, QObject* parent)
    : QObject(parent)
    , m_screens(std::move(screens))
{
    if (!m_screens) {
        m_screens = applicationScreens;
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            connect(app, &QGuiApplication::screenAdded, this, &OutputMonitorModel::refreshDevices);
            connect(app, &QGuiApplication::screenRemoved, this, [this] {
                // The screen is still listed while it is being removed.
                QMetaObject::invokeMethod(this, &OutputMonitorModel::refreshDevices, Qt::QueuedConnection);
            });
        }
    }
    refreshDevices();
}

OutputMonitorModel& OutputMonitorModel::shared()
{
    static OutputMonitorModel* model = new OutputMonitorModel({}, QCoreApplication::instance());
    return *model;
}

void OutputMonitorModel::refreshDevices()
{
    const QStringList devices = m_screens();
    const bool same = devices == m_devices;
    m_devices = devices;
    if (m_device.isEmpty() || !m_devices.contains(m_device)) {
        if (m_isEnabled) {
            m_isEnabled = false;
            m_status = u"“%1” was disconnected: output off"_s.arg(m_device);
        }
        m_device = m_devices.size() > 1 ? m_devices[1] : m_devices.value(0);
    } else if (same) {
        return;
    }
    Q_EMIT changed();
}

void OutputMonitorModel::setDevice(const QString& device)
{
    if (device == m_device || !m_devices.contains(device))
        return;
    m_device = device;
    Q_EMIT changed();
}

void OutputMonitorModel::setSignal(OutputSignal signal)
{
    if (signal == m_signal)
        return;
    m_signal = signal;
    Q_EMIT changed();
}

void OutputMonitorModel::setFrameRate(OutputFrameRate rate)
{
    if (rate == m_frameRate)
        return;
    m_frameRate = rate;
    Q_EMIT changed();
}

void OutputMonitorModel::adoptProjectRate(double fps)
{
    const std::optional<OutputFrameRate> rate = outputFrameRateNearest(fps);
    if (!rate || rate == m_projectRate)
        return;
    m_projectRate = rate;
    setFrameRate(*rate);
}

std::optional<OutputFrameRate> outputFrameRateNearest(double fps)
{
    struct Rate {
        OutputFrameRate rate;
        double fps;
    };
    static constexpr std::array<Rate, 8> kRates{{{OutputFrameRate::fps2397, 24000.0 / 1001},
                                                 {OutputFrameRate::fps24, 24},
                                                 {OutputFrameRate::fps25, 25},
                                                 {OutputFrameRate::fps2997, 30000.0 / 1001},
                                                 {OutputFrameRate::fps30, 30},
                                                 {OutputFrameRate::fps50, 50},
                                                 {OutputFrameRate::fps5994, 60000.0 / 1001},
                                                 {OutputFrameRate::fps60, 60}}};
    static_assert(kRates.size() == EnumTraits<OutputFrameRate>::cases.size(), "every output rate has its value");
    if (!std::isfinite(fps) || fps <= 0)
        return std::nullopt;
    const Rate* nearest = &kRates[0];
    for (const Rate& r : kRates)
        if (std::abs(r.fps - fps) < std::abs(nearest->fps - fps))
            nearest = &r;
    return nearest->rate;
}

void OutputMonitorModel::setEnabled(bool on)
{
    if (on && !m_devices.contains(m_device)) {
        m_isEnabled = false;
        m_status = m_device.isEmpty() ? u"No screen to show the output on"_s : u"“%1” is not connected"_s.arg(m_device);
        Q_EMIT changed();
        return;
    }
    if (on == m_isEnabled)
        return;
    m_isEnabled = on;
    m_status = on ? u"Output active"_s : u"Output off"_s;
    Q_EMIT changed();
}

void OutputMonitorModel::update(bool& field, bool on)
{
    if (field == on)
        return;
    field = on;
    Q_EMIT changed();
}

void OutputMonitorModel::setShowTimecode(bool on)
{
    update(m_showTimecode, on);
}

void OutputMonitorModel::setShowSafeArea(bool on)
{
    update(m_showSafeArea, on);
}

void OutputMonitorModel::setShowScopes(bool on)
{
    update(m_showScopes, on);
}

void OutputMonitorModel::setSendToAllDisplays(bool on)
{
    update(m_sendToAllDisplays, on);
}

void OutputMonitorModel::setFlipHorizontal(bool on)
{
    update(m_flipHorizontal, on);
}

void OutputMonitorModel::setBrightness(double percent)
{
    if (!std::isfinite(percent))
        return;
    percent = std::clamp(percent, 0.0, 200.0);
    if (percent == m_brightness)
        return;
    m_brightness = percent;
    Q_EMIT changed();
}

void OutputMonitorModel::setDelayMs(double milliseconds)
{
    if (!std::isfinite(milliseconds))
        return;
    milliseconds = std::clamp(milliseconds, 0.0, 500.0);
    if (milliseconds == m_delayMs)
        return;
    m_delayMs = milliseconds;
    Q_EMIT changed();
}

QString OutputMonitorModel::statusText() const
{
    if (!m_status.isEmpty())
        return m_status;
    return m_isEnabled ? u"Output active"_s : u"Output disabled"_s;
}

} // namespace oryn
