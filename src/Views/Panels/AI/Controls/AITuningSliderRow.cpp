/*
 * Shows one value as a slider with a text beside it, both reading through the same function. The
 * text changes only in sync(), since the write path just forwards the new value, so sync() has to
 * follow a change.
 */
#include "Views/Panels/AI/Controls/AITuningSliderRow.h"

#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oryn {

namespace Kit = PanelKit;

AITuningSliderRow::AITuningSliderRow(const AITuningSlider& slider, std::function<double()> read,
                                     std::function<void(double)> write, QWidget* parent)
    : QWidget(parent)
    , m_row(slider)
    , m_read(std::move(read))
{
    QHBoxLayout* row = Kit::row(this, {}, 8);
    QLabel* label = Kit::label(slider.label, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    // Fixed widths here and on the value text keep the sliders of stacked rows aligned, and stop a
    // slider from resizing as its digits change.
    label->setFixedWidth(90);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label);
    // m_read is copied because valueText() needs it as well; write is used nowhere else and is
    // moved.
    m_slider = new BoundSlider(Binding<double>{m_read, [write = std::move(write)](const double& v) { write(v); }},
                               slider.lower, slider.upper, this);
    m_slider->setAccessibleName(slider.label);
    m_slider->setStyleSheet(Kit::accentSliderStyleSheet());
    row->addWidget(m_slider, 1);
    m_value = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textDisabled(), true, this);
    m_value->setFixedWidth(48);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_value);
    // This already calls the read function, so it must be callable while the row is being built.
    sync();
}

void AITuningSliderRow::sync()
{
    m_slider->sync();
    m_value->setText(valueText());
}

QString AITuningSliderRow::valueText() const
{
    return AIControlsCommands::sliderText(m_row, m_read());
}

} // namespace oryn
