#pragma once

#include "Media/Viewer/AudioLevelMeterModel.h"
#include "Platform/Foundation/Scheduler.h"

#include <QWidget>

#include <functional>

namespace oryn {

/// The transport's stereo meter. It ticks 30 times a second while on screen and
/// reads the level of the sound at the playhead from `levelSource` (measured by
/// the viewer's player), so it shows what is really playing.
class ORYNAudioLevelMeter : public QWidget {
    Q_OBJECT
public:
    using LevelSource = std::function<std::optional<StereoLevel>()>;
    ORYNAudioLevelMeter(LevelSource levelSource, Scheduler& scheduler = Scheduler::shared(), QWidget* parent = nullptr);
    ~ORYNAudioLevelMeter() override;

    void setPlaying(bool isPlaying);
    const AudioLevelMeterModel& model() const { return m_model; }
    bool hasTimer() const { return m_task != 0; }
    QSize sizeHint() const override { return {20, 28}; }

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void scheduleTick();
    void stopTimer();

    LevelSource m_source;
    Scheduler& m_scheduler;
    Scheduler::TaskId m_task = 0;
    bool m_playing = false;
    AudioLevelMeterModel m_model;
};

} // namespace oryn
