#pragma once

#include "Media/Output/OutputFrameRate.h"
#include "Media/Output/OutputSignal.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oryn {

/// The output monitor's settings, one for the application: which screen shows the
/// viewer's picture full-screen while the output is on, its overlays, flip and
/// brightness. The devices are the machine's screens, listed again whenever one
/// is plugged in or out; the output goes off, saying so, when its screen leaves.
///
/// Main thread only.
class OutputMonitorModel : public QObject {
    Q_OBJECT
public:
    /// The names of the screens there are now, in the system's order.
    using ScreenList = std::function<QStringList()>;

    /// Screens from `screens` (the application's, followed on hot-plug, by default).
    explicit OutputMonitorModel(ScreenList screens = {}, QObject* parent = nullptr);
    static OutputMonitorModel& shared();

    const QStringList& devices() const { return m_devices; }
    /// Lists the screens again (done on every hot-plug).
    void refreshDevices();

    /// The chosen screen's name: by default the second screen, else the only one.
    const QString& device() const { return m_device; }
    void setDevice(const QString& device);
    OutputSignal signal() const { return m_signal; }
    void setSignal(OutputSignal signal);
    OutputFrameRate frameRate() const { return m_frameRate; }
    void setFrameRate(OutputFrameRate rate);
    /// Sets the rate to the project's (the nearest output rate) when the project's
    /// rate differs from the one given last; a rate the user picked for the same
    /// project stays.
    void adoptProjectRate(double fps);
    bool isEnabled() const { return m_isEnabled; }
    /// Turns the output on or off; the status then says which. On fails, saying
    /// why, while the chosen screen is not there.
    void setEnabled(bool on);

    bool showTimecode() const { return m_showTimecode; }
    bool showSafeArea() const { return m_showSafeArea; }
    bool flipHorizontal() const { return m_flipHorizontal; }
    /// A luma waveform of the picture over its lower right corner.
    bool showScopes() const { return m_showScopes; }
    /// The picture on every screen there is, the chosen one included.
    bool sendToAllDisplays() const { return m_sendToAllDisplays; }
    void setShowTimecode(bool on);
    void setShowSafeArea(bool on);
    void setFlipHorizontal(bool on);
    void setShowScopes(bool on);
    void setSendToAllDisplays(bool on);
    /// How much later the sound plays than the picture while the output is on
    /// (the monitor's own picture delay), 0…500 ms.
    double delayMs() const { return m_delayMs; }
    void setDelayMs(double milliseconds);
    /// The delay the playback sound takes now: `delayMs()` while on, else 0.
    double activeDelayMs() const { return m_isEnabled ? m_delayMs : 0.0; }
    /// Percent, 0…200.
    double brightness() const { return m_brightness; }
    void setBrightness(double percent);

    const QString& status() const { return m_status; }
    /// The footer's text: the status, else "Output active" or "Output disabled".
    QString statusText() const;

Q_SIGNALS:
    void changed();

private:
    void update(bool& field, bool on);

    ScreenList m_screens;
    QStringList m_devices;
    QString m_device;
    OutputSignal m_signal = OutputSignal::hd1080p;
    OutputFrameRate m_frameRate = OutputFrameRate::fps2997;
    bool m_isEnabled = false;
    bool m_showTimecode = true;
    bool m_showSafeArea = false;
    bool m_flipHorizontal = false;
    bool m_showScopes = false;
    bool m_sendToAllDisplays = false;
    double m_brightness = 100;
    double m_delayMs = 0;
    std::optional<OutputFrameRate> m_projectRate;
    QString m_status;
};

} // namespace oryn
