#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace oryn {

/// The teleprompter's motion: while running, the text's shift grows by `speed`
/// points a second of monotonic time (however late the steps come), and it
/// returns to 0 once it passes the text's measured height. Stopping keeps the
/// shift. The speed is taken when the motion starts. Main thread only.
class PrompterScroll : public QObject {
    Q_OBJECT
public:
    /// Nanoseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit PrompterScroll(double speed, QObject* parent = nullptr);
    /// With the caller's clock (tests); the steps are then the caller's too.
    PrompterScroll(double speed, Clock clock, QObject* parent = nullptr);
    ~PrompterScroll() override;

    double offset() const { return m_offset; }
    double textHeight() const { return m_textHeight; }
    bool isRunning() const { return m_running; }

    /// The text's padded height, kept from the first call on.
    void measure(double height);
    /// Speed for the next start, points a second.
    void setSpeed(double speed) { m_speed = speed; }
    void setRunning(bool on);
    void toggle() { setRunning(!m_running); }
    /// Moves the text to where the clock says; the view's timer calls it every 16 ms.
    void step();

Q_SIGNALS:
    void changed();

private:
    Clock m_clock;
    QTimer* m_timer = nullptr;
    double m_speed;
    double m_runSpeed = 0;
    double m_offset = 0;
    double m_startOffset = 0;
    qint64 m_startTime = 0;
    double m_textHeight = 0;
    bool m_measured = false;
    bool m_running = false;
};

} // namespace oryn
