/*
 * Builds the labelled slider rows and titled groups that look panels share. A row's slider writes
 * through its binding, and sync() brings slider and text back in line with the bound value. Qt
 * parents own the widgets, so SliderRow is only a set of handles.
 */
#include "Views/Panels/Video/VideoLookRows.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oryn::VideoLookRows {

namespace Kit = PanelKit;

void SliderRow::sync() const
{
    slider->sync();
    value->setText(text());
}

QString sliderStyle(const QColor& tint)
{
    return Kit::tintedSliderStyleSheet(tint);
}

// The value label starts empty, so the caller has to run sync() on the returned row before it
// shows a number.
SliderRow slider(QWidget* parent, const QString& label, int labelWidth, Binding<double> value, double lower,
                 double upper, const QColor& tint, int valueWidth, const QString& unit)
{
    SliderRow out;
    out.row = new QWidget(parent);
    auto* line = new QHBoxLayout(out.row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    QLabel* name = Kit::label(label, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, out.row);
    name->setFixedWidth(labelWidth);
    line->addWidget(name);
    // The getter is copied before the binding is moved into the slider, because the moved-from
    // binding can no longer be relied on. The text closure keeps its own copies of getter and unit
    // and reads the value at each call: 0.5 with unit "x" gives "0.50x".
    const auto get = value.get;
    out.slider = new BoundSlider(std::move(value), lower, upper, out.row);
    out.slider->setStyleSheet(sliderStyle(tint));
    line->addWidget(out.slider, 1);
    out.value = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, out.row);
    out.value->setFixedWidth(valueWidth);
    out.value->setAlignment(Qt::AlignCenter);
    line->addWidget(out.value);
    out.text = [get, unit] {
        QString text = QString::number(get(), 'f', 2);
        text.append(unit);
        return text;
    };
    return out;
}

QVBoxLayout* group(QWidget* parent, const QString& title, QVBoxLayout* into)
{
    // The box has no parent until addLayout() hands it to `into`. The caller adds its rows to the
    // returned layout.
    auto* box = new QVBoxLayout;
    box->setSpacing(8);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(Kit::label(title, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent));
    into->addLayout(box);
    return box;
}

} // namespace oryn::VideoLookRows
