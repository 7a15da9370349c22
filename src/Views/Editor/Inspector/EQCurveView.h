#pragma once

#include "Core/Store/Inspector/AudioInspectorRules.h"

#include <QWidget>

namespace oryn {

/// The equaliser's response over 20 Hz … 20 kHz: a level grid at ±12, ±6 and 0 dB,
/// lines at 100 Hz, 1 kHz and 10 kHz, and the response of the clip's equaliser
/// biquads with its fill (`AudioInspectorRules::clampedGain`). It processes no sound.
class EQCurveView : public QWidget {
    Q_OBJECT
public:
    explicit EQCurveView(QWidget* parent = nullptr);
    void setGains(const EQBandGains& gains);
    const EQBandGains& gains() const { return m_gains; }
    QSize sizeHint() const override { return {240, 64}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    EQBandGains m_gains;
};

} // namespace oryn
