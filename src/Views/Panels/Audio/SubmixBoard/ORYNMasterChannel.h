#pragma once

#include "Core/Models/Audio/MasterBus.h"
#include "Core/Store/Audio/StripMeterBallistics.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace oryn {

class VerticalFader;

/// The master strip closing the submix board: the loudness target, a meter of the
/// master's output with peak hold, the master fader (0…1.5, heard in playback only)
/// and the limiter switch with its ceiling (−6…0 dBFS, shown while the limiter is
/// on; turning it off keeps the value). It reports each gesture; the board edits.
class ORYNMasterChannel : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxVolume = 1.5;

    explicit ORYNMasterChannel(QWidget* parent = nullptr);

    void setMaster(const MasterBus& master);
    void tickMeter(std::optional<double> measuredDBFS);
    const StripMeterBallistics& meter() const { return m_meter; }

Q_SIGNALS:
    void targetChosen(int index);
    void volumeMoved(double volume);
    void volumeReleased();
    void limiterToggled(bool on);
    void ceilingMoved(double dbfs);
    void ceilingReleased();

private:
    MasterBus m_master;
    StripMeterBallistics m_meter;
    QComboBox* m_target;
    QWidget* m_meterView;
    VerticalFader* m_fader;
    QLabel* m_db;
    QCheckBox* m_limiter;
    QWidget* m_ceilingRow;
    QLabel* m_ceilingValue;
    QSlider* m_ceiling;
};

} // namespace oryn
