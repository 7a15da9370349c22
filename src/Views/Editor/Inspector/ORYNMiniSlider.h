#pragma once

#include "Views/Components/SyncCoalescer.h"

#include <QWidget>

class QLabel;

namespace oryn {

class BoundSlider;

/// A compact labelled slider with a two-decimal read-out: the caption in a 12-point
/// frame, the slider, the bound value as "%.2f". It writes through its binding on
/// every movement and reads it back in sync().
class ORYNMiniSlider : public QWidget {
    Q_OBJECT
public:
    ORYNMiniSlider(const QString& label, Binding<double> value, double lower, double upper, QWidget* parent = nullptr);
    void sync();
    BoundSlider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_value; }

private:
    Binding<double> m_binding;
    BoundSlider* m_slider;
    QLabel* m_value;
};

} // namespace oryn
