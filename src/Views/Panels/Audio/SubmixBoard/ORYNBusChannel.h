#pragma once

#include "Core/Models/Audio/SubmixBus.h"
#include "Core/Store/Audio/StripMeterBallistics.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace oryn {

class VerticalFader;

/// One channel strip of the submix board for one bus: its role chips, a segment
/// meter of what the bus measured (with peak hold), a volume fader (0…2, linear;
/// shown in dB), mute and solo, and the bus name. A click on the strip outside its
/// controls asks to select it. The strip changes nothing itself: it reports each
/// gesture and shows the bus it is given.
class ORYNBusChannel : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxVolume = 2.0;

    explicit ORYNBusChannel(QWidget* parent = nullptr);

    void setBus(const SubmixBus& bus, bool selected);
    const SubmixBus& bus() const { return m_bus; }
    /// One meter tick with what the bus's tap measured (none: nothing played).
    void tickMeter(std::optional<double> measuredDBFS);
    const StripMeterBallistics& meter() const { return m_meter; }
    /// Carries a meter over when the board rebuilds its strips.
    void setMeter(const StripMeterBallistics& meter)
    {
        m_meter = meter;
        update();
    }
    /// "%.1f" of 20·log10(volume), −60 at 0.
    static QString volumeText(double volume);

Q_SIGNALS:
    void selectRequested();
    void volumeMoved(double volume);
    void volumeReleased();
    void muteClicked();
    void soloClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    SubmixBus m_bus;
    bool m_selected = false;
    StripMeterBallistics m_meter;
    QWidget* m_chips;
    QWidget* m_meterView;
    VerticalFader* m_fader;
    QLabel* m_db;
    QPushButton* m_mute;
    QPushButton* m_solo;
    QLabel* m_name;
};

} // namespace oryn
