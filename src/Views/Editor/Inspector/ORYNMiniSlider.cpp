/*
 * Joins a caption, a BoundSlider and a numeric read-out in one row, all working on the same
 * binding. A movement of the slider writes through the binding and then runs sync(), so the number
 * shows what the binding holds afterwards, not the raw slider position. A change made elsewhere
 * appears only when the owner calls sync().
 */
#include "Views/Editor/Inspector/ORYNMiniSlider.h"

#include "Core/Store/Inspector/TitleStyleReadouts.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Editor/Inspector/InspectorKit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oryn {

ORYNMiniSlider::ORYNMiniSlider(const QString& label, Binding<double> value, double lower, double upper, QWidget* parent)
    : QWidget(parent)
    , m_binding(value)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* caption = inspectorText(label, 8, ZODColor::textDisabled(), this);
    caption->setObjectName(QStringLiteral("miniSliderLabel"));
    caption->setAlignment(Qt::AlignCenter);
    // The caption's frame is 12 points; a longer caption ("Opacity") widens it
    // rather than being cut.
    caption->setMinimumWidth(12);
    row->addWidget(caption);
    m_slider = new BoundSlider({m_binding.get,
                                [this](const double& v) {
                                    m_binding.set(v);
                                    sync();
                                }},
                               lower, upper, this);
    m_slider->setMinimumWidth(24);
    styleInspectorSlider(m_slider);
    row->addWidget(m_slider, 1);
    m_value = inspectorText(QString(), 8, ZODColor::textDisabled(), this, ORYNFontWeight::regular, true);
    m_value->setFixedWidth(28);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_value);
    // Has to come last: sync() uses both m_slider and m_value, and it replaces the empty text the
    // read-out was created with.
    sync();
}

void ORYNMiniSlider::sync()
{
    m_slider->sync();
    m_value->setText(TitleStyleReadouts::fractionText(m_binding.get()));
}

} // namespace oryn
