#pragma once

#include <QWidget>

namespace oryn {

/// The voice-over recorder's level meter: a rounded track, a green-to-red level bar,
/// ticks at 50, 75 and 90 % and a "REC" badge while recording.
class VUMeterView : public QWidget {
    Q_OBJECT
public:
    explicit VUMeterView(QWidget* parent = nullptr);
    void setLevel(float level, bool isRecording);
    float level() const { return m_level; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_level = 0;
    bool m_recording = false;
};

} // namespace oryn
