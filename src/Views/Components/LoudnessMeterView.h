#pragma once

#include "Core/Models/Audio/APSLoudnessTarget.h"
#include "Core/Models/Audio/LoudnessMeasurement.h"

#include <QWidget>

#include <optional>

namespace oryn {

/// A compact read-out of one loudness measurement against a target: bars for the
/// momentary, short-term and integrated loudness (−70…0 LUFS, green within 2 LU of
/// the target, red above, blue below, with the target marked), then true peak,
/// loudness range and the target's name. It measures nothing: the host sets what
/// was measured (none: every value reads "--"). A loudness range that is not a
/// number reads "--" too.
class LoudnessMeterView : public QWidget {
    Q_OBJECT
public:
    explicit LoudnessMeterView(QWidget* parent = nullptr);

    void setMeasurement(std::optional<LoudnessMeasurement> measurement);
    void setTarget(APSLoudnessTarget target);
    const std::optional<LoudnessMeasurement>& measurement() const { return m_measurement; }
    APSLoudnessTarget target() const { return m_target; }

    QSize sizeHint() const override { return {260, 84}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<LoudnessMeasurement> m_measurement;
    APSLoudnessTarget m_target = APSLoudnessTarget::streaming;
};

} // namespace oryn
