#pragma once

#include <QWidget>

#include <functional>

namespace oryn {

struct StripMeterBallistics;

/// The 12-segment meter column of a mixer strip, drawn from the strip's ballistics:
/// green, then yellow, then red at the top, the held peak as a white segment.
class StripMeterView : public QWidget {
public:
    StripMeterView(const StripMeterBallistics* meter, std::function<bool()> muted, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const StripMeterBallistics* m_meter;
    std::function<bool()> m_muted;
};

} // namespace oryn
