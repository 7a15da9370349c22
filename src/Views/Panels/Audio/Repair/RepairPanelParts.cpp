/*
 * Builds the small widgets that audio repair panels are put together from, and colours their
 * status text.
 */
#include "Views/Panels/Audio/Repair/RepairPanelParts.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace oryn {

QWidget* RepairPanelParts::labelledRow(const QString& label, int labelWidth, QWidget* control, QLabel* value,
                                       QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    QLabel* name = PanelKit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    name->setFixedWidth(labelWidth);
    line->addWidget(name);
    // The control takes the spare width: in a row 300 wide with a 70 label and a 40 value, two
    // gaps of 8 leave it 174. A null value drops the last column and its gap.
    line->addWidget(control, 1);
    if (value)
        line->addWidget(value);
    return row;
}

QLabel* RepairPanelParts::valueLabel(int width, const QColor& color, QWidget* parent)
{
    QLabel* l = PanelKit::label({}, 9, ORYNFontWeight::regular, color, true, parent);
    l->setFixedWidth(width);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QProgressBar* RepairPanelParts::renderProgress(QWidget* parent)
{
    QProgressBar* bar = PanelKit::progressLine(0, parent);
    // These two calls lift any width limits, so a layout can stretch the bar; QWIDGETSIZE_MAX is
    // Qt's value for no maximum.
    bar->setMinimumWidth(0);
    bar->setMaximumWidth(QWIDGETSIZE_MAX);
    bar->setFixedHeight(3);
    return bar;
}

void RepairPanelParts::showStatus(QLabel* label, const QString& text, bool failed)
{
    label->setText(text);
    PanelKit::setTextColour(label, failed ? ZODColor::red() : ZODColor::green());
}

} // namespace oryn
