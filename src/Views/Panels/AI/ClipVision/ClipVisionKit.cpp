/*
 * Makes styled widgets for the panels and returns raw pointers to them, singly or grouped in small
 * structs, keeping no state of its own. Value and progress labels start empty and nothing is
 * hidden here, so the calling panel has to fill in texts, set visibility and connect signals. The
 * larger builders rest on the smaller ones: workBar() uses progress(), and sliderLine() uses
 * sliderStyle().
 */
#include "Views/Panels/AI/ClipVision/ClipVisionKit.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace oryn::ClipVisionKit {

namespace Kit = PanelKit;

// Names match exactly, including case. "green" is the palette's colour while "systemGreen" is the
// platform's, so the two cannot be swapped. An unknown or empty name falls through to the
// secondary text colour.
QColor named(const QString& name)
{
    if (name == QLatin1String("orange"))
        return Kit::systemOrange();
    if (name == QLatin1String("red"))
        return Kit::systemRed();
    if (name == QLatin1String("purple"))
        return Kit::systemPurple();
    if (name == QLatin1String("blue"))
        return Kit::systemBlue();
    if (name == QLatin1String("yellow"))
        return Kit::systemYellow();
    if (name == QLatin1String("systemGreen"))
        return Kit::systemGreen();
    if (name == QLatin1String("gray"))
        return QColor(142, 142, 147);
    if (name == QLatin1String("green"))
        return ZODColor::green();
    if (name == QLatin1String("accent"))
        return ZODColor::accent();
    return ZODColor::textSecondary();
}

QWidget* chipStrip(QWidget* parent, QHBoxLayout** row)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    Kit::fill(content, ZODColor::bgPanel());
    *row = Kit::row(content, QMargins(12, 8, 12, 8), 8);
    // The row layout is already on the content at this point, as Qt requires: a layout added after
    // setWidget() would leave the content invisible.
    scroll->setWidget(content);
    Kit::fill(scroll, ZODColor::bgPanel());
    // The viewport paints no background of its own, which lets the one behind it show.
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// Comes without colours; the caller applies them with setChipColors() and again whenever the
// chip's state changes.
QPushButton* chip(const QString& text, double size, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFont(ORYNType::systemFont(size, ORYNFontWeight::medium, false));
    button->setCursor(Qt::PointingHandCursor);
    // A click on a chip leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void setChipColors(QPushButton* chip, const QColor& text, const QColor& fill)
{
    chip->setStyleSheet(Kit::buttonStyle(fill, text, 8, 4, 8));
}

QString sliderStyle(const QColor& tint)
{
    return Kit::sliderSheet({.groove = 3,
                             .track = Kit::SheetColour::hex(ZODColor::bgHi()),
                             .trackRadius = 1,
                             .fill = Kit::SheetColour(tint),
                             .handle = Kit::SheetColour::hex(ZODColor::textPrimary()),
                             .handleSize = 12,
                             .overhang = 5});
}

QProgressBar* progress(const QColor& tint, QWidget* parent)
{
    auto* line = new QProgressBar(parent);
    // Callers scale a 0…1 fraction by 1000, so the line moves in steps of a tenth of a percent:
    // 0.256 becomes 256.
    line->setRange(0, 1000);
    line->setTextVisible(false);
    line->setFixedHeight(4);
    Kit::styleProgressBar(line, ZODColor::bgLift(), tint);
    return line;
}

WorkBar workBar(const QString& action, const QString& actionName, QWidget* parent)
{
    WorkBar w;
    w.bar = new QWidget(parent);
    Kit::fill(w.bar, ZODColor::bgPanel());
    QVBoxLayout* column = Kit::column(w.bar, QMargins(12, 12, 12, 12), 8);
    // Progress line and text share this widget, so the caller can show or hide both with one call
    // while the action button stays.
    w.working = new QWidget(w.bar);
    QVBoxLayout* working = Kit::column(w.working, {}, 4);
    w.progress = progress(ZODColor::aiPurple(), w.working);
    working->addWidget(w.progress);
    w.text = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, w.working);
    working->addWidget(w.text);
    column->addWidget(w.working);
    QHBoxLayout* actions = Kit::row(nullptr);
    actions->addStretch(1);
    w.action = Kit::prominentButton(action, w.bar);
    Kit::setProminentTint(w.action, ZODColor::aiPurple());
    w.action->setObjectName(actionName);
    actions->addWidget(w.action);
    column->addLayout(actions);
    return w;
}

// The value label is left empty, and the caller must write it after each change. The binding moves
// into the slider, so whatever its getter and setter capture has to live as long as the slider.
SliderLine sliderLine(const QString& label, Binding<double> binding, double lower, double upper, const QColor& tint,
                      const QColor& valueColor, QWidget* parent, int labelWidth, int valueWidth)
{
    SliderLine line;
    line.row = new QWidget(parent);
    QHBoxLayout* row = Kit::row(line.row, {}, 8);
    QLabel* name = Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line.row);
    // A width of 0 leaves the label at its natural size; equal positive widths line up the sliders
    // of several rows.
    if (labelWidth > 0)
        name->setFixedWidth(labelWidth);
    row->addWidget(name);
    line.slider = new BoundSlider(std::move(binding), lower, upper, line.row);
    line.slider->setStyleSheet(sliderStyle(tint));
    row->addWidget(line.slider, 1);
    line.value = Kit::label({}, 9, ORYNFontWeight::regular, valueColor, true, line.row);
    line.value->setFixedWidth(valueWidth);
    line.value->setAlignment(Qt::AlignCenter);
    row->addWidget(line.value);
    return line;
}

// Infinities count as 0 too. The result is rounded but not limited: 0.256 gives "26%", 1.5 gives
// "150%" and NaN gives "0%".
QString percent(double fraction)
{
    return QString::asprintf("%.0f%%", std::isfinite(fraction) ? fraction * 100 : 0.0);
}

} // namespace oryn::ClipVisionKit
