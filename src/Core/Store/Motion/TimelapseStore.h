#pragma once

#include "Core/Models/Video/TimelapseSettings.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace oryn {

/// One of the timelapse panel's speed chips.
struct TimelapseSpeedPreset {
    QString label;
    double multiplier;
};

/// The timelapse panel's state: the settings being edited, the source length its
/// readouts use, the speed chips and the readouts themselves. Made fresh with the
/// panel; nothing is saved. Main thread only; every change emits `changed`.
class TimelapseStore : public QObject {
    Q_OBJECT
public:
    explicit TimelapseStore(QObject* parent = nullptr);

    const TimelapseSettings& settings() const { return m_settings; }
    /// Applies `change` to the settings; emits only when something changed.
    void edit(const std::function<void(TimelapseSettings&)>& change);

    double originalDurationSeconds() const { return m_originalDurationSeconds; }
    /// The selected clip's length; a value that is not finite or not positive is ignored.
    void setOriginalDurationSeconds(double seconds);
    bool isPreviewing() const { return false; }

    static const QList<TimelapseSpeedPreset>& speedPresets();
    /// "10x", "60x (1min→1.0s)", "3600x (1hr→1s)".
    QString speedLabel() const;
    /// "60s": the source length without its fraction.
    QString sourceText() const;
    /// "6.0s": the source length at the speed.
    QString outputText() const;
    /// "24".
    QString fpsText() const;
    /// Whether a chip stands for the current speed (within half a step).
    bool presetActive(const TimelapseSpeedPreset& preset) const;

Q_SIGNALS:
    void changed();

private:
    TimelapseSettings m_settings;
    double m_originalDurationSeconds = 60.0;
};

} // namespace oryn
