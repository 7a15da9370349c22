#pragma once

#include "AI/Controls/AIControlsCommands.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace oryn {

class BoundSlider;

/// A labelled slider over one persisted tuning value: label column, accent
/// slider, value text. It neither clamps nor rounds what is stored: a stored
/// value outside the range shows as stored until the user drags.
class AITuningSliderRow : public QWidget {
    Q_OBJECT
public:
    AITuningSliderRow(const AITuningSlider& slider, std::function<double()> read, std::function<void(double)> write,
                      QWidget* parent = nullptr);
    void sync();
    BoundSlider* slider() const { return m_slider; }
    QString valueText() const;

private:
    AITuningSlider m_row;
    std::function<double()> m_read;
    BoundSlider* m_slider;
    QLabel* m_value;
};

} // namespace oryn
