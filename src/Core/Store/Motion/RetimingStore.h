#pragma once

#include "Core/Models/Animation/ClipRetimingSettings.h"
#include "Core/Models/Animation/RetimingPreset.h"

#include <QList>
#include <QObject>

namespace oryn {

struct Clip;

/// The retiming panel's state: a working copy of the clip's retime record, the
/// nine built-in presets and the timeline's frame rate, with the speed readout and
/// the factor by which the clip's length changes. One per open panel; main thread
/// only; every change of the record emits `changed`.
class RetimingStore : public QObject {
    Q_OBJECT
public:
    explicit RetimingStore(QObject* parent = nullptr);

    /// The record the clip's enabled "video_retime" effect stores; without a
    /// readable one, the defaults at the clip's own speed and direction.
    static ClipRetimingSettings settingsOf(const Clip& clip);

    const ClipRetimingSettings& settings() const { return m_settings; }
    void setSettings(const ClipRetimingSettings& settings);
    const QList<RetimingPreset>& presets() const { return m_presets; }
    double frameRate() const { return m_frameRate; }
    /// Not announced; a rate that is not a number is ignored.
    void setFrameRate(double fps);

    /// A negative factor plays backwards at its magnitude; zero freezes (the end
    /// freeze on, the direction kept); the quality is the preset's.
    void applyPreset(const RetimingPreset& preset);
    /// "Freeze", else the speed in percent ("100% ↩" backwards).
    QString displaySpeed() const;
    /// A freeze lasts its frames at the frame rate (at least 1); else 1 over the
    /// speed (at least 0.01).
    double outputDurationFactor() const;

Q_SIGNALS:
    void changed();

private:
    ClipRetimingSettings m_settings;
    QList<RetimingPreset> m_presets;
    double m_frameRate = 30.0;
};

} // namespace oryn
