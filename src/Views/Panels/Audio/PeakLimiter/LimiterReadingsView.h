#pragma once

#include <QWidget>

namespace oryn {

class AudioPeakLimiterStore;

/// The limiter's readings: the "Peak" and "GR" meters (-30 … +6 dB up the bar,
/// red above the threshold) and the six-second history of both with the
/// threshold dashed across it.
class LimiterReadingsView : public QWidget {
    Q_OBJECT
public:
    explicit LimiterReadingsView(const AudioPeakLimiterStore& store, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const AudioPeakLimiterStore& m_store;
};

} // namespace oryn
