#pragma once

#include "Core/Store/Audio/StripMeterBallistics.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QSlider;

namespace oryn {

class VerticalFader;

/// One strip of the bus panel: name, a level bar with its held peak (a click on it
/// drops the peak), pan, a fader in dB (−60…+6), the level, mute and solo. The
/// master's strip has no mute or solo. It reports gestures; the panel edits.
class ORYNBusStrip : public QWidget {
    Q_OBJECT
public:
    struct Shown {
        QString name;
        double volumeDB = 0;
        double pan = 0;
        bool muted = false;
        bool soloed = false;
        bool selected = false;
    };

    ORYNBusStrip(bool isMaster, QWidget* parent = nullptr);

    void display(const Shown& shown);
    void tickMeter(std::optional<double> measuredDBFS);
    void resetPeak();
    const StripMeterBallistics& meter() const { return m_meter; }
    void setMeter(const StripMeterBallistics& meter)
    {
        m_meter = meter;
        update();
    }

Q_SIGNALS:
    void selectRequested();
    void volumeMoved(double db);
    void panMoved(double pan);
    void released();
    void muteClicked();
    void soloClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    bool m_isMaster;
    Shown m_shown;
    StripMeterBallistics m_meter;
    QLabel* m_name;
    QWidget* m_meterView;
    QSlider* m_pan;
    VerticalFader* m_fader;
    QLabel* m_level;
    QPushButton* m_mute = nullptr;
    QPushButton* m_solo = nullptr;
};

} // namespace oryn
